// A stand-in maintenance-record archive on 127.0.0.1, over http or https with a certificate the
// caller gives. Tests script the exchanges they expect: each request must match its script entry
// byte for byte (path, the named headers, the body) and gets the scripted answer, status and delay.
// A login answer's "{token}" becomes a fresh token; a later record's expected "{token}" stands for
// the token of that upload's login, and a token is good for one record only. Without a script (the
// demo) it takes any login of its one enterprise and any record with a live token.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fake_archive {

inline constexpr auto tokenMark = "{token}";

struct Exchange
{
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers; // each present with exactly this value
    std::vector<std::string> absentHeaders;
    std::string body; // expected bytes; tokenMark stands for the upload's token
    int status = 200;
    std::string answer; // tokenMark becomes a fresh token
    int delayMs = 0;    // before answering
};

struct Tls
{
    std::string certFile;
    std::string keyFile;
};

struct Enterprise
{
    std::string companycode;
    std::string companypassword;
};

class FakeArchive
{
public:
    // Listens on a free port (or `port`); check listening().
    explicit FakeArchive(std::optional<Tls> tls = std::nullopt, int port = 0);
    ~FakeArchive();
    FakeArchive(const FakeArchive &) = delete;
    FakeArchive &operator=(const FakeArchive &) = delete;

    bool listening() const { return m_port > 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" or "https://…".
    std::string origin() const;

    // The exchanges expected from now on, in order; replaces any earlier script.
    void script(std::vector<Exchange> exchanges);
    // The demo's behaviour when no script is set.
    void acceptEnterprise(Enterprise enterprise);

    // Requests that did not match (or came when nothing more was scripted), one text each.
    std::vector<std::string> mismatches() const;
    // Scripted exchanges not yet requested.
    int pending() const;
    int requests() const;
    // Every request so far as path and body, in the order they came.
    std::vector<std::pair<std::string, std::string>> received() const;
    void stop();

    // The paths of the demo's endpoints.
    static constexpr auto tokenPath = "/token";
    static constexpr auto recordPath = "/record";

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    void handleScripted(size_t entry, const httplib::Request &request, httplib::Response &response);
    void handleDemo(const httplib::Request &request, httplib::Response &response);
    std::string freshToken();
    bool takeToken(const std::string &token);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_https = false;
    std::atomic<bool> m_stopping{false};

    mutable std::mutex m_mutex;
    std::optional<std::vector<Exchange>> m_script;
    size_t m_next = 0;
    unsigned m_generation = 0; // counts the scripts set
    std::vector<std::string> m_mismatches;
    std::vector<std::string> m_liveTokens;
    std::string m_pendingToken; // issued by the last scripted login, for the record that follows
    std::optional<Enterprise> m_enterprise;
    int m_requests = 0;
    std::vector<std::pair<std::string, std::string>> m_received;
};

} // namespace fake_archive
