// Account sets and login: Get_Account, Yz_use (password check), czydl (registers the login of a
// client id), and Update_UserPass (the operator's own password change).
//
// Login is two calls, and the second one relies on the first: Yz_use leaves a short-lived proof in
// the registry that this client id knows the operator's password, and czydl, which carries no
// password, registers the session only against that proof. Repeated wrong passwords lock the
// operator's name for a while (lockWindowSeconds).
#include "db/query_packet.h"
#include "method_table.h"
#include "password_hash.h"

#include <QDateTime>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int maxFailures = 5;
// Five wrong passwords within this window lock the name until the window has passed.
constexpr qint64 lockWindowSeconds = 10 * 60;
// czydl must follow its Yz_use closely; an old proof is not taken.
constexpr qint64 proofLifetimeSeconds = 5 * 60;
// A session seen within a working day counts as live for the notice of a second login.
constexpr qint64 liveSessionSeconds = 12 * 3600;
constexpr int minimumClientVersion = 50;

const QString wrongLogin = u"用户名或密码错误"_s;

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

struct Operator
{
    QString name;
    bool mayLogIn = false;
};

// The operator of exactly that name (case-sensitive), whatever the column's collation does.
std::optional<Operator> findOperator(db::SqlRunner &tx, const QString &name)
{
    QSqlQuery q = tx.exec(u"SELECT U_Name, u_ht FROM Users WHERE U_Name = ?"_s, {name});
    while (q.next()) {
        if (q.value(0).toString() == name) {
            return Operator{name, q.value(1).toInt() != 0};
        }
    }
    return std::nullopt;
}

QString storedHash(db::SqlRunner &tx, const QString &name)
{
    QSqlQuery q = tx.exec(u"SELECT U_Name, Pass_Hash FROM UserSecret WHERE U_Name = ?"_s, {name});
    while (q.next()) {
        if (q.value(0).toString() == name) {
            return q.value(1).toString();
        }
    }
    return {};
}

// Checks a password so that an unknown name costs as long as a known one.
bool passwordMatches(const QString &password, const QString &stored)
{
    static const QString dummy = auth::hashPassword(u"not a password");
    if (stored.isEmpty()) {
        auth::verifyPassword(password, dummy);
        return false;
    }
    return auth::verifyPassword(password, stored);
}

void refuseWhenLocked(MethodContext &ctx, const QString &name)
{
    if (ctx.registry().failuresSince(ctx.accountSet().sName, name, now() - lockWindowSeconds) >= maxFailures) {
        throw Refusal(u"密码错误次数过多，该操作员已被锁定，请10分钟后再试"_s);
    }
}

int Get_Account(MethodContext &ctx, QString &Result_Str, VariantValue &v1)
{
    DataPacket packet({{u"S_Name"_s, FieldType::String, 50},
                       {u"DB_Name"_s, FieldType::String, 100},
                       {u"db_zt"_s, FieldType::Integer, 0},
                       {u"rq"_s, FieldType::String, 10},
                       {u"ztbz"_s, FieldType::String, 50},
                       {u"DB_Bz"_s, FieldType::String, 200}});
    const QList<AccountSet> sets = ctx.registry().accountSets();
    for (const AccountSet &set : sets) {
        const int row = packet.appendRow();
        packet.setText(row, 0, set.sName);
        packet.setText(row, 1, set.dbName);
        packet.setInteger(row, 2, set.dbZt);
        packet.setText(row, 3, set.rq);
        packet.setText(row, 4, set.ztbz);
        packet.setText(row, 5, set.dbBz);
    }
    v1 = std::move(packet);
    return 0;
}

int Yz_use(MethodContext &ctx, const QString &U_Name, const QString &U_mm, QString &Result_Str, VariantValue &v0)
{
    refuseWhenLocked(ctx, U_Name);
    db::Transaction &tx = ctx.beginRead();
    const std::optional<Operator> op = findOperator(tx, U_Name);
    const QString stored = op && op->mayLogIn ? storedHash(tx, U_Name) : QString();
    if (!passwordMatches(U_mm, stored)) {
        tx.rollback();
        ctx.registry().recordFailure(ctx.accountSet().sName, U_Name, now());
        throw Refusal(wrongLogin);
    }
    QSqlQuery q = tx.exec(u"SELECT * FROM Users WHERE U_Name = ?"_s, {U_Name});
    DataPacket row = db::packetFromQuery(q, tx, u"Users"_s, {u"U_Pass"_s});
    for (int r = row.rowCount() - 1; r >= 0; --r) { // only the exact name, as findOperator
        if (row.text(r, row.fieldIndex(u"U_Name")) != U_Name) {
            row.removeRow(r);
        }
    }
    tx.commit();
    ctx.registry().clearFailures(ctx.accountSet().sName, U_Name);
    ctx.registry().recordProof(ctx.clientId(), ctx.accountSet().sName, U_Name, now());
    v0 = std::move(row);
    return 0;
}

// The operators permitted on a client, for the login dialog's list: it is read before anyone has
// logged in, so it is a named method of its own instead of SQL text, and it carries no secret.
int Select_Czyxx(MethodContext &ctx, QString &Result_Str, VariantValue &v1)
{
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT U_Name, id, Chain_ID, Chain_Name, Ht_Myyg, U_Setup, U_Purchase, U_Sale, U_Wx, "
                          u"U_Kc, U_Money, U_Other, U_Member, U_mr FROM Users WHERE u_ht <> 0 ORDER BY id, U_Name"_s);
    v1 = db::packetFromQuery(q, tx, u"Users"_s);
    tx.commit();
    return 0;
}

int czydl(MethodContext &ctx, QString &Result_Str, const QString &U_Name, const QString &AppID, qint32 Client_Ver)
{
    if (Client_Ver < minimumClientVersion) {
        throw Refusal(u"客户端版本过低（%1），请升级客户端"_s.arg(Client_Ver));
    }
    if (AppID != ctx.clientId()) {
        throw Refusal(u"客户端标识与连接不符"_s);
    }
    db::Transaction &tx = ctx.beginRead();
    const std::optional<Operator> op = findOperator(tx, U_Name);
    tx.commit();
    if (!op || !op->mayLogIn) {
        throw Refusal(u"操作员不存在或已停用"_s);
    }
    const QString sName = ctx.accountSet().sName;
    const qint64 t = now();
    if (!ctx.registry().takeProof(ctx.clientId(), sName, U_Name, t - proofLifetimeSeconds)) {
        throw Refusal(u"请先验证操作员密码"_s);
    }
    const std::optional<ClientSession> other =
        ctx.registry().otherSession(sName, U_Name, ctx.clientId(), t - liveSessionSeconds);
    ctx.registry().saveSession({ctx.clientId(), sName, U_Name, Client_Ver, t, t});
    if (other) {
        // 5 still logs in: the server has something to tell the operator first.
        Result_Str = u"操作员 %1 已在另一台电脑上登录（最后活动时间 %2），本次登录继续。"_s.arg(
            U_Name, QDateTime::fromSecsSinceEpoch(other->lastSeen).toString(u"yyyy-MM-dd HH:mm:ss"_s));
        return 5;
    }
    return 0;
}

int Update_UserPass(MethodContext &ctx, QString &Result_Str, const QString &U_Name, const QString &Old_Pass,
                    const QString &New_Pass)
{
    if (ctx.requireSession().uName != U_Name) {
        throw Refusal(u"只能修改当前操作员的密码"_s);
    }
    if (New_Pass.isEmpty()) {
        throw Refusal(u"新密码不能为空！"_s);
    }
    refuseWhenLocked(ctx, U_Name);
    db::Transaction &tx = ctx.beginWrite();
    if (!passwordMatches(Old_Pass, storedHash(tx, U_Name))) {
        tx.rollback();
        ctx.registry().recordFailure(ctx.accountSet().sName, U_Name, now());
        throw Refusal(u"旧密码不正确，请重新输入！"_s);
    }
    const QString hash = auth::hashPassword(New_Pass);
    QSqlQuery q = tx.exec(u"UPDATE UserSecret SET Pass_Hash = ? WHERE U_Name = ?"_s, {hash, U_Name});
    if (q.numRowsAffected() != 1) {
        throw Refusal(u"操作员 %1 没有密码记录"_s.arg(U_Name));
    }
    tx.commit();
    ctx.registry().clearFailures(ctx.accountSet().sName, U_Name);
    return 0;
}

} // namespace

void addLoginMethods(MethodTable &table)
{
    table.add("Get_Account", Get_Account);
    table.add("Yz_use", Yz_use);
    table.add("czydl", czydl);
    table.add("Select_Czyxx", Select_Czyxx);
    table.add("Update_UserPass", Update_UserPass);
}

} // namespace methods
