/*
 * Judges calls from the official-account platform and turns their messages into text answers.
 * signatureMatches and freshTimestamp check a call's signature and age, parseMessage reads its
 * body into an InboundMessage, answerMessage chooses the text, and textReply wraps that text as
 * XML. Menu keys lead through boundMember, which finds the member by the sender's OpenID, to
 * memberAnswer, whose queries are limited to that member's id. Nothing is kept between calls;
 * database work runs on the SqlRunner passed in.
 */
#include "callbacks.h"

#include "account.h"
#include "db/database.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <openssl/crypto.h>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// The keys of the menu's "软件推送事件" items and what each answers.
constexpr std::u16string_view memberInfoKey = u"hyxx";
constexpr std::u16string_view balanceKey = u"cxye";
constexpr std::u16string_view pointsKey = u"cxjf";
constexpr std::u16string_view usesLeftKey = u"sycs";
constexpr std::u16string_view lastConsumptionKey = u"zjxf";
constexpr std::u16string_view lastTopUpKey = u"zjjf";
// Kept apart from the six keys above because its answer is the account's own text and needs no
// bound member.
const QString customKey = u"Custom"_s;

// The follower's answers list at most this many package lines: a text message has to stay short.
constexpr int packageLinesShown = 10;

// Two decimals, so 12.5 becomes "12.50"; a null or non-numeric value becomes "0.00".
QString money(const QVariant &value)
{
    return QString::number(value.toDouble(), 'f', 2);
}

struct Member
{
    QString id, name, type, tel;
    QVariant balance, points;
};

// Finds the member a follower is bound to, or nothing. If several members share the OpenID, the
// first by M_ID is taken, so repeated queries answer for the same one.
std::optional<Member> boundMember(db::SqlRunner &tx, const QString &openId)
{
    // Without this an empty OpenID would match a member row whose OpenID is stored as an empty
    // string.
    if (openId.isEmpty()) {
        return std::nullopt;
    }
    QSqlQuery q = tx.exec(u"SELECT M_ID, M_Name, M_Type, M_Tel, M_Money, M_Integral FROM Member WHERE OpenID = ? "
                          "ORDER BY M_ID LIMIT 1"_s,
                          {openId});
    if (!q.next()) {
        return std::nullopt;
    }
    return Member{q.value(0).toString(),
                  q.value(1).toString(),
                  q.value(2).toString(),
                  q.value(3).toString(),
                  q.value(4),
                  q.value(5)};
}

QString usesLeft(db::SqlRunner &tx, const Member &m)
{
    // The LEFT JOIN keeps a package whose s_id has no RepairBasic row; COALESCE then shows the
    // s_id in place of the name. Used-up packages are left out, and lines beyond the limit are
    // dropped without a note.
    QSqlQuery q = tx.exec(u"SELECT COALESCE(r.R_Name, p.s_id), p.Package_SYCS FROM Member_Package p "
                          "LEFT JOIN RepairBasic r ON r.R_ID = p.s_id WHERE p.Member_ID = ? AND p.Package_SYCS > 0 "
                          "ORDER BY p.id LIMIT %1"_s.arg(packageLinesShown),
                          {m.id});
    QStringList lines;
    while (q.next()) {
        lines << u"%1：剩余%2次"_s.arg(q.value(0).toString()).arg(q.value(1).toInt());
    }
    return lines.isEmpty() ? u"您没有可用的套餐次数"_s : u"套餐剩余次数\n"_s + lines.join(u'\n');
}

QString lastConsumption(db::SqlRunner &tx, const Member &m)
{
    // The id breaks ties between rows with the same Date_Time, so the later row wins.
    QSqlQuery q = tx.exec(u"SELECT Date_Time, DJ_ID, YS, SS FROM Member_Account WHERE Member_ID = ? AND "
                          "Consumption_ZT = 2 ORDER BY Date_Time DESC, id DESC LIMIT 1"_s,
                          {m.id});
    if (!q.next()) {
        return u"您还没有消费记录"_s;
    }
    // One arg call with all the values fills the places in a single pass, so a "%2" inside a
    // stored value is not taken for a placeholder.
    return u"最近消费\n消费时间：%1\n单据号：%2\n应付金额：%3元\n实付金额：%4元"_s.arg(
        q.value(0).toString(), q.value(1).toString(), money(q.value(2)), money(q.value(3)));
}

QString lastTopUp(db::SqlRunner &tx, const Member &m)
{
    QSqlQuery q = tx.exec(u"SELECT M_DataTime, M_M_Money, M_Yh_Money FROM M_Money WHERE M_ID = ? "
                          "ORDER BY M_DataTime DESC, id DESC LIMIT 1"_s,
                          {m.id});
    if (!q.next()) {
        return u"您还没有交费记录"_s;
    }
    return u"最近交费\n交费时间：%1\n交费金额：%2元\n赠送金额：%3元"_s.arg(q.value(0).toString(), money(q.value(1)),
                                                                           money(q.value(2)));
}

// Formats the answer for one push-event key. The first three answers come from the row boundMember
// already read; the others run a query of their own.
QString memberAnswer(db::SqlRunner &tx, const Member &m, QStringView key)
{
    if (key == memberInfoKey) {
        return u"会员信息\n会员卡号：%1\n会员姓名：%2\n会员类型：%3\n联系电话：%4\n卡内余额：%5元\n当前积分：%6"_s.arg(
            m.id, m.name, m.type, m.tel, money(m.balance), QString::number(m.points.toLongLong()));
    }
    if (key == balanceKey) {
        return u"会员卡号：%1\n卡内余额：%2元"_s.arg(m.id, money(m.balance));
    }
    if (key == pointsKey) {
        return u"会员卡号：%1\n当前积分：%2"_s.arg(m.id, QString::number(m.points.toLongLong()));
    }
    if (key == usesLeftKey) {
        return usesLeft(tx, m);
    }
    if (key == lastConsumptionKey) {
        return lastConsumption(tx, m);
    }
    // Reached for lastTopUpKey, but also for a key not tested above. The caller must check
    // isPushEventKey first, and a key added there needs a branch here or it gets the top-up
    // answer.
    return lastTopUp(tx, m);
}

} // namespace

// A remark of spaces only counts as none, so the text does not end in a blank line.
QString withRemark(const QString &text, const Account &account)
{
    const QString remark = account.remark.trimmed();
    return remark.isEmpty() ? text : text + u"\n"_s + remark;
}

QString callbackSignature(const QString &token, const QString &timestamp, const QString &nonce)
{
    QList<QByteArray> parts{token.toUtf8(), timestamp.toUtf8(), nonce.toUtf8()};
    // The order is by bytes, not by number: for "abc", "1700000000" and "99" the hashed string is
    // "170000000099abc".
    std::sort(parts.begin(), parts.end());
    return QString::fromLatin1(
        QCryptographicHash::hash(parts[0] + parts[1] + parts[2], QCryptographicHash::Sha1).toHex());
}

bool signatureMatches(const QString &token, const QString &timestamp, const QString &nonce, const QString &signature)
{
    // With an empty token the digest would depend only on values sent in the call, so a match
    // would prove nothing.
    if (token.isEmpty() || signature.isEmpty()) {
        return false;
    }
    const QByteArray expected = callbackSignature(token, timestamp, nonce).toLatin1();
    // The expected digest is lower-case hex, so a signature in upper case or with spaces around it
    // still matches.
    const QByteArray given = signature.trimmed().toLower().toLatin1();
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // buffers.
    return given.size() == expected.size() &&
           CRYPTO_memcmp(given.constData(), expected.constData(), std::size_t(expected.size())) == 0;
}

std::optional<qint64> freshTimestamp(const QString &timestamp, qint64 now)
{
    constexpr int longestTimestamp = 12; // seconds since the epoch have 10 digits until 2286
    // The length limit keeps the conversion below well inside qint64. The range test takes ASCII
    // digits only, which also rules out signs, spaces and digits of other scripts.
    if (timestamp.isEmpty() || timestamp.size() > longestTimestamp ||
        !std::all_of(timestamp.begin(), timestamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const qint64 at = timestamp.toLongLong();
    // Both ends are included: with now at 1000 and a window of 300, 700 and 1300 pass while 699
    // and 1301 do not.
    if (at < now - callbackWindowSeconds || at > now + callbackWindowSeconds) {
        return std::nullopt;
    }
    return at;
}

std::optional<InboundMessage> parseMessage(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != u"xml"_s) {
        return std::nullopt;
    }
    InboundMessage m;
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // Every child is read to its end, known or not, so the loop stays at the level directly
        // below <xml>. Nested elements are skipped, and if a name occurs twice the last value
        // stays.
        const QString value = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (name == u"ToUserName"_s) {
            m.toUser = value;
        } else if (name == u"FromUserName"_s) {
            m.fromUser = value;
        } else if (name == u"MsgType"_s) {
            m.msgType = value;
        } else if (name == u"Event"_s) {
            m.event = value;
        } else if (name == u"EventKey"_s) {
            m.eventKey = value;
        }
    }
    // The reader's error state is tested after the loop because malformed XML also ends the loop,
    // possibly with some fields already filled.
    if (reader.hasError() || m.fromUser.isEmpty() || m.msgType.isEmpty()) {
        return std::nullopt;
    }
    return m;
}

// Sender and receiver change places: the follower who wrote becomes ToUserName and the account
// becomes FromUserName.
QByteArray textReply(const InboundMessage &to, const QString &text, const QDateTime &now)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartElement(u"xml"_s);
    w.writeStartElement(u"ToUserName"_s);
    w.writeCDATA(to.fromUser);
    w.writeEndElement();
    w.writeStartElement(u"FromUserName"_s);
    w.writeCDATA(to.toUser);
    w.writeEndElement();
    w.writeTextElement(u"CreateTime"_s, QString::number(now.toSecsSinceEpoch()));
    w.writeStartElement(u"MsgType"_s);
    w.writeCDATA(u"text"_s);
    w.writeEndElement();
    w.writeStartElement(u"Content"_s);
    // CDATA lets the text hold "<" and "&" as they are; the writer splits a "]]>" over two
    // sections.
    w.writeCDATA(text);
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

bool isPushEventKey(const QString &key)
{
    // This list decides which clicks reach memberAnswer; the two must be changed together.
    static const std::u16string_view keys[] = {memberInfoKey, balanceKey,         pointsKey,
                                               usesLeftKey,   lastConsumptionKey, lastTopUpKey};
    return std::any_of(std::begin(keys), std::end(keys), [&](std::u16string_view k) { return QStringView(k) == key; });
}

// Chooses the answer by event and logs it through the same tx. Each return without a text comes
// before logPush, so an unanswered message leaves no log line.
std::optional<QString> answerMessage(db::SqlRunner &tx, const Account &account, const InboundMessage &message,
                                     const QDateTime &now)
{
    if (message.msgType != u"event"_s) {
        return std::nullopt;
    }
    // Only the event name is compared without regard to case; menu keys must match exactly.
    const QString event = message.event.toLower();
    QString kind;
    QString text;
    if (event == u"subscribe"_s) {
        if (account.followText.trimmed().isEmpty()) {
            return std::nullopt;
        }
        kind = u"关注"_s;
        text = account.followText;
    } else if (event == u"click"_s && message.eventKey == customKey) {
        if (account.customText.trimmed().isEmpty()) {
            return std::nullopt;
        }
        kind = u"菜单文字"_s;
        text = account.customText;
    } else if (event == u"click"_s && isPushEventKey(message.eventKey)) {
        kind = u"菜单事件"_s;
        const std::optional<Member> member = boundMember(tx, message.fromUser);
        // The remark is added to member data only; the note for an unbound follower, the follow
        // text and the custom text go out as they stand.
        text = member ? withRemark(memberAnswer(tx, *member, message.eventKey), account)
                      : u"您的微信还没有绑定会员，请到店内绑定后再查询"_s;
    } else {
        return std::nullopt;
    }
    logPush(tx, now, message.fromUser, kind, text, u"成功"_s);
    return text;
}

} // namespace official_account
