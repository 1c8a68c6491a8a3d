/*
 * Runs an httplib server on its own thread and answers each POST in handle(), which matches it
 * with the next script entry or, when no script is set, plays a small login-and-record service.
 * Server threads and the owner's calls share the script, tokens and counters under m_mutex;
 * handleScripted, handleDemo, freshToken and takeToken rely on their caller holding it. A script
 * entry is claimed before the delay and answered after it, and m_generation tells whether the
 * script was replaced in between.
 */
#include "fake_archive.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <httplib.h>
#include <random>

namespace fake_archive {

namespace {

constexpr auto json = "application/json";
// A delayed answer sleeps in steps this long, so that stop() never waits out a whole delay.
constexpr std::chrono::milliseconds sleepStep{20};

// The search resumes behind the inserted value, so a value that itself holds the mark is not
// expanded again.
std::string replaced(std::string text, const std::string &mark, const std::string &value)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

// Where two byte strings first differ, with a little of each around it.
std::string difference(const std::string &expected, const std::string &got)
{
    size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at]) {
        ++at;
    }
    // A difference at byte 50 shows up to 60 bytes from byte 30, one at byte 5 starts at 0. If one
    // string is the start of the other, `at` is the shorter length; `from` never passes either
    // end, so substr cannot throw.
    const size_t from = at > 20 ? at - 20 : 0;
    return "at byte " + std::to_string(at) + ": expected \"" + expected.substr(from, 60) + "\", got \"" +
           got.substr(from, 60) + "\"";
}

std::string answer(const char *code, const std::string &status)
{
    QJsonObject object{{QStringLiteral("code"), QString::fromLatin1(code)},
                       {QStringLiteral("status"), QString::fromStdString(status)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// On an invalid server or a failed bind the constructor returns early with m_port still 0 and no
// thread started, which is what listening() reports.
FakeArchive::FakeArchive(std::optional<Tls> tls, int port)
{
    if (tls) {
        m_server = std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
        m_https = true;
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    if (!m_server->is_valid()) {
        return;
    }
    m_server->Post(R"(/.*)",
                   [this](const httplib::Request &request, httplib::Response &response) { handle(request, response); });
    // bind_to_port only says whether it worked, while bind_to_any_port returns the port or a
    // negative number; both are brought to one form here.
    const int bound =
        port > 0 ? (m_server->bind_to_port("127.0.0.1", port) ? port : -1) : m_server->bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        return;
    }
    m_port = bound;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

FakeArchive::~FakeArchive()
{
    stop();
}

void FakeArchive::stop()
{
    // Set before the join: a handler in its delay loop sees the flag and ends the wait at its next
    // step. A second stop(), such as the destructor's, finds no joinable thread.
    m_stopping = true;
    if (m_server) {
        m_server->stop();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string FakeArchive::origin() const
{
    return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

void FakeArchive::script(std::vector<Exchange> exchanges)
{
    const std::lock_guard lock(m_mutex);
    m_script = std::move(exchanges);
    m_next = 0;
    // Requests still waiting out a delay compare this number with the one they noted on arrival.
    // Live tokens, the request count and the received list carry over to the new script.
    ++m_generation;
    m_mismatches.clear();
}

void FakeArchive::acceptEnterprise(Enterprise enterprise)
{
    const std::lock_guard lock(m_mutex);
    m_enterprise = std::move(enterprise);
}

std::vector<std::string> FakeArchive::mismatches() const
{
    const std::lock_guard lock(m_mutex);
    return m_mismatches;
}

int FakeArchive::pending() const
{
    const std::lock_guard lock(m_mutex);
    // m_next grows only while it is below the script's size, so the subtraction cannot wrap.
    return m_script ? int(m_script->size() - m_next) : 0;
}

int FakeArchive::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::pair<std::string, std::string>> FakeArchive::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

std::string FakeArchive::freshToken()
{
    static std::mt19937_64 random{std::random_device{}()};
    std::string token = "tok-" + std::to_string(random());
    m_liveTokens.push_back(token);
    return token;
}

// Erasing the token is what makes it good for one use: the same text offered again is no longer
// found.
bool FakeArchive::takeToken(const std::string &token)
{
    const auto at = std::find(m_liveTokens.begin(), m_liveTokens.end(), token);
    if (token.empty() || at == m_liveTokens.end()) {
        return false;
    }
    m_liveTokens.erase(at);
    return true;
}

void FakeArchive::handle(const httplib::Request &request, httplib::Response &response)
{
    // A scripted request takes its entry when it arrives, so that a caller that gave up waiting
    // sees it taken; an answer still delayed when the script is replaced goes nowhere.
    int delayMs = 0;
    // Empty means no script was set. With a script of two exchanges the third request gets index
    // 2, one past the end, and handleScripted reports it as request 3.
    std::optional<size_t> entry;
    unsigned generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        ++m_requests;
        m_received.emplace_back(request.path, request.body);
        generation = m_generation;
        if (m_script) {
            entry = m_next;
            if (m_next < m_script->size()) {
                delayMs = (*m_script)[m_next].delayMs;
                ++m_next;
            }
        }
    }
    // The wait runs without the lock, so other requests and the owner's calls go on meanwhile. A
    // delay of 50 ms ends after about three steps of 20 ms.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
         std::chrono::steady_clock::now() < until && !m_stopping;) {
        std::this_thread::sleep_for(sleepStep);
    }
    const std::lock_guard lock(m_mutex);
    // The index belongs to the script that was current on arrival; used on a newer one it would be
    // compared with the wrong exchange.
    if (generation != m_generation) {
        response.status = 503;
        return;
    }
    if (entry) {
        handleScripted(*entry, request, response);
    } else {
        handleDemo(request, response);
    }
}

void FakeArchive::handleScripted(size_t entry, const httplib::Request &request, httplib::Response &response)
{
    const std::string label = "request " + std::to_string(entry + 1) + " (" + request.path + ")";
    if (entry >= m_script->size()) {
        m_mismatches.push_back(label + ": not scripted");
        response.status = 400;
        response.set_content(answer("0", "unexpected request"), json);
        return;
    }
    // The reference stays valid because the caller's lock keeps script() from replacing the vector
    // until the answer is set.
    const Exchange &expected = (*m_script)[entry];
    // Faults are gathered rather than ending at the first, so one request can add several lines to
    // m_mismatches.
    std::vector<std::string> faults;
    if (request.path != expected.path) {
        faults.push_back("path \"" + request.path + "\", expected \"" + expected.path + "\"");
    }
    for (const auto &[name, value] : expected.headers) {
        if (!request.has_header(name.c_str())) {
            faults.push_back("no header " + name);
        } else if (request.get_header_value(name.c_str()) != value) {
            faults.push_back("header " + name + ": \"" + request.get_header_value(name.c_str()) + "\"");
        }
    }
    for (const std::string &name : expected.absentHeaders) {
        if (request.has_header(name.c_str())) {
            faults.push_back("unexpected header " + name);
        }
    }
    // Filled in before m_pendingToken is cleared below, because the comparison of the bodies comes
    // after that.
    const std::string body = replaced(expected.body, tokenMark, m_pendingToken);
    if (expected.body.find(tokenMark) != std::string::npos) {
        // The token of this upload's login, good for this one record.
        if (m_pendingToken.empty() || !takeToken(m_pendingToken)) {
            faults.push_back("no live token of a login for this record");
        }
        // Cleared even when the check failed: a second record after a single login is reported as
        // having no live token.
        m_pendingToken.clear();
    }
    if (request.body != body) {
        faults.push_back("body " + difference(body, request.body));
    }
    for (const std::string &fault : faults) {
        m_mismatches.push_back(label + ": " + fault);
    }
    // A differing request has used up its script entry all the same, but gets neither the scripted
    // answer nor a fresh token.
    if (!faults.empty()) {
        response.status = 400;
        response.set_content(answer("0", "request differs from the script"), json);
        return;
    }
    std::string text = expected.answer;
    if (text.find(tokenMark) != std::string::npos) {
        // Replaces the token of an earlier scripted login, so the next expected body with the mark
        // is compared with this one.
        m_pendingToken = freshToken();
        text = replaced(text, tokenMark, m_pendingToken);
    }
    response.status = expected.status;
    response.set_content(text, json);
}

// Refusals keep the default HTTP status and are told by code "0" in the body; only an unknown path
// gets 404. A body that is not a JSON object reads as an empty one, whose fields are all empty
// strings.
void FakeArchive::handleDemo(const httplib::Request &request, httplib::Response &response)
{
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const auto text = [&body](const char *name) { return body.value(QLatin1String(name)).toString().toStdString(); };
    if (!m_enterprise) {
        response.set_content(answer("0", "没有登记的维修企业"), json);
        return;
    }
    if (request.path == tokenPath) {
        if (text("companycode") != m_enterprise->companycode ||
            text("companypassword") != m_enterprise->companypassword) {
            response.set_content(answer("0", "维修企业编码或登录密码错误"), json);
            return;
        }
        QJsonObject login{{QStringLiteral("code"), QStringLiteral("1")},
                          {QStringLiteral("access_token"), QString::fromStdString(freshToken())}};
        response.set_content(QJsonDocument(login).toJson(QJsonDocument::Compact).toStdString(), json);
        return;
    }
    if (request.path != recordPath) {
        response.status = 404;
        return;
    }
    const std::string oneStepCode = body.value(QStringLiteral("baseinfo"))
                                        .toObject()
                                        .value(QStringLiteral("cmpyCompanycode"))
                                        .toString()
                                        .toStdString();
    // A record that has an access_token field is judged by that token alone, and a live one is
    // used up. Without the field, baseinfo.cmpyCompanycode must equal the enterprise's code. An
    // empty access_token counts as present and is refused.
    const bool taken = body.contains(QStringLiteral("access_token")) ? takeToken(text("access_token"))
                                                                     : oneStepCode == m_enterprise->companycode;
    response.set_content(taken ? answer("1", "上传成功") : answer("0", "access_token无效或已用过"), json);
}

} // namespace fake_archive
