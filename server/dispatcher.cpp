#include "dispatcher.h"

#include "bill_limits.h"
#include "errors.h"
#include "operator_standing.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <chrono>
#include <cstring>
#include <data_packet.h>
#include <thread>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The detail of a failure goes to the server's log only: a database message can show table
// names, SQL and data that the caller has no business seeing.
const QString internalErrorText = u"服务器内部错误，详情见服务器日志"_s;

DispatchReply errorReply(int status, const QString &text)
{
    return {status, wire::encodeError(text), {}};
}

// The ordinal of the var Result_Str, or -1.
int resultStrOrdinal(const catalogue::Method &method)
{
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const catalogue::Parameter &p = method.parameters[i];
        if (p.direction == catalogue::Direction::Var && std::strcmp(p.name, "Result_Str") == 0) {
            return int(i);
        }
    }
    return -1;
}

// Moves the var parameters out of `params` (a packet may hold 100 000 rows; it is not copied).
DispatchReply reply(const catalogue::Method &method, std::vector<WireValue> &params, const WireValue &result)
{
    std::vector<WireValue> vars;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        if (method.parameters[i].direction == catalogue::Direction::Var) {
            vars.push_back(std::move(params[i]));
        }
    }
    return {200, wire::encodeReply(method, vars, result), {}};
}

// A refusal without a handler's help: the message in Result_Str where the method has one; a status
// the callers read as failure (methods without a message return -1, which no count or status means).
DispatchReply refuse(const catalogue::Method &method, std::vector<WireValue> &params, const QString &text,
                     int status = 1)
{
    const int resultStr = resultStrOrdinal(method);
    if (resultStr >= 0) {
        params[resultStr] = text;
    }
    if (method.result == catalogue::Kind::Text) {
        return reply(method, params, WireValue(text));
    }
    return reply(method, params, WireValue(qint32(resultStr >= 0 ? status : -1)));
}

// A deadlock or serialization failure (PostgreSQL) has rolled the method's whole transaction back:
// the method runs again, at most this many times in all.
constexpr int attemptsOnConflict = 5;

std::vector<WireValue> varValues(const catalogue::Method &method, const std::vector<WireValue> &params)
{
    std::vector<WireValue> vars;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        if (method.parameters[i].direction == catalogue::Direction::Var) {
            vars.push_back(params[i]);
        }
    }
    return vars;
}

void restoreVarValues(const catalogue::Method &method, std::vector<WireValue> &params,
                      const std::vector<WireValue> &vars)
{
    std::size_t next = 0;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        if (method.parameters[i].direction == catalogue::Direction::Var) {
            params[i] = vars[next++];
        }
    }
}

// A short pause, random and growing, so that the two transactions that collided do not meet again
// in step.
void pauseBeforeRetry(int attempt)
{
    const int upToMs = 5 * attempt;
    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(upToMs * 1000) + 500));
}

// The session operator's row of its account set; nothing when the operator is gone.
std::optional<OperatorStanding> operatorStanding(Registry &registry, const ClientSession &session)
{
    db::Transaction tx(registry.config().accountSetTarget(session.sName), db::Access::SingleRead);
    std::optional<OperatorStanding> standing = readOperatorStanding(tx, session.uName);
    tx.commit();
    return standing;
}

} // namespace

Dispatcher::Dispatcher(Registry &registry, const methods::MethodTable &table)
    : m_registry(registry), m_table(table), m_replyBudget(registry.config().sqlText.replyBudgetBytes),
      m_sqlTextShares(registry.config().sqlText.statementsPerLogin, registry.config().sqlText.statementsPerAddress,
                      registry.config().sqlText.shareWait)
{
}

bool Dispatcher::allowedBeforeLogin(QStringView methodName)
{
    static const QStringView open[] = {u"EchoString", u"ReverseString", u"Get_Account",
                                       u"Yz_use",     u"czydl",         u"Select_Czyxx"};
    for (QStringView name : open) {
        if (methodName == name) {
            return true;
        }
    }
    return false;
}

DispatchReply Dispatcher::call(const QString &methodName, QByteArrayView body, const QString &clientId,
                               const CallOrigin &origin)
{
    const catalogue::Method *method = catalogue::find(methodName);
    if (!method) {
        return errorReply(404, u"未知的方法：%1"_s.arg(methodName));
    }
    std::optional<ClientSession> session;
    try {
        session = m_registry.session(clientId);
    } catch (const db::DbError &e) {
        qWarning("session lookup failed: %s", qUtf8Printable(e.text()));
        return errorReply(500, internalErrorText);
    }
    const bool open = allowedBeforeLogin(methodName);
    if (!open && !session) {
        return errorReply(403, u"未登录，请先登录"_s);
    }
    QString decodeError;
    std::optional<std::vector<WireValue>> decoded = wire::decodeCall(*method, body, &decodeError);
    if (!decoded) {
        return errorReply(400, decodeError);
    }
    std::vector<WireValue> &params = *decoded;
    const int resultStr = resultStrOrdinal(*method);
    if (resultStr >= 0) {
        params[resultStr] = QString(); // the incoming text is the client's previous message
    }

    std::optional<AccountSet> set;
    std::optional<OperatorStanding> standing;
    // A posting method's statements run under the time limit of SQL text, from the call's start.
    const bool bill = postsBill(methodName);
    const std::chrono::milliseconds timeLimit = m_registry.config().sqlText.timeLimit;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    std::vector<WireValue> sentVars;
    try {
        if (session && !open) {
            // An operator stopped or deleted since the login loses its sessions at the next call.
            standing = operatorStanding(m_registry, *session);
            if (!standing || !standing->mayWork) {
                m_registry.endSessions(session->sName, session->uName);
                return errorReply(403, u"操作员已停用或已删除，请重新登录"_s);
            }
        }
        if (session) {
            m_registry.touch(*session, QDateTime::currentSecsSinceEpoch());
        }
        if (methods::takesClientDatabase(*method)) {
            set = m_registry.findSet(std::get<QString>(params[0]));
            if (!set) {
                return refuse(*method, params, u"账套不存在"_s);
            }
            if (!open && session->sName != set->sName) {
                return errorReply(403, u"未登录账套 %1，请先登录"_s.arg(set->sName));
            }
        }
        const methods::Handler *handler = m_table.find(methodName);
        if (!handler) {
            return refuse(*method, params, u"此版本尚未提供该功能：%1"_s.arg(methodName));
        }
        if (bill) {
            if (const QString why = billLinesRefusal(*method, params, m_registry.config().maxBillLines);
                !why.isEmpty()) {
                return refuse(*method, params, why);
            }
        }
        sentVars = varValues(*method, params);
        for (int attempt = 1;; ++attempt) {
            MethodContext ctx(m_registry, clientId, session, origin);
            ctx.setReplyBudget(&m_replyBudget);
            ctx.setSqlTextShares(&m_sqlTextShares);
            if (bill) {
                ctx.setDeadline(deadline);
            }
            if (set) {
                ctx.setAccountSet(*set);
            }
            if (standing) {
                ctx.setOperatorStanding(*standing);
            }
            try {
                const WireValue result = (*handler)(ctx, params);
                if (db::Transaction *tx = ctx.transaction(); tx && tx->isOpen()) {
                    tx->rollback(); // a method that did not commit keeps nothing
                }
                DispatchReply done = reply(*method, params, result);
                done.hold = ctx.replyHoldShare();
                return done;
            } catch (const db::DbError &e) {
                const db::Transaction *tx = ctx.transaction();
                if (!e.transactionMayBeRetried() || !tx || !tx->isOpen() || attempt == attemptsOnConflict) {
                    throw;
                }
                qWarning("%s: %s; running it again (attempt %d of %d)", qUtf8Printable(methodName),
                         qUtf8Printable(e.sqlState()), attempt + 1, attemptsOnConflict);
            }
            // The transaction has rolled back with ctx; the method starts again from what was sent.
            restoreVarValues(*method, params, sentVars);
            pauseBeforeRetry(attempt);
        }
    } catch (const Refusal &r) {
        return refuse(*method, params, r.text(), r.status());
    } catch (const BadParameters &e) {
        return errorReply(400, e.text());
    } catch (const NotLoggedIn &e) {
        return errorReply(403, e.text());
    } catch (const db::DbError &e) {
        qWarning("%s failed: %s", qUtf8Printable(methodName), qUtf8Printable(e.text()));
        if (bill && std::chrono::steady_clock::now() >= deadline) {
            // The transaction has rolled back with its context: nothing of the bill was kept.
            if (!sentVars.empty()) {
                restoreVarValues(*method, params, sentVars);
            }
            return refuse(*method, params, billOutOfTimeText(timeLimit));
        }
        if (e.storageRefusedWrite()) {
            // Nothing was kept, and the set can still be read: the caller may try again once the
            // disk has room or the database takes writes again.
            return errorReply(503, u"数据库不能写入（磁盘已满或数据库只读），本次操作没有保存"_s);
        }
        return errorReply(500, internalErrorText);
    } catch (const PacketError &e) {
        qWarning("%s failed: %s", qUtf8Printable(methodName), qUtf8Printable(e.text()));
        return errorReply(500, internalErrorText);
    } catch (const std::exception &e) {
        qWarning("%s failed: %s", qUtf8Printable(methodName), e.what());
        return errorReply(500, internalErrorText);
    }
}
