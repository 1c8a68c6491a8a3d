// The charge windows offscreen: the change, paid and debt as the operator types, what OK refuses
// and asks, the rights behind a debt and a discount, and what the entry points give back.
#include "base/U_Public.h"
#include "member_money/TF_gz.h"
#include "member_money/TF_sf.h"
#include "member_money/TF_xfsf.h"
#include "member_money/TF_xjsf.h"
#include "member_money/charge_amounts.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_money_screens.h"
#include "screenshot.h"
#include "scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Unwraps the conversion without a check, so the tables may hold only amounts that Currency can
// represent.
Currency yuan(double amount)
{
    return Currency::fromDouble(amount).value();
}

TEST(ChargeAmounts, changePaidAndDebtFollowTheTenderedAmounts)
{
    struct Case
    {
        const char *why;
        double due, cash, others, discount;
        // Picks the function under test: change is worked out differently after cash was typed
        // than after a card, voucher or discount was.
        bool cashTyped;
        double change, paid;
    };
    // In the discount row only 90 of the 100 is left to pay, so 100 in cash gives 10 change and 90
    // paid. A voucher of 120 counts as 100 and gives no change, while 20 in cash beside a full
    // voucher comes back whole.
    const Case cases[] = {
        {"cash as due", 100, 100, 0, 0, true, 0, 100},
        {"cash above due gives change", 100, 150, 0, 0, true, 50, 100},
        {"part by card leaves a debt", 100, 0, 30, 0, false, 0, 30},
        {"a voucher above due is capped", 100, 0, 120, 0, false, 0, 100},
        {"cash beside a voucher that covers all", 100, 20, 100, 0, false, 20, 100},
        {"a discount lowers what is paid", 100, 100, 0, 10, false, 10, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const member_money::Tendered t{yuan(c.due), yuan(c.cash), yuan(c.others), yuan(c.discount)};
        const Currency change = c.cashTyped ? member_money::changeAfterCash(t) : member_money::changeAfterOther(t);
        EXPECT_EQ(change, yuan(c.change));
        EXPECT_EQ(member_money::paidOf(t), yuan(c.paid));
    }
    // 100 due less 30 paid less 5 discount leaves 65.
    EXPECT_EQ(member_money::debtOf(yuan(100), yuan(30), yuan(5)), yuan(65));
    // An empty field counts as a zero amount, whereas text that is no number yields nullopt, so
    // the two stay distinguishable.
    EXPECT_EQ(member_money::amountOf(u""_s), Currency());
    EXPECT_EQ(member_money::amountOf(u"12.5"_s), yuan(12.5));
    EXPECT_EQ(member_money::amountOf(u"abc"_s), std::nullopt);
}

// The operator's name and rights are static members of U_Public, shared by every test in the
// process. They are therefore set before each test and cleared after it, so that a right denied in
// one test cannot leak into the next.
class ChargeWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        U_Public::U_Name = u"clerk"_s;
        // One character per right, '1' for granted; the twenty positions all start out granted.
        U_Public::Qx[9] = u"11111111111111111111"_s;
    }
    void TearDown() override
    {
        U_Public::U_Name.clear();
        U_Public::Qx[9].clear();
    }
    // Positions count from 1, so position 4 is index 3. The tests below use 4 for the debt right
    // and 5 for the discount right. Deny before constructing the window that is to notice it.
    void denyCarCare(int position) { U_Public::Qx[9][position - 1] = u'0'; }
    // Joins all texts, so an unexpected second message breaks a comparison just as a wrong one
    // does; no message gives an empty string.
    QString shown() { return dialogs->texts().join(u'|'); }
    ScopedScriptedDialogs dialogs;
};

TEST_F(ChargeWindows, theSplitWindowAcceptsAsksOrRefusesAsTheAmountsStand)
{
    struct Case
    {
        const char *why;
        double cash, card, voucher, discount;
        bool refund;
        bool debtRight;
        // The scripted reply to a question; it decides the outcome only in the rows where the debt
        // question is asked.
        bool answer;
        bool accepted;
        QString shown;
    };
    // Two refusal rows add up to exactly 100, so that no check on the total can catch them: 60 by
    // card plus 40 by voucher fails only on the card balance of 50, and 110 in cash with a voucher
    // of -10 fails only on the sign. The refund row repeats the card amounts and passes, because
    // the balance does not limit money going back.
    const Case cases[] = {
        {"cash as due", 100, 0, 0, 0, false, true, false, true, {}},
        {"cash with change", 150, 0, 0, 0, false, true, false, true, {}},
        {"a debt confirmed", 0, 30, 0, 0, false, true, true, true, u"本单有欠款，确定是否保存?"_s},
        {"a debt not confirmed", 0, 30, 0, 0, false, true, false, false, u"本单有欠款，确定是否保存?"_s},
        {"a debt without the right", 0, 30, 0, 0, false, false, true, false, u"本操作员无权欠款！"_s},
        {"more tendered than due", 0, 0, 120, 0, false, true, true, false, u"实收金额大于应收金额，请重新输入！"_s},
        {"the card above its balance", 0, 60, 40, 0, false, true, true, false,
         u"卡内金额小于储值卡收费，请重新输入！"_s},
        {"the card above its balance on a package refund", 0, 60, 40, 0, true, true, true, true, {}},
        {"a negative amount", 110, 0, -10, 0, false, true, true, false, u"金额不能为负数，请重新输入！"_s},
        {"a discount", 90, 0, 0, 10, false, true, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Runs again for each row because a right denied by an earlier row stays in the static
        // string and would change the rows after it.
        SetUp();
        if (!c.debtRight) {
            denyCarCare(4);
        }
        dialogs->clear();
        dialogs->answers = {c.answer};
        TF_xfsf w;
        w.setRequest({yuan(100), yuan(100), {}, yuan(50), c.refund});
        // All four fields are overwritten, zeros included: the request opens the window as already
        // paid in full, and cash left standing would hide the debt rows.
        w.AdvEdit10->setText(QString::number(c.cash));
        w.AdvEdit9->setText(QString::number(c.card));
        w.AdvEdit2->setText(QString::number(c.voucher));
        w.AdvEdit7->setText(QString::number(c.discount));
        w.Button1->click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(ChargeWindows, theSplitWindowShowsPaidDebtAndChangeAndReadsBackTheCashKept)
{
    TF_xfsf w;
    w.setRequest({yuan(100), yuan(100), {}, yuan(0), false});
    // The order is change, paid, debt: a fresh request starts with the whole due covered.
    EXPECT_EQ(w.AdvEdit8->text() + u"/"_s + w.AdvEdit4->text() + u"/"_s + w.AdvEdit6->text(), u"0.00/100.00/0.00"_s);
    w.AdvEdit10->setText(u"150"_s);
    EXPECT_EQ(w.AdvEdit8->text() + u"/"_s + w.AdvEdit4->text(), u"50.00/100.00"_s);
    // The cash kept is what was handed over less the change: 150 - 50 = 100. With 40 there is no
    // change, so all 40 is kept.
    EXPECT_EQ(w.charge().cashKept(), yuan(100));
    w.AdvEdit10->setText(u"40"_s);
    EXPECT_EQ(w.AdvEdit6->text(), u"60.00"_s);
    EXPECT_EQ(w.charge().cashKept(), yuan(40));
    // The checkout's split between card and cash recomputes as after the card was typed.
    TF_xfsf split;
    split.setRequest({yuan(100), yuan(40), yuan(60), yuan(60), false});
    EXPECT_EQ(split.AdvEdit4->text() + u"/"_s + split.AdvEdit8->text(), u"100.00/0.00"_s);
    test_support::screenshot(w, u"TF_xfsf"_s);
}

TEST_F(ChargeWindows, theDiscountNeedsItsRight)
{
    // Each check builds a new window, so the second one is constructed after the right was taken
    // away.
    EXPECT_FALSE(TF_xfsf().AdvEdit7->isReadOnly());
    denyCarCare(5);
    EXPECT_TRUE(TF_xfsf().AdvEdit7->isReadOnly());
}

TEST_F(ChargeWindows, theStoredValueWindowTakesNeitherDiscountNorDebt)
{
    struct Case
    {
        const char *why;
        double cash, creditCard, discount;
        bool accepted;
    };
    // 90 in cash with a discount of 10 would settle the 100, so that row can only be refused for
    // the discount itself.
    const Case cases[] = {
        {"cash as due", 100, 0, 0, true},
        {"cash with change", 120, 0, 0, true},
        {"split over cash and card", 40, 60, 0, true},
        {"a discount", 90, 0, 10, false},
        {"a debt", 60, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        dialogs->clear();
        TF_sf w;
        w.setRequest({yuan(100), yuan(100), {}, {}, false});
        w.AdvEdit10->setText(QString::number(c.cash));
        w.AdvEdit1->setText(QString::number(c.creditCard));
        w.AdvEdit7->setText(QString::number(c.discount));
        w.Button1->click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted);
        // Only checks that a refusal says something and an acceptance stays silent, not the
        // wording.
        EXPECT_EQ(shown().isEmpty(), c.accepted) << shown().toStdString();
    }
    TF_sf w;
    w.setRequest({yuan(500), yuan(500), {}, {}, false});
    test_support::screenshot(w, u"TF_sf"_s);
}

TEST_F(ChargeWindows, theCashWindowRefusesLessThanTheDueAfterTheDiscount)
{
    struct Case
    {
        double received, discount;
        bool accepted;
    };
    // 90 + 10 just reaches the due of 100 and 89 + 10 falls one short. The last row also sums to
    // 100, through a discount of -10, and must still be refused.
    for (const Case &c : {Case{90, 10, true}, Case{89, 10, false}, Case{120, 0, true}, Case{110, -10, false}}) {
        SCOPED_TRACE(c.received);
        dialogs->clear();
        TF_xjsf w;
        w.setDue(yuan(100));
        w.AdvEdit10->setText(QString::number(c.received));
        w.AdvEdit1->setText(QString::number(c.discount));
        w.Button1->click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted) << shown().toStdString();
    }
    TF_xjsf w;
    w.setDue(yuan(100));
    w.AdvEdit10->setText(u"120"_s);
    EXPECT_EQ(w.AdvEdit8->text(), u"20.00"_s);
    test_support::screenshot(w, u"TF_xjsf"_s);
}

TEST_F(ChargeWindows, theCreditWindowLimitsAPartialPayment)
{
    struct Case
    {
        const char *why;
        double payment;
        bool byCard;
        bool accepted;
        QString shown;
    };
    // 60 by card is below the bill of 100 but above the balance of 50, so only the balance can
    // refuse it; exactly 50 passes.
    const Case cases[] = {
        {"the whole amount paid", 100, false, true, {}},
        {"one cent more", 100.01, false, false, u"付款金额大于消费金额，请重新输入！"_s},
        {"by card above its balance", 60, true, false, u"卡内金额小于储值卡收费，请重新输入！"_s},
        {"by card within its balance", 50, true, true, {}},
        {"a negative payment", -1, false, false, u"金额不能为负数，请重新输入！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        dialogs->clear();
        TF_gz w;
        w.setBill(yuan(100), yuan(50));
        // The window starts on paying the whole bill, so a partial payment has to be chosen before
        // its amount is typed.
        w.RadioButton2->click();
        // QString::number writes six significant digits, which keeps 100.01 exact; a larger amount
        // with cents could be rounded.
        w.AdvEdit10->setText(QString::number(c.payment));
        (c.byCard ? w.RadioButton4 : w.RadioButton3)->setChecked(true);
        w.Button1->click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(shown(), c.shown);
    }
    TF_gz whole;
    whole.setBill(yuan(100), yuan(50));
    whole.Button1->click();
    EXPECT_TRUE(whole.charge().whole);
    EXPECT_EQ(whole.result(), QDialog::Accepted);
    whole.RadioButton2->click();
    whole.AdvEdit10->setText(u"30"_s);
    // The rest still owed follows the typed payment: 100 - 30 = 70.
    EXPECT_EQ(whole.AdvEdit1->text(), u"70.00"_s);
    test_support::screenshot(whole, u"TF_gz"_s);
}

TEST_F(ChargeWindows, theEntryPointsGiveBackWhatWasConfirmedOrNothing)
{
    member_money::registerScreens();
    // The entry point creates and runs the window itself, so the typing has to be installed before
    // the call. The cast is unchecked and relies on chargeSplit opening a TF_xfsf.
    dialogs->onDialog([](QDialog &d) {
        auto &w = static_cast<TF_xfsf &>(d);
        w.AdvEdit10->setText(u"70"_s);
        w.AdvEdit1->setText(u"30"_s);
        w.Button1->click();
    });
    const std::optional<member_money::SplitCharge> split =
        member_money::chargeSplit({yuan(100), yuan(100), {}, yuan(0), false});
    ASSERT_TRUE(split);
    EXPECT_EQ(split->cash + split->creditCard, yuan(100));
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    // A cancelled window yields no charge, which the caller can tell apart from a charge of zero.
    EXPECT_FALSE(member_money::chargeCash(yuan(10)));
}

} // namespace
