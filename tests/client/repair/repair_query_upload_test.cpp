// The manual archive upload of the repair query against the fake archive, on both backends: the
// bill row's fields in the request, the screen answering while the archive takes its time, and the
// notice telling what came of it; the menu entry only while the upload is on.
#include "archive_upload/archive_json.h"
#include "archive_upload/archive_records.h"
#include "archive_upload/archive_upload.h"
#include "archive_upload/archive_workers.h"
#include "base/U_Public.h"
#include "base/server_call.h"
#include "fake_archive.h"
#include "lookups/U_Public_settings.h"
#include "repair/TF_wx_cx.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair_query_fixture.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using fake_archive::Exchange;
using fake_archive::FakeArchive;

namespace {

class RepairQueryUpload : public RepairQueryFixture
{
protected:
    void SetUp() override
    {
        RepairQueryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        archive_upload::setDefaultTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(2000));
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM UseLog"_s), QString());
    }
    void TearDown() override
    {
        archive_upload::stopWorkers();
        U_Public::Qcdzda = {};
        RepairQueryFixture::TearDown();
    }
    // The one-step region's endpoints at `origin`, saved as the settings screen saves them.
    void configure(const std::string &origin)
    {
        const QString base = QString::fromStdString(origin);
        exec({u"DELETE FROM Qcdzda_Query"_s,
              u"INSERT INTO Qcdzda_Query (Address, lcipproaccountcompany, lcipprogetaccesstoken, "
              "lcipprocarfixrecordadd) VALUES ('江西', '"_s +
                  base + u"/account', '"_s + base + u"/token', '"_s + base + u"/record')"_s});
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Update_ArchiveSettings(U_Public::Client_Database, U_Public::Result_Str, true, u"江西"_s,
                                            u"示范汽修厂"_s, u"QY001"_s, u"arch-pass"_s);
        })) << shownTexts();
        U_Public::Set_Setup();
        ASSERT_TRUE(U_Public::Qcdzda.Qy);
    }
    // What the one-step dialect must send for B1: the row's vehicle, dates, mileage, fault and
    // number, with the bill's stocked part and its service.
    Exchange expectedRecord(const std::string &answer, int delayMs)
    {
        U_Public::TQcdzda r;
        r.companycode = u"QY001"_s;
        r.costlistcode = bill[u"B1"_s];
        r.vehicleplatenumber = u"赣A100"_s;
        r.vin = u"VIN0001"_s;
        r.repairdate1 = u"2026-12-15"_s;
        r.settledate1 = column(u"SELECT ck_jrrq FROM PJ_CK WHERE id = '"_s + bill[u"B1"_s] + u"'"_s).left(10);
        r.repairmileage = u"12345"_s;
        r.faultdescription = u"异响"_s;
        const QList<archive_upload::BillLine> lines{{u"P1"_s, u"机油滤芯"_s, u"1"_s, false},
                                                    {u"R1"_s, u"更换机油"_s, u"1"_s, true}};
        return {"/record", {{"Content-Type", "application/json"}, {"Content-Encoding", "utf-8"}},
                {},        archive_upload::oneStepRecordRequest(r, lines).toStdString(),
                200,       answer,
                delayMs};
    }
    // Runs the event loop until a notice shows or `ms` pass; how many loop turns it took.
    int waitForNotice(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        int turns = 0;
        while (dialogs->shown.empty() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ++turns;
        }
        return turns;
    }
};

TEST_F(RepairQueryUpload, theNoticeTellsWhatTheArchiveAnswered)
{
    FakeArchive archive;
    ASSERT_TRUE(archive.listening());
    configure(archive.origin());
    TF_wx_cx screen;
    screen.show();
    ASSERT_TRUE(screen.N_Upload->isVisible());
    screen.billTab->DateTimePicker1->setDate(QDate(2026, 12, 1));
    screen.billTab->DateTimePicker2->setDate(QDate(2026, 12, 31));
    screen.billTab->QueryClick();

    struct Case
    {
        const char *what;
        std::string answer;
        QString kind;
        QString notice;
    };
    const Case cases[] = {
        {"accepted", R"({"code":1})", u"inform"_s, u"上传完成，返回结果请在系统设置中查询日志！"_s},
        {"refused", R"({"code":"0","status":"企业编码不存在"})", u"error"_s,
         u"上传维修记录失败！错误提示：企业编码不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        ASSERT_TRUE(screen.billTab->CDS_Wxd.Locate({u"id"_s}, {bill[u"B1"_s]}));
        archive.script({expectedRecord(c.answer, 300)});
        screen.N_Upload->trigger();
        EXPECT_TRUE(dialogs->shown.empty()); // the archive has not answered yet
        EXPECT_GT(waitForNotice(5000), 1);   // and the loop kept turning meanwhile
        ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
        EXPECT_EQ(dialogs->shown[0].kind, c.kind);
        EXPECT_EQ(dialogs->shown[0].title, u"系统信息"_s);
        EXPECT_EQ(dialogs->shown[0].text, c.notice);
        EXPECT_EQ(archive.pending(), 0);
        const auto mismatches = archive.mismatches();
        EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    }
}

TEST_F(RepairQueryUpload, anArchiveThatNeverAnswersIsAFailure)
{
    FakeArchive archive;
    ASSERT_TRUE(archive.listening());
    configure(archive.origin());
    TF_wx_cx screen;
    screen.billTab->CheckBox_qk->setChecked(true);
    screen.billTab->QueryClick();
    archive.script({{"/record", {}, {}, "", 200, R"({"code":1})", 4000}});
    screen.N_Upload->trigger();
    waitForNotice(8000);
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_EQ(dialogs->shown[0].kind, u"error"_s);
    EXPECT_NE(dialogs->shown[0].text, u"上传完成，返回结果请在系统设置中查询日志！"_s);
}

TEST_F(RepairQueryUpload, theEntryIsAbsentWhileTheUploadIsOff)
{
    U_Public::Qcdzda.Qy = false;
    TF_wx_cx screen;
    EXPECT_FALSE(screen.N_Upload->isVisible());
}

} // namespace
