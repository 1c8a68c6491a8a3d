// The server-call convention that every call of a server method follows: hourglass, connection test
// first ("连接服务器失败！" when it fails), local errors shown as "本地提示：" + CR + the error text,
// and a refusal (status not 0) shown as the operation's prefix followed by the server's message.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class TServerMethods1Client;

namespace core {

// A local failure that the convention shows as "本地提示：\r" + text.
class ClientError
{
public:
    explicit ClientError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The refusal prefixes; which operation uses which is fixed per screen.
namespace prefix {
inline const QString hint = QStringLiteral("服务器返回提示：");     // bill saves, code changes, discounts
inline const QString info = QStringLiteral("服务器返回信息：");     // the purchase receipt
inline const QString login = QStringLiteral("服务器返回信息！");    // the login
inline const QString error = QStringLiteral("服务器返回错误！");    // the points-scheme save
inline const QString standard = QStringLiteral("服务器返回提示！"); // everything else
} // namespace prefix

inline const QString connectionFailed = QStringLiteral("连接服务器失败！");
inline const QString localHint = QStringLiteral("本地提示：\r");

using ServerCall = std::function<int(TServerMethods1Client &server)>;

// Runs the call under the convention and stores its status in U_Public::iRet. Returns the status,
// or nullopt after a local error (already shown). A refusal is not shown here.
std::optional<int> callStatus(const ServerCall &call);
// As callStatus, and a status other than 0 shows `refusalPrefix` + U_Public::Result_Str.
// True on status 0.
bool callServer(const QString &refusalPrefix, const ServerCall &call);
// The convention without any message: for loads whose failure the screen handles quietly.
std::optional<int> callQuietly(const ServerCall &call);

} // namespace core
