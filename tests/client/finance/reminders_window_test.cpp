// The reminder window offscreen through the real proxy: the day counts from the shop's parameters,
// yearly dates in a window that crosses the new year, the lunar birthdays of a day in M days, the
// repayment and pick-up lists with their debts and contacts, the numbers handed to the SMS centre
// and the start-up check box.
#include "base/client_settings.h"
#include "finance/TF_Remind.h"
#include "finance_fixture.h"
#include "messaging/messaging_entries.h"
#include "pdf_capture.h"
#include "routines/Calendar.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate lateDecember{2026, 12, 28};

QString lunar(const QDate &d)
{
    return Calendar::FormatDate(QDateTime(d, QTime(12, 0)), 1);
}

class Reminders : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"Member"_s, u"CustomerBasic"_s, u"C_CarBasic"_s}) {
            seed(u"DELETE FROM "_s + table);
        }
        TF_Remind::clock = [] { return lateDecember; };
    }
    void TearDown() override
    {
        TF_Remind::clock = [] { return QDate::currentDate(); };
        FinanceClient::TearDown();
    }
    // The values of `field` in the page's list, in its order.
    static QStringList listed(TF_Remind &w, int page, const QString &field)
    {
        ClientDataSet &rows = *w.pages[page].rows;
        QStringList values;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            values << rows.FieldByName(field).asString();
        }
        return values;
    }
};

TEST_F(Reminders, opensEmptyWithTheShopsDayCountsAndKeepsTheStartUpChoice)
{
    seed(u"UPDATE Sys_Parameter SET Khqk_Remind = 3, by_Remind = 5, MemberReturn_Remind = 15, "
         "MemberNursing_Remind = 30, MemberBirthday_Remind = 7, MemberMaturity_Remind = 10"_s);
    TF_Remind w;
    EXPECT_EQ(w.pages[TF_Remind::Khhk].days->text(), u"3"_s);
    EXPECT_FALSE(w.pages[TF_Remind::Khhk].days->isEnabled()); // "显示当天还款客户" is the default
    EXPECT_EQ(w.pages[TF_Remind::Khjc].days->text(), u"0"_s);
    EXPECT_EQ(w.pages[TF_Remind::Clby].days->text(), u"5"_s);
    EXPECT_TRUE(w.pages[TF_Remind::Clby].days->isEnabled());
    EXPECT_EQ(w.pages[TF_Remind::Bxns].days->text(), u"15"_s);
    EXPECT_EQ(w.pages[TF_Remind::Srtx].days->text(), u"7"_s);
    EXPECT_EQ(w.pages[TF_Remind::Dqtx].days->text(), u"10"_s);
    for (const RemindPage &p : w.pages) {
        EXPECT_EQ(p.rows->RecordCount(), 0) << p.caption.toStdString();
    }
    // Choosing the annual inspection presets its own count; the insurance again its count.
    w.pages[TF_Remind::Bxns].kind->setCurrentIndex(2);
    emit w.pages[TF_Remind::Bxns].kind->activated(2);
    EXPECT_EQ(w.pages[TF_Remind::Bxns].days->text(), u"30"_s);
    emit w.pages[TF_Remind::Bxns].kind->activated(1);
    EXPECT_EQ(w.pages[TF_Remind::Bxns].days->text(), u"15"_s);

    EXPECT_TRUE(w.CheckBox1->isChecked()); // true while the key is missing
    w.CheckBox1->click();
    EXPECT_FALSE(core::IniFile(u"SysSetup.ini"_s).readBool(u"F_Remind"_s, u"CheckBox1"_s, true));
    TF_Remind again;
    EXPECT_FALSE(again.CheckBox1->isChecked());
}

// Regression: yearly dates were compared as "mm-dd" texts, so a window from December 28 to
// January 4 ("12-28" to "01-04") found no insurance date and no birthday at all.
TEST_F(Reminders, yearlyDatesAreFoundAcrossTheNewYear)
{
    seed(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Linkman, C_Stop, C_Birthday) VALUES "
         "('K1', '客户一', '13800000001', '王一', 0, '01-03'), ('K2', '客户二', '13800000002', '王二', 0, '12-27')"_s);
    seed(u"INSERT INTO Member (M_ID, M_Name, M_Tel, BirState, M_Birthday, M_State) VALUES "
         "('H1', '会员一', '13900000001', 0, '12-31', 0), ('H2', '会员二', '13900000002', 0, '01-04', 0), "
         "('H3', '会员三', '13900000003', 0, '01-05', 0), "
         "('L1', '农历一', '13700000001', 1, '%1', 0), ('L2', '农历二', '13700000002', 1, '%2', 0), "
         "('L3', '农历三', '13700000003', 1, '%3', 0)"_s.arg(
             lunar(lateDecember.addDays(3)), lunar(lateDecember.addDays(7)), lunar(lateDecember.addDays(-1))));
    seed(u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, InsuranceDate, CensorDate) VALUES "
         "('粤A1', 'K1', '', '轿车', '2025-01-02', '2027-01-03'), "
         "('粤A2', 'K2', '', '轿车', '2025-06-01', '2026-01-03'), "
         "('粤A3', '', 'H1', '轿车', '2024-12-30', ''), "
         "('粤A4', '', 'H2', '轿车', '', '2027-01-05')"_s);
    TF_Remind w;
    w.show();
    struct Case
    {
        const char *what;
        int page;
        int choice;
        QString count; // the count of its edit: N, or M for the in-M-days choice
        QString field;
        QStringList want;
    };
    const Case cases[] = {
        {"insurance and inspection in the next 7 days",
         TF_Remind::Bxns,
         3,
         u"7"_s,
         u"C_CarNO"_s,
         {u"粤A3"_s, u"粤A1"_s, u"粤A1"_s}},
        {"birthdays in the next 7 days, today included",
         TF_Remind::Srtx,
         1,
         u"7"_s,
         u"id"_s,
         {u"K1"_s, u"H1"_s, u"H2"_s, u"L1"_s, u"L2"_s}},
        {"birthdays on the day in 7 days, solar and lunar alike",
         TF_Remind::Srtx,
         2,
         u"7"_s,
         u"id"_s,
         {u"H2"_s, u"L2"_s}},
        {"birthdays today", TF_Remind::Srtx, 0, u"7"_s, u"id"_s, {}},
    };
    for (const Case &c : cases) {
        RemindPage &p = w.pages[c.page];
        w.PageControl1->setCurrentIndex(c.page);
        p.choices[c.choice]->click();
        (c.page == TF_Remind::Srtx && c.choice == 2 ? p.later : p.days)->setText(c.count);
        p.query->click();
        QStringList got = listed(w, c.page, c.field);
        if (c.page == TF_Remind::Bxns) {
            EXPECT_EQ(got, c.want) << c.what;
        } else {
            got.sort();
            QStringList want = c.want;
            want.sort();
            EXPECT_EQ(got, want) << c.what;
        }
    }
    EXPECT_EQ(listed(w, TF_Remind::Bxns, u"lx"_s), (QStringList{u"保险到期"_s, u"保险到期"_s, u"年审到期"_s}));
    w.PageControl1->setCurrentIndex(TF_Remind::Srtx);
    w.pages[TF_Remind::Srtx].choices[1]->click();
    w.pages[TF_Remind::Srtx].query->click();
    test_support::screenshot(w, u"TF_Remind"_s);
}

TEST_F(Reminders, repaymentAndPickUpListTheirDebtsContactsAndNumbers)
{
    seed(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Linkman, C_Stop) VALUES "
         "('K1', '客户一', '13800000001', '王一', 0), ('K2', '客户二', '', '王二', 0), "
         "('K3', '客户三', '', '', 0)"_s);
    // A sale due today, a repair bill overdue with its own contact and a deduction, a member's bill
    // (not a customer) and a settled sale.
    seed(u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, Date_Time, YS_je, SS_je, YH_je, yfk_je, HK_Date_Time, CarNO, "
         "Linkman, Tel, End_Date_Time, Personnel_Name) VALUES "
         "('CK1', 1, 'K1', '客户一', '2026-12-20 10:00:00', 100, 40, 10, 0, '2026-12-28', '', '', '', '', '陈刚'), "
         "('WX1', 4, 'K2', '客户二', '2026-12-01 10:00:00', 300, 100, 0, 50, '2026-12-01', '粤B1', '李师傅', "
         "'13600000001', '2026-12-28 17:00:00', '陈刚'), "
         "('CK2', 1, 'H1', '会员', '2026-12-20 10:00:00', 80, 0, 0, 0, '2026-12-28', '', '', '', '', '陈刚'), "
         "('CK3', 1, 'K1', '客户一', '2026-12-20 10:00:00', 80, 80, 0, 0, '2026-12-28', '', '', '', '', '陈刚')"_s);
    TF_Remind w;
    RemindPage &debts = w.pages[TF_Remind::Khhk];
    struct Case
    {
        int choice;
        QStringList ids;
    };
    for (const Case &c : {Case{0, {u"CK1"_s}}, Case{1, {u"WX1"_s}}, Case{2, {u"WX1"_s, u"CK1"_s}}}) {
        debts.choices[c.choice]->click(); // a click runs the query
        EXPECT_EQ(listed(w, TF_Remind::Khhk, u"id"_s), c.ids) << c.choice;
    }
    w.show();
    test_support::screenshot(w, u"TF_Remind_debts"_s);
    ASSERT_TRUE(debts.rows->Locate({u"id"_s}, {u"WX1"_s}));
    EXPECT_EQ(debts.rows->FieldByName(u"qk"_s).asCurrency(), yuan(150));
    EXPECT_EQ(debts.rows->FieldByName(u"CarNO"_s).asString(), u"粤B1"_s);
    EXPECT_EQ(debts.rows->FieldByName(u"Linkman"_s).asString(), u"李师傅"_s);
    EXPECT_EQ(debts.rows->FieldByName(u"Tel"_s).asString(), u"13600000001"_s);
    ASSERT_TRUE(debts.rows->Locate({u"id"_s}, {u"CK1"_s}));
    EXPECT_EQ(debts.rows->FieldByName(u"qk"_s).asCurrency(), yuan(50));
    EXPECT_EQ(debts.rows->FieldByName(u"Linkman"_s).asString(), u"王一"_s); // the customer's, the bill has none

    // "查看单据" previews a sale by the sales reprint and a repair bill by the repair reprint.
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    auto previous = U_Print::setReportOutput(std::make_unique<PdfCapture>(output.path(), &reports));
    w.Button4->click();
    ASSERT_TRUE(debts.rows->Locate({u"id"_s}, {u"WX1"_s}));
    w.Button4->click();
    U_Print::setReportOutput(std::move(previous));
    U_Print::setReportFolder({});
    ASSERT_EQ(reports.size(), 2u) << shown().toStdString();
    EXPECT_TRUE(reports[0].templatePath.endsWith(u"xsd.xml"_s)) << reports[0].templatePath.toStdString();
    EXPECT_TRUE(reports[1].templatePath.endsWith(u"wxd.xml"_s)) << reports[1].templatePath.toStdString();

    w.PageControl1->setCurrentIndex(TF_Remind::Bxns);
    test_support::screenshot(w, u"TF_Remind_insurance"_s);
    w.PageControl1->setCurrentIndex(TF_Remind::Khxs);
    // Customers without sales: K1 last bought on the 20th for 170 in all, K2 on the 1st for 300 (its
    // repair bill), K3 never.
    RemindPage &idle = w.pages[TF_Remind::Khxs];
    struct Quiet
    {
        bool idleTicked;
        QString days;
        bool littleTicked;
        QString total;
        QStringList ids;
    };
    const Quiet quiet[] = {
        {false, u""_s, false, u""_s, {u"K1"_s, u"K2"_s, u"K3"_s}},
        {true, u"5"_s, false, u""_s, {u"K1"_s, u"K2"_s, u"K3"_s}},
        {true, u"10"_s, false, u""_s, {u"K2"_s, u"K3"_s}},
        {true, u""_s, false, u""_s, {u"K1"_s, u"K2"_s, u"K3"_s}},
        {false, u""_s, true, u"200"_s, {u"K1"_s, u"K3"_s}},
        {false, u""_s, true, u""_s, {}},
    };
    for (const Quiet &q : quiet) {
        idle.idle->setChecked(q.idleTicked);
        idle.days->setText(q.days);
        idle.little->setChecked(q.littleTicked);
        idle.later->setText(q.total);
        idle.query->click();
        EXPECT_EQ(listed(w, TF_Remind::Khxs, u"C_ID"_s), q.ids) << q.days.toStdString() << "/" << q.total.toStdString();
    }

    // Ticking a choice enables its value, where Enter runs the query.
    idle.idle->setChecked(false);
    idle.idle->click();
    ASSERT_TRUE(idle.days->isEnabled());
    idle.days->setText(u"10"_s);
    idle.little->setChecked(false);
    QTest::keyClick(idle.days, Qt::Key_Return);
    EXPECT_EQ(listed(w, TF_Remind::Khxs, u"C_ID"_s), (QStringList{u"K2"_s, u"K3"_s}));

    // The pick-up list's debt is the repayment list's: the deduction is subtracted.
    RemindPage &pickUp = w.pages[TF_Remind::Khjc];
    pickUp.choices[0]->click();
    ASSERT_EQ(listed(w, TF_Remind::Khjc, u"id"_s), QStringList{u"WX1"_s});
    EXPECT_EQ(pickUp.rows->FieldByName(u"qk"_s).asCurrency(), yuan(150));

    // The customers' phones of the debt list go to the SMS centre, the empty one left out.
    QStringList handed;
    messaging::sendToNumbers.install([&handed](const QStringList &numbers) { handed = numbers; });
    w.pages[TF_Remind::Khhk].sms->click();
    messaging::sendToNumbers.install({});
    EXPECT_EQ(handed, QStringList{u"13800000001"_s});
}

TEST_F(Reminders, theMainWindowsRouteOpensTheWindowWithoutARight)
{
    QString title;
    dialogs->onDialog([&](QDialog &d) { title = d.windowTitle(); });
    EXPECT_TRUE(screens::openModal(u"TF_Remind"_s));
    EXPECT_EQ(title, u"提醒查询"_s);
}

} // namespace
