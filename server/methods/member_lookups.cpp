// Check_MemberPass: whether a bill may be settled against a member card. The typed password is
// checked against the card's hash here, so the stored password never travels to a client.
//
// Status: 0 the bill may go on (no card number, no such card, a card without password, or the
// right password; Need_Pass tells whether the card has one); otherwise Need_Pass is true and
//   1  the password is wrong (counted: five wrong ones within lockWindowSeconds lock the card)
//   2  no password was typed (a probe; not counted)
//   3  the card is locked after too many wrong passwords
#include "db/transaction.h"
#include "member_password.h"
#include "method_table.h"
#include "password_hash.h"

#include <QDateTime>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int maxFailures = 5;
constexpr qint64 lockWindowSeconds = 10 * 60;
// As long as the window: a card that was just locked cannot be guessed faster by waiting less.
constexpr qint64 lockSeconds = 10 * 60;

constexpr int statusWrong = 1;
constexpr int statusNotTyped = 2;
constexpr int statusLocked = 3;

struct CardSecret
{
    QString hash;
    int failCount = 0;
    qint64 failSince = 0;
    qint64 lockedUntil = 0;
};

std::optional<CardSecret> cardSecret(db::SqlRunner &tx, const QString &mId)
{
    QSqlQuery q =
        tx.exec(u"SELECT Pass_Hash, Fail_Count, Fail_Since, Locked_Until FROM MemberSecret WHERE M_ID = ?"_s, {mId});
    if (!q.next()) {
        return std::nullopt;
    }
    return CardSecret{q.value(0).toString(), q.value(1).toInt(), q.value(2).toLongLong(), q.value(3).toLongLong()};
}

// The card's key as stored, and a password that an older client still wrote into Member.M_Pass,
// or nullopt when no member has that card number.
struct CardRow
{
    QString mId;
    QString clearPassword;
};

std::optional<CardRow> findCard(db::SqlRunner &tx, const QString &mId)
{
    QSqlQuery q = tx.exec(u"SELECT M_ID, M_Pass FROM Member WHERE M_ID = ?"_s, {mId});
    if (!q.next()) {
        return std::nullopt;
    }
    return CardRow{q.value(0).toString(), q.value(1).toString()};
}

void recordFailure(db::SqlRunner &tx, const QString &mId, const CardSecret &secret, qint64 now)
{
    const bool sameWindow = secret.failCount > 0 && now - secret.failSince <= lockWindowSeconds;
    const int count = sameWindow ? secret.failCount + 1 : 1;
    const qint64 since = sameWindow ? secret.failSince : now;
    if (count >= maxFailures) {
        tx.exec(u"UPDATE MemberSecret SET Fail_Count = 0, Fail_Since = 0, Locked_Until = ? WHERE M_ID = ?"_s,
                {now + lockSeconds, mId});
    } else {
        tx.exec(u"UPDATE MemberSecret SET Fail_Count = ?, Fail_Since = ? WHERE M_ID = ?"_s, {count, since, mId});
    }
}

int Check_MemberPass(MethodContext &ctx, QString &Result_Str, const QString &M_ID, const QString &M_Pass,
                     bool &Need_Pass)
{
    Need_Pass = false;
    Result_Str.clear();
    if (M_ID.isEmpty()) {
        return 0; // a walk-in or customer bill
    }
    db::Transaction &tx = ctx.beginWrite();
    const std::optional<CardRow> card = findCard(tx, M_ID);
    if (!card) {
        tx.commit();
        return 0;
    }
    if (!card->clearPassword.isEmpty()) {
        storeMemberPassword(tx, card->mId, card->clearPassword, ctx.config().passwordHashIterations);
    }
    const std::optional<CardSecret> secret = cardSecret(tx, card->mId);
    if (!secret || secret->hash.isEmpty()) {
        tx.commit();
        return 0;
    }
    Need_Pass = true;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (secret->lockedUntil > now) {
        tx.commit();
        throw Refusal(u"密码错误次数过多，该会员卡已被锁定，请10分钟后再试"_s, statusLocked);
    }
    const QString typed = M_Pass.trimmed();
    if (typed.isEmpty()) {
        tx.commit();
        throw Refusal(u"请输入会员密码"_s, statusNotTyped);
    }
    if (!auth::verifyPassword(typed, secret->hash)) {
        recordFailure(tx, card->mId, *secret, now);
        tx.commit(); // the count must outlive the refusal
        throw Refusal(u"密码不正确，请重新输入！"_s, statusWrong);
    }
    if (secret->failCount != 0) {
        tx.exec(u"UPDATE MemberSecret SET Fail_Count = 0, Fail_Since = 0 WHERE M_ID = ?"_s, {card->mId});
    }
    tx.commit();
    return 0;
}

} // namespace

void storeMemberPassword(db::SqlRunner &tx, const QString &mId, const QString &password, int hashIterations)
{
    const QString trimmed = password.trimmed();
    tx.exec(u"DELETE FROM MemberSecret WHERE M_ID = ?"_s, {mId});
    if (!trimmed.isEmpty()) {
        tx.exec(u"INSERT INTO MemberSecret (M_ID, Pass_Hash) VALUES (?, ?)"_s,
                {mId, auth::hashPassword(trimmed, hashIterations)});
    }
    tx.exec(u"UPDATE Member SET M_Pass = '' WHERE M_ID = ? AND M_Pass <> ''"_s, {mId});
}

void addMemberPasswordMethods(MethodTable &table)
{
    table.add("Check_MemberPass", Check_MemberPass);
}

} // namespace methods
