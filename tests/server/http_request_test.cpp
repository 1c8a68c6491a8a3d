// The request reader alone: where a request ends, which ones it refuses, and that it reads the
// same whether the bytes come at once or one by one.
#include "http_request.h"

#include <gtest/gtest.h>

namespace {

// The most body bytes the reader takes. The cases below depend on it: a length of 101 and two
// chunks of 64 must both exceed it.
constexpr std::size_t limit = 100;

// What is left after all bytes were fed: the reader's last state, the HTTP status of a failure,
// and the requests completed on the way, in order.
struct Outcome
{
    HttpRequestReader::State state;
    int status = 0;
    std::vector<HttpRequest> requests;
};

Outcome readAll(const std::string &bytes, bool oneByOne)
{
    HttpRequestReader reader(limit);
    Outcome out;
    // Takes each finished request, then feeds nothing so that the reader goes on with bytes it
    // already holds. Without that empty feed, a second request sent in the same block would stay
    // unread.
    auto drain = [&] {
        while (reader.state() == HttpRequestReader::State::Complete) {
            out.requests.push_back(reader.take());
            reader.feed(nullptr, 0);
        }
    };
    if (oneByOne) {
        for (char c : bytes) {
            reader.feed(&c, 1);
            drain();
        }
    } else {
        reader.feed(bytes.data(), bytes.size());
        drain();
    }
    // Read after the last drain, so input that ends cleanly leaves Incomplete: the reader is
    // waiting for the next request.
    out.state = reader.state();
    out.status = reader.failureStatus();
    return out;
}

TEST(HttpRequestReader, readsLengthsChunksAndPipelinedRequestsAndRefusesAmbiguousOnes)
{
    // Has no blank line at its end, so each case can add headers before closing the header block.
    const std::string post = "POST /m HTTP/1.1\r\nHost: x\r\n";
    struct Case
    {
        const char *name;
        std::string bytes;
        HttpRequestReader::State state;
        int status;                      // when Failed
        std::vector<std::string> bodies; // of the requests read
    };
    using S = HttpRequestReader::State;
    // Chunk sizes are hexadecimal: 40 is 64 bytes, so the first chunk fits and the second size
    // line brings the total to 128, refused with 413 before its data arrives. Eighteen f digits
    // are 72 bits, more than a 64-bit size holds, and give 400 instead. In the chunked case 3 and
    // 2 bytes join to "abcde", without the extension or the trailer.
    const Case cases[] = {
        {"length", post + "Content-Length: 3\r\n\r\nabc", S::Incomplete, 0, {"abc"}},
        {"no body", post + "\r\n", S::Incomplete, 0, {""}},
        {"pipelined",
         post + "Content-Length: 1\r\n\r\na" + post + "Content-Length: 1\r\n\r\nb",
         S::Incomplete,
         0,
         {"a", "b"}},
        {"chunked",
         post + "Transfer-Encoding: chunked\r\n\r\n3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nTrailer: t\r\n\r\n",
         S::Incomplete,
         0,
         {"abcde"}},
        {"half a body", post + "Content-Length: 5\r\n\r\nab", S::Incomplete, 0, {}},
        {"the same length twice", post + "Content-Length: 1\r\ncontent-length: 1\r\n\r\na", S::Incomplete, 0, {"a"}},
        {"two lengths", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", S::Failed, 400, {}},
        {"a list of lengths", post + "Content-Length: 1, 2\r\n\r\nab", S::Failed, 400, {}},
        {"length and chunked", post + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Failed, 400, {}},
        {"another coding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", S::Failed, 501, {}},
        {"negative length", post + "Content-Length: -1\r\n\r\n", S::Failed, 400, {}},
        {"folded header", post + "X-A: 1\r\n  continued\r\nContent-Length: 0\r\n\r\n", S::Failed, 400, {}},
        {"space before colon", post + "Content-Length : 1\r\n\r\na", S::Failed, 400, {}},
        {"length over the limit", post + "Content-Length: 101\r\n\r\n", S::Failed, 413, {}},
        {"chunks over the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'a') + "\r\n40\r\n",
         S::Failed,
         413,
         {}},
        {"huge chunk size", post + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", S::Failed, 400, {}},
        {"bad chunk end", post + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", S::Failed, 400, {}},
        {"old version", "POST /m HTTP/2.0\r\n\r\n", S::Failed, 505, {}},
        {"bad request line", "POST  /m HTTP/1.1\r\n\r\n", S::Failed, 400, {}},
        {"endless header", post + std::string(HttpRequestReader::maxHeaderBytes, 'a'), S::Failed, 431, {}},
    };
    for (const Case &c : cases) {
        for (bool oneByOne : {false, true}) {
            const Outcome out = readAll(c.bytes, oneByOne);
            EXPECT_EQ(out.state, c.state) << c.name << (oneByOne ? " (byte by byte)" : "");
            // The status has a meaning only for a failure; other cases carry 0 as a filler.
            if (c.state == S::Failed) {
                EXPECT_EQ(out.status, c.status) << c.name;
            }
            std::vector<std::string> bodies;
            for (const HttpRequest &r : out.requests) {
                bodies.push_back(r.body);
            }
            // Compared for failures as well: a refused request must not be handed out.
            EXPECT_EQ(bodies, c.bodies) << c.name << (oneByOne ? " (byte by byte)" : "");
        }
    }
}

// HTTP/1.1 keeps the connection unless told to close it, and HTTP/1.0 closes it unless asked to
// keep it.
TEST(HttpRequestReader, keepsConnectionsAliveAsTheVersionAndHeaderSay)
{
    struct Case
    {
        const char *head;
        bool keepAlive;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
    };
    for (const Case &c : cases) {
        HttpRequestReader reader(limit);
        // take() needs a complete request, so the test stops here if the head alone does not make
        // one.
        ASSERT_EQ(reader.feed(c.head, std::strlen(c.head)), HttpRequestReader::State::Complete) << c.head;
        EXPECT_EQ(reader.take().keepAlive, c.keepAlive) << c.head;
    }
}

TEST(HttpRequestReader, asksForContinueOnceTheHeaderWantsIt)
{
    HttpRequestReader reader(limit);
    const std::string head = "POST /m HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
    reader.feed(head.data(), head.size());
    // Taking the request clears it, so the second call returns false and a caller would answer
    // with 100 Continue only once. It is available before any body byte has come.
    EXPECT_TRUE(reader.takeContinueRequest());
    EXPECT_FALSE(reader.takeContinueRequest());
    EXPECT_EQ(reader.feed("ab", 2), HttpRequestReader::State::Complete);
    // The header was sent as "Expect" and is found by its lower-case name.
    EXPECT_EQ(reader.take().header("expect"), "100-continue");
}

} // namespace
