// The footer's amount chain, the save checks in their order and the credit rule of the quick
// repair order, without a server.
#include "repair/repair_amounts.h"
#include "repair/repair_lines.h"
#include "repair/repair_save.h"
#include "repair/service_line.h"

#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shortens the amounts in the tables. The result is dereferenced unchecked, so pass only values
// that convert to a Currency.
Currency c(double v)
{
    return *Currency::fromDouble(v);
}

// Puts the whole amount into the first charge and leaves the other two at zero. The on-account
// flag is set before setCharges because that call also works out what is paid: 100 on account
// gives paid 0 and debt 100, otherwise paid 100 and debt 0.
repair::RepairAmounts withTotal(double total, bool onAccount = false)
{
    repair::RepairAmounts a;
    a.onAccount = onAccount;
    repair::setCharges(a, c(total), {}, {});
    return a;
}

TEST(RepairAmounts, feeAndTaxAreTakenOnTheSameBase)
{
    repair::RepairAmounts a;
    a.feeRate = 10;
    a.taxRate = 5;
    // The base is 100 + 50 + 10 = 160. The fee is 10 percent of it, 16, and the tax 5 percent, 8;
    // a tax taken after the fee would be 8.80. The total is 160 + 16 + 8 = 184, and without the
    // on-account flag all of it counts as paid.
    repair::setCharges(a, c(100), c(50), c(10));
    EXPECT_EQ(a.fee, c(16));
    EXPECT_EQ(a.tax, c(8));
    EXPECT_EQ(a.total, c(184));
    EXPECT_EQ(a.paid, c(184));
    EXPECT_EQ(a.debt, Currency());
}

TEST(RepairAmounts, paymentDiscountAndDeduction)
{
    struct Case
    {
        const char *name;
        double total;
        bool onAccount;
        double balance; // deductible; 0 = box disabled
        bool tick;
        // Only a value above 0 is applied, so the 0 and the -1 in the table both mean that no
        // discount is set by hand.
        double discount;
        double billRate;
        double paid, deduction, debt;
    };
    // Deduction, payment and debt share out the bill. A card with 50 covers 50 of 80 and leaves 30
    // to pay, while a card with 100 gives only the 80 that are due. With a bill rate of 0.95 on
    // 200, 190 is paid and the missing 10 is no debt.
    const Case cases[] = {
        {"on account owes everything", 100, true, 0, false, 0, 1, 0, 0, 100},
        {"full payment less a discount", 100, false, 0, false, 20, 1, 80, 0, 0},
        {"discount on an on-account bill", 100, true, 0, false, 20, 1, 0, 0, 80},
        {"bill rate 0.95 on 200", 200, false, 0, false, -1, 0.95, 190, 0, 0},
        {"card holds less than the bill", 80, false, 50, true, 0, 1, 30, 50, 0},
        {"card holds more than the bill", 80, false, 100, true, 0, 1, 0, 80, 0},
    };
    for (const Case &k : cases) {
        repair::RepairAmounts a = withTotal(k.total, k.onAccount);
        // The balance comes before the tick because it sets the most the deduction can take.
        if (k.balance > 0) {
            repair::setBalance(a, c(k.balance), true);
        }
        if (k.tick) {
            repair::setDeductionTicked(a, true);
        }
        if (k.discount > 0) {
            repair::setDiscount(a, c(k.discount));
        }
        // An exact comparison is enough here, as the 1 in the table is the same double value.
        if (k.billRate != 1) {
            repair::setBillRate(a, k.billRate);
        }
        EXPECT_EQ(a.paid, c(k.paid)) << k.name;
        EXPECT_EQ(a.deduction, c(k.deduction)) << k.name;
        EXPECT_EQ(a.debt, c(k.debt)) << k.name;
    }
}

// Paying more than is due with the card box ticked used to give a negative deduction (the card
// credited) with a debt of 0; the deduction stays at 0 and the debt turns negative, which the
// save refuses.
TEST(RepairAmounts, overpaymentNeverGivesANegativeDeduction)
{
    repair::RepairAmounts a = withTotal(80);
    repair::setBalance(a, c(50), true);
    repair::setDeductionTicked(a, true);
    // Before this call the card covers 50 and 30 is paid. Raising the payment to 100 leaves
    // nothing for the card to cover, so the debt becomes 80 - 100 = -20.
    repair::setPaid(a, c(100));
    EXPECT_EQ(a.deduction, Currency());
    EXPECT_EQ(a.debt, c(-20));
    // Everything else is filled in, so the negative debt is the one reason left to refuse. The
    // fields are given by position and have to follow the order of SaveChecks.
    repair::SaveChecks checks{1, 0, u"李四"_s, u"陈刚"_s, u"现金"_s, u"保养"_s, u"粤B1"_s, false, true, true, a.debt};
    ASSERT_TRUE(repair::saveRefusal(checks));
    EXPECT_EQ(repair::saveRefusal(checks)->message, u"欠款金额不能为负数，请调整后再保存！"_s);
}

TEST(RepairAmounts, aNewMethodDropsTheDiscount)
{
    repair::RepairAmounts a = withTotal(100);
    repair::setDiscount(a, c(20));
    // The new method is on account: nothing is paid and the debt is the full 100, not the 80 that
    // the earlier discount would have left.
    repair::setPaymentMethod(a, true);
    EXPECT_EQ(a.discount, Currency());
    EXPECT_EQ(a.paid, Currency());
    EXPECT_EQ(a.debt, c(100));
}

TEST(RepairSave, checksRunInTheirOrder)
{
    // A bill that passes, with one service line and no part. The refusals below start from a copy
    // of it, so this has to stay acceptable for them to prove anything.
    const repair::SaveChecks ok{1, 0, u"张三"_s, u"陈刚"_s, u"现金"_s, u"保养"_s, u"粤B1"_s, false, false, false, {}};
    EXPECT_FALSE(repair::saveRefusal(ok));
    struct Case
    {
        repair::SaveChecks checks;
        QString message;
    };
    // Takes a copy and changes only that, so one case cannot influence another.
    auto with = [&ok](auto change) {
        repair::SaveChecks c = ok;
        change(c);
        return c;
    };
    // The first three cases break two rules at once, and the message must be that of the earlier
    // rule. This pins the order of lines, customer, handler and plate. A name or plate made of
    // spaces counts as empty.
    const Case cases[] = {
        {with([](auto &c) {
             c.serviceLines = 0;
             c.name.clear();
         }),
         u"请选择待换配件或维修项目！"_s},
        {with([](auto &c) {
             c.name = u"  "_s;
             c.handler.clear();
         }),
         u"请选择客户或会员！"_s},
        {with([](auto &c) {
             c.handler.clear();
             c.plate.clear();
         }),
         u"请选择经办人！"_s},
        {with([](auto &c) { c.paymentMethod.clear(); }), u"请选择付款方式！"_s},
        {with([](auto &c) { c.category.clear(); }), u"请选择维修类别！"_s},
        {with([](auto &c) { c.plate = u" "_s; }), u"请选择车牌号码！"_s},
        {with([](auto &c) {
             c.deductionEnabled = true;
             c.debt = Currency::fromUnits(10000);
         }),
         u"该客户有预付款或储值卡内有余额，不能有欠款！"_s},
        {with([](auto &c) {
             c.member = true;
             c.debt = Currency::fromUnits(10000);
         }),
         u"会员消费不能欠款！"_s},
    };
    for (const Case &k : cases) {
        const std::optional<repair::SaveRefusal> r = repair::saveRefusal(k.checks);
        // The message is read through the optional next, so an accepted bill has to end the test
        // here.
        ASSERT_TRUE(r) << k.message.toStdString();
        EXPECT_EQ(r->message, k.message);
    }
}

TEST(RepairSave, creditIsCheckedOnlyWhenTheBillAddsDebtAndAnUnknownRuleRefuses)
{
    struct Case
    {
        double limit, existing, billDebt;
        bool balanceIsDebt;
        // With the limit exceeded, 0 asks the operator and 1 refuses. 7 stands for a value the
        // rule does not know and must refuse as well, not let the bill through.
        int setup;
        repair::CreditVerdict verdict;
    };
    using V = repair::CreditVerdict;
    // A limit of 0 means no limit, and a bill without new debt passes even at 950 of 1000. 500 +
    // 100 = 600 stays below the limit. 950 + 100 = 1050 exceeds it, but matters only when the
    // balance is a debt.
    const Case cases[] = {
        {0, 500, 100, true, 1, V::Pass},      {1000, 950, 0, true, 1, V::Pass},  {1000, 500, 100, true, 1, V::Pass},
        {1000, 950, 100, false, 1, V::Pass},  {1000, 950, 100, true, 0, V::Ask}, {1000, 950, 100, true, 1, V::Refuse},
        {1000, 950, 100, true, 7, V::Refuse},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(repair::creditVerdict({c(k.limit), k.balanceIsDebt, c(k.existing), c(k.billDebt), k.setup}),
                  k.verdict)
            << k.limit << " " << k.existing << " " << k.billDebt << " " << k.setup;
    }
}

TEST(RepairLines, ratesOutsideZeroToOneAreRefusedAndKeysNeverRepeat)
{
    // Both ends of the range are allowed; just past either end a message comes back, a different
    // one for each side.
    EXPECT_TRUE(repair::rateRefusal(1).isEmpty());
    EXPECT_TRUE(repair::rateRefusal(0).isEmpty());
    EXPECT_EQ(repair::rateRefusal(1.001), QString::fromUtf16(repair::rateAboveOne));
    EXPECT_EQ(repair::rateRefusal(-0.1), QString::fromUtf16(repair::rateBelowZero));

    ClientDataSet lines;
    lines.createDataSet(repair::serviceLineFields());
    ClientDataSet commissions;
    commissions.createDataSet(repair::commissionFields());
    // With both datasets empty the first key is 1.
    EXPECT_EQ(repair::nextLineKey(lines, commissions), 1);
    for (qint64 key : {7, 7}) { // two quotation lines that drew the same random key
        lines.Append();
        lines.FieldByName(u"ID").setInteger(key);
        lines.Post();
    }
    commissions.Append();
    commissions.FieldByName(u"ID").setInteger(9);
    commissions.Post();
    // The next key is one above the highest in either dataset: the lines reach 7, the commissions
    // 9, so it is 10. Counting the lines alone would give 8, and later 9, which a commission
    // already holds.
    EXPECT_EQ(repair::nextLineKey(lines, commissions), 10);
    EXPECT_TRUE(repair::keyTaken(lines, 7));
    // 9 is used by a commission only, and keyTaken looks at just the dataset it is given.
    EXPECT_FALSE(repair::keyTaken(lines, 9));

    // A line read back keeps its stored key only while no line holds it.
    const struct
    {
        std::optional<qint64> stored; // no ID field at all when empty
        qint64 key;
    } reads[] = {{std::nullopt, 10}, {0, 10}, {7, 10}, {12, 12}};
    // A missing key, a 0 and the taken 7 all get the next free key, 10. 12 is held by no line and
    // is kept, although it lies above that.
    for (const auto &read : reads) {
        ClientDataSet source;
        // The source is created without an ID field when nothing is stored, which means the lookup
        // has to cope with a dataset that lacks the column.
        source.createDataSet(read.stored ? QList<FieldDef>{{u"ID"_s, FieldType::Integer}}
                                         : QList<FieldDef>{{u"p_ID"_s, FieldType::String, 50}});
        source.Append();
        if (read.stored) {
            source.FieldByName(u"ID").setInteger(*read.stored);
        }
        source.Post();
        EXPECT_EQ(repair::freeLineKey(source, lines, commissions), read.key) << read.stored.value_or(-1);
    }
}

TEST(RepairLines, theStaffListNamesEveryone)
{
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        names << u"维修技师%1"_s.arg(i);
    }
    const QString list = repair::staffList(names);
    // Ten names of five characters and two of six make 62, plus twelve separators, 74 in all. A
    // list cut at 50 characters would fail here, and the last name must be followed by a separator
    // too.
    EXPECT_GT(list.size(), 50);
    EXPECT_EQ(list.count(u';'), 12);
    EXPECT_TRUE(list.endsWith(u"维修技师11;"_s));
}

} // namespace
