// The cash and bank window offscreen through the real proxy: deposits, withdrawals and transfers
// booked through its dialogs, the summary's opening, period and closing amounts against the
// accounts' balances, and changes and deletes of manual entries only.
#include "base/U_Public.h"
#include "finance/TF_Money_Yh.h"
#include "finance/TF_Money_Yh_Crk.h"
#include "finance/TF_Money_Yh_Zz.h"
#include "finance/cash_entries.h"
#include "finance_fixture.h"
#include "grids/data_grid.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Typed
{
    QString account, amount, handler, remark;
};

class CashBookWindow : public FinanceClient
{
protected:
    void queueEntry(const Typed &t, const QString &shot = {})
    {
        onNext<TF_Money_Yh_Crk>([t, shot](TF_Money_Yh_Crk &d) {
            d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(t.account));
            d.AdvEdit1->setText(t.amount);
            d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(t.handler));
            d.AdvEdit2->setText(t.remark);
            if (!shot.isEmpty()) {
                d.show();
                test_support::screenshot(d, shot);
            }
            d.Button1->click();
        });
    }
    void queueTransfer(const QString &source, const QString &target, const QString &amount)
    {
        onNext<TF_Money_Yh_Zz>([=](TF_Money_Yh_Zz &d) {
            d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(source));
            d.AdvComboBox3->setCurrentIndex(d.AdvComboBox3->findText(target));
            d.AdvEdit1->setText(amount);
            d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(u"陈刚"_s));
            d.Button1->click();
        });
    }
    // Books 100 into cash, 40 out of the bank and 50 from the bank to cash through the window.
    void bookThree(TF_Money_Yh &w)
    {
        queueEntry({u"现金"_s, u"100"_s, u"陈刚"_s, u"备用金"_s});
        w.Button1->click();
        queueEntry({u"银行"_s, u"40"_s, u"陈刚"_s, {}});
        w.Button2->click();
        queueTransfer(u"银行"_s, u"现金"_s, u"50"_s);
        w.Button3->click();
        ASSERT_EQ(value(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s), u"4"_s) << shown().toStdString();
    }
    QString entryId(const QString &condition) { return value(u"SELECT T_ID FROM Xj_Yh_jl WHERE "_s + condition); }
    // Summary rows as "account qc je qm" in account order.
    static QString summary(ClientDataSet &rows)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            out << u"%1 %2 %3 %4"_s.arg(
                rows.FieldByName(u"Settlement").asString(), rows.FieldByName(u"qcje").asCurrency().toString(2),
                rows.FieldByName(u"je").asCurrency().toString(2), rows.FieldByName(u"qmje").asCurrency().toString(2));
        }
        return out.join(u'|');
    }
};

TEST_F(CashBookWindow, theSummaryShowsOpeningPeriodAndClosingThatMatchTheAccounts)
{
    bool opened = false;
    onNext<TF_Money_Yh>([&](TF_Money_Yh &w) {
        opened = true;
        w.show();
        EXPECT_EQ(w.windowTitle(), u"现金银行"_s);
        EXPECT_EQ(w.CDS_Hz->RecordCount(), 0); // opening runs no query
        EXPECT_EQ(w.AdvComboBox1->currentText(), u"所有"_s);
        EXPECT_EQ(w.DateTimePicker1->date().day(), 1);
        bookThree(w);
        // A withdrawal shows in the list at once, as a deposit does.
        ASSERT_GT(w.CDS_Mx->RecordCount(), 0);
        EXPECT_TRUE(w.CDS_Mx->Locate({u"sm"_s}, {u"银行出款"_s}));

        // The accounts' closing amounts are their stored balances: 500+100+50 and 1000-40-50.
        EXPECT_EQ(summary(*w.CDS_Hz), u"现金 500.00 150.00 650.00|银行 1000.00 -90.00 910.00"_s);
        EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), yuan(650));
        EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s), yuan(910));

        // One opening row per account first, carrying its own balance: the opening amount.
        w.CDS_Mx->First();
        for (const auto &[account, opening] : {std::pair{u"现金"_s, 500}, std::pair{u"银行"_s, 1000}}) {
            EXPECT_EQ(w.CDS_Mx->FieldByName(u"sm").asString(), u"期初建账"_s);
            EXPECT_EQ(w.CDS_Mx->FieldByName(u"Settlement").asString(), account);
            EXPECT_EQ(w.CDS_Mx->FieldByName(u"zje").asCurrency(), yuan(opening));
            EXPECT_EQ(w.CDS_Mx->FieldByName(u"dqje").asCurrency(), yuan(opening));
            w.CDS_Mx->Next();
        }
        EXPECT_EQ(w.CDS_Mx->RecordCount(), 6);
        w.CDS_Mx->Last();
        EXPECT_EQ(w.CDS_Mx->FieldByName(u"dqje").asCurrency(),
                  yuan(w.CDS_Mx->FieldByName(u"Settlement").asString() == u"现金"_s ? 650 : 910));
        // At 1366×768 the bill date column holds a date with its time.
        w.resize(1366, 768);
        w.PageControl1->setCurrentIndex(1);
        const int dateColumn = 1;
        ASSERT_EQ(w.DBGridEh2->model()->headerData(dateColumn, Qt::Horizontal).toString(), u"单据日期"_s);
        EXPECT_GE(w.DBGridEh2->columnWidth(dateColumn),
                  w.DBGridEh2->fontMetrics().horizontalAdvance(u"2026-12-15 23:59:59"_s) + 8);
        test_support::screenshot(w, u"TF_Money_Yh_mx"_s);

        // A period after the movements: they move into the opening amount, the period is empty.
        w.DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        w.DateTimePicker2->setDate(QDate::currentDate().addDays(2));
        w.BitBtn1->click();
        EXPECT_EQ(summary(*w.CDS_Hz), u"现金 650.00 0.00 650.00|银行 910.00 0.00 910.00"_s);
        EXPECT_EQ(w.CDS_Mx->RecordCount(), 2);

        // A summary row opens that account's movements.
        w.DateTimePicker1->setDate(QDate::currentDate());
        w.BitBtn1->click();
        w.CDS_Hz->Last();
        w.N4Click();
        EXPECT_EQ(w.AdvComboBox1->currentText(), u"银行"_s);
        EXPECT_EQ(w.PageControl1->currentIndex(), 1);
        EXPECT_EQ(w.CDS_Mx->RecordCount(), 3); // the opening row, the withdrawal, the transfer out
        w.PageControl1->setCurrentIndex(0);
        test_support::screenshot(w, u"TF_Money_Yh"_s);
    });
    EXPECT_TRUE(screens::openModal(u"TF_Money_Yh"_s, 6, 3));
    EXPECT_TRUE(opened);
}

TEST_F(CashBookWindow, theDialogsRefuseInOrderAndRememberTheirChoices)
{
    struct Case
    {
        Typed typed;
        QString shown;
    };
    const Case cases[] = {
        {{{}, u"10"_s, u"陈刚"_s, {}}, u"账户名称不能为空，请选择！"_s},
        {{u"现金"_s, u"10"_s, {}, {}}, u"经办人不能为空，请选择！"_s},
    };
    for (const Case &c : cases) {
        dialogs->clear();
        TF_Money_Yh_Crk d(false);
        d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(c.typed.account));
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(c.typed.handler));
        d.AdvEdit1->setText(c.typed.amount);
        d.Button1->click();
        EXPECT_EQ(shown(), c.shown);
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    {
        TF_Money_Yh_Crk d(true);
        d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(u"银行"_s));
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(u"陈刚"_s));
    }
    TF_Money_Yh_Crk again(true);
    EXPECT_EQ(again.windowTitle(), u"出款"_s);
    EXPECT_EQ(again.GroupBox1->title(), u"出款金额"_s);
    EXPECT_EQ(again.Label2->text(), u"出款金额："_s);
    EXPECT_EQ(again.AdvComboBox1->currentText(), u"银行"_s);
    EXPECT_EQ(again.AdvComboBox2->currentText(), u"陈刚"_s);
    again.show();
    test_support::screenshot(again, u"TF_Money_Yh_Crk"_s);

    const QString transferCases[][4] = {
        {{}, u"现金"_s, u"陈刚"_s, u"出款账户不能为空，请选择！"_s},
        {u"现金"_s, {}, u"陈刚"_s, u"入款账户不能为空，请选择！"_s},
        {u"现金"_s, u"现金"_s, u"陈刚"_s, u"出款账户与入款账户不能相同，请选择！"_s},
        {u"现金"_s, u"银行"_s, {}, u"经办人不能为空，请选择！"_s},
    };
    for (const auto &c : transferCases) {
        dialogs->clear();
        TF_Money_Yh_Zz d;
        d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(c[0]));
        d.AdvComboBox3->setCurrentIndex(d.AdvComboBox3->findText(c[1]));
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(c[2]));
        d.Button1->click();
        EXPECT_EQ(shown(), c[3]);
    }
    TF_Money_Yh_Zz transfer;
    transfer.show();
    test_support::screenshot(transfer, u"TF_Money_Yh_Zz"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Xj_Yh_jl"_s), u"0"_s);
}

TEST_F(CashBookWindow, manualEntriesChangeAndDeleteThroughTheServerWhichRestatesTheBalances)
{
    TF_Money_Yh w;
    bookThree(w);
    const QString withdrawal = entryId(u"je = -40"_s);
    const QString transfer = entryId(u"je = 50"_s);
    ASSERT_TRUE(transfer.startsWith(u"ZZ"_s));

    // The withdrawal opens in withdrawal mode with its amount unsigned and is stored with its new one.
    ASSERT_TRUE(w.CDS_Mx->Locate({u"T_ID"_s}, {withdrawal}));
    QString shownAmount, caption;
    onNext<TF_Money_Yh_Crk>([&](TF_Money_Yh_Crk &d) {
        caption = d.windowTitle();
        shownAmount = d.AdvEdit1->text();
        d.AdvEdit1->setText(u"60"_s);
        d.Button1->click();
    });
    w.ChangeClick();
    EXPECT_EQ(caption, u"出款"_s);
    EXPECT_EQ(shownAmount, u"40.00"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Xj_Yh_jl WHERE T_ID = "_s + sql::quoted(withdrawal)), u"1"_s);
    EXPECT_EQ(money(u"SELECT je FROM Xj_Yh_jl WHERE T_ID = "_s + sql::quoted(withdrawal)), yuan(-60));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s), yuan(890));
    EXPECT_EQ(w.CDS_Mx->FieldByName(u"T_ID").asString(), withdrawal);

    // Either row of the transfer opens the same transfer.
    for (const QString &account : {u"现金"_s, u"银行"_s}) {
        ASSERT_TRUE(w.CDS_Mx->Locate({u"T_ID"_s, u"Settlement"_s}, {transfer, account}));
        QString source, target, amount;
        onNext<TF_Money_Yh_Zz>([&](TF_Money_Yh_Zz &d) {
            source = d.AdvComboBox1->currentText();
            target = d.AdvComboBox3->currentText();
            amount = d.AdvEdit1->text();
        });
        w.ChangeClick();
        EXPECT_EQ(source + u'>' + target + u' ' + amount, u"银行>现金 50.00"_s) << account.toStdString();
    }

    // Movements of other sources are changed where they were made.
    seed(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, dqje) "
         "VALUES ('房租', 5, '%1', '%1 08:00:00', '陈刚', '现金', '', 0, 'admin', '', 0)"_s.arg(
             QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    w.Query();
    ASSERT_TRUE(w.CDS_Mx->Locate({u"sm"_s}, {u"费用支出"_s}));
    dialogs->clear();
    w.ChangeClick();
    w.DeleteClick();
    EXPECT_EQ(shown(), finance::onlyManualEntries + u'|' + finance::onlyManualEntries);

    // Deleting the transfer from one row removes both rows, restores both balances and logs once.
    const int rowsBefore = w.CDS_Mx->RecordCount();
    ASSERT_TRUE(w.CDS_Mx->Locate({u"T_ID"_s, u"Settlement"_s}, {transfer, u"现金"_s}));
    dialogs->answers = {true};
    w.DeleteClick();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Xj_Yh_jl WHERE T_ID = "_s + sql::quoted(transfer)), u"0"_s);
    EXPECT_EQ(w.CDS_Mx->RecordCount(), rowsBefore - 1);
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), yuan(600));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s), yuan(940));
    EXPECT_EQ(value(u"SELECT Content FROM UseLog"_s), u"删除出入款:[账户名称现金];[金额50.00元]"_s);

    // The other row of the transfer is still listed; its delete is refused as gone and logs nothing.
    ASSERT_TRUE(w.CDS_Mx->Locate({u"T_ID"_s}, {transfer}));
    dialogs->clear();
    dialogs->answers = {true};
    w.DeleteClick();
    EXPECT_TRUE(shown().startsWith(u"是否要删除该出入款记录?|服务器返回提示！"_s)) << shown().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM UseLog"_s), u"1"_s);
    EXPECT_EQ(w.CDS_Mx->RecordCount(), rowsBefore - 1);
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s), yuan(940));
}

// Account names are sent whole: a long target account is not cut into another name.
TEST_F(CashBookWindow, aLongAccountNameIsBookedWhole)
{
    const QString longName = u"中国工商银行股份有限公司某某市某某区支行基本户"_s;
    ASSERT_GT(longName.size(), 20);
    seed(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES ('%1', 0, 0, 0, 0)"_s.arg(longName));
    TF_Money_Yh w;
    queueTransfer(u"现金"_s, longName, u"20"_s);
    w.Button3->click();
    EXPECT_EQ(value(u"SELECT mc FROM Xj_Yh_jl WHERE je = 20"_s), longName) << shown().toStdString();
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '%1'"_s.arg(longName)), yuan(20));
}

} // namespace
