// One HTTP/1.x request as it arrives on a connection, read piece by piece. Once its header is in, the
// reader stops until the request is admitted (its password checked, its body given room in the
// server's budget) or refused, so that a request that will be refused never has its body kept. The reader refuses what
// a proxy in front of the server could read as a different request (two differing Content-Length
// headers, Content-Length beside chunked, folded or malformed headers) and bodies over the limit,
// chunked ones included, before it holds them.
#pragma once

#include "db/memory_budget.h"

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    std::string body;                                         // as sent: still compressed, if it was
    bool keepAlive = true;

    // The value of the first header of that (lower-case) name, or "".
    std::string_view header(std::string_view name) const;
};

class HttpRequestReader
{
public:
    enum class State { Incomplete, Complete, Failed };
    static constexpr std::size_t maxHeaderBytes = 16 * 1024;

    explicit HttpRequestReader(std::size_t maxBodyBytes) : m_maxBodyBytes(maxBodyBytes) {}

    // Takes bytes received and reads as far as they go.
    State feed(const char *data, std::size_t size);
    State state() const { return m_state; }
    // Whether any byte of the next request has arrived.
    bool started() const { return m_started; }
    // Whether the header is complete and the body is still coming.
    bool readingBody() const { return m_phase != Phase::Header && m_state == State::Incomplete; }
    // From now on each request's body waits for admit() or refuse() once its header is in (without
    // it, bodies are read at once).
    void requireAdmission()
    {
        m_needsAdmission = true;
        m_admitted = false;
    }
    // The header is in and the body waits for admit() or refuse().
    bool awaitingAdmission() const { return readingBody() && !m_admitted; }
    // The request as far as its header goes.
    const HttpRequest &head() const { return m_request; }
    // The body's length as its header says; 0 for a chunked body, whose chunks are held in `hold`
    // as their sizes arrive (Failed with 503 when the budget has no room).
    std::size_t declaredLength() const { return m_phase == Phase::Body ? m_remaining : 0; }
    void admit(BudgetHold *hold);
    void refuse(int status, QString text) { fail(status, std::move(text)); }
    static QString overBudgetText();
    // The client asked for "100 Continue" before it sends the body; true once per request.
    bool takeContinueRequest();

    // After Complete: the request; bytes after it are kept as the start of the next one.
    HttpRequest take();
    // After Failed: the status to answer with, and what was wrong.
    int failureStatus() const { return m_failureStatus; }
    const QString &failureText() const { return m_failureText; }

private:
    enum class Phase { Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    State fail(int status, QString text);
    State readHeader();
    State readBody();
    State readChunks();

    std::size_t m_maxBodyBytes;
    std::string m_buffer;
    std::size_t m_pos = 0; // bytes of m_buffer already consumed
    State m_state = State::Incomplete;
    Phase m_phase = Phase::Header;
    bool m_started = false;
    bool m_continueRequested = false;
    bool m_needsAdmission = false;
    bool m_admitted = true;
    BudgetHold *m_hold = nullptr;
    std::size_t m_remaining = 0; // of the body (Content-Length) or of the current chunk
    HttpRequest m_request;
    int m_failureStatus = 0;
    QString m_failureText;
};
