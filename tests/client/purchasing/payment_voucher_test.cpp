// The supplier payment voucher: how amounts spread over open bills and what the save checks, as
// tables; then the dialog offscreen through the real proxy on fixed bills, on both backends.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "purchasing/TF_FK_FKD.h"
#include "purchasing/payment_voucher.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using purchasing::OpenBill;

namespace {

// value() is taken without asking whether fromDouble succeeded, so pass only amounts that Currency
// accepts.
Currency yuan(double amount)
{
    return Currency::fromDouble(amount).value();
}

// Numbers the bills from 1 in the order given, so {30, 20} becomes RK1 owing 30 and RK2 owing 20.
// That order matters, as the allocation works from the front of the list. Ticks, payments and
// discounts keep their defaults.
QList<OpenBill> billsOwing(std::initializer_list<double> debts)
{
    QList<OpenBill> bills;
    int n = 0;
    for (const double d : debts) {
        bills << OpenBill{u"RK%1"_s.arg(++n), yuan(d)};
    }
    return bills;
}

// "ticked paid/discount" per bill, "-" for a bill left alone.
QString shares(const QList<OpenBill> &bills)
{
    QStringList out;
    for (const OpenBill &b : bills) {
        // toWire writes no trailing zeros, so a bill of 30 paid in full without discount reads
        // "30/0".
        out << (b.ticked ? b.paid.toWire() + u"/"_s + b.discount.toWire() : u"-"_s);
    }
    return out.join(u' ');
}

// Runs allocateByAmount on each row of the table. The payment goes from bill to bill first, then
// the discount closes what is still owed: with debts of 30 and 20, a payment of 45 gives 30 and
// 15, and the discount of 5 falls to the second bill.
TEST(PaymentAllocation, spreadsPaymentThenDiscountOverBillsThatAreOwedSomething)
{
    struct Case
    {
        const char *name;
        std::initializer_list<double> debts;
        double payment;
        double discount;
        QString shares; // or the refusal
    };
    // In the second row the payment of 20 ends inside the first bill; 10 of the discount closes it
    // and the other 5 goes to the second. In the row above what is owed, 45 + 6 = 51 is held
    // against 30 + 20 = 50, the debt of -10 being left out of the limit.
    const Case cases[] = {
        {"payment and discount close every bill", {30, 20}, 45, 5, u"30/0 15/5"_s},
        {"a payment short of the first bill takes discount to close it", {30, 20}, 20, 15, u"20/10 0/5"_s},
        {"only discount", {30, 20}, 0, 35, u"0/30 0/5"_s},
        {"what is left over stays unticked", {30, 20, 10}, 25, 0, u"25/0 - -"_s},
        // A bill owed money back neither receives nor adds to what the others may receive.
        {"a negative debt is passed over", {30, -10, 20}, 45, 0, u"30/0 - 15/0"_s},
        {"nothing to pay", {30}, 0, 0, u"-"_s},
        {"above what is owed", {30, -10, 20}, 45, 6, u"付款金额+优惠金额不能大于欠款金额！"_s},
        {"negative amounts", {30}, -5, 0, u"付款金额和优惠金额不能为负数！"_s},
    };
    for (const Case &c : cases) {
        // A new list for each case, because allocateByAmount writes the ticks and shares into the
        // list it is given.
        QList<OpenBill> bills = billsOwing(c.debts);
        bills.first().ticked = true; // stale ticks are cleared
        const QString refusal = purchasing::allocateByAmount(bills, yuan(c.payment), yuan(c.discount));
        // An empty refusal means the amounts were spread, so the shares are compared; otherwise
        // the message itself is. The row with nothing to pay expects "-" although its bill went in
        // ticked, which shows that old ticks are dropped.
        EXPECT_EQ(refusal.isEmpty() ? shares(bills) : refusal, c.shares) << c.name;
    }
}

// Here the operator has filled in the bills and appliedByBills only adds them up: 28 + 4 paid and
// 2 discount for A and C, while B's 20 is ignored because it is not ticked. Payment and discount
// are checked together against the debt of the bill, so 29.99 + 0.02 is refused on a debt of 30.
TEST(PaymentAllocation, payingByBillsCountsTheTickedBillsAndRefusesTooMuch)
{
    struct Case
    {
        const char *name;
        QList<OpenBill> bills;
        QString result; // "payment/discount" or the refusal
    };
    // The values of a bill are its number, debt, tick, payment and discount, and a discount left
    // out counts as zero. A list with bills but no tick is refused, whereas an empty list passes
    // with 0/0.
    const Case cases[] = {
        {"ticked bills add up",
         {{u"A"_s, yuan(30), true, yuan(28), yuan(2)},
          {u"B"_s, yuan(20), false, yuan(20)},
          {u"C"_s, yuan(9), true, yuan(4)}},
         u"32/2"_s},
        {"one cent too much",
         {{u"A"_s, yuan(30), true, yuan(29.99), yuan(0.02)}},
         u"单据号[A]的还款金额大于欠款金额，请重新输入！"_s},
        {"a negative repayment", {{u"A"_s, yuan(30), true, yuan(-5)}}, u"单据号[A]的还款金额和优惠金额不能为负数！"_s},
        {"nothing ticked", {{u"A"_s, yuan(30), false, yuan(30)}}, u"请选择要付款的单据！"_s},
        {"no open bills", {}, u"0/0"_s},
    };
    for (const Case &c : cases) {
        const purchasing::Applied a = purchasing::appliedByBills(c.bills);
        EXPECT_EQ(a.refusal.isEmpty() ? a.payment.toWire() + u"/"_s + a.discount.toWire() : a.refusal, c.result)
            << c.name;
    }
}

// Thousands commas and outer spaces are dropped and the value is rounded to four decimals, so
// 12.34567 becomes 12.3457. A minus sign is kept, which is why the allocation functions have to
// refuse negative amounts themselves.
TEST(PaymentAllocation, amountBoxesReadDecimalsAndAnythingElseAsZero)
{
    const std::pair<QString, QString> cases[] = {
        {u"1,234.5"_s, u"1234.5"_s}, {u" 12.34567 "_s, u"12.3457"_s}, {u"abc"_s, u"0"_s}, {u""_s, u"0"_s},
        {u"-3"_s, u"-3"_s},
    };
    for (const auto &[text, amount] : cases) {
        EXPECT_EQ(purchasing::amountOf(text).toWire(), amount) << text.toStdString();
    }
}

// Rebuilds the supplier, the bills and the handler before each test, so a test may save vouchers
// without upsetting the next. Tests create the dialog, call prepare, and read the outcome back
// through column.
class PaymentVoucherTest : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base SetUp returns only from that function; without this check the seeding
        // below would go on without a usable server.
        if (IsSkipped()) {
            return;
        }
        // Supplier G1 owes nothing back: receipts of 30 and 20 open, a return the supplier still
        // owes 10 on, an opening balance of 15, and a prepayment of 8 (not a bill to pay).
        for (
            const QString &sql : {
                // The old rows go first so that totals and counts rest on these rows alone. The
                // two receipts share one date and the higher number is inserted first, so a list
                // in insertion order would be caught. Provide_Money is 57 while the bills come to
                // 47, which lets the tests tell the two sources apart.
                u"DELETE FROM PJ_RK"_s,
                u"DELETE FROM GhsFk"_s,
                u"DELETE FROM ProvideBasic"_s,
                u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_Linkman, Provide_Tel, Provide_Stop, "
                "Provide_Money) VALUES ('G1', '东风配件', '王经理', '13900000001', 0, 57)"_s,
                u"INSERT INTO PJ_RK (id, Dj_zt, sm, Date_Time, Provide_id, Provide_Name, W_Name, Settlement, YF_je, "
                "SF_je, YH_je, yfk_je, sf, yh) VALUES "
                "('RK202612100002', 1, '', '2026-12-10 09:00:00', 'G1', '东风配件', '总仓库', '现金', 50, 20, 0, 0, "
                "20, 0), "
                "('RK202612100001', 1, '', '2026-12-10 09:00:00', 'G1', '东风配件', '总仓库', '现金', 20, 0, 0, 0, 0, "
                "0), "
                "('CT202612110001', 2, '', '2026-12-11 09:00:00', 'G1', '东风配件', '总仓库', '现金', -10, 0, 0, 0, 0, "
                "0), "
                "('QC0001', 3, '期初建账', '2026-01-01 00:00:00', 'G1', '东风配件', '', '', 15, 0, 0, 0, 0, 0), "
                "('FK202612120001', 3, '付款单', '2026-12-12 09:00:00', 'G1', '东风配件', '', '现金', 0, 8, 0, 0, 8, 0)"_s,
            }) {
            // execInAccountSet gives an empty text on success. A fatal failure in SetUp also keeps
            // the test body from running on half the data.
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
        // prepare picks the handler by this name; without the row findText gives -1 and nobody is
        // chosen.
        exec({u"DELETE FROM PersonnelBasic"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0)"_s});
    }

    // Joins the first column with "|". A failed query marks the test as failed and gives an empty
    // text, while a query without rows gives the same text and no failure.
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }

    // A voucher dialog for G1 with the handler and the cash account chosen, printing off.
    void prepare(TF_FK_FKD &voucher)
    {
        voucher.GhsID = u"G1"_s;
        voucher.Select_Ghs(voucher.GhsID);
        voucher.AdvComboBox_fkfs->setCurrentIndex(voucher.AdvComboBox_fkfs->findText(u"现金"_s));
        voucher.AdvComboBox_jbr->setCurrentIndex(voucher.AdvComboBox_jbr->findText(u"陈刚"_s));
        voucher.CheckBox1->setChecked(false);
    }
};

TEST_F(PaymentVoucherTest, loadsTheSupplierWithItsOpenBillsOldestFirst)
{
    TF_FK_FKD voucher;
    prepare(voucher);
    EXPECT_EQ(voucher.AdvEdit_ghsmc->text(), u"东风配件"_s);
    EXPECT_EQ(voucher.AdvEdit_lxr->text(), u"王经理"_s);
    // The amounts due on all five rows: 50 + 20 - 10 + 15 + 0 = 75.
    EXPECT_EQ(voucher.AdvEdit_yfje->text(), u"75.00"_s);
    // The 20 paid on the first receipt and the prepayment of 8, which counts here although it is
    // not listed as a bill.
    EXPECT_EQ(voucher.AdvEdit_sfje->text(), u"28.00"_s);
    EXPECT_EQ(voucher.Label_qkje->text(), u"我方欠款："_s);
    // 75 - 28 = 47, so the box follows the bills and not Provide_Money, which was seeded with 57.
    EXPECT_EQ(voucher.AdvEdit_qkje->text(), u"47.00"_s);
    QStringList ids;
    for (voucher.CDS_mx.First(); !voucher.CDS_mx.Eof(); voucher.CDS_mx.Next()) {
        ids << voucher.CDS_mx.FieldByName(u"id").asString() + u" "_s +
                   voucher.CDS_mx.FieldByName(u"T_QK_je").asCurrency().toWire();
    }
    // The prepayment is no bill; the opening balance is; equal dates go by number.
    EXPECT_EQ(ids,
              (QStringList{u"QC0001 15"_s, u"RK202612100001 20"_s, u"RK202612100002 30"_s, u"CT202612110001 -10"_s}));
    test_support::screenshot(voucher, u"TF_FK_FKD"_s);
}

TEST_F(PaymentVoucherTest, byAmountPaysTheOldestBillsAndTheHeaderCarriesWhatTheyReceived)
{
    TF_FK_FKD voucher;
    prepare(voucher);
    // click() emits clicked as the operator's press does; setChecked() would emit only toggled.
    voucher.RadioButton2->click();
    voucher.AdvEdit_fkje->setText(u"40"_s);
    voucher.AdvEdit_fkyh->setText(u"5"_s);
    // The answer must be queued before SaveClick, because the confirmation is asked and answered
    // inside that call.
    dialogs->answers.push_back(true);
    voucher.SaveClick();
    ASSERT_EQ(voucher.result(), QDialog::Accepted) << shownTexts();
    EXPECT_TRUE(
        dialogs->texts().join(u'|').contains(u"付款金额：40元    优惠金额：5元\r付款方式：现金    经办人：陈刚"_s))
        << shownTexts();
    // The 40 pays 15, 20 and then 5 of the last receipt, which also takes the discount of 5; the
    // return gets no row. CAST may print 15, 15.0 or 15.0000, so the endings are cut, the long one
    // first: cutting ".0" first would turn 15.0000 into 15000.
    EXPECT_EQ(column(u"SELECT FkTo_ID || ' ' || CAST(Fk_je AS TEXT) || ' ' || CAST(YH_JE AS TEXT) FROM GhsFk "
                     "ORDER BY FkTo_ID"_s)
                  .replace(u".0000"_s, u""_s)
                  .replace(u".0"_s, u""_s),
              u"QC0001 15 0|RK202612100001 20 0|RK202612100002 5 5"_s);
    // The seeded prepayment has the same type and remark, so it is left out by number. The new
    // header must hold what the three rows add up to: 15 + 20 + 5 paid and 5 discount.
    EXPECT_EQ(column(u"SELECT CAST(sf AS TEXT) || ' ' || CAST(yh AS TEXT) FROM PJ_RK WHERE Dj_zt = 3 AND sm = '付款单' "
                     "AND id <> 'FK202612120001'"_s)
                  .replace(u".0000"_s, u""_s)
                  .replace(u".0"_s, u""_s),
              u"40 5"_s);
}

TEST_F(PaymentVoucherTest, switchingToPrepaymentClearsTheTicksAndSavesNoApplication)
{
    TF_FK_FKD voucher;
    prepare(voucher);
    voucher.CheckBox2->click(); // every bill ticked with its debt
    EXPECT_TRUE(voucher.CDS_mx.FieldByName(u"fk_zt").asBoolean());
    voucher.RadioButton1->click();
    // Each bill is visited, since the tick and the amount must both go: an amount left behind
    // could be applied again once the bill is ticked.
    for (voucher.CDS_mx.First(); !voucher.CDS_mx.Eof(); voucher.CDS_mx.Next()) {
        EXPECT_FALSE(voucher.CDS_mx.FieldByName(u"fk_zt").asBoolean());
        EXPECT_TRUE(voucher.CDS_mx.FieldByName(u"hkje").asCurrency().isZero());
    }
    voucher.AdvEdit_yfkje->setText(u"100"_s);
    dialogs->answers.push_back(true);
    voucher.SaveClick();
    ASSERT_EQ(voucher.result(), QDialog::Accepted) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM GhsFk"_s), u"0"_s);
    // A prepayment lowers the supplier's balance by its whole amount: 57 - 100 = -43.
    EXPECT_EQ(column(u"SELECT CAST(Provide_Money AS INTEGER) FROM ProvideBasic WHERE Provide_id = 'G1'"_s), u"-43"_s);
}

TEST_F(PaymentVoucherTest, refusalsKeepTheDialogOpenWithEverythingEntered)
{
    TF_FK_FKD voucher;
    prepare(voucher);
    // By bills: the opening balance ticked, then one cent more than it owes.
    voucher.CDS_mx.First();
    // The values sit in the record being edited until Post, so the row is posted before the save
    // reads the bills. First() has put the cursor on the opening balance, the oldest bill, which
    // owes 15.
    voucher.CDS_mx.Edit();
    voucher.CDS_mx.FieldByName(u"fk_zt").setBoolean(true);
    voucher.CDS_mx.FieldByName(u"hkje").setCurrency(yuan(15.01));
    voucher.CDS_mx.Post();
    voucher.SaveClick();
    // By amount: more than the bills owe (the return's −10 does not count).
    voucher.RadioButton2->click();
    // One cent above 30 + 20 + 15 = 65, the most that can be paid.
    voucher.AdvEdit_fkje->setText(u"65.01"_s);
    voucher.SaveClick();
    // A question answered No.
    voucher.AdvEdit_fkje->setText(u"10"_s);
    voucher.SaveClick();
    // Three saves leave three texts in this order. The last is built with confirmationText itself,
    // so this checks the amounts and names handed to it, not its wording.
    EXPECT_EQ(dialogs->texts(), (QStringList{u"单据号[QC0001]的还款金额大于欠款金额，请重新输入！"_s,
                                             u"付款金额+优惠金额不能大于欠款金额！"_s,
                                             purchasing::confirmationText(yuan(10), {}, u"现金"_s, u"陈刚"_s)}));
    EXPECT_NE(voucher.result(), QDialog::Accepted);
    EXPECT_EQ(voucher.AdvEdit_fkje->text(), u"10"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM GhsFk"_s), u"0"_s);

    // A dialog on which prepare was not called, so no supplier is chosen. The earlier texts are
    // still recorded, hence last().
    TF_FK_FKD empty;
    empty.SaveClick();
    EXPECT_EQ(dialogs->texts().last(), u"请选择供货商！"_s);
}

} // namespace
