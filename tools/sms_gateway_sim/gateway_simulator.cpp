/*
 * Imitates an SMS gateway over local HTTP: the path names the function, the arguments and the
 * reply are JSON, and the outcome is a number in the reply's "code". The handler set up in the
 * constructor lets answer() work out the reply and records the call, all under m_mutex. SkInit
 * opens a session, which the sending, checking, balance and password functions then look up by the
 * request's "session". The setters and getters take the same mutex, so a change made between calls
 * holds from the next one.
 */
#include "gateway_simulator.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace sms_sim {

namespace {

// Codes of docs/sms_gateway.md.
constexpr int ok = 0;
constexpr int dataCheckFailed = 7001;
constexpr int noSuchAccount = 7010;
constexpr int wrongPassword = 7011;
constexpr int balanceTooLow = 7020;
constexpr int contentInvalid = 7035;
constexpr int numbersRefused = 7061;
// The same condition has two codes: SkMultiSend reports a missing session with the negative one,
// the other functions that need a session with the positive one.
constexpr int notLoggedInSend = -10054;
constexpr int notLoggedIn = 10054;
constexpr int badFormat = -3;
constexpr int emptyNumbersOrText = -2;

constexpr qint32 pointsPerMessage = 10;
// The longest text the gateway carries in one message, in characters.
constexpr int longestText = 500;

// Names outside this list get 404 and are not recorded. answer() treats whatever its branches
// leave over as SkModifyPwd, so a name added here needs a branch there too.
const QStringList functions{u"SkInit"_s,      u"SkLogout"_s,       u"SkMultiSend"_s,
                            u"SkQueryAccu"_s, u"SkCheckContent"_s, u"SkModifyPwd"_s};

bool isMobileNumber(const QString &number)
{
    static const QRegularExpression digits(u"^1[0-9]{10}$"_s);
    return digits.match(number).hasMatch();
}

// The request's fields of a kind that is not the expected one count as missing.
bool hasText(const QJsonObject &request, const QString &name)
{
    return request.value(name).isString();
}

// Tests only for a JSON number, so 1.5 passes. In multiSend toInt() then gives 0 for it, and the
// request ends as badFormat.
bool hasInteger(const QJsonObject &request, const QString &name)
{
    return request.value(name).isDouble();
}

QString describe(const Call &call)
{
    // The password is masked in a copy; the Call kept in m_calls, and returned by calls(), holds
    // the request as it came.
    QJsonObject shown = call.request;
    if (shown.contains(u"password"_s)) {
        shown[u"password"_s] = u"***"_s;
    }
    return u"%1 %2 -> %3"_s.arg(call.function, QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)))
        .arg(call.code);
}

} // namespace

// Returns once the server is running and throws if the port cannot be bound. The handler captures
// `this`, so the object must outlive the server thread, which the destructor joins.
GatewaySimulator::GatewaySimulator(const QString &account, const QString &password, int port)
    : m_server(std::make_unique<httplib::Server>()), m_account(account), m_password(password)
{
    m_server->Post(R"(/sk/(\w+))", [this](const httplib::Request &req, httplib::Response &res) {
        const QString function = QString::fromStdString(req.matches[1]);
        if (!functions.contains(function)) {
            res.status = 404;
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(req.body));
        int result = ok;
        QJsonObject reply;
        std::function<void(const QString &)> log;
        Call call;
        {
            // One lock covers answering and recording, so m_calls lists the calls in the order in
            // which they took effect.
            const std::lock_guard lock(m_mutex);
            if (!document.isObject()) {
                result = dataCheckFailed;
            } else {
                reply = answer(function, document.object(), &result);
            }
            // For a body that is not a JSON object, document.object() is empty: the call is
            // recorded with an empty request and dataCheckFailed.
            call = {function, document.object(), result, QDateTime::currentMSecsSinceEpoch()};
            m_calls << call;
            // Copied so that it can run after the lock is released. A callback that uses calls()
            // or balance() would otherwise lock a mutex its own thread already holds.
            log = m_log;
        }
        reply[u"code"_s] = result;
        res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        // Runs on a server thread before httplib sends the reply, so a slow callback holds up the
        // caller.
        if (log) {
            log(describe(call));
        }
    });
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else if (m_server->bind_to_port("127.0.0.1", port)) {
        m_port = port;
    }
    // Thrown before the thread exists: the destructor does not run for a half-built object, and a
    // joinable std::thread destroyed then would end the program.
    if (m_port <= 0) {
        throw std::runtime_error("the gateway simulator cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // httplib's stop() has no effect on a server that is not running yet. Without this wait, a
    // simulator destroyed right away could hang in join().
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

GatewaySimulator::~GatewaySimulator()
{
    m_server->stop();
    m_thread.join();
}

QString GatewaySimulator::address() const
{
    return u"127.0.0.1:%1"_s.arg(m_port);
}

void GatewaySimulator::setBalance(qint32 points)
{
    const std::lock_guard lock(m_mutex);
    m_balance = points;
}

qint32 GatewaySimulator::balance() const
{
    const std::lock_guard lock(m_mutex);
    return m_balance;
}

QString GatewaySimulator::password() const
{
    const std::lock_guard lock(m_mutex);
    return m_password;
}

void GatewaySimulator::forceCode(const QString &function, int code)
{
    const std::lock_guard lock(m_mutex);
    // Holds for each later call of the function until clearForcedCodes(); forcing it again
    // replaces the code.
    m_forced[function] = code;
}

void GatewaySimulator::clearForcedCodes()
{
    const std::lock_guard lock(m_mutex);
    m_forced.clear();
}

void GatewaySimulator::rejectWord(const QString &word)
{
    const std::lock_guard lock(m_mutex);
    m_rejectedWords << word;
}

void GatewaySimulator::refuseNumber(const QString &number)
{
    const std::lock_guard lock(m_mutex);
    m_refusedNumbers << number;
}

QList<Call> GatewaySimulator::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

QStringList GatewaySimulator::functionsCalled() const
{
    const std::lock_guard lock(m_mutex);
    QStringList names;
    for (const Call &call : m_calls) {
        names << call.function;
    }
    return names;
}

// Forgets only the recorded calls and messages. Sessions, balance, forced codes and refused
// numbers stay.
void GatewaySimulator::clearRecords()
{
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_sent.clear();
}

int GatewaySimulator::openSessions() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_openSessions.size());
}

QList<SentMessage> GatewaySimulator::sent() const
{
    const std::lock_guard lock(m_mutex);
    return m_sent;
}

void GatewaySimulator::onCall(std::function<void(const QString &)> log)
{
    const std::lock_guard lock(m_mutex);
    m_log = std::move(log);
}

// Reads m_openSessions without locking, since the handler already holds m_mutex. A missing or
// non-string session reads as an empty string, which no login ever hands out.
bool GatewaySimulator::knownSession(const QJsonObject &request) const
{
    return m_openSessions.contains(request.value(u"session"_s).toString());
}

// Runs with m_mutex held. Each path sets *code, and the returned object carries only the extra
// fields, to which the handler adds the code.
QJsonObject GatewaySimulator::answer(const QString &function, const QJsonObject &request, int *code)
{
    // A forced code skips the function altogether: no session opens or closes, nothing is sent or
    // charged, and the password stays.
    if (const auto forced = m_forced.constFind(function); forced != m_forced.cend()) {
        *code = *forced;
        return {};
    }
    if (function == u"SkInit"_s) {
        return login(request, code);
    }
    if (function == u"SkLogout"_s) {
        // Removing an unknown session does nothing, so a repeated logout also answers ok.
        m_openSessions.remove(request.value(u"session"_s).toString());
        *code = ok;
        return {};
    }
    if (function == u"SkMultiSend"_s) {
        return multiSend(request, code);
    }
    if (function == u"SkCheckContent"_s) {
        return checkContent(request, code);
    }
    // Guards the two functions left, SkQueryAccu and SkModifyPwd; the ones above return before
    // this point.
    if (!knownSession(request)) {
        *code = notLoggedIn;
        return {};
    }
    if (function == u"SkQueryAccu"_s) {
        *code = ok;
        return {{u"points"_s, m_balance}};
    }
    // SkModifyPwd
    const QString password = request.value(u"password"_s).toString();
    if (!hasText(request, u"password"_s) || password.isEmpty()) {
        *code = dataCheckFailed;
        return {};
    }
    // Open sessions stay valid; the new password counts from the next SkInit.
    m_password = password;
    *code = ok;
    return {};
}

QJsonObject GatewaySimulator::login(const QJsonObject &request, int *code)
{
    // The numbered arguments must be there with exactly these values: a missing field is undefined
    // in Qt's JSON, which equals neither 0 nor an empty string.
    const bool fieldsRight = hasText(request, u"account"_s) && hasText(request, u"password"_s) &&
                             request.value(u"arg4"_s) == 0 && request.value(u"arg5"_s) == u""_s &&
                             request.value(u"arg6"_s) == 0 && request.value(u"arg7"_s) == u""_s &&
                             request.value(u"arg8"_s) == u""_s;
    if (!fieldsRight) {
        *code = dataCheckFailed;
        return {};
    }
    if (request.value(u"account"_s).toString() != m_account) {
        *code = noSuchAccount;
        return {};
    }
    if (request.value(u"password"_s).toString() != m_password) {
        *code = wrongPassword;
        return {};
    }
    // The third login on port 5000 gets "s3-5000". The counter is not lowered at logout, so an old
    // session text does not come back to life.
    const QString session = u"s%1-%2"_s.arg(++m_sessions).arg(m_port);
    m_openSessions.insert(session);
    *code = ok;
    return {{u"session"_s, session}};
}

// The checks run in a fixed order and the first that fails sets the code. They all come before
// m_sent and m_balance are touched, so a call they turn away sends and charges nothing.
QJsonObject GatewaySimulator::multiSend(const QJsonObject &request, int *code)
{
    if (!knownSession(request)) {
        *code = notLoggedInSend;
        return {};
    }
    if (!hasInteger(request, u"kind"_s) || !hasText(request, u"arg2"_s) || !hasText(request, u"arg3"_s) ||
        !hasText(request, u"numbers"_s) || !hasText(request, u"text"_s)) {
        *code = dataCheckFailed;
        return {};
    }
    if (request.value(u"kind"_s).toInt() != 101 || !request.value(u"arg2"_s).toString().isEmpty() ||
        !request.value(u"arg3"_s).toString().isEmpty()) {
        *code = badFormat;
        return {};
    }
    const QString numberList = request.value(u"numbers"_s).toString();
    const QString text = request.value(u"text"_s).toString();
    if (numberList.isEmpty() || text.isEmpty()) {
        *code = emptyNumbersOrText;
        return {};
    }
    // Exactly CR LF between numbers: a lone CR or LF, a blank entry or a trailing separator is a
    // malformed list.
    const QStringList numbers = numberList.split(u"\r\n"_s);
    // split() keeps empty parts, so a trailing separator leaves an empty last entry that fails
    // here. One bad number turns away the whole list.
    for (const QString &number : numbers) {
        if (!isMobileNumber(number)) {
            *code = badFormat;
            return {};
        }
    }
    // A text of exactly 500 passes, one of 501 does not.
    if (text.size() > longestText) {
        *code = contentInvalid;
        return {};
    }
    QStringList refused;
    QStringList accepted;
    for (const QString &number : numbers) {
        (m_refusedNumbers.contains(number) ? refused : accepted) << number;
    }
    // Only accepted numbers are charged, and a number listed twice counts twice. With 25 points,
    // three accepted numbers need 30 and nothing is sent; two need 20 and leave 5. The product is
    // taken in 64 bits so that a long list cannot overflow it.
    if (qint64(accepted.size()) * pointsPerMessage > m_balance) {
        *code = balanceTooLow;
        return {};
    }
    for (const QString &number : accepted) {
        m_sent.append({number, text});
    }
    // numbersRefused does not mean that nothing went out: the accepted numbers have been sent and
    // charged, and "refused" lists the others, separated as in the request. If all are refused,
    // the charge is 0.
    m_balance -= qint32(accepted.size()) * pointsPerMessage;
    *code = refused.isEmpty() ? ok : numbersRefused;
    return {{u"refused"_s, refused.join(u"\r\n"_s)}};
}

QJsonObject GatewaySimulator::checkContent(const QJsonObject &request, int *code)
{
    if (!knownSession(request)) {
        *code = notLoggedIn;
        return {};
    }
    if (!hasText(request, u"text"_s)) {
        *code = dataCheckFailed;
        return {};
    }
    const QString text = request.value(u"text"_s).toString();
    if (text.isEmpty()) {
        *code = emptyNumbersOrText;
        return {{u"error"_s, u"短信内容为空"_s}};
    }
    // The first match in the order of the rejectWord() calls is the one named, and case matters.
    // These words are looked at only here; multiSend does not consult them.
    for (const QString &word : std::as_const(m_rejectedWords)) {
        if (text.contains(word)) {
            *code = contentInvalid;
            return {{u"error"_s, u"短信内容含有屏蔽词(%1)，请修改后再发送"_s.arg(word)}};
        }
    }
    *code = ok;
    return {};
}

} // namespace sms_sim
