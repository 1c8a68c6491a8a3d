// The HTTP endpoint and the dispatcher: authentication, the error statuses, the methods without a
// handler, compression, and sessions shared between server instances.
#include "db/database.h"
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends requests to a running server, through the fixture's call() or, where a test must shape the
// header or body itself, through a bare httplib client. Answers are read at three levels: the HTTP
// status for authentication, routing and malformed parameters, the code inside a 200 reply for a
// refusal by the method, and row counts in the database to show that a refused call wrote nothing.
// Tests of methods that need a session call logIn() first. The authorization check and the failing
// handler are tested without HTTP, by calling authorizeClient and a locally built Dispatcher.
class Endpoint : public ServerFixture
{
};

TEST_F(Endpoint, refusesWrongConnectionPasswordAndMissingAuthorization)
{
    // The fourth argument picks the server instance, the last one replaces the connection
    // password.
    const Reply wrong = call(u"EchoString"_s, {u"x"_s}, defaultClient, 0, "not-it");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_FALSE(wrong.error().isEmpty());

    // This client gets no set_basic_auth, so the request has no Authorization header. Path and
    // body are valid, which leaves the header as the only reason for the 401.
    httplib::Client c = client();
    const auto res =
        c.Post("/datasnap/rest/TServerMethods1/EchoString", R"({"_parameters":["x"]})", "application/json");
    // An httplib result is false when no response arrived; the assert ends the test before res->
    // would dereference nothing.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
}

TEST_F(Endpoint, answersUnknownMethodsAndPathsWith404)
{
    EXPECT_EQ(call(u"NoSuchMethod"_s, {}).status, 404);
    EXPECT_EQ(call(u"echostring"_s, {u"x"_s}).status, 404); // method names are exact
    httplib::Client c = client();
    // Valid credentials, so that the path decides the status and not a 401.
    c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
    const auto res = c.Post("/elsewhere", "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_F(Endpoint, refusesEverythingButTheLoginMethodsBeforeLogin)
{
    // There is no logIn() in this test: these two methods are answered on the connection password
    // alone.
    EXPECT_EQ(call(u"EchoString"_s, {u"x"_s}).status, 200);
    EXPECT_EQ(call(u"Get_Account"_s, {u""_s, QJsonValue()}).status, 200);
    // The parameters have the right count and types, so the 403 can only come from the absent
    // session and not from the parameter check.
    const Reply query = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()});
    EXPECT_EQ(query.status, 403);
    EXPECT_FALSE(query.error().isEmpty());
    EXPECT_EQ(call(u"InsertLog_Sys"_s, {u"demo"_s, u""_s, u"x"_s, u"admin"_s}).status, 403);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UseLog"_s).toInt(), 0);
}

TEST_F(Endpoint, refusesBodiesThatDoNotMatchTheCatalogueAndChangesNothing)
{
    // Without a session these calls would end in 403 before showing anything about their
    // parameters.
    logIn();
    // InsertLog_Sys takes four texts. Each entry breaks one rule only: three values, five values,
    // or a number in third place.
    const QJsonArray bad[] = {
        {u"demo"_s, u""_s, u"hello"_s},                        // one parameter short
        {u"demo"_s, u""_s, u"hello"_s, u"admin"_s, u"more"_s}, // one too many
        {u"demo"_s, u""_s, 42, u"admin"_s},                    // Integer where text belongs
    };
    for (const QJsonArray &params : bad) {
        const Reply r = call(u"InsertLog_Sys"_s, params);
        EXPECT_EQ(r.status, 400);
        EXPECT_FALSE(r.error().isEmpty());
    }
    httplib::Client c = client();
    c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
    const auto res = c.Post("/datasnap/rest/TServerMethods1/InsertLog_Sys", "{not json", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // One count at the end covers all four requests, the three parameter lists and the body that
    // is not JSON.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UseLog"_s).toInt(), 0);
}

TEST_F(Endpoint, echoesAndReversesByCharacters)
{
    EXPECT_EQ(call(u"EchoString"_s, {u""_s}).text(0), u""_s);
    EXPECT_EQ(call(u"EchoString"_s, {u"汽配 ok"_s}).text(0), u"汽配 ok"_s);
    // The emoji takes two UTF-16 units, so the five characters are six QChars. Reversing QChar by
    // QChar would swap the halves of the pair and give invalid text.
    EXPECT_EQ(call(u"ReverseString"_s, {u"ab汽😀c"_s}).text(0), u"c😀汽ba"_s);
}

TEST_F(Endpoint, aMethodWithoutAHandlerRefusesAfterCheckingItsParameters)
{
    logIn();
    // Seven parameters fit the method, so the call passes the checks and is refused with code 1
    // inside a 200. The message parameter "old" comes back replaced by the refusal.
    const Reply r = call(u"Select_BS"_s, {u"demo"_s, u"old"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, QJsonValue()});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"此版本尚未提供该功能：Select_BS"_s);
    EXPECT_TRUE(r.result().at(1).isNull()); // the var packet comes back as it was sent
    // These two calls fix the order of the checks: two parameters instead of seven give 400, and
    // an unknown account set is reported before the absent handler is.
    EXPECT_EQ(call(u"Select_BS"_s, {u"demo"_s, u""_s}).status, 400);
    EXPECT_EQ(call(u"Select_BS"_s, {u"nope"_s, u""_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, QJsonValue()}).text(0),
              u"账套不存在"_s);
}

TEST_F(Endpoint, writesTheOperationLogWithTheServerClockForTheLoggedInOperator)
{
    logIn();
    // Year first and fixed width, so comparing as text gives time order. EXPECT_GE below allows
    // for a call that finishes within the same second.
    const QString before = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    const Reply r = call(u"InsertLog_Sys"_s, {u"demo"_s, u"previous message"_s, u"登录系统"_s, u"admin"_s});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 0);
    EXPECT_EQ(r.text(0), u""_s); // the client's previous message is not echoed back
    EXPECT_EQ(scalar(u"SELECT Content FROM UseLog WHERE U_Name = 'admin'"_s).toString(), u"登录系统"_s);
    EXPECT_GE(scalar(u"SELECT Date_Time FROM UseLog"_s).toString(), before);

    // The session belongs to admin, so an entry in another operator's name is refused and the
    // count stays at the one row written above.
    const Reply other = call(u"InsertLog_Sys"_s, {u"demo"_s, u""_s, u"x"_s, u"someone"_s});
    EXPECT_EQ(other.code(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UseLog"_s).toInt(), 1);
}

TEST_F(Endpoint, unknownAccountSetIsRefusedForStandardFormMethods)
{
    // Sent without logIn(): the method is open before login, so the wrong account set shows up as
    // code 1 and not as a 403.
    const Reply r = call(u"Yz_use"_s, {u"nosuchset"_s, u"admin"_s, adminPassword, u""_s, QJsonValue()});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"账套不存在"_s);
}

TEST_F(Endpoint, updateDataRunsPendingMigrationsForAdminOnly)
{
    logIn();
    const Reply r = call(u"Update_Data"_s, {u"demo"_s, u""_s});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    // Only the word for "latest" is matched; the rest of the message may change.
    EXPECT_TRUE(r.text(0).contains(u"最新"_s)) << r.text(0).toStdString();
}

TEST_F(Endpoint, compressesLargeRepliesWhenTheClientAcceptsGzip)
{
    logIn();
    // The query makes 2000 rows without reading a table, and their repetitive text packs well.
    const QString sql = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "SELECT i, 'row ' || i AS label FROM n"_s;
    const QByteArray body =
        QJsonDocument(QJsonObject{{u"_parameters"_s, QJsonArray{u"demo"_s, u""_s, sql, QJsonValue()}}})
            .toJson(QJsonDocument::Compact);
    auto post = [&](bool acceptGzip) {
        httplib::Client c = client();
        c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
        // httplib would otherwise unpack the body, and the sizes compared below would not be those
        // sent.
        c.set_decompress(false);
        httplib::Headers headers;
        if (acceptGzip) {
            headers.emplace("Accept-Encoding", "gzip");
        }
        return c.Post("/datasnap/rest/TServerMethods1/GetSearchData", headers, body.toStdString(), "application/json");
    };
    const auto packed = post(true);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    const auto plain = post(false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    // Packed must be under a third of plain.
    EXPECT_LT(packed->body.size() * 3, plain->body.size());

    httplib::Client c = client();
    c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
    c.set_decompress(false);
    // The client accepts gzip here too, but a one-character echo is too small to be packed.
    const auto small =
        c.Post("/datasnap/rest/TServerMethods1/EchoString", httplib::Headers{{"Accept-Encoding", "gzip"}},
               R"({"_parameters":["x"]})", "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->get_header_value("Content-Encoding"), "");
}

// Sessions live in the registry, so a second server on the same databases (behind a load balancer)
// accepts a client that logged in through the first one.
TEST_F(Endpoint, twoInstancesOnOneRegistrySeeOneSession)
{
    const int second = startInstance();
    logIn();
    const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT U_Name FROM Users"_s, QJsonValue()},
                         defaultClient, second);
    ASSERT_EQ(r.status, 200) << r.error().toStdString();
    EXPECT_EQ(r.code(), 0);
    // The opposite direction needs a fresh client id: defaultClient already has a session from the
    // first server, so its 200 would prove nothing about a login through the second.
    const QString otherClient = u"tamrix-FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s;
    logIn(otherClient, u"admin"_s, adminPassword, second);
    const Reply first = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}, otherClient);
    EXPECT_EQ(first.status, 200);
}

TEST(ClientAuthorization, checksThePasswordFirstAndThenTheClientIdAsUtf8)
{
    const QByteArray digest = passwordDigest("conn-pass");
    // Works on bytes, not QString, so that an id can hold invalid UTF-8.
    auto header = [](const QByteArray &id, const QByteArray &password) {
        return "Basic " + (id + ':' + password).toBase64().toStdString();
    };
    using V = ClientAuthorization::Verdict;
    struct Case
    {
        const char *name;
        std::string header;
        V verdict;
    };
    // The password is judged before the id: a broken id with a wrong password gives WrongPassword,
    // and InvalidClientId appears only once the password fits. The byte ff cannot occur in UTF-8,
    // and c0 af is a two-byte spelling of "/", which UTF-8 forbids.
    const Case cases[] = {
        {"a plain id", header("tamrix-0123", "conn-pass"), V::Accepted},
        {"a Chinese id", header("收银台一", "conn-pass"), V::Accepted},
        {"wrong password", header("tamrix-0123", "conn-pas"), V::WrongPassword},
        {"no password", header("tamrix-0123", ""), V::WrongPassword},
        {"no id", header("", "conn-pass"), V::WrongPassword},
        {"another scheme", "Bearer " + QByteArray("a:conn-pass").toBase64().toStdString(), V::WrongPassword},
        {"broken base64", "Basic !!!", V::WrongPassword},
        {"broken UTF-8", header("tamrix-\xff", "conn-pass"), V::InvalidClientId},
        {"an overlong form", header("tamrix-\xc0\xaf", "conn-pass"), V::InvalidClientId},
        {"broken UTF-8, wrong password", header("tamrix-\xff", "x"), V::WrongPassword},
        {"a space", header("tamrix 0123", "conn-pass"), V::InvalidClientId},
        {"a control character", header("tamrix\x01", "conn-pass"), V::InvalidClientId},
        {"101 characters", header(QByteArray(101, 'a'), "conn-pass"), V::InvalidClientId},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(authorizeClient(c.header, digest).verdict, c.verdict) << c.name;
    }
    // The id must also come back decoded, not merely be accepted.
    EXPECT_EQ(authorizeClient(header("收银台一", "conn-pass"), digest).clientId, u"收银台一"_s);
}

// At namespace scope because a Qt message handler is a plain function pointer and cannot capture a
// local list.
QStringList capturedWarnings;

// Ignores the message type, so whatever is logged while it is installed ends up in the list.
void captureWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedWarnings << message;
}

// Has the parameters of a real handler, so the method table takes it in place of EchoString.
QString EchoThatFails(MethodContext &, const QString &)
{
    throw db::DbError(u"no such column: Pass_Hash in UserSecret"_s);
}

// A 500 sent the database's message to the client, table and column names included.
TEST_F(Endpoint, aFailureInsideAMethodIsLoggedWithItsDetailAndAnsweredWithout)
{
    // A registry and dispatcher of the test's own, so the failing handler stays out of the
    // fixture's server. EchoString needs no login, so the call reaches the handler without a
    // session.
    Registry registry(config());
    registry.open();
    methods::MethodTable table;
    table.add("EchoString", EchoThatFails);
    Dispatcher dispatcher(registry, table);
    capturedWarnings.clear();
    // The earlier handler is put back right after the call and before the checks, so the list
    // holds only what was logged in between and later tests log as usual.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    const DispatchReply reply = dispatcher.call(u"EchoString"_s, R"({"_parameters":["x"]})", defaultClient);
    qInstallMessageHandler(previous);
    EXPECT_EQ(reply.httpStatus, 500);
    const QString text = QJsonDocument::fromJson(reply.body).object().value(u"error"_s).toString();
    EXPECT_TRUE(text.contains(u"服务器内部错误"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"UserSecret"_s)) << text.toStdString();
    EXPECT_TRUE(capturedWarnings.join(u'\n').contains(u"no such column: Pass_Hash in UserSecret"_s))
        << capturedWarnings.join(u'\n').toStdString();
}

} // namespace
