// The fake archive itself: a test that trusts it must know that it notices a request that differs
// from the script, issues a new token per login and takes each token once.
#include "fake_archive.h"
#include "test_certificate.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>

using fake_archive::Exchange;
using fake_archive::FakeArchive;

namespace {

// The third field lists headers that must be absent. It is empty here, so a test that forbids one
// sets it on its own copy. `{token}` in the answer is a placeholder: the archive fills it with the
// token it issues for this login.
const Exchange login{"/token", {{"Content-Type", "application/json"}},    {}, R"({"companycode":"C"})",
                     200,      R"({"code":"1","access_token":"{token}"})"};
// Here `{token}` stands in the expected body, so a request matches only with the token of the
// login before it. The line break and the two blanks of indent belong to the text that is
// compared.
const Exchange record{"/record",
                      {{"Content-Type", "application/json"}},
                      {"Content-Encoding"},
                      "{\n  \"access_token\": \"{token}\"\n}",
                      200,
                      R"({"code":"1"})"};

// Expects the key spelled as the login answer has it, with no blank after the colon. In
// `{"code":"1","access_token":"abc"}` the key starts at 12 and is 16 long, so the token starts at
// 28 and ends before the quote at 31.
std::string tokenOf(const std::string &answer)
{
    const std::string key = "\"access_token\":\"";
    const size_t at = answer.find(key) + key.size();
    return answer.substr(at, answer.find('"', at) - at);
}

// Must stay equal to the body in `record` byte for byte, apart from the token; change the two
// together.
std::string recordBody(const std::string &token)
{
    return "{\n  \"access_token\": \"" + token + "\"\n}";
}

} // namespace

TEST(FakeArchive, aScriptedUploadMatchesAndEachLoginGetsItsOwnToken)
{
    FakeArchive archive;
    ASSERT_TRUE(archive.listening());
    archive.script({login, record, login, record});
    httplib::Client client(archive.origin());
    std::string tokens[2];
    for (std::string &token : tokens) {
        const auto answer = client.Post("/token", R"({"companycode":"C"})", "application/json");
        ASSERT_TRUE(answer);
        token = tokenOf(answer->body);
        const auto taken = client.Post("/record", recordBody(token), "application/json");
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->body, R"({"code":"1"})");
    }
    EXPECT_NE(tokens[0], tokens[1]);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(archive.mismatches().empty()) << archive.mismatches().front();
    EXPECT_EQ(archive.pending(), 0);
}

TEST(FakeArchive, noticesEveryDifferenceFromTheScript)
{
    // Each row departs from the script in one point, and `reported` is a piece of the mismatch
    // text for it. Counting from 0, the D in the body row is byte 16: 15 bytes of brace, key and
    // colon, then the opening quote.
    struct Case
    {
        const char *what;
        std::string path;
        httplib::Headers headers;
        std::string body;
        const char *reported;
    } const cases[] = {
        {"path", "/Token", {}, R"({"companycode":"C"})", "path \"/Token\""},
        {"body", "/token", {}, R"({"companycode":"D"})", "body at byte 16"},
        {"header", "/token", {{"Content-Encoding", "utf-8"}}, R"({"companycode":"C"})", "unexpected header"},
    };
    for (const Case &c : cases) {
        // A new archive per case, so that the count of one mismatch below belongs to this case
        // alone.
        FakeArchive archive;
        Exchange strict = login;
        // Set for all the cases, though only the header row sends this header; the other two must
        // still report just their own difference.
        strict.absentHeaders = {"Content-Encoding"};
        archive.script({strict});
        httplib::Client client(archive.origin());
        const auto answer = client.Post(c.path.c_str(), c.headers, c.body, "application/json");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, 400) << c.what;
        ASSERT_EQ(archive.mismatches().size(), 1u) << c.what;
        EXPECT_NE(archive.mismatches().front().find(c.reported), std::string::npos) << archive.mismatches().front();
    }
}

TEST(FakeArchive, aTokenServesOneRecordOnly)
{
    FakeArchive archive;
    // The second record is in the script on purpose: its refusal must come from the used token,
    // not from a script that has run out.
    archive.script({login, record, record});
    httplib::Client client(archive.origin());
    const std::string token = tokenOf(client.Post("/token", R"({"companycode":"C"})", "application/json")->body);
    EXPECT_EQ(client.Post("/record", recordBody(token), "application/json")->status, 200);
    EXPECT_EQ(client.Post("/record", recordBody(token), "application/json")->status, 400);
    ASSERT_EQ(archive.mismatches().size(), 2u); // no live token, and the body's token is not this upload's
}

TEST(FakeArchive, httpsWithItsOwnCertificateAndAStopThatCutsADelay)
{
    // Declared before the archive and the clients, so it is destroyed after them: its temporary
    // folder holds the files whose paths they are given.
    const TestCertificate certificate;
    ASSERT_TRUE(certificate.ok()) << certificate.error().toStdString();
    FakeArchive archive(fake_archive::Tls{certificate.certFile().toStdString(), certificate.keyFile().toStdString()});
    ASSERT_TRUE(archive.listening());
    Exchange slow = login;
    slow.delayMs = 100;
    archive.script({slow});
    httplib::Client client(archive.origin());
    // A self-signed certificate is its own issuer, so the file serves as the CA list as well.
    client.set_ca_cert_path(certificate.certFile().toStdString());
    client.enable_server_certificate_verification(true);
    const auto begun = std::chrono::steady_clock::now();
    const auto answer = client.Post("/token", R"({"companycode":"C"})", "application/json");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    // Only a lower bound is checked, as a slow machine can lengthen the time but not shorten it.
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(100));

    // Without the CA file the certificate has no known issuer, so the handshake fails and no HTTP
    // answer comes back.
    httplib::Client untrusting(archive.origin());
    untrusting.enable_server_certificate_verification(true);
    EXPECT_FALSE(untrusting.Post("/token", R"({"companycode":"C"})", "application/json"));

    FakeArchive stuck;
    Exchange endless = login;
    endless.delayMs = 60000;
    stuck.script({endless});
    // Post blocks until the archive answers or closes, so it needs a thread of its own while this
    // one calls stop().
    std::thread caller([&stuck] {
        httplib::Client c(stuck.origin());
        c.Post("/token", R"({"companycode":"C"})", "application/json");
    });
    // Stopping before the request has arrived would prove nothing about a delay in progress.
    while (stuck.requests() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto stopping = std::chrono::steady_clock::now();
    stuck.stop();
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2));
}
