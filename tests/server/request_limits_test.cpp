// What a request may cost before it is refused, and what the refusal says: compressed bodies are
// inflated only after the connection password and only up to the body limit, chunked bodies keep
// the limit too, ambiguous lengths are refused, every error reply carries its own text once typed,
// and client ids are checked as UTF-8.
#include "limits_fixture.h"
#include "resident_memory.h"

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RequestLimits : public LimitsFixture
{
};

// A small limit keeps the bodies that pass it quick to make and send.
constexpr std::size_t smallLimit = 8 * 1024 * 1024;

HttpLimits withSmallLimit()
{
    HttpLimits limits;
    limits.maxBodyBytes = smallLimit;
    return limits;
}

// A gzip stream of `size` zero bytes: a few hundred kilobytes that inflate to `size`.
std::string gzipOfZeros(std::size_t size)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1024 * 1024, '\0');
    std::string out;
    char buffer[65536];
    for (std::size_t done = 0; done < size; done += zeros.size()) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        zs.avail_in = uInt(std::min(zeros.size(), size - done));
        const int flush = done + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof(buffer);
            deflate(&zs, flush);
            out.append(buffer, sizeof(buffer) - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

// In the probe a 1 MB gzip body that inflated to 1 GB took 2 GB of memory before its 401, since
// the library inflated it first and counted the limit on the compressed size.
TEST_F(RequestLimits, aCompressedBodyIsInflatedOnlyAfterThePasswordAndOnlyUpToTheLimit)
{
    const int port = startWithLimits(withSmallLimit());
    const std::string bomb = gzipOfZeros(8 * smallLimit);
    ASSERT_LT(bomb.size(), smallLimit / 4);
    struct Case
    {
        const char *password;
        int status;
    };
    for (const Case &c : {Case{"not-it", 401}, Case{"conn-pass", 413}}) {
        resetPeakResident();
        const std::size_t before = peakResidentBytes();
        RawConnection conn(port);
        ASSERT_TRUE(
            conn.send(methodRequest("EchoString", bomb, basicAuthorization(defaultClient.toStdString(), c.password),
                                    "Content-Encoding: gzip\r\n")));
        const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(20));
        ASSERT_TRUE(reply) << c.password;
        EXPECT_EQ(reply->status, c.status) << reply->body;
        // Inflated, the body would take eight times the limit; the limit itself (and for the wrong
        // password not even that) is all it may cost.
        EXPECT_LT(peakResidentBytes() - before, 3 * smallLimit) << c.password;
    }
    // Within the limit a compressed body is taken as before.
    const QByteArray echo = R"({"_parameters":["压缩的请求"]})";
    const QByteArray packed = [&] {
        z_stream zs{};
        deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(256, '\0');
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(echo.constData()));
        zs.avail_in = uInt(echo.size());
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        out.resize(qsizetype(zs.total_out));
        deflateEnd(&zs);
        return out;
    }();
    RawConnection conn(port);
    ASSERT_TRUE(conn.send(methodRequest("EchoString", packed.toStdString(), auth, "Content-Encoding: gzip\r\n")));
    const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(10));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << reply->body;
    EXPECT_NE(reply->body.find("压缩的请求"), std::string::npos);
}

// A chunked body had no limit at all and ended in a 500.
TEST_F(RequestLimits, aChunkedBodyOverTheLimitGets413)
{
    const int port = startWithLimits(withSmallLimit());
    RawConnection conn(port);
    ASSERT_TRUE(conn.send("POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: x\r\n" + auth +
                          "\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk(256 * 1024, 'a');
    char sizeLine[32];
    std::snprintf(sizeLine, sizeof(sizeLine), "%zx\r\n", chunk.size());
    bool sending = true;
    for (std::size_t sent = 0; sending && sent <= smallLimit; sent += chunk.size()) {
        sending = conn.send(sizeLine) && conn.send(chunk) && conn.send("\r\n");
    }
    const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(20));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_NE(reply->errorText().find("请求过大"), std::string::npos) << reply->errorText();
}

// Two readers of one request must agree where it ends; a proxy that reads the other length would
// let a second, hidden request through.
TEST_F(RequestLimits, refusesRequestsWhoseLengthIsAmbiguous)
{
    const int port = startWithLimits();
    const std::string body = R"({"_parameters":["x"]})";
    const std::string start = "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n";
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    struct Case
    {
        const char *name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"two different lengths", start + length + "Content-Length: 5\r\n\r\n" + body, 400},
        {"two lengths in one header", start + "Content-Length: 21, 5\r\n\r\n" + body, 400},
        {"length and chunked", start + length + "Transfer-Encoding: chunked\r\n\r\n15\r\n" + body + "\r\n0\r\n\r\n",
         400},
        {"chunked and length",
         start + "Transfer-Encoding: chunked\r\n" + length + "\r\n15\r\n" + body + "\r\n0\r\n\r\n", 400},
        {"space before the colon", start + "Content-Length : 21\r\n\r\n" + body, 400},
        {"the same length twice", start + length + length + "\r\n" + body, 200},
        {"chunked alone", start + "Transfer-Encoding: chunked\r\n\r\n15\r\n" + body + "\r\n0\r\n\r\n", 200},
    };
    for (const Case &c : cases) {
        RawConnection conn(port);
        ASSERT_TRUE(conn.send(c.request)) << c.name;
        const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(10));
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name << ": " << reply->body;
        if (c.status != 200) {
            EXPECT_FALSE(reply->errorText().empty()) << c.name;
            EXPECT_TRUE(conn.closedWithin(std::chrono::seconds(5))) << c.name;
        }
    }
}

// Every 4xx answered {"error":"请求无效"} with two Content-Type headers, so the client could not say
// what was wrong.
TEST_F(RequestLimits, errorRepliesSayWhatWasWrongWithOneContentType)
{
    const int port = startWithLimits();
    const std::string wrongPassword = basicAuthorization(defaultClient.toStdString(), "not-it");
    const std::string echo = R"({"_parameters":["x"]})";
    struct Case
    {
        const char *name;
        std::string request;
        int status;
        const char *text; // a part of the error text
    };
    const Case cases[] = {
        {"wrong password", methodRequest("EchoString", echo, wrongPassword), 401, "连接密码错误"},
        {"no password", "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 401,
         "连接密码错误"},
        {"not logged in", methodRequest("GetSearchData", R"({"_parameters":["demo","","SELECT 1",null]})", auth), 403,
         "未登录"},
        {"unknown method", methodRequest("NoSuchMethod", echo, auth), 404, "NoSuchMethod"},
        {"unknown path", "POST /elsewhere HTTP/1.1\r\n" + auth + "\r\nContent-Length: 0\r\n\r\n", 404, "/elsewhere"},
        {"body that is not JSON", methodRequest("EchoString", "{not json", auth), 400, ""},
        {"parameters that do not match", methodRequest("EchoString", R"({"_parameters":[1]})", auth), 400, ""},
        {"body too large",
         "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\n" + auth + "\r\nContent-Length: 100000000\r\n\r\n",
         413, "请求过大"},
    };
    for (const Case &c : cases) {
        RawConnection conn(port);
        ASSERT_TRUE(conn.send(c.request)) << c.name;
        const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(10));
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
        EXPECT_EQ(reply->headerCount("Content-Type"), 1) << c.name << "\n" << reply->head;
        const std::string text = reply->errorText();
        EXPECT_FALSE(text.empty()) << c.name;
        EXPECT_NE(text, "请求无效") << c.name;
        EXPECT_NE(text.find(c.text), std::string::npos) << c.name << ": " << text;
    }
}

// Invalid UTF-8 in client ids decoded to U+FFFD, so ids that differed only in those bytes shared
// one session: a client that had never logged in used another's.
TEST_F(RequestLimits, clientIdsThatAreNotUtf8AreRefusedAndShareNoSession)
{
    const int port = startWithLimits();
    const std::string query = R"({"_parameters":["demo","","SELECT 1 AS a",null]})";
    const std::string loggedIn = "tamrix-\xff";
    const std::string stranger = "tamrix-\xfe";
    const std::string check = R"({"_parameters":["demo","admin","secret1","",null]})";
    const std::string login = R"({"_parameters":["demo","","admin","tamrix-\ufffd",50]})";
    RawConnection conn(port);
    for (const std::string &body : {check, login}) {
        ASSERT_TRUE(conn.send(
            methodRequest(body == check ? "Yz_use" : "czydl", body, basicAuthorization(loggedIn, "conn-pass"))));
        const std::optional<RawReply> reply = conn.readReply(std::chrono::seconds(10));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
        EXPECT_NE(reply->errorText().find("客户端标识"), std::string::npos) << reply->errorText();
    }

    RawConnection other(port);
    ASSERT_TRUE(other.send(methodRequest("GetSearchData", query, basicAuthorization(stranger, "conn-pass"))));
    const std::optional<RawReply> reply = other.readReply(std::chrono::seconds(10));
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->status, 200);
}

} // namespace
