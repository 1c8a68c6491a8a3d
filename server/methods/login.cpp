// Account sets and login: Get_Account, Yz_use (password check), czydl (registers the login of a
// client id), End_Login (ends it when the client closes), and Update_UserPass (the operator's own
// password change).
//
// Login is two calls, and the second one relies on the first: Yz_use leaves a short-lived proof in
// the registry that this client id knows the operator's password, and czydl, which carries no
// password, registers the session only against that proof. Repeated wrong passwords lock the
// operator's name for a while (lockWindowSeconds); every password check goes through the
// registry's LoginThrottle first.

#include "db/query_packet.h"
#include "method_table.h"
#include "password_hash.h"

#include <QDateTime>
#include <QSqlQuery>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int maxFailures = 5;
// Five wrong passwords within this window lock the name until the window has passed.
constexpr qint64 lockWindowSeconds = 10 * 60;
// czydl must follow its Yz_use closely; an old proof is not taken.
constexpr qint64 proofLifetimeSeconds = 5 * 60;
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

// Checks a password so that an unknown name costs as long as a known one made by this server.
bool passwordMatches(const MethodContext &ctx, const QString &password, const QString &stored)
{
    if (stored.isEmpty()) {
        auth::spendVerificationTime(password, ctx.config().passwordHashIterations);
        return false;
    }
    return auth::verifyPassword(password, stored);
}

// The way to every password check of `name`: the client address's rate of failures and the server's
// hashing slots (waiting in line for one), then the lock, which counts this check as failed until it
// has passed (clearFailures). Hold the slot while hashing, and mark it passed once the password
// matched.
LoginThrottle::Slot admitPasswordCheck(MethodContext &ctx, const QString &name)
{
    const qint64 nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    LoginThrottle::Refusal why = LoginThrottle::Refusal::None;
    LoginThrottle::Slot slot = ctx.registry().loginThrottle().take(ctx.peerAddress(), nowMs, &why);
    if (why == LoginThrottle::Refusal::TooOften) {
        throw Refusal(u"登录尝试过于频繁，请稍后再试"_s);
    }
    if (why == LoginThrottle::Refusal::Busy) {
        throw Refusal(u"服务器繁忙，请稍后再试"_s);
    }
    const qint64 t = now();
    if (!ctx.registry().reserveAttempt(ctx.accountSet().sName, name, t, t - lockWindowSeconds, maxFailures)) {
        throw Refusal(u"密码错误次数过多，该操作员已被锁定，请10分钟后再试"_s);
    }
    return slot;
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
    // No operator has an empty password, so an empty field (Enter pressed on the login dialog before
    // typing) is refused without a check: it guesses nothing and must not lock the name.
    if (U_mm.isEmpty()) {
        throw Refusal(wrongLogin);
    }
    LoginThrottle::Slot slot = admitPasswordCheck(ctx, U_Name);
    db::Transaction &tx = ctx.beginRead();
    const std::optional<Operator> op = findOperator(tx, U_Name);
    const QString stored = op && op->mayLogIn ? storedHash(tx, U_Name) : QString();
    if (!passwordMatches(ctx, U_mm, stored)) {
        throw Refusal(wrongLogin);
    }
    // Forgotten at once, so that nothing failing after the match leaves this check counted.
    slot.passed();
    ctx.registry().clearFailures(ctx.accountSet().sName, U_Name);
    QSqlQuery q = tx.exec(u"SELECT * FROM Users WHERE U_Name = ?"_s, {U_Name});
    DataPacket row = db::packetFromQuery(q, tx, u"Users"_s, {u"U_Pass"_s});
    for (int r = row.rowCount() - 1; r >= 0; --r) { // only the exact name, as findOperator
        if (row.text(r, row.fieldIndex(u"U_Name")) != U_Name) {
            row.removeRow(r);
        }
    }
    tx.commit();
    ctx.registry().recordProof(ctx.clientId(), ctx.accountSet().sName, U_Name, now());
    v0 = std::move(row);
    return 0;
}

// The operators permitted on a client, for the login dialog's list: it is read before anyone has
// logged in, so it carries only what the dialog shows, the names and their branches; the rights
// and ids come with the operator's own row from Yz_use.
int Select_Czyxx(MethodContext &ctx, QString &Result_Str, VariantValue &v1)
{
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT U_Name, Chain_Name FROM Users WHERE u_ht <> 0 ORDER BY id, U_Name"_s);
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
        ctx.registry().otherSession(sName, U_Name, ctx.clientId(), t - ctx.config().sessionIdleSeconds);
    ctx.registry().saveSession({ctx.clientId(), sName, U_Name, Client_Ver, t, t});
    if (other) {
        // 5 still logs in: the server has something to tell the operator first.
        Result_Str = u"操作员 %1 已在另一台电脑上登录（最后活动时间 %2），本次登录继续。"_s.arg(
            U_Name, QDateTime::fromSecsSinceEpoch(other->lastSeen).toString(u"yyyy-MM-dd HH:mm:ss"_s));
        return 5;
    }
    return 0;
}

// Only the caller's own session is ended, whatever other clients the operator is logged in on. The
// dispatcher refuses a client id without a session, so a call after the end is refused as any call
// without a login; two calls that overlap end the session once.
int End_Login(MethodContext &ctx, QString &Result_Str)
{
    ctx.registry().endSession(ctx.requireSession().clientId);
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
    if (!auth::isAcceptableNewPassword(New_Pass)) {
        throw Refusal(u"新密码不能全是空格或不可见字符，也不能含有控制字符！"_s);
    }
    LoginThrottle::Slot slot = admitPasswordCheck(ctx, U_Name);
    db::Transaction &tx = ctx.beginWrite();
    if (!passwordMatches(ctx, Old_Pass, storedHash(tx, U_Name))) {
        throw Refusal(u"旧密码不正确，请重新输入！"_s);
    }
    slot.passed();
    const QString hash = auth::hashPassword(New_Pass, ctx.config().passwordHashIterations);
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
    table.add("End_Login", End_Login);
    table.add("Select_Czyxx", Select_Czyxx);
    table.add("Update_UserPass", Update_UserPass);
}

} // namespace methods
