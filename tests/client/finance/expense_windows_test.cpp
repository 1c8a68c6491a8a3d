// The expense and other-income windows offscreen through the real proxy: entries booked, changed
// and deleted through the server with the account's balance following, the checks of the entry
// dialog and its amount field, and the categories of either kind.
#include "base/U_Public.h"
#include "finance/TF_Fy_Sr.h"
#include "finance/TF_Set_Fy_Sr.h"
#include "finance/money_entry_dialog.h"
#include "finance/money_entry_list.h"
#include "finance_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test sets up what the next dialog should do, triggers the window's handler, then compares
// the database with the window's own datasets. The fixture starts 现金 at 500 and 银行 at 1000, and
// the expected balances are counted from there.
class ExpenseWindows : public FinanceClient
{
protected:
    // Must be called before the click that opens the dialog, since the script runs only once the
    // dialog is up. By then this method has returned, so the texts are captured by copy. The
    // handler is always 陈刚, the one the fixture inserts.
    void queueEntry(const QString &category, const QString &amount, const QString &account)
    {
        onNext<MoneyEntryDialog>([=](MoneyEntryDialog &d) {
            d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(category));
            d.AdvEdit1->setText(amount);
            d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(u"陈刚"_s));
            d.AdvComboBox3->setCurrentIndex(d.AdvComboBox3->findText(account));
            d.Button1->click();
        });
    }
    // Reads the account's running balance from the database, so it shows what the server posted
    // and not what a window holds.
    Currency cash() { return money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s); }
};

TEST_F(ExpenseWindows, anExpenseIsBookedChangedAndDeletedWithTheAccountFollowing)
{
    TF_Money_Out w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u"费用支出"_s);
    EXPECT_EQ(w.CDS_HZ->RecordCount(), 0); // opening runs no query
    queueEntry(u"房租"_s, u"80"_s, u"现金"_s);
    w.Button1->click();
    // No text means that the booking went through without a message. 500 less the rent of 80
    // leaves 420.
    EXPECT_EQ(shown(), u""_s);
    EXPECT_EQ(cash(), yuan(420));
    ASSERT_EQ(w.CDS_HZ->RecordCount(), 1);
    EXPECT_EQ(w.CDS_HZ->FieldByName(u"mc").asString(), u"房租"_s);
    EXPECT_EQ(w.CDS_HZ->FieldByName(u"zje").asCurrency(), yuan(80));
    test_support::screenshot(w, u"TF_Money_Out"_s);

    // Filled inside the dialog's script and checked after ChangeClick returns, so they live
    // outside the lambda and are captured by reference.
    QString caption, amount;
    onNext<MoneyEntryDialog>([&](MoneyEntryDialog &d) {
        caption = d.windowTitle();
        amount = d.AdvEdit1->text();
        d.AdvEdit1->setText(u"100"_s);
        d.show();
        test_support::screenshot(d, u"TF_Money_OutAdd"_s);
        d.Button1->click();
    });
    // The change starts from the entry on the detail page, so that page is opened first; it takes
    // over the summary row's category.
    w.DetailClick();
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    EXPECT_EQ(w.AdvComboBox1->currentText(), u"房租"_s);
    w.ChangeClick();
    EXPECT_EQ(caption, u"修改费用支出"_s);
    EXPECT_EQ(amount, u"80.00"_s);
    // Still one row: the change rewrites the entry instead of adding a second. The old 80 goes
    // back and 100 comes off, 420 + 80 - 100 = 400, and the entry's own dqje has to carry that
    // same balance.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s), u"1"_s);
    EXPECT_EQ(money(u"SELECT je FROM Fy_Sr_jl"_s), yuan(100));
    EXPECT_EQ(cash(), yuan(400));
    EXPECT_EQ(money(u"SELECT dqje FROM Fy_Sr_jl"_s), yuan(400));

    // The yes for the question that deleting asks. With the entry gone its 100 returns to the
    // account, 400 + 100 = 500.
    dialogs->answers = {true};
    w.DeleteClick();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Fy_Sr_jl"_s), u"0"_s);
    EXPECT_EQ(cash(), yuan(500));
    EXPECT_EQ(w.CDS_Mx->RecordCount(), 0);
    EXPECT_EQ(w.CDS_HZ->FieldByName(u"zje").asCurrency(), yuan(100)); // the summary waits for the next query
    EXPECT_EQ(value(u"SELECT Content FROM UseLog"_s), u"删除费用支出:[费用名称房租];[付款金额100.00元]"_s);
}

TEST_F(ExpenseWindows, theEntryDialogRefusesInOrderAndBooksAnEmptyAmountAsZero)
{
    // Each case leaves out one of the three choices and keeps the other two valid, so the message
    // can only come from the check for the one left out.
    struct Case
    {
        QString category, handler, account, shown;
    };
    const Case cases[] = {
        {{}, u"陈刚"_s, u"现金"_s, u"收入名称不能为空，请选择！"_s},
        {u"废品"_s, {}, u"现金"_s, u"经办人不能为空，请选择！"_s},
        {u"废品"_s, u"陈刚"_s, {}, u"收款方式不能为空，请选择！"_s},
    };
    for (const Case &c : cases) {
        // Drops the texts of the case before, since shown() joins every text still held.
        dialogs->clear();
        TF_Money_InAdd d;
        d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(c.category));
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(c.handler));
        d.AdvComboBox3->setCurrentIndex(d.AdvComboBox3->findText(c.account));
        d.Button1->click();
        EXPECT_EQ(shown(), c.shown);
    }
    TF_Money_In w;
    // An empty amount is booked as 0 and "12." as 12, so 银行 goes from 1000 to 1012.
    queueEntry(u"废品"_s, u""_s, u"银行"_s);
    w.Button1->click();
    queueEntry(u"废品"_s, u"12."_s, u"银行"_s);
    w.Button1->click();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Fy_Sr_jl WHERE zt = 1 AND je = 0"_s), u"1"_s) << shown().toStdString();
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s), yuan(1012));

    // The income list shows income only.
    seed(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, dqje) "
         "VALUES ('房租', 7, '%1', '%1 08:00:00', '陈刚', '现金', '', 0, 'admin', '', 0)"_s.arg(
             QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    // The seeded expense bypassed the window, so the list has to be queried again. The two incomes
    // give 0 + 12 = 12; had the expense of 7 slipped in, the sum would be 19.
    w.Query();
    EXPECT_EQ(w.CDS_Mx->RecordCount(), 2);
    EXPECT_EQ(w.CDS_HZ->FieldByName(u"zje").asCurrency(), yuan(12));
    w.show();
    w.PageControl1->setCurrentIndex(1);
    test_support::screenshot(w, u"TF_Money_In"_s);

    // The remembered choices come back in a new dialog.
    TF_Money_InAdd again;
    // Category and account are joined so that one comparison covers both remembered choices.
    EXPECT_EQ(again.AdvComboBox1->currentText() + again.AdvComboBox3->currentText(), u"废品银行"_s);
    EXPECT_EQ(again.windowTitle(), u"添加其它收入"_s);
}

TEST_F(ExpenseWindows, theAmountFieldTypedCharacterByCharacterKeepsToTwoDecimalsAndOneSign)
{
    // A refused character is dropped and typing goes on: in "1.234" the third decimal is lost, in
    // ".5" the leading point, and in "3-4" the sign that is not in front.
    struct Case
    {
        const char *typed;
        QString shown;
    };
    const Case cases[] = {{"-12.5", u"-12.5"_s}, {"1.234", u"1.23"_s}, {"1..2", u"1.2"_s},
                          {".5", u"5"_s},        {"3-4", u"34"_s},     {"7a8", u"78"_s}};
    for (const Case &c : cases) {
        TF_Money_OutAdd d;
        d.AdvEdit1->clear();
        // Keys are sent one by one because the field judges each character against the text so
        // far, which setText would not show.
        QTest::keyClicks(d.AdvEdit1, QString::fromUtf8(c.typed));
        EXPECT_EQ(d.AdvEdit1->text(), c.shown) << c.typed;
    }
}

TEST_F(ExpenseWindows, categoriesAreAddedRenamedIntoTheirEntriesAndNotDeletedWhileUsed)
{
    // One entry of each kind, for the rename to carry into and for the deletions to run up
    // against.
    seed(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, dqje) "
         "VALUES ('房租', 7, '2026-01-05', '2026-01-05 08:00:00', '陈刚', '现金', '', 0, 'admin', '', 0), "
         "('废品', 3, '2026-01-05', '2026-01-05 08:00:00', '陈刚', '现金', '', 1, 'admin', '', 0)"_s);
    TF_Set_Fy_Sr list(u"费用"_s);
    list.show();
    ASSERT_EQ(list.CDS->RecordCount(), 1);

    // An empty shown means that the category is added without a message.
    struct Case
    {
        QString name, shown;
    };
    const Case adds[] = {
        {u"  "_s, u"费用名称不能为空！"_s},
        {u"房租"_s, u"服务器返回提示！费用名称[房租]已经存在！"_s},
        {u"废品"_s, u""_s}, // an income category of the same name is another kind
    };
    for (const Case &c : adds) {
        dialogs->clear();
        onNext<TF_Fy_Sr>([&](TF_Fy_Sr &d) {
            EXPECT_EQ(d.Label1->text(), u"费用名称："_s);
            d.Edit1->setText(c.name);
            d.Button1->click();
        });
        list.SpeedButton1Click();
        EXPECT_EQ(shown(), c.shown);
    }
    // Only the last of the three adds went through, and the list stands on the new row.
    EXPECT_EQ(list.CDS->RecordCount(), 2);
    EXPECT_EQ(list.CDS->FieldByName(u"mc").asString(), u"废品"_s);
    test_support::screenshot(list, u"TF_Set_Fy_Sr"_s);

    // A rename carries into the entries booked under the old name.
    list.CDS->First();
    onNext<TF_Fy_Sr>([](TF_Fy_Sr &d) {
        d.Edit1->setText(u"租金"_s);
        d.show();
        test_support::screenshot(d, u"TF_Fy_Sr"_s);
        d.Button1->click();
    });
    list.SpeedButton2Click();
    EXPECT_EQ(value(u"SELECT mc FROM Fy_Sr_jl WHERE zt = 0"_s), u"租金"_s);
    EXPECT_EQ(list.CDS->FieldByName(u"mc").asString(), u"租金"_s);

    // Entries of either kind keep a name from being deleted.
    for (const QString &used : {u"租金"_s, u"废品"_s}) {
        dialogs->clear();
        // 废品 has no expense booked under it; the income entry of that name alone blocks the
        // deletion. The refusal is the only text, so the question is not even asked.
        ASSERT_TRUE(list.CDS->Locate({u"mc"_s}, {used}));
        list.SpeedButton3Click();
        EXPECT_EQ(shown(), u"费用已经在使用，不能删除！"_s);
    }
    // With the income entry gone nothing uses 废品, on which the loop left the list, so the same
    // click now asks and deletes. 租金 stays as the one expense category; the income category 废品 is
    // not counted.
    seed(u"DELETE FROM Fy_Sr_jl WHERE zt = 1"_s);
    dialogs->clear();
    dialogs->answers = {true};
    list.SpeedButton3Click();
    EXPECT_EQ(shown(), u"是否要删除该信息吗?"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Fy_Sr WHERE zt = '费用'"_s), u"1"_s);
    EXPECT_EQ(list.CDS->RecordCount(), 1);
}

TEST_F(ExpenseWindows, theHubOpensBothListsUnderTheirRights)
{
    QStringList opened;
    // The windows are opened by class name, which relies on the registration in the fixture's
    // suite set-up.
    for (const QString &className : {u"TF_Money_Out"_s, u"TF_Money_In"_s}) {
        dialogs->onDialog([&](QDialog &d) { opened << d.windowTitle(); });
        EXPECT_TRUE(screens::openModal(className, 6, className.endsWith(u"Out") ? 1 : 2));
    }
    EXPECT_EQ(opened, (QStringList{u"费用支出"_s, u"其它收入"_s}));
}

} // namespace
