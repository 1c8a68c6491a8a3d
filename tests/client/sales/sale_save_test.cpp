// The save of the parts sale: the order of its checks, the credit limit, the short-stock box, the
// packets as sent and the balance text of the print record.
#include "sales/sale_save.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sales::SaleChecks;
using sales::SaleField;

namespace {

// Feeds the save functions of the sale plain values and compares what they return; no form is
// created here. Two builders supply complete input, one for the checks and one for the bill
// header, and a case changes only the fields it is about. Checks, credit verdicts and balance
// texts run as tables of cases. The packet tests flatten the record to name=value strings, so one
// comparison covers field names, order, nulls and values.
Currency c(double v)
{
    // The result is dereferenced without a test, so pass only amounts that Currency can hold.
    return *Currency::fromDouble(v);
}

// Returns a bill in customer mode that no check refuses. Each case starts from a fresh copy, so a
// refusal can be traced to what the case changed.
SaleChecks goodCustomerBill()
{
    SaleChecks s;
    s.customerId = u"K1"_s;
    s.handler = u"陈刚"_s;
    s.paymentMethod = u"现金"_s;
    s.lineCount = 1;
    return s;
}

TEST(SaleSave, checksRunInTheScreensOrderAndNameTheirField)
{
    struct Case
    {
        const char *name;
        std::function<void(SaleChecks &)> change;
        QString message;
        SaleField focus;
    };
    const Case cases[] = {
        {"no customer, nothing else either",
         [](SaleChecks &s) {
             // Resets the whole record, so handler, payment method and lines are missing too and
             // the debt is negative. The customer message must still win, which puts that check
             // first.
             s = SaleChecks{};
             s.debt = c(-1);
         },
         u"请选择客户！"_s, SaleField::CustomerName},
        {"member mode without a card",
         [](SaleChecks &s) {
             // The customer number stays filled in, so member mode must look at the card instead.
             // The cleared handler shows that the card check runs before the handler check.
             s.memberMode = true;
             s.handler.clear();
         },
         u"请选择会员！"_s, SaleField::MemberName},
        {"no handler", [](SaleChecks &s) { s.handler.clear(); }, u"请选择经办人！"_s, SaleField::Handler},
        {"no payment method",
         [](SaleChecks &s) {
             // Two faults at once: the payment method is reported, so its check precedes the one
             // on the debt.
             s.paymentMethod.clear();
             s.debt = c(-5);
         },
         u"请选择付款方式！"_s, SaleField::PaymentMethod},
        {"negative debt of a member comes first",
         [](SaleChecks &s) {
             s.memberMode = true;
             s.cardNumber = u"H001"_s;
             s.debt = c(-0.01);
         },
         u"欠款金额不能为负数，请调整后再保存！"_s, SaleField::Paid},
        {"a member owes nothing",
         [](SaleChecks &s) {
             s.memberMode = true;
             s.cardNumber = u"H001"_s;
             // The same debt on a customer bill would pass, as the 30 further down does.
             s.debt = c(3);
         },
         u"会员消费不能欠款！"_s, SaleField::Paid},
        {"a bill without lines, after the others", [](SaleChecks &s) { s.lineCount = 0; }, u"请选择配件信息！"_s,
         SaleField::QuickSearch},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        SaleChecks s = goodCustomerBill();
        k.change(s);
        const std::optional<sales::SaleRefusal> r = sales::saleRefusal(s);
        // Stops the test before an empty optional would be dereferenced in the two lines below.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, k.message);
        EXPECT_EQ(r->focus, k.focus);
    }
    SaleChecks owing = goodCustomerBill();
    owing.debt = c(30);
    EXPECT_FALSE(sales::saleRefusal(owing)) << "a customer may owe";
    SaleChecks member = goodCustomerBill();
    member.memberMode = true;
    // With member mode on, the card number alone identifies the buyer, so an empty customer number
    // must not be refused.
    member.customerId.clear();
    member.cardNumber = u"H001"_s;
    EXPECT_FALSE(sales::saleRefusal(member)) << "a member bill needs no customer";
}

TEST(SaleSave, theCreditLimitIsCheckedOnlyWhereTheBillAddsDebt)
{
    using sales::CreditVerdict;
    struct Case
    {
        const char *name;
        sales::CreditCheck check;
        CreditVerdict verdict;
    };
    // Each check lists the limit, whether the balance is a debt, the balance, the debt this bill
    // adds and the setting. With a limit of 1000, 400 + 500 = 900 passes, while 500 + 500 = 1000
    // already counts as reached. Setting 1 refuses, 0 asks and 2 lets even 1100 through.
    const Case cases[] = {
        {"no limit", {c(0), true, c(900), c(500), 1}, CreditVerdict::Pass},
        {"a prepayment is never checked", {c(100), false, c(50), c(500), 1}, CreditVerdict::Pass},
        {"below the limit", {c(1000), true, c(400), c(500), 1}, CreditVerdict::Pass},
        {"reaching the limit is refused", {c(1000), true, c(500), c(500), 1}, CreditVerdict::Refuse},
        {"reaching the limit is asked", {c(1000), true, c(500), c(500), 0}, CreditVerdict::Ask},
        {"any other setting passes", {c(1000), true, c(500), c(600), 2}, CreditVerdict::Pass},
        {"a paid bill at the limit passes", {c(1000), true, c(1000), c(0), 1}, CreditVerdict::Pass},
        {"a bill adding a cent at the limit", {c(1000), true, c(1000), c(0.01), 1}, CreditVerdict::Refuse},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(sales::creditVerdict(k.check), k.verdict) << k.name;
    }
    // The limit is written without padding zeros: 1500 stays 1500 and 1500.5 keeps its one
    // decimal.
    EXPECT_EQ(sales::creditQuestion(c(1500)), u"欠款金额已经达到该客户的信用额度[1500]元，是否确定继续?"_s);
    EXPECT_EQ(sales::creditRefusal(c(1500.5)), u"欠款金额已经达到该客户的信用额度[1500.5]元，该单据不能保存。"_s);
}

TEST(SaleSave, shortStockListsEveryRowEachEndingInACarriageReturn)
{
    DataPacket rows(
        {{u"spid"_s, FieldType::String, 50}, {u"kcsl"_s, FieldType::String, 20}, {u"xssl"_s, FieldType::String, 20}});
    // Without rows even the heading is left out, so the text is empty.
    EXPECT_EQ(sales::shortStockMessage(sales::shortStockRows(rows)), QString());
    for (const auto &[part, held, wanted] : {std::tuple{u"P1"_s, u"10"_s, u"11"_s}, {u"P2"_s, u"0"_s, u"2.5"_s}}) {
        const int r = rows.appendRow();
        // Cells are set by column position, so this order must match the field list given to the
        // constructor above.
        rows.setText(r, 0, part);
        rows.setText(r, 1, held);
        rows.setText(r, 2, wanted);
    }
    EXPECT_EQ(sales::shortStockMessage(sales::shortStockRows(rows)),
              u"以下配件库存数量小于出库数量：\r配件编号[P1]，库存数量[10]，出库数量[11]\r"
              u"配件编号[P2]，库存数量[0]，出库数量[2.5]\r"_s);
}

sales::SaleHeader header()
{
    sales::SaleHeader h;
    h.counterpartyId = u"K1"_s;
    h.counterpartyName = u"客户一"_s;
    h.billTime = QDateTime(QDate(2026, 12, 15), QTime(14, 7, 33));
    h.warehouse = u"总仓库"_s;
    h.handler = u"陈刚"_s;
    h.paymentMethod = u"现金"_s;
    h.remark = u"加急"_s;
    h.operatorName = u"admin"_s;
    h.branchId = u"01"_s;
    h.operatorId = u"01"_s;
    // 100 paid, 5 discount and 15 deduction add up to the 120 due. The deduction is not ticked
    // here, so it reaches the packet only when a test ticks it.
    h.due = c(120);
    h.paid = c(100);
    h.discount = c(5);
    h.deduction = c(15);
    h.invoiceNo = u"FP1"_s;
    h.courier = u"顺丰"_s;
    h.courierFee = c(12);
    h.waybill = u"SF9"_s;
    return h;
}

// Renders row 0 only, so the packet needs at least one row. A null is written as "null" to keep it
// apart from an empty text, and currency fields go through their wire form.
QStringList cells(const DataPacket &p)
{
    QStringList out;
    for (int i = 0; i < p.fieldCount(); ++i) {
        const QString value = p.isNull(0, i)                              ? u"null"_s
                              : p.fields()[i].type == FieldType::Currency ? p.currency(0, i).toWire()
                                                                          : p.value(0, i).toString();
        out << p.fields()[i].name + u'=' + value;
    }
    return out;
}

TEST(SaleSave, theSettledHeaderCarriesWhatTheScreenShows)
{
    sales::SaleHeader h = header();
    h.orderId = u"XD1"_s;
    // The order number travels in old_id while DD_ID and zt stay null. The seconds of 14:07:33 are
    // dropped, and yfk is 0 because the deduction of 15 is not ticked.
    EXPECT_EQ(cells(sales::settledHeaderPacket(h)),
              (QStringList{u"ghs_id=K1"_s,     u"Ghs_Name=客户一"_s, u"rq=2026-12-15 14:07"_s,
                           u"ckmc=总仓库"_s,   u"ygmc=陈刚"_s,       u"fkfs=现金"_s,
                           u"bz=加急"_s,       u"U_name=admin"_s,    u"Chain_ID=01"_s,
                           u"u_id=01"_s,       u"old_id=XD1"_s,      u"yfje=120"_s,
                           u"sfje=100"_s,      u"yhje=5"_s,          u"yfk=0"_s,
                           u"Print=false"_s,   u"DD_ID=null"_s,      u"zt=null"_s,
                           u"InvoiceNO=FP1"_s, u"KhHyZt=0"_s,        u"Kdmc=顺丰"_s,
                           u"Kdje=12"_s,       u"Kddh=SF9"_s}));

    // A temporary bill made from an order names the temporary bill; the ticked deduction is sent;
    // "不用快递" sends no courier whatever was typed.
    h.temporaryId = u"LS0001"_s;
    h.deductionTicked = true;
    h.memberMode = true;
    h.courier = QString::fromUtf16(sales::noCourier);
    const DataPacket p = sales::settledHeaderPacket(h);
    EXPECT_EQ(p.text(0, p.fieldIndex(u"old_id")), u"LS0001"_s);
    EXPECT_EQ(p.number(0, p.fieldIndex(u"yfk")), 15);
    EXPECT_EQ(p.integer(0, p.fieldIndex(u"KhHyZt")), 1);
    // The fee of 12 and the waybill are still set in the header, so the packet builder itself has
    // to blank them.
    EXPECT_EQ(p.text(0, p.fieldIndex(u"Kdmc")), QString());
    EXPECT_EQ(p.currency(0, p.fieldIndex(u"Kdje")), Currency());
    EXPECT_EQ(p.text(0, p.fieldIndex(u"Kddh")), QString());
}

TEST(SaleSave, theTemporaryHeaderKeepsNoAmounts)
{
    sales::SaleHeader h = header();
    h.orderId = u"XD1"_s;
    h.temporaryId = u"TS7"_s;
    // Here the order number goes to DD_ID, old_id holds the temporary number and zt is 4. The
    // comparison is case-sensitive: the first field is Ghs_id, but ghs_id in the settled header.
    EXPECT_EQ(cells(sales::temporaryHeaderPacket(h)),
              (QStringList{u"Ghs_id=K1"_s, u"Ghs_Name=客户一"_s, u"rq=2026-12-15 14:07"_s, u"ckmc=总仓库"_s,
                           u"ygmc=陈刚"_s, u"fkfs=现金"_s, u"bz=加急"_s, u"U_name=admin"_s, u"Chain_ID=01"_s,
                           u"u_id=01"_s, u"Print=false"_s, u"DD_ID=XD1"_s, u"zt=4"_s, u"old_id=TS7"_s, u"KhHyZt=0"_s}));
}

TEST(SaleSave, thePrintedBalanceAddsTheBillsDebtAndDeduction)
{
    struct Case
    {
        double balance;
        bool isDebt;
        double billDebt, deduction;
        QString text;
    };
    // Count a debt as positive and a prepayment as negative, then add the bill's debt and the
    // deduction: 120 + 30 = 150 owed, -250 + 100 = -150 prepaid, -20 + 50 + 20 = 50 owed. Zero
    // takes the prepayment caption, even where the old balance was flagged as a debt.
    const Case cases[] = {
        {120, true, 30, 0, u"客户欠款：150.00"_s}, {250, false, 0, 100, u"客户预付：150.00"_s},
        {250, false, 0, 250, u"客户预付：0.00"_s}, {20, false, 50, 20, u"客户欠款：50.00"_s},
        {0, true, 0, 0, u"客户预付：0.00"_s},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(sales::printedBalance(c(k.balance), k.isDebt, c(k.billDebt), c(k.deduction)), k.text);
    }
}

} // namespace
