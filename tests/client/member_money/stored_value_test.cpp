// The top-up and the stored-value refund offscreen through the real proxy, on both backends: the
// key filter and the bonus proposal, the charge window between, what reaches the card and the
// account, and the refusals that keep the window open.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "member_money/TF_M_Money.h"
#include "member_money/TF_Member_Money_HK.h"
#include "member_money/TF_sf.h"
#include "member_money/TF_xfsf.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_money_screens.h"
#include "member_money/stored_value_packets.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks which keys an amount field accepts, then runs the top-up, refund and repayment windows
// through their entry functions and compares the result with the database. The fixture empties the
// money tables and seeds one card, two bonus tiers and one employee. Each test registers a handler
// that fills the window in, and, where money is to be charged, a further handler for the charge
// window before pressing OK. The entry function is called last, because it opens the window and
// returns only once that has closed.
TEST(StoredValueKeys, theAmountFieldsTakeDigitsOnePointALeadingMinusAndTwoDecimals)
{
    struct Case
    {
        const char *text;
        int cursor;
        bool selection;
        char typed;
        bool accepted;
    };
    // The cursor and the selection decide as much as the character. In "1.25" a 3 is refused at
    // the end, where it would be a third decimal, but accepted at position 0, before the point.
    // With the text selected the key replaces it, so the same 3 is accepted, and so is a minus
    // over "5".
    const Case cases[] = {
        {"", 0, false, '5', true},     {"", 0, false, '.', false},     {"12", 2, false, '.', true},
        {"1.2", 3, false, '.', false}, {"", 0, false, '-', true},      {"5", 1, false, '-', false},
        {"5", 1, true, '-', true},     {"1.25", 4, false, '3', false}, {"1.25", 0, false, '3', true},
        {"1.25", 4, true, '3', true},  {"12", 2, false, 'a', false},   {"1.2", 3, false, '9', true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(member_money::amountKeyAccepted(QString::fromLatin1(c.text), c.cursor, c.selection,
                                                  QChar::fromLatin1(c.typed)),
                  c.accepted)
            << c.text << " + " << c.typed;
    }
}

class StoredValue : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_money::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The tiers are 500 with 50 and 1000 with 150. The employee carries the login's branch
        // name and is there to give the commission grid a row. Records are cleared so that later
        // queries can read a single row without a condition.
        exec({u"DELETE FROM M_Money"_s, u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s,
              u"DELETE FROM ygtcjl"_s, u"DELETE FROM hyczyh"_s, u"UPDATE Member SET M_Money = 0"_s,
              u"INSERT INTO hyczyh (mc, czje, yhje, bz) VALUES ('充500送50', 500, 50, '')"_s,
              u"INSERT INTO hyczyh (mc, czje, yhje, bz) VALUES ('充1000送150', 1000, 150, '')"_s,
              u"DELETE FROM Member WHERE M_ID = '80001'"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES ('80001', '赵敏', '普通会员')"_s,
              u"DELETE FROM PersonnelBasic WHERE Personnel_id = 'T01'"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES ('T01', '王建国', "_s +
                  sql::quoted(U_Public::Chain_Name) + u")"_s});
    }
    // -1 stands for no result or no row, which keeps a missing card apart from an empty one.
    double number(const QString &sql)
    {
        const std::optional<QStringList> v = query::firstColumn(sql);
        return v && !v->isEmpty() ? v->first().toDouble() : -1;
    }
    double balance() { return number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s); }
    // Fixed values for the window to show, not read from the database. What really is on the card
    // is checked through balance().
    member_money::MemberOnShow member() const
    {
        return {u"80001"_s, u"赵敏"_s, u"金卡会员"_s, u"0.00"_s, u"13700137001"_s};
    }
    // The charge window after the window: `act` types into it, then OK.
    void nextCharge(std::function<void(TF_sf &)> act = {})
    {
        // The handler runs after nextCharge has returned, so `act` is moved into it and not
        // captured by reference. Without an `act`, OK is pressed on the amounts the window
        // proposes.
        dialogs->onDialog([act = std::move(act)](QDialog &d) {
            auto &w = static_cast<TF_sf &>(d);
            if (act) {
                act(w);
            }
            w.Button1->click();
        });
    }
};

TEST_F(StoredValue, theBonusIsTheLargestTierTheAmountReaches)
{
    TF_M_Money w;
    // Amounts on both sides of each limit. 5000 still gives 150: the tier is neither multiplied
    // nor added to the lower one.
    const std::pair<QString, QString> cases[] = {{u"499.99"_s, u"0.00"_s},
                                                 {u"500"_s, u"50.00"_s},
                                                 {u"999"_s, u"50.00"_s},
                                                 {u"1000"_s, u"150.00"_s},
                                                 {u"5000"_s, u"150.00"_s}};
    for (const auto &[amount, bonus] : cases) {
        // A leftover bonus is put in first, so the 499.99 case proves that the proposal overwrites
        // it with 0.00 and does not merely leave the field alone.
        w.AdvEdit1->setText(u"7"_s);
        w.AdvEdit2->setText(amount);
        w.proposeBonus();
        EXPECT_EQ(w.AdvEdit1->text(), bonus) << amount.toStdString();
        EXPECT_EQ(w.AdvEdit3->text(),
                  member_money::amountText(*member_money::amountOf(amount) + *member_money::amountOf(bonus)));
    }
}

TEST_F(StoredValue, aTopUpGoesThroughTheChargeWindowOntoTheCard)
{
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_M_Money &>(d);
        w.AdvEdit2->setText(u"500"_s);
        w.proposeBonus();
        ASSERT_GT(w.DBGridEh1->rowCount(), 0);
        // Enters a commission of 12 for the first employee, which must arrive in ygtcjl.
        w.DBGridEh1->item(0, 2)->setText(u"12"_s);
        // 300 and 200 cover the 500 due. The bonus of 50 is not charged but does reach the card,
        // hence the 550 below.
        nextCharge([](TF_sf &charge) {
            charge.AdvEdit10->setText(u"300"_s);
            charge.AdvEdit_Wx->setText(u"200"_s);
        });
        test_support::screenshot(w, u"TF_M_Money"_s);
        w.Button1->click();
    });
    const std::optional<Currency> credited = member_money::topUpCard(member());
    ASSERT_TRUE(credited) << shownTexts();
    EXPECT_EQ(*credited, Currency::fromInteger(550));
    EXPECT_DOUBLE_EQ(balance(), 550);
    EXPECT_DOUBLE_EQ(number(u"SELECT wx FROM Member_Account_FKJL"_s), 200);
    EXPECT_DOUBLE_EQ(number(u"SELECT tcje FROM ygtcjl"_s), 12);
}

TEST_F(StoredValue, aRefundAboveTheBalanceIsRefusedAndTheWindowStaysOpen)
{
    // With nothing on the card, the refund of 100 plus 20 bonus, 120 together, cannot be covered.
    exec({u"UPDATE Member SET M_Money = 0 WHERE M_ID = '80001'"_s});
    bool stayedOpen = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_M_Money_TF &>(d);
        w.AdvEdit2->setText(u"100"_s);
        w.AdvEdit1->setText(u"20"_s);
        EXPECT_EQ(w.AdvEdit3->text(), u"120.00"_s);
        nextCharge();
        w.Button1->click();
        // Read inside the handler, right after OK, while the window still exists; the entry
        // function only tells afterwards that no refund was made.
        stayedOpen = w.result() != QDialog::Accepted;
        test_support::screenshot(w, u"TF_M_Money_TF"_s);
    });
    EXPECT_FALSE(member_money::refundCard(member()));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(QString::fromStdString(shownTexts()).contains(u"不能退"_s)) << shownTexts();
    EXPECT_DOUBLE_EQ(number(u"SELECT COUNT(*) FROM M_Money"_s), 0);
}

TEST_F(StoredValue, aBonusOnlyTopUpNeedsNoChargeWindowAndADebtIsRefused)
{
    // No handler for a charge window is registered here, since nothing is due. The amount returned
    // is the bonus alone.
    dialogs->onDialog([](QDialog &d) {
        auto &w = static_cast<TF_M_Money &>(d);
        w.AdvEdit2->setText(u"0"_s);
        w.AdvEdit1->setText(u"20"_s);
        w.Button1->click();
    });
    EXPECT_EQ(member_money::topUpCard(member()), Currency::fromInteger(20));
    EXPECT_DOUBLE_EQ(balance(), 20);
    // A charge window left with a debt sends nothing.
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_M_Money &>(d);
        w.AdvEdit2->setText(u"100"_s);
        dialogs->onDialog([](QDialog &c) {
            auto &charge = static_cast<TF_sf &>(c);
            // 60 of 100 leaves 40 open, so OK must not complete the charge. Both windows are then
            // cancelled, and the balance has to stay at the 20 from the first top-up.
            charge.AdvEdit10->setText(u"60"_s);
            charge.Button1->click();
            charge.reject();
        });
        w.Button1->click();
        w.reject();
    });
    EXPECT_FALSE(member_money::topUpCard(member()));
    EXPECT_DOUBLE_EQ(balance(), 20);
}

TEST_F(StoredValue, aRepaymentPaysTheTickedRowsAndKeepsTheCashLessTheChange)
{
    // Two open rows of 30 and 20 match the member's total of 50.
    exec({u"UPDATE Member SET Member_YS = 50, Member_SS = 0, Member_YH = 0 WHERE M_ID = '80001'"_s,
          u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, czk, BZ) "
          "VALUES ('80001', '2026-12-01 10:00:00', 'TC202612010001', 1, 30, 0, 0, 0, '套餐交费;')"_s,
          u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, czk, BZ) "
          "VALUES ('80001', '2026-12-02 10:00:00', 'TC202612020001', 1, 20, 0, 0, 0, '套餐交费;')"_s});
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Money_HK &>(d);
        // OK with no row ticked must only give the message and leave the window open, as the steps
        // below go on using it.
        w.Button1->click();
        EXPECT_EQ(dialogs->texts().join(u'|'), u"请选择要还款的记录！"_s);
        w.CheckBox1->click();
        EXPECT_EQ(w.Label10->text(), u"50.00元"_s);
        dialogs->onDialog([](QDialog &c) {
            auto &charge = static_cast<TF_xfsf &>(c);
            EXPECT_EQ(charge.AdvEdit3->text(), u"50.00"_s);
            // 60 is handed over for 50 due. The 10 of change must not be recorded, so the payment
            // record holds 50 in cash.
            charge.AdvEdit10->setText(u"60"_s);
            charge.Button1->click();
        });
        test_support::screenshot(w, u"TF_Member_Money_HK"_s);
        w.Button1->click();
    });
    EXPECT_TRUE(member_money::repayMember({u"80001"_s, u"赵敏"_s, u"13700137001"_s, Currency::fromInteger(50), {}}))
        << shownTexts();
    EXPECT_DOUBLE_EQ(number(u"SELECT xj FROM Member_Account_FKJL WHERE Fk_zt = 3"_s), 50);
    // Summed over both rows: zero means that each debt was settled in full and none was overpaid
    // to offset the other.
    EXPECT_DOUBLE_EQ(number(u"SELECT COALESCE(SUM(YS - SS - YH), 0) FROM Member_Account"_s), 0);
}

} // namespace
