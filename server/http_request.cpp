/*
 * Turns the bytes of a connection into HTTP requests, whatever pieces they arrive in. feed()
 * appends to m_buffer and runs the phases over it: readHeader() first, then readBody() for a
 * Content-Length body or readChunks() for a chunked one, with m_pos marking how far they have
 * read. Where admission is required, the loop stops between header and body until admit() is
 * called. A failure sticks, and feed() then ignores further bytes. After Complete, take() hands
 * the request out and resets the phases, leaving the bytes past its end for the next one.
 */
#include "http_request.h"

#include <algorithm>
#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::string_view crlf = "\r\n";
// A chunk-size line is a hexadecimal number and perhaps an extension nobody sends us.
constexpr std::size_t maxChunkLineBytes = 1024;

std::string lowered(std::string_view s)
{
    std::string out(s);
    // tolower() is undefined for negative values other than EOF, which a signed char gives for
    // bytes above 0x7f, hence the unsigned parameter.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

bool isTokenChar(char c)
{
    static constexpr std::string_view others = "!#$%&'*+-.^_`|~";
    return std::isalnum(static_cast<unsigned char>(c)) || others.find(c) != std::string_view::npos;
}

bool isToken(std::string_view s)
{
    // all_of is true for an empty range, so emptiness is tested apart; a header line that starts
    // with a colon is refused this way.
    return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar);
}

// Header values may hold visible characters, spaces, tabs and UTF-8; no other control character.
bool isFieldValue(std::string_view s)
{
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Without the cast, a UTF-8 byte such as 0xe4 would be negative where char is signed and
        // count as a control character.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

// Splits a comma-separated header value into its trimmed items.
std::vector<std::string_view> items(std::string_view value)
{
    // There is at least one item, perhaps an empty one: "5, 5" gives "5" and "5", and an empty
    // value gives one empty item. The views point into the caller's text.
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t comma = value.find(',');
        out.push_back(trimmed(value.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return out;
        }
        value.remove_prefix(comma + 1);
    }
}

template <typename T> bool parseNumber(std::string_view s, T *value, int base)
{
    if (s.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value, base);
    // from_chars stops at the first character that does not fit, so "12x" is caught by comparing
    // end, and a number too large for T by ec.
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

std::string_view HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool HttpRequestReader::takeContinueRequest()
{
    // The flag is kept while the header is still coming, so asking early does not lose it.
    if (!m_continueRequested || !readingBody()) {
        return false;
    }
    m_continueRequested = false;
    return true;
}

HttpRequestReader::State HttpRequestReader::fail(int status, QString text)
{
    m_state = State::Failed;
    m_failureStatus = status;
    m_failureText = std::move(text);
    return m_state;
}

HttpRequestReader::State HttpRequestReader::feed(const char *data, std::size_t size)
{
    // Bytes passed in after Complete or Failed are not stored, so a finished request must be taken
    // before more is fed.
    if (m_state != State::Incomplete) {
        return m_state;
    }
    // A call with size 0 adds nothing but still runs the loop, which is how bytes already held are
    // read on after admit() or take().
    if (size > 0) {
        m_buffer.append(data, size);
    }
    while (m_state == State::Incomplete && m_pos < m_buffer.size()) {
        const std::size_t before = m_pos;
        const Phase phase = m_phase;
        if (m_phase == Phase::Header) {
            readHeader();
        } else if (!m_admitted) {
            break;
        } else if (m_phase == Phase::Body) {
            readBody();
        } else {
            readChunks();
        }
        // A step that neither consumed a byte nor changed phase would do the same again, so the
        // loop ends here.
        if (m_pos == before && m_phase == phase) {
            break; // waiting for more bytes
        }
    }
    if (m_state == State::Incomplete && m_phase != Phase::Header && m_admitted) {
        m_buffer.erase(0, m_pos); // a body is copied out as it comes, not held twice
        m_pos = 0;
    }
    return m_state;
}

HttpRequestReader::State HttpRequestReader::readHeader()
{
    // Empty lines before a request are allowed and ignored.
    while (m_buffer.compare(m_pos, crlf.size(), crlf) == 0) {
        m_pos += crlf.size();
    }
    // Blank lines alone do not count as the start of a request.
    m_started = m_pos < m_buffer.size();
    const std::size_t end = m_buffer.find("\r\n\r\n", m_pos);
    // The limit is tested here so that a header without an end cannot grow the buffer on and on,
    // and again below because an oversized one may arrive whole.
    if (end == std::string::npos) {
        if (m_buffer.size() - m_pos > maxHeaderBytes) {
            return fail(431, u"请求头过大"_s);
        }
        return m_state;
    }
    if (end - m_pos > maxHeaderBytes) {
        return fail(431, u"请求头过大"_s);
    }
    // The view keeps the CRLF of the last line, so every line ends alike. For "GET / HTTP/1.1"
    // without headers, end is 14 past m_pos, head is 16 bytes, and nothing is left once the
    // request line is removed.
    std::string_view head(m_buffer.data() + m_pos, end + crlf.size() - m_pos);
    m_pos = end + 2 * crlf.size();

    const std::size_t lineEnd = head.find(crlf);
    const std::string_view requestLine = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + crlf.size());
    const std::size_t sp1 = requestLine.find(' ');
    // With no first space the search starts at npos and finds nothing; npos + 1 would wrap to 0
    // and search from the beginning.
    const std::size_t sp2 = requestLine.find(' ', sp1 == std::string_view::npos ? sp1 : sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos ||
        requestLine.find(' ', sp2 + 1) != std::string_view::npos) {
        return fail(400, u"请求行格式错误"_s);
    }
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (!isToken(method) || target.empty() || !isFieldValue(target)) {
        return fail(400, u"请求行格式错误"_s);
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return fail(505, u"不支持的 HTTP 版本"_s);
    }
    m_request.method = std::string(method);
    m_request.target = std::string(target);

    bool haveLength = false;
    std::uint64_t length = 0;
    bool chunked = false;
    bool closeAsked = false;
    bool keepAliveAsked = false;
    while (!head.empty()) {
        const std::size_t next = head.find(crlf);
        const std::string_view line = head.substr(0, next);
        head.remove_prefix(next + crlf.size());
        const std::size_t colon = line.find(':');
        // A line that starts with white space continues the previous header (obsolete folding),
        // and white space before the colon makes a name that proxies read differently: both are
        // ways to smuggle a header past one reader, so neither is taken.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
            return fail(400, u"请求头格式错误"_s);
        }
        const std::string name = lowered(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (!isFieldValue(value)) {
            return fail(400, u"请求头格式错误"_s);
        }
        if (name == "content-length") {
            // Equal repeats pass, in one header or several: "5, 5" means 5, while "5, 6" is
            // refused. An empty item passes the digit test but fails in parseNumber().
            for (std::string_view item : items(value)) {
                std::uint64_t n = 0;
                if (!std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                    !parseNumber(item, &n, 10)) {
                    return fail(400, u"Content-Length 无效"_s);
                }
                if (haveLength && n != length) {
                    return fail(400, u"请求有两个不同的 Content-Length"_s);
                }
                haveLength = true;
                length = n;
            }
        } else if (name == "transfer-encoding") {
            // Anything but a single "chunked" is refused, "gzip, chunked" included.
            if (chunked || lowered(value) != "chunked") {
                return fail(501,
                            u"不支持的传输编码：%1"_s.arg(QString::fromUtf8(value.data(), qsizetype(value.size()))));
            }
            chunked = true;
        } else if (name == "connection") {
            for (std::string_view item : items(value)) {
                const std::string token = lowered(item);
                closeAsked = closeAsked || token == "close";
                keepAliveAsked = keepAliveAsked || token == "keep-alive";
            }
        } else if (name == "expect") {
            m_continueRequested = lowered(value) == "100-continue";
        }
        m_request.headers.emplace_back(name, std::string(value));
    }
    if (haveLength && chunked) {
        return fail(400, u"请求不能同时有 Content-Length 和分块编码"_s);
    }
    // HTTP/1.1 stays open unless asked to close; HTTP/1.0 closes unless asked to stay open.
    // "close" wins when both are sent.
    m_request.keepAlive = version == "HTTP/1.1" ? !closeAsked : keepAliveAsked && !closeAsked;
    if (chunked) {
        m_phase = Phase::ChunkSize;
        return m_state;
    }
    // Tested before the cast below, so a length that does not fit std::size_t cannot be cut short.
    if (length > m_maxBodyBytes) {
        return fail(413, u"请求过大：超过 %1 字节"_s.arg(m_maxBodyBytes));
    }
    m_remaining = std::size_t(length);
    m_phase = Phase::Body;
    // A request without a body is Complete at once and does not wait for admission, as
    // readingBody() is then false.
    if (m_remaining == 0) {
        m_state = State::Complete;
    }
    return m_state;
}

HttpRequestReader::State HttpRequestReader::readBody()
{
    // Takes no more than the body still lacks: with 10 missing and 14 buffered, 4 bytes stay for
    // the next request.
    const std::size_t n = std::min(m_remaining, m_buffer.size() - m_pos);
    m_request.body.append(m_buffer, m_pos, n);
    m_pos += n;
    m_remaining -= n;
    if (m_remaining == 0) {
        m_state = State::Complete;
    }
    return m_state;
}

HttpRequestReader::State HttpRequestReader::readChunks()
{
    // Each call does one step and feed() repeats it: ChunkSize, ChunkData, ChunkEnd and back to
    // ChunkSize, until a chunk of size 0 leads to Trailer, where an empty line completes the
    // request.
    if (m_phase == Phase::ChunkData) {
        const std::size_t n = std::min(m_remaining, m_buffer.size() - m_pos);
        m_request.body.append(m_buffer, m_pos, n);
        m_pos += n;
        m_remaining -= n;
        if (m_remaining == 0) {
            m_phase = Phase::ChunkEnd;
        }
        return m_state;
    }
    if (m_phase == Phase::ChunkEnd) {
        // The CRLF after a chunk may arrive split, so nothing is judged until both bytes are
        // there.
        if (m_buffer.size() - m_pos < crlf.size()) {
            return m_state;
        }
        if (m_buffer.compare(m_pos, crlf.size(), crlf) != 0) {
            return fail(400, u"分块编码格式错误"_s);
        }
        m_pos += crlf.size();
        m_phase = Phase::ChunkSize;
        return m_state;
    }
    const std::size_t lineEnd = m_buffer.find(crlf, m_pos);
    const std::size_t limit = m_phase == Phase::Trailer ? maxHeaderBytes : maxChunkLineBytes;
    if (lineEnd == std::string::npos) {
        if (m_buffer.size() - m_pos > limit) {
            return fail(400, u"分块编码格式错误"_s);
        }
        return m_state;
    }
    const std::string_view line(m_buffer.data() + m_pos, lineEnd - m_pos);
    m_pos = lineEnd + crlf.size();
    if (m_phase == Phase::Trailer) {
        if (line.empty()) {
            m_state = State::Complete; // trailer fields, if any, are ignored
        }
        return m_state;
    }
    std::uint64_t size = 0;
    const std::string_view digits = trimmed(line.substr(0, line.find(';')));
    // "1a;x=1" gives 26. At most 15 hexadecimal digits keep the size below 2^60, so the sum and
    // the qint64 cast below cannot overflow.
    if (digits.size() > 15 || !parseNumber(digits, &size, 16)) {
        return fail(400, u"分块编码格式错误"_s);
    }
    // The subtraction cannot wrap, because each earlier chunk passed this test too. With a limit
    // of 100 and 90 bytes held, 10 more pass and 11 do not.
    if (size > m_maxBodyBytes - m_request.body.size()) {
        return fail(413, u"请求过大：超过 %1 字节"_s.arg(m_maxBodyBytes));
    }
    // growTo() gets the new total, not the increase, and is asked before any byte of the chunk is
    // copied.
    if (m_hold && !m_hold->growTo(qint64(m_request.body.size() + size))) {
        return fail(503, overBudgetText());
    }
    m_remaining = std::size_t(size);
    m_phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
    return m_state;
}

// Only opens the gate: the next feed() reads the body. A non-null hold must stay valid until
// take() drops the pointer, since readChunks() uses it; a Content-Length body is not charged to it
// here.
void HttpRequestReader::admit(BudgetHold *hold)
{
    m_admitted = true;
    m_hold = hold;
    if (m_phase == Phase::Body) {
        m_request.body.reserve(m_remaining); // held once, not twice while a doubling buffer moves
    }
}

QString HttpRequestReader::overBudgetText()
{
    return u"服务器繁忙：正在接收的请求过多，请稍后再试"_s;
}

HttpRequest HttpRequestReader::take()
{
    HttpRequest request = std::move(m_request);
    m_request = {};
    // The next request may already lie here in full, but it is parsed only by the next feed().
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    m_state = State::Incomplete;
    m_phase = Phase::Header;
    m_continueRequested = false;
    m_admitted = !m_needsAdmission;
    m_hold = nullptr;
    m_started = !m_buffer.empty();
    return request;
}
