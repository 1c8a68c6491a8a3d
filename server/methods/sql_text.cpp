// The two SQL-text methods through which the client reads (GetSearchData) and writes (Exe_SQL).
// Both run exactly one statement under the guard of db/text_query.h, within the server's limits on
// SQL text; Exe_SQL writes only what db/sql_text_rules.h allows the operator's rights; a refusal or a database error is
// a normal reply with status 1 and the reason in Result_Str.
#include "db/text_query.h"
#include "method_table.h"

namespace methods {

namespace {

// Asked before the statement runs: the guard consults it while SQLite compiles the statement, when
// the connection may not run another.
db::RightTest heldRights(MethodContext &ctx)
{
    QList<db::TextRight> held;
    for (const db::TextRight &r : db::textRuleRights()) {
        if (r == db::TextRight{} || ctx.hasRight(r.group, r.position)) {
            held << r;
        }
    }
    return [held](const db::TextRight &r) { return held.contains(r); };
}

// The statement's turn among the login's and the address's (sql_text_shares.h); Refusal when none
// came.
std::optional<SqlTextShares::Turn> takeTurn(MethodContext &ctx)
{
    SqlTextShares *shares = ctx.sqlTextShares();
    if (!shares) {
        return std::nullopt;
    }
    const ClientSession &session = ctx.requireSession();
    std::optional<SqlTextShares::Turn> turn = shares->take(session.sName + u'/' + session.uName, ctx.peerAddress());
    if (!turn) {
        throw Refusal(shares->busyText());
    }
    return turn;
}

int GetSearchData(MethodContext &ctx, QString &Result_Str, const QString &SqlStr, VariantValue &V1)
{
    const std::optional<SqlTextShares::Turn> turn = takeTurn(ctx);
    db::Transaction &tx = ctx.beginRead();
    const db::TextWatch watch(ctx.config().sqlText, ctx.clientGone(), ctx.replyHold());
    QString refusal;
    std::optional<DataPacket> packet = db::runTextQuery(tx, SqlStr, watch, &refusal);
    if (!packet) {
        ctx.replyHold()->release(); // the rows read so far are gone
        throw Refusal(refusal);
    }
    tx.commit();
    V1 = std::move(*packet);
    return 0;
}

int Exe_SQL(MethodContext &ctx, QString &Result_Str, const QString &SqlStr)
{
    const std::optional<SqlTextShares::Turn> turn = takeTurn(ctx);
    db::Transaction &tx = ctx.beginWrite();
    const db::TextWatch watch(ctx.config().sqlText, ctx.clientGone());
    QString refusal;
    qint64 rows = 0;
    const db::RightTest holds = heldRights(ctx);
    if (!db::runTextCommand(tx, SqlStr, holds, watch, &refusal, &rows)) {
        throw Refusal(refusal);
    }
    tx.commit();
    return 0;
}

} // namespace

void addSqlTextMethods(MethodTable &table)
{
    table.add("GetSearchData", GetSearchData);
    table.add("Exe_SQL", Exe_SQL);
}

} // namespace methods
