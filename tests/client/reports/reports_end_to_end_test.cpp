// The reports end to end on both backends: the fixture's receipts, purchase return, sales and
// sales return, and a member's car-care consumption, all entered through the real save methods;
// then the sales summary, the daily report, the commission page and the customer and supplier
// event trackings show them with figures worked out from the fixture's lines, and "查看单据" on a
// tracked bill opens its reprint.
#include "posted_bills_fixture.h"
#include "printing/U_Print.h"
#include "report_test_helpers.h"
#include "reports/TF_p_ghssjgz.h"
#include "reports/TF_s_khsjgz.h"
#include "reports/TF_s_xshz.h"
#include "reports/TF_s_ygxsfx.h"
#include "reports/period_report.h"
#include "reports/summary_page.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace report_test;
using namespace report_fixture;

namespace {

// The member's car-care bill: one wash, paid in cash, with a fixed commission for the handler.
const double washPrice = 40;
const double washCommission = 15;

class ReportsEndToEnd : public SalesPurchaseReports
{
protected:
    void SetUp() override
    {
        SalesPurchaseReports::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // 陈刚 earns 5% of sales below 1 000.
        exec({u"UPDATE PersonnelBasic SET Personnel_Tc = 2, Personnel_Tc_Je = 0 WHERE Personnel_id = 'Y1'"_s,
              u"DELETE FROM Personnel_Tc"_s,
              u"INSERT INTO Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz) VALUES "
              "('Y1', '陈刚', 0, 1000, 2, 5, '低档')"_s,
              u"DELETE FROM RepairBasic WHERE R_ID = 'S1'"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense) VALUES ('S1', '精致洗车', 'jzxc', 40)"_s,
              u"DELETE FROM ygtcjl"_s, u"DELETE FROM Member_Consumption"_s, u"DELETE FROM Member_Account"_s});
        consumeWash();
        printed.clear();
        U_Print::setReportOutput(std::make_unique<RecordedOutput>(&printed));
        U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
    }
    void TearDown() override
    {
        U_Print::setReportOutput(nullptr);
        SalesPurchaseReports::TearDown();
    }

    void consumeWash()
    {
        const DataPacket services = packetOf({{u"T_ID"_s, u"S1"_s},
                                              {u"S_Name"_s, u"精致洗车"_s},
                                              {u"S_Price"_s, washPrice},
                                              {u"sl"_s, 1.0},
                                              {u"dj"_s, washPrice},
                                              {u"ZJE"_s, washPrice},
                                              {u"tcbz"_s, u"陈刚;"_s},
                                              {u"zjf"_s, 0.0},
                                              {u"tje"_s, 0.0},
                                              {u"ID"_s, 1},
                                              {u"S_Jfzt"_s, false},
                                              {u"S_Jf"_s, 0.0}});
        const DataPacket products = emptyLike(consumptionProductFields());
        const DataPacket uses = emptyLike(packageUseFields());
        const DataPacket header =
            packetOf({{u"Member_ID"_s, u"H1"_s},
                      {u"ys"_s, washPrice},
                      {u"ss"_s, washPrice},
                      {u"yh"_s, 0.0},
                      {u"U_Name"_s, U_Public::U_Name},
                      {u"Chain_ID"_s, U_Public::Chain_ID},
                      {u"Chain_Name"_s, U_Public::Chain_Name},
                      {u"ssxj"_s, washPrice},
                      {u"CZK"_s, 0.0},
                      {u"Xyk"_s, 0.0},
                      {u"DJQ"_s, 0.0},
                      {u"NR"_s, u"消费"_s},
                      {u"Consumption_Integral"_s, 0},
                      {u"Temp_M_Name"_s, u""_s},
                      {u"Temp_M_Tel"_s, u""_s},
                      {u"Temp_M_Add"_s, u""_s},
                      {u"Temp_M_Bz"_s, u""_s},
                      {u"CpNO"_s, u"京A1"_s},
                      {u"u_id"_s, U_Public::Uses_ID},
                      {u"Provide_Name"_s, u"会员"_s},
                      {u"fkfs"_s, u"现金"_s},
                      {u"Provide_ID"_s, u"H1"_s},
                      {u"Personnel_Name"_s, u"陈刚"_s},
                      {u"Date_Time"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                      {u"bz"_s, u"消费"_s},
                      {u"KhHyZt"_s, 1},
                      {u"Wx"_s, 0.0},
                      {u"Zfb"_s, 0.0}});
        const DataPacket commissions = packetOf({{u"ID"_s, 1},
                                                 {u"Staff_name"_s, u"陈刚"_s},
                                                 {u"tclx"_s, 2},
                                                 {u"tcbl"_s, 0.0},
                                                 {u"tcje"_s, washCommission},
                                                 {u"bz"_s, u""_s},
                                                 {u"T_id"_s, u"S1"_s},
                                                 {u"zt"_s, 1}});
        QString number;
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Update_Save_Consumption(U_Public::Client_Database, U_Public::Result_Str, number, services,
                                             products, uses, header, commissions);
        })) << shownTexts();
    }

    QStringList printed;
};

TEST_F(ReportsEndToEnd, theSalesReportsCommissionAndTrackingShowTheEnteredBills)
{
    const QDate today = QDate::currentDate();
    double salesTotal = 0;
    QMap<int, double> byDay;
    for (const Sold &s : sold) {
        salesTotal += s.amount();
        byDay[s.day] += s.amount();
    }

    // The summary by part: the sales and the return per part, the consumption not among them.
    auto *summary = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(summary, nullptr);
    summary->dates.from->setDate(firstDay);
    summary->dates.to->setDate(today);
    summary->BitBtn1->click();
    EXPECT_EQ(rows(summary->summaryPages[0]->summary, {u"spmc"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) { return s.name; }))
        << shownTexts();
    test_support::screenshot(*summary, u"e2e_TF_s_xshz"_s);

    // The daily report: a row per day, each day's sales and money as entered.
    auto *daily = open<TF_s_xsrb>(u"TF_s_xsrb"_s, 3, 20);
    ASSERT_NE(daily, nullptr);
    daily->DateTimePicker1->setDate(firstDay);
    daily->DateTimePicker2->setDate(today);
    daily->BitBtn1->click();
    // Today's wash at the member counter is receivable that day, but sells no goods.
    QStringList days;
    for (int d = 0; d <= firstDay.daysTo(today); ++d) {
        const double receivable = byDay.value(d) + (d == firstDay.daysTo(today) ? washPrice : 0);
        days << firstDay.addDays(d).toString(u"yyyy-MM-dd"_s) + u'/' + n(byDay.value(d)) + u'/' + n(receivable);
    }
    EXPECT_EQ(rows(daily->ClientDataSet1, {u"rq"_s, u"xsje"_s, u"ysje"_s}), days) << shownTexts();
    test_support::screenshot(*daily, u"e2e_TF_s_xsrb"_s);

    // The commission page: 5% of the net sales, and the wash's commission as car care.
    auto *staff = open<TF_s_ygxsfx>(u"TF_s_ygxsfx"_s, 3, 18);
    ASSERT_NE(staff, nullptr);
    staff->dates.from->setDate(firstDay);
    staff->dates.to->setDate(today);
    staff->PageControl1->setCurrentIndex(2);
    staff->BitBtn1->click();
    const double salesCommission = salesTotal * 5 / 100;
    EXPECT_EQ(rows(staff->ClientDataSet1, {u"ygmc"_s, u"xsje"_s, u"tcje"_s, u"mrtc"_s, u"tczje"_s, u"bz"_s}),
              QStringList{u"陈刚/%1/%2/%3/%4/低档"_s.arg(n(salesTotal), n(salesCommission), n(washCommission),
                                                         n(salesCommission + washCommission))})
        << shownTexts();
    test_support::screenshot(*staff, u"e2e_TF_s_ygxsfx"_s);

    // The customer event tracking: every sales-side bill of the customers, newest first; "查看单据"
    // on the first opens its reprint.
    auto *tracking = open<TF_s_khsjgz>(u"TF_s_khsjgz"_s, 3, 19);
    ASSERT_NE(tracking, nullptr);
    tracking->dates.from->setDate(firstDay);
    tracking->dates.to->setDate(today);
    tracking->BitBtn1->click();
    QList<std::pair<int, QString>> bills; // day, name/kind/amount (a return's negative)
    for (int day : {1, 8, 9, 15}) {
        QString name;
        double amount = 0;
        bool returned = false;
        for (const Sold &s : sold) {
            if (s.day == day) {
                name = s.customerName;
                amount += s.amount();
                returned = s.returned;
            }
        }
        bills.prepend({day, name + (returned ? u"/销售退货/"_s : u"/销售出库/"_s) + n(amount)});
    }
    QStringList expected;
    for (const auto &b : bills) {
        expected << b.second;
    }
    EXPECT_EQ(rows(tracking->CDS, {u"C_Name"_s, u"sjlx"_s, u"YS_je"_s}), expected) << shownTexts();
    test_support::screenshot(*tracking, u"e2e_TF_s_khsjgz"_s);
    tracking->CDS.First();
    tracking->ViewBillClick();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();

    // The supplier event tracking: the receipts and the return to the supplier, newest first.
    auto *suppliers = open<TF_p_ghssjgz>(u"TF_p_ghssjgz"_s, 2, 14);
    ASSERT_NE(suppliers, nullptr);
    suppliers->dates.from->setDate(firstDay);
    suppliers->dates.to->setDate(today);
    suppliers->BitBtn1->click();
    QStringList receipts;
    for (int day : {10, 7, 0}) {
        double amount = 0;
        bool returned = false;
        for (const Received &r : received) {
            if (r.day == day) {
                amount += r.signedQuantity() * r.price * r.rate;
                returned = r.returned;
            }
        }
        receipts << (returned ? u"采购退货/"_s : u"采购进货/"_s) + n(amount);
    }
    EXPECT_EQ(rows(suppliers->CDS_DJ, {u"sjlx"_s, u"YF_je"_s}), receipts) << shownTexts();
    printed.clear();
    suppliers->CDS_DJ.First();
    suppliers->ViewBillClick();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    test_support::screenshot(*suppliers, u"e2e_TF_p_ghssjgz"_s);
}

} // namespace
