/*
 * Gives a server method its one transaction, its clock and its rights test. beginWrite and
 * beginRead both lead to begin, which opens the transaction on the caller's account set and
 * refuses a second one. requireRight rests on hasRight, which needs a session and then a standing,
 * either preset or read from the database.
 */
#include "method_context.h"

#include "errors.h"
#include "operator_standing.h"

#include <QMutex>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Guards fixedClock, which the whole process shares, so fixClock changes now() for every context
// at once.
QMutex clockMutex;
std::optional<QDateTime> fixedClock;

const QString fullRightsOperator = u"admin"_s;

} // namespace

MethodContext::MethodContext(Registry &registry, QString clientId, std::optional<ClientSession> session,
                             CallOrigin origin)
    : m_registry(registry), m_clientId(std::move(clientId)), m_session(std::move(session)), m_origin(std::move(origin))
{
}

MethodContext::~MethodContext() = default;

const ClientSession &MethodContext::requireSession() const
{
    if (!m_session) {
        throw NotLoggedIn(u"未登录"_s);
    }
    return *m_session;
}

const AccountSet &MethodContext::accountSet() const
{
    if (!m_set) {
        throw std::logic_error("this method has no account set");
    }
    return *m_set;
}

db::DatabaseTarget MethodContext::accountSetTarget() const
{
    return config().accountSetTarget(accountSet().sName);
}

db::Transaction &MethodContext::beginWrite()
{
    return begin(db::Access::Write);
}

db::Transaction &MethodContext::beginRead()
{
    return begin(db::Access::Read);
}

db::Transaction &MethodContext::begin(db::Access access)
{
    if (m_tx) {
        // One transaction per method: a second one could commit half of the method's work.
        throw std::logic_error("a method may open only one transaction");
    }
    // If opening throws, m_tx stays empty and another begin is still let through.
    m_tx = std::make_unique<db::Transaction>(accountSetTarget(), access, m_deadline);
    return *m_tx;
}

QDateTime MethodContext::now() const
{
    const QMutexLocker lock(&clockMutex);
    return fixedClock ? *fixedClock : QDateTime::currentDateTime();
}

void MethodContext::fixClock(std::optional<QDateTime> fixed)
{
    const QMutexLocker lock(&clockMutex);
    fixedClock = std::move(fixed);
}

void MethodContext::requireRight(int group, int position)
{
    if (!hasRight(group, position)) {
        throw Refusal(u"您没有权限操作该功能！"_s);
    }
}

bool MethodContext::hasRight(int group, int position)
{
    const ClientSession &session = requireSession();
    // Comes after requireSession, so admin needs a session too, but no standing is read for it.
    if (session.uName == fullRightsOperator) {
        return true;
    }
    std::optional<OperatorStanding> standing = m_standing;
    // A transaction that is already closed cannot serve here, so the row is then read in a short
    // one of its own. The result is not kept in m_standing, so a further test reads it again.
    if (!standing && m_tx && m_tx->isOpen()) {
        standing = readOperatorStanding(*m_tx, session.uName);
    } else if (!standing) {
        db::Transaction read(accountSetTarget(), db::Access::SingleRead);
        standing = readOperatorStanding(read, session.uName);
        read.commit();
    }
    return grantsRight(standing.value_or(OperatorStanding{}), group, position);
}
