// The upload routines against the fake archive, through the real application server: each dialect
// and each kind of answer with the log line it leaves, the record's lines read back from the
// saved bill, https verification, the worker of the settled saves and a quit in the middle.
#include "archive_upload/U_Public_archive.h"
#include "archive_upload/archive_json.h"
#include "archive_upload/archive_records.h"
#include "archive_upload/archive_workers.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/server_call.h"
#include "fake_archive.h"
#include "logged_in_client.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "test_certificate.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using fake_archive::Exchange;
using fake_archive::FakeArchive;

namespace {

// Stored through the server by configure and expected again, in plain text, in the body of
// tokenLogin; the two must agree.
const QString password = u"arch-pass"_s;
const std::string jsonType = "application/json";

// Each test starts with an empty log, the two seeded bills WX1 and WX2 and short time-outs. A test
// then calls configure to point a region at a fake archive, scripts the expected exchanges, runs
// an upload and reads the outcome from the log table. The certificate is shared by the whole
// suite.
class ArchiveUpload : public LoggedInClient
{
protected:
    // Hides the static function of the base class, which therefore has to be called by name, first
    // here and last in the teardown.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        certificate = new TestCertificate;
    }
    static void TearDownTestSuite()
    {
        delete certificate;
        // Cleared so that a later set-up of the suite does not start from a dangling pointer.
        certificate = nullptr;
        LoggedInClient::TearDownTestSuite();
    }

    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A fatal failure or a skip in the base's SetUp only returns from that function, so
        // without this check the seeding would go on without a usable server.
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        ASSERT_TRUE(certificate->ok()) << certificate->error().toStdString();
        // One second each keeps the time-out case short, and it also undoes the 60 seconds that
        // the quitting test sets.
        archive_upload::setDefaultTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(1000));
        inAccountSet(u"DELETE FROM UseLog"_s);
        // The rows are deleted before they are inserted, so that what an earlier test left behind
        // does not collide with them.
        exec({u"DELETE FROM Qcdzda_Query"_s, u"DELETE FROM PartBasic WHERE P_ID = 'AP1'"_s,
              u"DELETE FROM RepairBasic WHERE R_ID = 'AR1'"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name) VALUES ('AP1', '机油滤清器')"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('AR1', '更换机油')"_s});
        // Each bill gets three lines: 2 of the master part AP1, 1 temporary part whose name stands
        // in the line itself, and 1.5 of the service AR1, told from the parts by wx_zt 1.
        // tokenRecord and oneStepRecord repeat these values and must change with them.
        for (const QString &bill : {u"WX1"_s, u"WX2"_s}) {
            inAccountSet(u"DELETE FROM StockChange WHERE id = '"_s + bill + u"'"_s);
            inAccountSet(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, TempSpxx_Kc_SP) VALUES ('"_s + bill +
                         u"', 6, 0, 'AP1', 2, 0)"_s);
            inAccountSet(
                u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, TempSpxx_Kc_SP, TempSpxx_Spmc) VALUES ('"_s + bill +
                u"', 6, 0, '临时配件', 1, 1, '雨刮片')"_s);
            inAccountSet(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl) VALUES ('"_s + bill +
                         u"', 6, 1, 'AR1', 1.5)"_s);
        }
        // Makes the client accept the https archive's certificate; one case below takes the entry
        // away again.
        core::IniFile(u"SysSetup.ini"_s).writeString(u"Dzda"_s, u"CAFile"_s, certificate->certFile());
    }

    void TearDown() override
    {
        // The workers end first, before the shared record is reset and the base class tears down
        // what they run against.
        archive_upload::stopWorkers();
        U_Public::Qcdzda = {};
        LoggedInClient::TearDown();
    }

    // The assertion leaves only this helper: after a failed statement the calling test is marked
    // as failed but runs on.
    void inAccountSet(const QString &sql)
    {
        const QString error = server->execInAccountSet(sql);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // The region's endpoints at `origin`, the settings saved through the server as the settings
    // screen saves them, and the running record loaded the way start-up loads it.
    void configure(const QString &region, const std::string &origin, const QString &storedPassword = password)
    {
        // One origin serves all three endpoints, told apart by path: /account, /token and /record.
        // The last two are the ones the expected exchanges name.
        const QString base = QString::fromStdString(origin);
        exec({u"DELETE FROM Qcdzda_Query"_s,
              u"INSERT INTO Qcdzda_Query (Address, lcipproaccountcompany, lcipprogetaccesstoken, "
              "lcipprocarfixrecordadd) VALUES ('"_s +
                  region + u"', '"_s + base + u"/account', '"_s + base + u"/token', '"_s + base + u"/record')"_s});
        // With a password the settings go through the server's own call. Without one the row is
        // written directly and no password is stored, which is how the test for a missing password
        // gets its state.
        if (!storedPassword.isEmpty()) {
            ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
                return s.Update_ArchiveSettings(U_Public::Client_Database, U_Public::Result_Str, true, region,
                                                u"示范汽修厂"_s, u"QY001"_s, storedPassword);
            })) << shownTexts();
        } else {
            exec({u"UPDATE Qcdzda SET Qy = 1, Dq = '"_s + region +
                  u"', companyname = '示范汽修厂', companycode = 'QY001'"_s});
        }
        U_Public::Set_Setup();
        // A record that is switched off would make the uploads return true without sending
        // anything, and the tests would then fail far from the cause.
        ASSERT_TRUE(U_Public::Qcdzda.Qy);
        fillBill(u"WX1"_s, u"赣A12345"_s);
    }

    // Writes the bill into the one shared record that every upload starts from, with both forms of
    // each date, so the same bill serves either dialect. The enterprise fields are left as they
    // were loaded.
    static void fillBill(const QString &number, const QString &plate)
    {
        U_Public::Qcdzda.costlistcode = number;
        U_Public::Qcdzda.vehicleplatenumber = plate;
        U_Public::Qcdzda.vin = u"LSVAB123"_s;
        U_Public::Qcdzda.repairdate = u"20261214"_s;
        U_Public::Qcdzda.repairdate1 = u"2026-12-14"_s;
        U_Public::Qcdzda.settledate = u"20261215"_s;
        U_Public::Qcdzda.settledate1 = u"2026-12-15"_s;
        U_Public::Qcdzda.repairmileage = u"12000"_s;
        U_Public::Qcdzda.faultdescription = u"怠速抖动"_s;
    }

    QStringList logLines()
    {
        ClientDataSet rows;
        // Ordered by id, so the lines come back in the order in which they were logged.
        EXPECT_TRUE(U_Public::Select_SQL(u"SELECT Content FROM UseLog ORDER BY id"_s, rows));
        QStringList lines;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            lines.append(rows.FieldByName(u"Content").asString());
        }
        return lines;
    }

    static FakeArchive httpsArchive()
    {
        // Needs the certificate made in SetUpTestSuite, so it can be called only from within a
        // test of this suite.
        return FakeArchive(
            fake_archive::Tls{certificate->certFile().toStdString(), certificate->keyFile().toStdString()});
    }

    static TestCertificate *certificate;
};

TestCertificate *ArchiveUpload::certificate = nullptr;

// What the token dialect must send for bill WX1: the login on one line, then the record with the
// upload's token, the compact dates, the part of the master, the temporary part and the service.
Exchange tokenLogin(std::string answer)
{
    // The body is written out literally instead of being built with loginRequest, so this exchange
    // also checks what the upload puts into its login.
    return {"/token",
            {{"Content-Type", jsonType}},
            {"Content-Encoding"},
            R"({"companycode":"QY001","companypassword":"arch-pass"})",
            200,
            std::move(answer)};
}

Exchange tokenRecord(std::string answer, int status = 200, int delayMs = 0)
{
    // Holds just the fields that a token record sends. The body comes from tokenRecordRequest
    // itself, whose exact bytes are pinned in the tests of the records, so what is checked here is
    // that the right values and lines reach it.
    U_Public::TQcdzda r;
    r.companyname = u"示范汽修厂"_s;
    r.costlistcode = u"WX1"_s;
    r.vehicleplatenumber = u"赣A12345"_s;
    r.vin = u"LSVAB123"_s;
    r.repairdate = u"20261214"_s;
    r.settledate = u"20261215"_s;
    r.repairmileage = u"12000"_s;
    r.faultdescription = u"怠速抖动"_s;
    r.access_token = QString::fromLatin1(fake_archive::tokenMark);
    // The lines seeded for WX1, with the names AP1 and AR1 resolved from their master tables. The
    // two parts must stand in this order, since the body is compared as a whole.
    const QList<archive_upload::BillLine> lines{{u"AP1"_s, u"机油滤清器"_s, u"2"_s, false},
                                                {u"临时配件"_s, u"雨刮片"_s, u"1"_s, false},
                                                {u"AR1"_s, u"更换机油"_s, u"1.5"_s, true}};
    return {"/record",
            {{"Content-Type", jsonType}},
            {"Content-Encoding"},
            archive_upload::tokenRecordRequest(r, lines).toStdString(),
            status,
            std::move(answer),
            delayMs};
}

Exchange oneStepRecord(std::string answer)
{
    // Unlike the token record this one needs the enterprise code and the dashed dates, and it has
    // no token to carry.
    U_Public::TQcdzda r;
    r.companycode = u"QY001"_s;
    r.costlistcode = u"WX1"_s;
    r.vehicleplatenumber = u"赣A12345"_s;
    r.vin = u"LSVAB123"_s;
    r.repairdate1 = u"2026-12-14"_s;
    r.settledate1 = u"2026-12-15"_s;
    r.repairmileage = u"12000"_s;
    r.faultdescription = u"怠速抖动"_s;
    // The temporary part is not among the one-step dialect's lines.
    const QList<archive_upload::BillLine> lines{{u"AP1"_s, u"机油滤清器"_s, u"2"_s, false},
                                                {u"AR1"_s, u"更换机油"_s, u"1.5"_s, true}};
    // Here Content-Encoding is given with the value utf-8, while the token dialect's exchanges
    // name that header apart from the others and without a value.
    return {"/record", {{"Content-Type", jsonType}, {"Content-Encoding", "utf-8"}},
            {},        archive_upload::oneStepRecordRequest(r, lines).toStdString(),
            200,       std::move(answer)};
}

TEST_F(ArchiveUpload, tokenDialectAnswersAndTheirLogLines)
{
    // The archive's answer to a good login. The record that follows is expected to carry the token
    // handed out here.
    const std::string login = R"({"code":"1","access_token":"{token}"})";
    // The script lists the exchanges in order. A case with the login alone also says that no
    // record may follow, and a delay of 1500 ms runs past the one second allowed for an answer.
    struct Case
    {
        const char *what;
        std::vector<Exchange> script;
        bool accepted;
        QString logged;
    } const cases[] = {
        {"accepted as text",
         {tokenLogin(login), tokenRecord(R"({"code":"1","status":"ok"})")},
         true,
         u"维修单[WX1]上传成功！"_s},
        {"accepted as a number", {tokenLogin(login), tokenRecord(R"({"code":1})")}, true, u"维修单[WX1]上传成功！"_s},
        {"record refused",
         {tokenLogin(login), tokenRecord(R"({"code":"0","status":"VIN码有误"})")},
         false,
         u"维修单[WX1],上传维修记录失败！错误提示：VIN码有误"_s},
        {"login refused: no record sent",
         {tokenLogin(R"({"code":"0","status":"密码错误"})")},
         false,
         u"维修单[WX1],身份检验失败！错误提示：密码错误"_s},
        {"login without a token",
         {tokenLogin(R"({"code":"1"})")},
         false,
         u"维修单[WX1],身份检验失败！错误提示：电子档案服务的应答缺少access_token"_s},
        {"record answer not JSON",
         {tokenLogin(login), tokenRecord("<html>ok</html>")},
         false,
         u"维修单[WX1],上传维修记录失败！错误提示：电子档案服务的应答不是JSON对象"_s},
        {"HTTP 500 even with code 1",
         {tokenLogin(login), tokenRecord(R"({"code":"1"})", 500)},
         false,
         u"维修单[WX1],上传维修记录失败！错误提示：电子档案服务返回HTTP状态500"_s},
        {"record past the time-out",
         {tokenLogin(login), tokenRecord(R"({"code":"1"})", 200, 1500)},
         false,
         u"维修单[WX1],上传维修记录失败！错误提示：电子档案服务没有应答或应答超时"_s},
    };
    FakeArchive archive = httpsArchive();
    ASSERT_TRUE(archive.listening());
    // Both regions use the token dialect but enter through different routines, so every case runs
    // twice.
    for (const char *region : {"四川", "深圳"}) {
        configure(QString::fromUtf8(region), archive.origin());
        for (const Case &c : cases) {
            // Emptied for each case, so that the comparison below proves exactly one line for each
            // upload, not merely that the right one is among them.
            inAccountSet(u"DELETE FROM UseLog"_s);
            archive.script(c.script);
            const bool result =
                QString::fromUtf8(region) == u"四川"_s ? U_Public::Upload_Qcdzda_Sc() : U_Public::Upload_Qcdzda();
            EXPECT_EQ(result, c.accepted) << region << ": " << c.what;
            EXPECT_EQ(logLines(), QStringList{c.logged}) << region << ": " << c.what;
            // Nothing pending means that every scripted exchange took place; a record left out
            // after a good login would show here.
            EXPECT_EQ(archive.pending(), 0) << region << ": " << c.what;
            const auto mismatches = archive.mismatches();
            // The message is evaluated only when the expectation fails, so front is not called on
            // an empty list.
            EXPECT_TRUE(mismatches.empty()) << region << ": " << c.what << ": " << mismatches.front();
        }
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    // the password was fetched for the uploads alone
    EXPECT_TRUE(U_Public::Qcdzda.access_token.isEmpty());
}

TEST_F(ArchiveUpload, oneStepDialectSendsOneRequestWithTheEnterpriseCode)
{
    FakeArchive archive; // plain http: the one-step request carries no password
    ASSERT_TRUE(archive.listening());
    for (const QString &region : {u"江西"_s, u"湖北"_s}) {
        // Comes before configure, so that the log holds nothing but the upload's own line.
        inAccountSet(u"DELETE FROM UseLog"_s);
        configure(region, archive.origin());
        archive.script({oneStepRecord(R"({"code":1})")});
        // Goes through uploadNow, which has to find the one-step routine from the configured
        // region by itself.
        EXPECT_TRUE(archive_upload::uploadNow()) << region.toStdString();
        EXPECT_EQ(logLines(), QStringList{u"维修单[WX1]上传成功！"_s});
        EXPECT_EQ(archive.pending(), 0);
        const auto mismatches = archive.mismatches();
        EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    }
    inAccountSet(u"DELETE FROM UseLog"_s);
    archive.script({oneStepRecord(R"({"code":"0","status":"企业编码不存在"})")});
    // Runs with the settings of the last region in the loop, 湖北, and calls the routine directly to
    // check the refusal.
    EXPECT_FALSE(U_Public::Upload_Qcdzda_Jx());
    EXPECT_EQ(logLines(), QStringList{u"维修单[WX1],上传维修记录失败！错误提示：企业编码不存在"_s});
}

TEST_F(ArchiveUpload, failuresBeforeAnyAnswerNeverLogSuccess)
{
    // Nothing in this test listens on that port, so the connection fails before any request is
    // sent.
    const int closedPort = freePort();
    FakeArchive plain;
    // An empty origin stands for the https archive, which is created only after this table. The
    // other cases name their address themselves.
    struct Case
    {
        const char *what;
        QString region;
        std::string origin;
        QString storedPassword;
        bool withCaFile;
        QString logged;
    } const cases[] = {
        {"closed port", u"江西"_s, "http://127.0.0.1:" + std::to_string(closedPort), password, true,
         u"维修单[WX1],上传维修记录失败！错误提示：无法连接电子档案服务"_s},
        {"no password stored", u"深圳"_s, plain.origin(), QString(), true,
         u"维修单[WX1],维修企业编码或维修企业登录密码为空，上传失败！"_s},
        {"login over http", u"深圳"_s, plain.origin(), password, true,
         u"维修单[WX1],身份检验失败！错误提示：登录地址不是https，维修企业登录密码不能明文发送"_s},
        {"certificate not trusted", u"深圳"_s, "", password, false,
         u"维修单[WX1],身份检验失败！错误提示：电子档案服务的证书校验失败"_s},
    };
    FakeArchive secure = httpsArchive();
    for (const Case &c : cases) {
        inAccountSet(u"DELETE FROM UseLog"_s);
        // The closed-port case has stored a password by then; without this the case that needs
        // none would still find it.
        inAccountSet(u"DELETE FROM SettingsSecret"_s);
        // An empty entry takes the test certificate out of what the client accepts, so the https
        // login must fail at verification.
        core::IniFile(u"SysSetup.ini"_s)
            .writeString(u"Dzda"_s, u"CAFile"_s, c.withCaFile ? certificate->certFile() : QString());
        configure(c.region, c.origin.empty() ? secure.origin() : c.origin, c.storedPassword);
        EXPECT_FALSE(archive_upload::uploadNow()) << c.what;
        // One line for each failure, naming the step: a login over plain http or with a rejected
        // certificate fails the identity check, while the closed port fails the one-step record.
        EXPECT_EQ(logLines(), QStringList{c.logged}) << c.what;
    }
    // Two cases point at this archive, the one without a password and the one with a login over
    // http, and neither may reach it.
    EXPECT_EQ(plain.requests(), 0); // neither the password nor anything else went over http
}

TEST_F(ArchiveUpload, switchedOffSendsAndLogsNothing)
{
    FakeArchive archive;
    configure(u"江西"_s, archive.origin());
    // Switched off only after configure, which insists on a record that is switched on.
    U_Public::Qcdzda.Qy = false;
    // Having nothing to do counts as success, so the routines return true here, not false.
    EXPECT_TRUE(U_Public::Upload_Qcdzda_Jx());
    EXPECT_TRUE(U_Public::Upload_Qcdzda());
    archive_upload::uploadSettledBill();
    // The settled save must not even start a worker, which would otherwise have to be waited for
    // before the counts below mean anything.
    EXPECT_EQ(archive_upload::runningWorkers(), 0);
    EXPECT_EQ(archive.requests(), 0);
    EXPECT_TRUE(logLines().isEmpty());
}

// Two settled saves in quick succession: each worker sends its own bill's fields and logs its own
// number, while the main thread has already moved on to the next bill.
TEST_F(ArchiveUpload, settledSavesUploadOnWorkersEachWithItsOwnBill)
{
    FakeArchive archive = httpsArchive();
    // Replaces a fixed script: the two workers' requests may interleave in any order, so the
    // archive answers by enterprise instead of by position.
    archive.acceptEnterprise({"QY001", password.toStdString()});
    configure(u"深圳"_s, archive.origin());
    archive_upload::uploadSettledBill();
    // Overwrites the shared record while the first upload may still be running; that upload must
    // keep the values it was started with.
    fillBill(u"WX2"_s, u"赣B67890"_s);
    archive_upload::uploadSettledBill();
    // This bill is never uploaded. It only makes sure that the second worker's values are gone
    // from the shared record too.
    fillBill(u"WX3"_s, u"赣C00000"_s);
    QElapsedTimer waited;
    waited.start();
    // Events are processed while waiting, so that whatever the workers hand to the main thread can
    // run; after 10 seconds the assertion below fails instead of the test hanging.
    while (archive_upload::runningWorkers() > 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(archive_upload::runningWorkers(), 0);
    QStringList lines = logLines();
    // Either worker may finish first, so the lines are sorted before they are compared.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"维修单[WX1]上传成功！"_s, u"维修单[WX2]上传成功！"_s}));
    int records = 0;
    for (const auto &[path, body] : archive.received()) {
        // Logins carry no bill and are passed over.
        if (path != "/record") {
            continue;
        }
        ++records;
        // The bill number in a body decides the plate it must carry: WX1 goes with 赣A12345, and
        // anything else is held against WX2's 赣B67890. Mixed-up fields would pair a number with
        // the other plate.
        const bool first = body.find("\"costlistcode\": \"WX1\"") != std::string::npos;
        // The plate is searched in the escaped and quoted form in which it stands in the body.
        const std::string plate = archive_upload::jsonString(first ? u"赣A12345"_s : u"赣B67890"_s).toStdString();
        EXPECT_NE(body.find("\"vehicleplatenumber\": " + plate), std::string::npos) << body;
    }
    // Without the count the loop would also pass if no record had arrived.
    EXPECT_EQ(records, 2);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST_F(ArchiveUpload, quittingDuringAnUploadEndsAtOnceAndLogsNoSuccess)
{
    // Only the second time-out is raised, to 60 seconds, so that the wait for the answer cannot
    // end by itself while the test runs.
    archive_upload::setDefaultTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(60000));
    FakeArchive archive;
    configure(u"江西"_s, archive.origin());
    Exchange stuck = oneStepRecord(R"({"code":"1"})");
    // The answer would be a success, so a wait that was not cut short would end in a success line.
    stuck.delayMs = 60000;
    archive.script({stuck});
    archive_upload::uploadSettledBill();
    QElapsedTimer waited;
    waited.start();
    // Stopping has to hit an upload under way, so the test first waits until the archive has the
    // request.
    while (archive.requests() == 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(archive.requests(), 1);
    QElapsedTimer stopping;
    stopping.start();
    archive_upload::stopWorkers(); // what the program runs when it quits
    // Far below the 60 seconds of delay, so the stop must have broken off the request instead of
    // waiting for it.
    EXPECT_LT(stopping.elapsed(), 2000);
    EXPECT_EQ(archive_upload::runningWorkers(), 0);
    // Lets events still queued for the main thread run, so that a late log line would be seen.
    QCoreApplication::processEvents();
    // Stricter than the test's name: an upload cut off by quitting leaves no line at all, not even
    // a failure.
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
