// What the server answers when the official-account platform calls it: the signature every call
// carries, the messages the platform posts (XML in plain-text mode) and the server's text reply to a
// follow, a menu push event or the "Custom" text item. Every reply pushed is logged in WeChatPushLog.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class SqlRunner;
}

namespace official_account {

struct Account;

// The platform's rule: the SHA-1, in lower-case hex, of the token, the timestamp and the nonce
// sorted as byte strings and joined.
QString callbackSignature(const QString &token, const QString &timestamp, const QString &nonce);
// False for an empty token or signature and for any mismatch; compared in constant time.
bool signatureMatches(const QString &token, const QString &timestamp, const QString &nonce, const QString &signature);

// How far a signed call's timestamp may lie from the server's clock, either way. The platform
// signs each call as it sends it and retries within seconds; five minutes leave room for clocks
// that differ, and bound how long a nonce must be remembered.
constexpr qint64 callbackWindowSeconds = 5 * 60;
// The longest nonce taken; the platform's are a few digits.
constexpr int longestNonce = 64;

// The call's time in seconds since the epoch when `timestamp` is one (digits only) within the
// window of `now`; nothing for an empty, unreadable or stale one.
std::optional<qint64> freshTimestamp(const QString &timestamp, qint64 now);

struct InboundMessage
{
    QString toUser;   // the account's own id
    QString fromUser; // the follower's OpenID
    QString msgType;  // "event", "text", ...
    QString event;    // "subscribe", "unsubscribe", "CLICK", ...
    QString eventKey; // a menu item's key
};
// Nothing when the body is not one <xml> element with a sender and a type.
std::optional<InboundMessage> parseMessage(const QByteArray &xml);

// The text message that answers `to`, as the platform takes it back in the reply's body.
QByteArray textReply(const InboundMessage &to, const QString &text, const QDateTime &now);

// The text the server answers with, or nothing ("success" is sent and nothing is pushed): a follow
// gets WeChat_Message, the six push-event keys the bound member's data (or a note that the follower
// is bound to no member), "Custom" the account's CustomText. Writes one push-log line for every
// answer.
std::optional<QString> answerMessage(db::SqlRunner &tx, const Account &account, const InboundMessage &message,
                                     const QDateTime &now);

// `text` with the account's remark (WeChat_Bz) as its last line, as every pushed message ends.
QString withRemark(const QString &text, const Account &account);

// The six push-event keys of the menu.
bool isPushEventKey(const QString &key);

} // namespace official_account
