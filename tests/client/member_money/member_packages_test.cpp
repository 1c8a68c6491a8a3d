// A member's package balances and their refund, offscreen through the real proxy on both backends:
// which balances Select_Package_Hy lists on which day, the refund window's totals and checks, and
// what a refund changes on the server and prints.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grid_clicks.h"
#include "logged_in_client.h"
#include "member_money/TF_Member_Package_MoneyTF.h"
#include "member_money/TF_xfsf.h"
#include "member_money/commission_panel.h"
#include "member_money/member_money_screens.h"
#include "member_money/member_packages.h"
#include "printing/U_Print_member.h"
#include "screenshot.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <package_validity.h>
#include <raw_printer/gbk.h>
#include <raw_printer/memory_spooler.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The member under test; 80002 exists so that a balance of somebody else can be shown to stay out
// of the list.
const QString card = u"80001"_s;

// Gives every test a logged-in client and two members with no money and no packages, then plants
// balances directly in the database. Checks read the tables back by SQL, so they see what the
// server stored and not what the window believes.
class MemberPackages : public LoggedInClient
{
protected:
    // Hides the base class's static function of the same name, so the base version has to be
    // called explicitly. The screens are registered once for the whole suite.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_money::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip inside the base SetUp only leaves that function; without this return the
        // statements below would run with no usable connection.
        if (IsSkipped()) {
            return;
        }
        // Package balances, accounts and refund records are emptied completely because the tests
        // count and select from them without a WHERE. The list prices of 40 and 20 differ from the
        // package prices the tests use, so a value worked out from the wrong price shows up.
        exec({u"DELETE FROM Member_Package"_s, u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s,
              u"DELETE FROM M_Money"_s, u"DELETE FROM Member WHERE M_ID IN ('80001', '80002')"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_Type, M_Money) VALUES ('80001', '赵敏', '普通会员', 0)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_Type, M_Money) VALUES ('80002', '周芷若', '普通会员', 0)"_s,
              u"DELETE FROM RepairBasic WHERE R_ID = 'W01'"_s, u"DELETE FROM PartBasic WHERE P_ID = 'P01'"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('W01', '精致洗车', 40)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice) VALUES ('P01', '机油滤清器', 20)"_s});
    }
    // A balance as the server's sale stores it, started on `start` for `days`.
    void addBalance(const QString &item, int kind, int left, const QString &start, int days, double price = 30,
                    const QString &who = card)
    {
        // %3 fills both Package_cs and Package_SYCS, so a new balance has nothing used yet. The
        // end is computed by packages::endText from the start and the days. bz stays empty, which
        // the list test relies on to find the row it has just added.
        exec({u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_zq, bz, "
              "Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Member_Package_Jzrq, Package_id, DJ_ID, "
              "Package_Used, Package_TFCS) VALUES (%1, %2, %3, %4, %3, 0, '', %5, %6, %7, %8, '', 'TC1', 0, 0)"_s.arg(
                  sql::quoted(who), sql::quoted(item), QString::number(left), sql::number(price), QString::number(kind),
                  QString::number(days), sql::quoted(start), sql::quoted(packages::endText(start, days)))});
    }
    QString listed(bool withExpired, const QDate &today)
    {
        // The day is a parameter and not the clock, so the same rows can be listed as of several
        // dates.
        const std::unique_ptr<ClientDataSet> rows =
            query::rows(member_money::packageBalancesSql(card, withExpired, today));
        if (!rows) {
            // Keeps a failed query apart from a member who simply has no balances.
            return u"<failed>"_s;
        }
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            out << rows->FieldByName(u"bz").asString();
        }
        return out.join(u'|');
    }
    double number(const QString &sql)
    {
        const std::optional<QStringList> v = query::firstColumn(sql);
        // A failed query or an empty result gives -1, so an expected 0 proves that a row was
        // really read.
        return v && !v->isEmpty() ? v->first().toDouble() : -1;
    }
    // The refund window as the stored-value screen opens it for the member.
    void prepare(TF_Member_Package_MoneyTF &w)
    {
        ClientDataSet balances;
        // Expired balances are included, so the fixed start dates in the tests do not tie them to
        // the day they run on. A failed assertion leaves only this helper; the test that called it
        // goes on.
        ASSERT_TRUE(U_Public::Select_Package_Hy(card, balances, true));
        w.showMember(card, u"赵敏"_s, u"普通会员"_s, u"0.00"_s);
        // Starts at zero; after a refund it holds the part that went back onto the card.
        w.knje = {};
        w.setBalances(balances);
    }
};

TEST_F(MemberPackages, theListKeepsBalancesThroughTheirLastDay)
{
    const QDate today(2026, 12, 16);
    // The digits of the time are no format letters, so toString copies them as they stand. Each
    // balance thus starts at 09:30, and the cases show that its end is judged by the day.
    const auto at = [](const QDate &d) { return d.toString(u"yyyy-MM-dd 09:30:00"_s); };
    struct Row
    {
        const char *mark;
        QString start;
        int days;
        int left;
    };
    // Started 30 days before the 16th for 30 days, "today" ends on the 16th itself and is still
    // listed, while "yesterday" ended on the 15th. Zero days means no end. A balance with 0 left
    // appears in no listing, yet one at -1 does. "leapDay" runs from 28 to 29 February 2028.
    const Row rows[] = {
        {"forever", at(QDate(2020, 1, 1)), 0, 3},
        {"today", at(today.addDays(-30)), 30, 3},
        {"yesterday", at(today.addDays(-31)), 30, 3},
        {"twoDaysBack", at(today.addDays(-32)), 30, 3},
        {"usedUp", at(today), 0, 0},
        {"overdrawn", at(today), 0, -1},
        {"leapDay", at(QDate(2028, 2, 28)), 1, 2},
    };
    for (const Row &r : rows) {
        addBalance(u"W01"_s, 0, r.left, r.start, r.days);
        // Only the row just inserted still has an empty bz, so the mark has to be written before
        // the next balance is added.
        exec({u"UPDATE Member_Package SET bz = %1 WHERE bz = ''"_s.arg(sql::quoted(QString::fromLatin1(r.mark)))});
    }
    addBalance(u"P01"_s, 1, 1, at(today), 0);
    exec({u"UPDATE Member_Package SET bz = 'product' WHERE s_id = 'P01'"_s});
    // Added after the marking loop and left without a mark: if it slipped into the list, it would
    // show as an empty entry between the bars.
    addBalance(u"W01"_s, 0, 4, at(today), 0, 30, u"80002"_s);

    struct Case
    {
        bool withExpired;
        QDate today;
        QString listed;
    };
    // The order of the marks is checked along with their presence. "leapDay" is listed in 2026
    // already, so a start in the future does not hide a balance. It stays on 29 February 2028, its
    // last day, and is gone on 1 March.
    const Case cases[] = {
        {false, today, u"forever|today|overdrawn|leapDay|product"_s},
        {true, today, u"forever|today|yesterday|twoDaysBack|overdrawn|leapDay|product"_s},
        {false, QDate(2028, 2, 29), u"forever|overdrawn|leapDay|product"_s},
        {false, QDate(2028, 3, 1), u"forever|overdrawn|product"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(listed(c.withExpired, c.today), c.listed) << c.today.toString().toStdString();
    }
}

TEST_F(MemberPackages, aBalanceRowCarriesItsNamePriceValueKindAndEnd)
{
    addBalance(u"W01"_s, 0, 5, u"2026-12-01 09:30:15"_s, 30);
    addBalance(u"P01"_s, 1, 2, u"2026-12-01 09:30:15"_s, 0, 15);
    ClientDataSet rows;
    // Asking for expired balances too keeps the first row, which ends on 2026-12-31, in the result
    // whatever the current date is.
    ASSERT_TRUE(U_Public::Select_Package_Hy(card, rows, true));
    // Both the names and their positions are part of the contract; only upper and lower case may
    // differ.
    const QStringList columns = {u"id"_s,
                                 u"s_id"_s,
                                 u"s_name"_s,
                                 u"s_price"_s,
                                 u"Package_cs"_s,
                                 u"Package_dj"_s,
                                 u"zje"_s,
                                 u"Package_SYCS"_s,
                                 u"Package_zq"_s,
                                 u"bz"_s,
                                 u"Services_lb"_s,
                                 u"Package_lx"_s,
                                 u"lx"_s,
                                 u"Member_Package_Yxts"_s,
                                 u"Member_Package_Jrrq"_s,
                                 u"jzrq"_s};
    // Has to hold before the loop, which reaches the fields by index.
    ASSERT_EQ(rows.fieldCount(), columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(rows.fieldAt(c).fieldName().compare(columns[c], Qt::CaseInsensitive), 0) << c;
    }
    ASSERT_EQ(rows.RecordCount(), 2);
    const auto line = [&rows] {
        return QStringList{rows.FieldByName(u"s_name").asString(),
                           QString::number(rows.FieldByName(u"s_price").asFloat()),
                           QString::number(rows.FieldByName(u"zje").asFloat()), rows.FieldByName(u"lx").asString(),
                           rows.FieldByName(u"jzrq").asString()}
            .join(u'/');
    };
    rows.First();
    // The value is the count times the package price, 5 x 30 = 150, and not the list price of 40.
    // The end keeps the start's time of day, 30 days on.
    EXPECT_EQ(line(), u"精致洗车/40/150/服务/2026-12-31 09:30:15"_s);
    rows.Next();
    // 2 x 15 = 30 here, and a balance of zero days shows 无 in place of an end date.
    EXPECT_EQ(line(), u"机油滤清器/20/30/产品/无"_s);
}

TEST_F(MemberPackages, tickingProposesTheRestCountsChangeItAndUntickedCountsDoNot)
{
    addBalance(u"W01"_s, 0, 5, u"2026-12-01 09:00:00"_s, 0, 30);
    addBalance(u"P01"_s, 1, 2, u"2026-12-01 09:00:00"_s, 0, 12.5);
    TF_Member_Package_MoneyTF w;
    prepare(w);
    ASSERT_EQ(w.CDS_Tcxx.RecordCount(), 2);
    EXPECT_EQ(w.Label9->text(), u"退费总值0元"_s);
    w.resize(900, 520);
    w.show();
    // A count typed into the grid, as its cell editor hands it over.
    const auto setCount = [&w](int row, int count) {
        // Goes through the grid's model and not the dataset, so it also proves that the column can
        // be edited.
        const int column = w.DBGridEh1->columnIndex(u"Package_TFCS");
        ASSERT_TRUE(w.DBGridEh1->dataSetModel()->flags(w.DBGridEh1->dataSetModel()->index(row, column)) &
                    Qt::ItemIsEditable);
        ASSERT_TRUE(w.DBGridEh1->dataSetModel()->setData(w.DBGridEh1->dataSetModel()->index(row, column),
                                                         QString::number(count)));
    };
    // The steps build on one another: each expected total includes what the earlier steps left
    // behind, so they cannot be reordered or run singly.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QString label;
        QString amount;
    };
    // The value is written with as many decimals as it has, as the purchase window's "套餐总值300元".
    const Step steps[] = {
        {"tick the washes", [&] { test_support::clickCell(*w.DBGridEh1, 0, u"选择"_s); }, u"退费总值150元"_s,
         u"150.00"_s},
        {"two of them", [&] { setCount(0, 2); }, u"退费总值60元"_s, u"60.00"_s},
        {"a count on the unticked filters", [&] { setCount(1, 1); }, u"退费总值60元"_s, u"60.00"_s},
        {"tick the filters", [&] { w.tick(1, true); }, u"退费总值85元"_s, u"85.00"_s},
        {"a single filter", [&] { setCount(1, 1); }, u"退费总值72.5元"_s, u"72.50"_s},
        {"untick the washes", [&] { w.tick(0, false); }, u"退费总值12.5元"_s, u"12.50"_s},
    };
    // Ticking proposes all that is left, 5 x 30 = 150, and lowering it to two gives 60. The count
    // on the unticked filters adds nothing, and ticking them replaces it with the full 2 x 12.5 =
    // 25, making 85. One filter gives 72.5, and without the washes 12.5 remains.
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(w.Label9->text(), s.label) << s.what;
        // The editable amount always carries two decimals, unlike the label.
        EXPECT_EQ(w.AdvEdit12->text(), s.amount) << s.what;
    }
    // FieldByName reads the current row, so the cursor is moved to the washes first.
    w.CDS_Tcxx.First();
    EXPECT_EQ(w.CDS_Tcxx.FieldByName(u"Package_TFCS").asInteger(), 0) << "unticking clears the count";
}

TEST_F(MemberPackages, theRefundIsRefusedBeforeTheServerWithoutAnAccountALineOrWithinWhatIsLeft)
{
    addBalance(u"W01"_s, 0, 5, u"2026-12-01 09:00:00"_s, 0, 30);
    TF_Member_Package_MoneyTF w;
    prepare(w);
    // Writes to the dataset directly, past the grid, so counts that are out of range reach the
    // checks behind the button.
    const auto countTo = [&w](int count) {
        w.CDS_Tcxx.First();
        w.CDS_Tcxx.Edit();
        w.CDS_Tcxx.FieldByName(u"Package_TFCS").setInteger(count);
        w.CDS_Tcxx.Post();
    };
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QString shown;
    };
    // Remembered before the first case clears the selection, so that the second can put it back.
    const QString account = w.AdvComboBox1->currentText();
    // Each case starts from the state the last one left. The second restores the account, the
    // third sets a count of 3 without a tick, the fourth ticks the line and asks for 6 of 5, and
    // the fifth keeps that tick with a count of 0.
    const Case cases[] = {
        {"no account", [&] { w.AdvComboBox1->setCurrentIndex(-1); }, u"请先选择退款账户！"_s},
        {"nothing ticked", [&] { w.AdvComboBox1->setCurrentText(account); }, u"请先选择要退费的项目！"_s},
        {"a count only on an unticked line", [&] { countTo(3); }, u"请先选择要退费的项目！"_s},
        {"more than is left",
         [&] {
             w.tick(0, true);
             countTo(6);
         },
         u"项目“W01”的退回次数6大于可用次数5！"_s},
        {"nothing to give back", [&] { countTo(0); }, u"项目“W01”的退回次数必须大于0！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        c.act();
        w.Button1->click();
        // Comparing the whole list also proves that the checks stop at the first failure with a
        // single message.
        EXPECT_EQ(dialogs->texts(), QStringList{c.shown});
        EXPECT_TRUE(dialogs->executed.isEmpty()) << "no charge window";
    }
    // The balance is still 5 and no refund was recorded, so none of the refusals changed anything
    // on the server.
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package"_s), 5);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account_FKJL"_s), 0);
}

TEST_F(MemberPackages, aRefundToTheCardIsNotLimitedByItsBalanceAndIsPrintedWithTheValueShown)
{
    // The settings have to be in place before the refund prints. The printer they name, POS58, is
    // the one the memory spooler offers, which is how the receipt ends up in its jobs.
    core::IniFile ini(u"Sys_Setup.ini"_s);
    ini.writeString(u"Print"_s, u"CheckBox_Print_TcT"_s, u"1"_s);
    ini.writeString(u"Print"_s, u"AdvComboBox_TcT"_s, u"3"_s);
    ini.writeString(u"Print58"_s, u"AdvComboBox1"_s, u"POS58"_s);
    auto memory = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"POS58"_s});
    // Ownership moves to U_Print on the next line. This plain pointer stays usable only until the
    // spooler is replaced at the end of the test.
    platform::raw_printer::MemorySpooler *spooler = memory.get();
    U_Print::setReceiptSpooler(std::move(memory));
    addBalance(u"W01"_s, 0, 5, u"2026-12-01 09:00:00"_s, 0, 30);
    addBalance(u"P01"_s, 1, 2, u"2026-12-01 09:00:00"_s, 0, 20);

    TF_Member_Package_MoneyTF w;
    prepare(w);
    // The window has not been shown yet, so isVisible() would be false in any case; isHidden()
    // tells whether the box itself was hidden.
    ASSERT_FALSE(w.CheckBox1->isHidden());
    w.tick(0, true);
    w.CDS_Tcxx.First();
    w.CDS_Tcxx.Edit();
    w.CDS_Tcxx.FieldByName(u"Package_TFCS").setInteger(2);
    w.CDS_Tcxx.Post();
    // Typed after the tick and the count, because those fill in an amount of their own.
    w.AdvEdit12->setText(u"50"_s); // less than the 60 the two washes are worth
    w.AdvEdit3->setText(u"不想洗了"_s);
    // Installed before the click on Button1, since the charge window runs inside that click. It
    // opens with the 50 typed by hand as its due, not the 60 the washes are worth.
    dialogs->onDialog([](QDialog &d) {
        auto &charge = static_cast<TF_xfsf &>(d);
        EXPECT_EQ(charge.AdvEdit3->text(), u"50.00"_s);
        charge.AdvEdit10->setText(u"0"_s);
        charge.AdvEdit9->setText(u"50"_s); // the card holds 0: a refund onto it is not limited
        charge.Button1->click();
    });
    w.resize(900, 520);
    test_support::screenshot(w, u"TF_Member_Package_MoneyTF"_s);
    w.Button3->click();
    test_support::screenshot(w, u"TF_Member_Package_MoneyTF_commissions"_s);
    w.Panel1->hide();
    w.Button1->click();
    ASSERT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    // The whole 50 went onto the card, so the window hands it back here and the member's balance
    // on the server rises from 0 to 50.
    EXPECT_EQ(w.knje, Currency::fromInteger(50));
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 50);
    // Two of the five washes are gone, while the unticked filters keep both of theirs.
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'W01'"_s), 3);
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'P01'"_s), 2);
    EXPECT_EQ(number(u"SELECT Fk_zt FROM Member_Account_FKJL"_s), 5);
    const std::optional<QStringList> content = query::firstColumn(u"SELECT NR FROM Member_Account_FKJL"_s);
    ASSERT_TRUE(content && !content->isEmpty());
    // The record holds the amount really given back together with the two washes returned, so a
    // reduced refund stays visible as such.
    EXPECT_EQ(content->first().trimmed(), u"退回金额：50\r退回次数：2"_s);
    // Exactly one receipt, checked before front() is called on the list.
    ASSERT_EQ(spooler->jobs().size(), 1) << shownTexts();
    const QByteArray receipt = spooler->jobs().front().bytes;
    // The receipt is raw printer bytes in GBK, so the expected text is converted the same way
    // before searching.
    EXPECT_TRUE(receipt.contains(platform::raw_printer::toGbk(u"退费金额:50"_s).bytes));
    EXPECT_TRUE(receipt.contains(platform::raw_printer::toGbk(u"储值卡退费:50"_s).bytes));
    // Drops the memory spooler so later tests do not print into it; the pointer to it must not be
    // used after this.
    U_Print::setReceiptSpooler(nullptr);
}

TEST_F(MemberPackages, aZeroRefundNeedsNoChargeWindowAndAServerRefusalKeepsTheWindowAsItWas)
{
    addBalance(u"W01"_s, 0, 5, u"2026-12-01 09:00:00"_s, 0, 30);
    TF_Member_Package_MoneyTF w;
    prepare(w);
    // Proposes 5, the count read when the window was filled; the window does not notice the change
    // made in the database next.
    w.tick(0, true);
    // The balance is used up elsewhere meanwhile: the server refuses, the window keeps its ticks.
    exec({u"UPDATE Member_Package SET Package_SYCS = 1, Package_Used = 4"_s});
    w.AdvEdit12->setText(u"0"_s);
    w.Button1->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs->executed.isEmpty()) << "no charge window for nothing paid out";
    // The window's own check passes, since it still believes 5 are left. The refusal comes from
    // the server, which compares the 5 with the 1 that remains.
    EXPECT_TRUE(QString::fromStdString(shownTexts()).contains(u"服务器返回提示！退回次数5大于剩余次数1"_s))
        << shownTexts();
    w.CDS_Tcxx.First();
    // The tick survives the refusal, so the operator can try again without entering everything
    // anew.
    EXPECT_TRUE(w.CDS_Tcxx.FieldByName(u"xzzt").asBoolean());
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account_FKJL"_s), 0);

    exec({u"UPDATE Member_Package SET Package_SYCS = 5, Package_Used = 0"_s});
    dialogs->clear();
    // The same window is sent again untouched: tick, count and zero amount are still those of the
    // refused attempt.
    w.Button1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package"_s), 0);
    // A refund of nothing is still recorded. A missing record would read as -1, so the 0 shows
    // that the row exists.
    EXPECT_EQ(number(u"SELECT SS FROM Member_Account_FKJL"_s), 0);
}

} // namespace
