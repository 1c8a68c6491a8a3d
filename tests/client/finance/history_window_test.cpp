// The business history offscreen through the real proxy: opening runs no query, a repair bill's
// two rows carry its amounts once, the counterparty picker chooses a single match at once and
// reruns the list, and the kind list narrows it.
#include "base/U_Public.h"
#include "finance/TF_R_Zhtj.h"
#include "finance/TFzhcx.h"
#include "finance_fixture.h"
#include "main_window_host.h"
#include "pdf_capture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds one repair bill with known amounts and two customers to the finance fixture, so the tests
// can expect exact record counts and sums.
class HistoryWindow : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this
        // override has to check for it before seeding.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"StockChange"_s, u"CustomerBasic"_s, u"ProvideBasic"_s, u"Member"_s}) {
            seed(u"DELETE FROM "_s + table);
        }
        // K1 carries the short name that the picker test types. K2 has C_Stop 1 and is there to be
        // left out of the picker.
        seed(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop) VALUES "
             "('K1', '车主张', 'czz', '13800000001', 0), ('K2', '停用客户', 'tykh', '', 1)"_s);
        // The amount still owed follows from these columns: 162 due less 100 paid, 2 discount and
        // 0 in yfk_je leaves 60.
        seed(u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, Date_Time, W_Name, YS_je, SS_je, YH_je, yfk_je) VALUES "
             "('WX202612150001', 4, 'K1', '车主张', '2026-12-15 09:30:00', '总仓库', 162, 100, 2, 0)"_s);
        // Both stock rows share the bill's id and differ in wx_zt, product, price and warehouse,
        // the four markers filled in below.
        const QString line = u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, dj, W_Name, DW_Name, "
                             "Personnel_Name, U_Name, Settlement) VALUES ('WX202612150001', 6, '维修销售', %1, "
                             "'2026-12-15 09:30:00', '%2', -1, %3, '%4', '车主张', '陈刚', 'admin', '现金')"_s;
        // The part at 62 and the service at 100 make up the bill's 162. The service row has an
        // empty warehouse name.
        seed(line.arg(u"0"_s, u"P1"_s, u"62"_s, u"总仓库"_s));
        seed(line.arg(u"1"_s, u"R1"_s, u"100"_s, QString()));
    }
};

TEST_F(HistoryWindow, aRepairBillIsCountedOnceAndThePickerChoosesItsCustomer)
{
    TFzhcx w;
    w.resize(1366, 700);
    w.show();
    EXPECT_EQ(w.CDS_DJ->RecordCount(), 0);
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    // The seeded bill has a fixed date, so the period is set explicitly and the counts don't
    // depend on the day the test runs.
    w.DateTimePicker1->setDate(QDate(2026, 12, 1));
    w.DateTimePicker2->setDate(QDate(2026, 12, 31));
    w.BitBtn1->click();
    ASSERT_EQ(w.CDS_DJ->RecordCount(), 2) << shown().toStdString();
    // Summing over both rows shows whether the bill's amounts repeat: on each row they would give
    // 324, 200 and 120 instead of 162, 100 and 60.
    double due = 0, paid = 0, owed = 0;
    for (w.CDS_DJ->First(); !w.CDS_DJ->Eof(); w.CDS_DJ->Next()) {
        due += w.CDS_DJ->FieldByName(u"ys"_s).asFloat();
        paid += w.CDS_DJ->FieldByName(u"ss"_s).asFloat();
        owed += w.CDS_DJ->FieldByName(u"qkje"_s).asFloat();
    }
    EXPECT_DOUBLE_EQ(due, 162);
    EXPECT_DOUBLE_EQ(paid, 100);
    EXPECT_DOUBLE_EQ(owed, 60);
    test_support::screenshot(w, u"TFzhcx"_s);

    // "查看单据" previews the repair bill's reprint.
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    auto previous = U_Print::setReportOutput(std::make_unique<PdfCapture>(output.path(), &reports));
    w.Button3->click();
    // The earlier output goes back before the assertions, because a failed ASSERT leaves the test
    // at once and the capture holds a pointer to the local reports.
    U_Print::setReportOutput(std::move(previous));
    U_Print::setReportFolder({});
    ASSERT_EQ(reports.size(), 1u) << shown().toStdString();
    EXPECT_TRUE(reports[0].preview);
    EXPECT_TRUE(reports[0].templatePath.endsWith(u"wxd.xml"_s)) << reports[0].templatePath.toStdString();
    EXPECT_TRUE(reports[0].text.contains(u"WX202612150001"_s)) << reports[0].text.toStdString();

    // "维修项目": the service row alone, with the bill's amounts.
    w.AdvComboBox1->setCurrentIndex(8);
    w.BitBtn1->click();
    ASSERT_EQ(w.CDS_DJ->RecordCount(), 1);
    EXPECT_EQ(w.CDS_DJ->FieldByName(u"wx_zt"_s).asInteger(), 1);
    // Shown without the part row, the service row must carry the whole bill's 162, neither zero
    // nor its own price of 100.
    EXPECT_DOUBLE_EQ(w.CDS_DJ->FieldByName(u"ys"_s).asFloat(), 162);
    w.AdvComboBox1->setCurrentIndex(0);

    // A partial name typed and never chosen matches nothing; its one match is chosen at once.
    w.Edit_Dw->setText(u"czz"_s);
    // Return resolves the short name to the full one without showing the panel, and the rerun
    // takes the list from one row back to two.
    QTest::keyClick(w.Edit_Dw, Qt::Key_Return);
    EXPECT_EQ(w.Edit_Dw->text(), u"车主张"_s);
    EXPECT_FALSE(w.Panel_Dw->isVisible());
    EXPECT_EQ(w.CDS_DJ->RecordCount(), 2);
    // The button lists every active counterparty; a stopped customer is not among them.
    w.Button_Dw->click();
    EXPECT_TRUE(w.Panel_Dw->isVisible());
    EXPECT_EQ(w.CDS_GhsKh->RecordCount(), 1);
    test_support::screenshot(w, u"TFzhcx_picker"_s);
    w.Button_Cancel->click();
    // The text is a prefix of the customer's name, but the query button doesn't resolve it as
    // Return does, so no row may appear.
    w.Edit_Dw->setText(u"车主"_s);
    w.BitBtn1->click();
    EXPECT_EQ(w.CDS_DJ->RecordCount(), 0);
}

TEST_F(HistoryWindow, theMainWindowAndTheHubsOpenTheHistoryAndTheStatisticsAsTabs)
{
    const std::unique_ptr<TForm1> form = hostMainWindow();
    form->jylc();
    // Searching the form's children also proves that the window was opened inside the main window.
    auto *history = form->findChild<TFzhcx *>();
    ASSERT_NE(history, nullptr) << shown().toStdString();
    EXPECT_EQ(history->CDS_DJ->RecordCount(), 0); // no query at opening
    QWidget *statistics = screens::openTab(u"TF_R_Zhtj"_s, 9, 11);
    // The cast gives null both when nothing was opened and when the widget has another class, so
    // one check covers both.
    ASSERT_NE(qobject_cast<TF_R_Zhtj *>(statistics), nullptr) << shown().toStdString();
    EXPECT_EQ(statistics->objectName(), u"F_R_Zhtj"_s);
}

} // namespace
