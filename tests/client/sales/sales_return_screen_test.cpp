// The sales return screen offscreen through the real proxy, on both backends: a settled sale
// loaded as the return's lines (rate, temporary costs, links), a member's sale returned by that
// member with the card refund behind the member's password, the headers' card refund, a return
// beyond the sale refused with the bill kept, and a temporary return saved against a sale and
// reopened.
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "lookups/TF_M_Pass.h"
#include "lookups/U_Public_settings.h"
#include "purchasing/stock_bill_packets.h"
#include "sales/TF_S_XSTH.h"
#include "sales/sale_save.h"
#include "sales/sales_entries.h"
#include "sales/sales_return.h"
#include "sales/sales_screens.h"
#include "sales_screen_fixture.h"
#include "screenshot.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <pickers/TF_Hint.h>
#include <pickers/pickers_screens.h>
#include <pickers/sales_part_picker.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Price is per unit and before the rate, so a line is worth price * quantity * rate. Stocked parts
// leave cost and name empty; a temporary part brings both itself.
struct SoldLine
{
    QString partId;
    double price, quantity, rate;
    Currency cost; // a temporary part's typed cost
    QString name;  // a temporary part's name
};

// The tests share one pattern: sell() books a real sale on the server, saleToReturn() describes
// that sale the way the screen expects it, and returnsOf() asks the database whether a return was
// really booked. The screen's own state is checked separately.
class SalesReturnScreen : public SalesScreenTest
{
protected:
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        // A skip raised inside the base SetUp only ends that function, so without this check the
        // seeding below would still run with no usable backend.
        if (IsSkipped()) {
            return;
        }
        // The rows here are the numbers the tests count on: K0 carries mr = 1 and is the customer
        // a new return starts with, K2 is an ordinary customer, and member H1 starts with 150 on
        // the card and the password 1234.
        seed({u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"TempSheet"_s, u"CustomerBasic"_s, u"Member"_s,
              u"Member_Account"_s, u"MemberSecret"_s, u"PersonnelBasic"_s},
             {
                 twoPartsSql(),
                 twoPartsStockSql(),
                 u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, mr, mrsj) VALUES "
                 "('K0', '散客', '', 0, 1, 0), ('K2', '张三汽修', '13800000000', 0, 0, 0)"_s,
                 u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Money, M_Pass) VALUES "
                 "('H1', '李四', 'ls', '13900000000', 150, '1234')"_s,
                 handlerSql(),
             });
    }
    // A settled sale through the server, as the sale screen sends it, `fromCard` of it paid by a
    // member's card; its number.
    QString sell(bool member, const QString &counterparty, const QList<SoldLine> &sold, Currency fromCard = {})
    {
        ClientDataSet lines;
        lines.createDataSet(sales::saleLineFields());
        double due = 0;
        for (const SoldLine &s : sold) {
            pickers::PickedLine l;
            l.partId = s.partId;
            l.partName = s.name;
            l.price = s.price;
            l.quantity = s.quantity;
            l.rate = s.rate;
            // The rate is already in the total: 100 * 2 * 0.9 gives 180. The server gets this
            // figure, and a return loaded from the sale must show the same one.
            l.total = s.price * s.quantity * s.rate;
            // A temporary part is known only by its reserved part code, so a SoldLine needs no
            // flag of its own.
            l.notStocked = s.partId == QString::fromUtf16(pickers::temporaryPartCode) ? 1 : 0;
            l.warehouse = u"总仓库"_s;
            l.cost = s.cost;
            pickers::appendPickedLine(lines, l);
            due += l.total;
        }
        sales::SaleHeader h;
        h.memberMode = member;
        h.counterpartyId = counterparty;
        h.billTime = QDateTime(QDate::currentDate(), QTime(9, 0));
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.paymentMethod = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.branchId = U_Public::Chain_ID;
        h.operatorId = U_Public::Uses_ID;
        h.due = Currency::fromDouble(due).value_or(Currency());
        // Paid and deduction always add up to due: a sale of 100 with 100 from the card has paid 0
        // and deduction 100, while one of 50 with nothing from the card has paid 50 and deduction
        // 0.
        h.paid = h.due - fromCard;
        h.deduction = fromCard;
        h.deductionTicked = !fromCard.isZero();
        QString number;
        const DataPacket head = sales::settledHeaderPacket(h);
        // A failed save is recorded with EXPECT, which does not stop the helper, and the number
        // may then come back empty. Callers therefore assert that it is not empty before they go
        // on.
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_PfXs(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(), head);
        })) << shownTexts();
        return number;
    }
    // Warehouse, handler, payment method and the nine o'clock time repeat what sell() wrote, so
    // the two must be changed together. The remark is not part of the sale sent; it is there to be
    // found again on the screen.
    sales::SaleToReturn saleToReturn(const QString &id, const QString &counterparty)
    {
        return {id,           counterparty, QDate::currentDate().toString(u"yyyy-MM-dd 09:00:00"_s),
                u"总仓库"_s,  u"陈刚"_s,    u"现金"_s,
                u"原单备注"_s};
    }
    // Settled returns are the PJ_CK rows with Dj_zt = 2, and TH_ID names the sale they belong to.
    // An empty result means that nothing was booked, which is how the tests prove a refusal left
    // no trace.
    QString returnsOf(const QString &saleId)
    {
        return column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 2 AND TH_ID = "_s + sql::quoted(saleId));
    }
};

TEST_F(SalesReturnScreen, aSaleIsLoadedAtItsRateWithTemporaryCostsAndTheLinksFollowTheLines)
{
    const QString sale = sell(false, u"K2"_s,
                              {{u"B01"_s, 100, 2, 0.9, {}, {}},
                               {u"B02"_s, 50, 1, 0.9, {}, {}},
                               {u"临时配件"_s, 30, 1, 0.9, *Currency::parse(u"12"_s), u"雨刮片"_s}});
    ASSERT_FALSE(sale.isEmpty());
    TF_S_XSTH screen;
    EXPECT_EQ(screen.KhID, u"K0"_s) << "a new return starts with the default customer";
    // Planted so that the check after loading can see it being cleared; on a new screen an empty
    // Temp_ID would prove nothing.
    screen.Temp_ID = u"ZC9"_s;
    screen.returnSale(saleToReturn(sale, u"K2"_s));

    EXPECT_EQ(screen.KhID, u"K2"_s);
    EXPECT_EQ(screen.TH_ID, sale);
    EXPECT_TRUE(screen.Temp_ID.isEmpty()) << "loading a sale drops the temporary return";
    ClientDataSet &lines = screen.lines();
    ASSERT_EQ(lines.RecordCount(), 3);
    struct Expected
    {
        QString partId, name;
        double total;
        int notStocked;
        double cost;
    };
    // Totals are after the rate of 0.9: 100 * 2 gives 180, 50 gives 45 and 30 gives 27. sell()
    // passed no name for B01 and B02, so their names have to come from elsewhere than the sold
    // line, while the temporary part keeps the name and the cost of 12 typed for it.
    const Expected expected[] = {
        {u"B01"_s, u"刹车片"_s, 180, 0, 0}, {u"B02"_s, u"机油格"_s, 45, 0, 0}, {u"临时配件"_s, u"雨刮片"_s, 27, 1, 12}};
    // The rows are compared by position, so the lines must be loaded in the order in which they
    // were sold.
    lines.First();
    for (const Expected &e : expected) {
        EXPECT_EQ(lines.FieldByName(u"P_ID").asString(), e.partId);
        EXPECT_EQ(lines.FieldByName(u"P_Name").asString(), e.name);
        EXPECT_DOUBLE_EQ(lines.FieldByName(u"zje").asFloat(), e.total) << e.partId.toStdString();
        EXPECT_DOUBLE_EQ(lines.FieldByName(u"dzl").asFloat(), 0.9);
        EXPECT_EQ(lines.FieldByName(u"Kc_SP").asInteger(), e.notStocked);
        EXPECT_DOUBLE_EQ(lines.FieldByName(u"cb").asFloat(), e.cost) << e.partId.toStdString();
        EXPECT_EQ(lines.FieldByName(u"W_Name").asString(), u"总仓库"_s);
        lines.Next();
    }
    // 180 + 45 + 27 makes 252, proposed as paid in full, which leaves nothing outstanding.
    EXPECT_EQ(screen.AdvEdit_yfje->text(), u"252.00"_s);
    EXPECT_EQ(screen.AdvEdit_sfje->text(), u"252.00"_s);
    EXPECT_EQ(screen.AdvEdit_qkje->text(), u"0.00"_s);
    EXPECT_EQ(screen.AdvEdit_bz->text(), u"原单备注"_s);
    test_support::screenshot(screen, u"TF_S_XSTH"_s);

    // Each deletion asks for confirmation, so one yes is queued before every call. Only after the
    // third line is gone must the link to the sale be dropped as well.
    for (int i = 0; i < 3; ++i) {
        dialogs->answers.push_back(true);
        screen.deleteLine();
    }
    EXPECT_TRUE(lines.IsEmpty());
    EXPECT_TRUE(screen.TH_ID.isEmpty()) << "a return without lines is tied to nothing";
    EXPECT_EQ(screen.AdvEdit_yfje->text(), u"0.00"_s);
}

// A member's sale is returned by that member. The refund goes onto the card only behind the card's
// password and only as far as the sale was paid by card; without the box it is paid out and no
// password is asked.
TEST_F(SalesReturnScreen, aMembersSaleIsReturnedByThatMemberAndTheCardRefundAsksForThePassword)
{
    // The two sales differ in how they were paid: the first takes its whole 100 from the card, the
    // second takes nothing. That difference decides what each return may put back.
    const QString byCard = sell(true, u"H1"_s, {{u"B01"_s, 100, 1, 1, {}, {}}}, Currency::fromInteger(100));
    const QString inCash = sell(true, u"H1"_s, {{u"B02"_s, 50, 1, 1, {}, {}}});
    ASSERT_FALSE(byCard.isEmpty());
    ASSERT_FALSE(inCash.isEmpty());
    const QString card = u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s;
    // 150 less the 100 paid by card. The later checks for 150 only mean something if the balance
    // really fell first.
    EXPECT_DOUBLE_EQ(column(card).toDouble(), 50);

    TF_S_XSTH screen;
    screen.returnSale(saleToReturn(byCard, u"H1"_s));
    ASSERT_TRUE(screen.memberMode()) << "a member's sale is returned by that member";
    EXPECT_EQ(screen.AdvEdit_Hykh->text(), u"H1"_s);
    EXPECT_EQ(screen.AdvEdit_Hymc->text(), u"李四"_s);
    EXPECT_EQ(screen.Notebook1->currentIndex(), 1);
    EXPECT_FALSE(screen.CheckBox_HyCzk->isHidden());
    EXPECT_EQ(screen.TH_ID, byCard);
    EXPECT_EQ(screen.AdvEdit_sfje->text(), u"100.00"_s);
    screen.CheckBox_HyCzk->setChecked(true);
    screen.CheckBox2->setChecked(false);
    test_support::screenshot(screen, u"TF_S_XSTH_member"_s);

    // True chooses a settled return, false a temporary one. The answer has to be queued before
    // save(), which asks while it is running.
    answerSaveMode(true);
    // The handler must be registered before save(), because the password dialog opens inside that
    // call. Here it is left without a password.
    onNext<TF_M_Pass>([](TF_M_Pass &pass) { pass.Button2->click(); });
    EXPECT_FALSE(screen.save());
    // The handler is used up only when its dialog appears, so an empty queue proves that the
    // question was put.
    EXPECT_TRUE(dialogs->handlers.empty()) << "the password was asked";
    EXPECT_EQ(returnsOf(byCard), QString()) << "without the password nothing is refunded";
    EXPECT_EQ(screen.lines().RecordCount(), 1) << "the bill stays for another try";
    EXPECT_EQ(screen.TH_ID, byCard);

    // Texts and answers left from the first try would otherwise mix with those of the second.
    dialogs->clear();
    answerSaveMode(true);
    onNext<TF_M_Pass>([](TF_M_Pass &pass) {
        pass.Edit1->setText(u"1234"_s);
        pass.Button1->click();
    });
    ASSERT_TRUE(screen.save()) << shownTexts();
    const QString refund = returnsOf(byCard);
    ASSERT_FALSE(refund.isEmpty());
    EXPECT_DOUBLE_EQ(column(card).toDouble(), 150) << "the refund went back onto the card";
    // A return is stored with negative amounts, so the 100 put back on the card reads as -100.
    // With the whole refund on the card, the cash amount ss stays 0.
    EXPECT_DOUBLE_EQ(column(u"SELECT FK_czk FROM PJ_CK WHERE id = "_s + sql::quoted(refund)).toDouble(), -100);
    EXPECT_DOUBLE_EQ(column(u"SELECT ss FROM PJ_CK WHERE id = "_s + sql::quoted(refund)).toDouble(), 0)
        << "no cash was paid out";

    // The cash sale gave the card nothing, so nothing of its return may go onto the card.
    dialogs->clear();
    screen.returnSale(saleToReturn(inCash, u"H1"_s));
    ASSERT_TRUE(screen.CheckBox_HyCzk->isChecked()) << "the box stays ticked after a save";
    answerSaveMode(true);
    // The password is right this time, so the refusal can only come from the limit: 50 is to be
    // refunded and 0 was paid by card.
    onNext<TF_M_Pass>([](TF_M_Pass &pass) {
        pass.Edit1->setText(u"1234"_s);
        pass.Button1->click();
    });
    EXPECT_FALSE(screen.save());
    EXPECT_TRUE(dialogs->texts().value(0).startsWith(u"服务器返回提示：退回储值卡金额[50.00]超过原单据"_s))
        << shownTexts();
    EXPECT_EQ(returnsOf(inCash), QString());

    // The refused bill is still on the screen and is saved again without being loaded anew. No
    // password handler is registered, and the shown texts are searched for the word so that an
    // unexpected prompt is noticed.
    screen.CheckBox_HyCzk->setChecked(false);
    dialogs->clear();
    answerSaveMode(true);
    ASSERT_TRUE(screen.save()) << shownTexts();
    EXPECT_TRUE(dialogs->handlers.empty());
    for (const QString &shown : dialogs->texts()) {
        EXPECT_FALSE(shown.contains(u"密码"_s)) << shown.toStdString();
    }
    EXPECT_NE(returnsOf(inCash), QString());
    // Still 150: the cash return has left the card alone.
    EXPECT_DOUBLE_EQ(column(card).toDouble(), 150);
}

// FK_czk carries the paid amount onto the card only for a member's return with the box ticked;
// KhHyZt names the counterparty kind in both headers.
TEST(SalesReturnPackets, theCardRefundAndTheCounterpartyKindTravelInTheHeaders)
{
    struct Case
    {
        bool member, ticked;
        double paid;
        double refund;
    };
    // The amounts keep four decimals, so 12.34567 becomes 12.3457. The last two cases each lack
    // one condition, the tick or the member, and must refund 0.
    const Case cases[] = {
        {true, true, 100, 100}, {true, true, 12.34567, 12.3457}, {true, false, 100, 0}, {false, true, 100, 0}};
    for (const Case &c : cases) {
        purchasing::BillHeader h;
        h.supplierId = c.member ? u"H1"_s : u"K2"_s;
        h.paid = h.due = c.paid;
        h.counterpartyKind = c.member ? 1 : 0;
        h.cardRefund = sales::cardRefund(c.member, c.ticked, c.paid);
        h.returnedId = u"XS1"_s;
        ClientDataSet settled;
        purchasing::fillSettledHeader(settled, h, purchasing::SettledKind::SalesReturn);
        EXPECT_DOUBLE_EQ(settled.FieldByName(u"FK_czk").asCurrency().toDouble(), c.refund) << c.paid;
        EXPECT_EQ(settled.FieldByName(u"KhHyZt").asInteger(), c.member ? 1 : 0);
        EXPECT_EQ(settled.FieldByName(u"TH_ID").asString(), u"XS1"_s);
        // The temporary header has the sale's number in DD_ID, filled from orderId, whereas the
        // settled header takes it from returnedId into TH_ID.
        h.orderId = h.returnedId;
        ClientDataSet temporary;
        purchasing::fillTemporaryHeader(temporary, h, 5);
        EXPECT_EQ(temporary.FieldByName(u"KhHyZt").asInteger(), c.member ? 1 : 0);
        EXPECT_EQ(temporary.FieldByName(u"DD_ID").asString(), u"XS1"_s);
        EXPECT_FALSE(temporary.FindField(u"FK_czk")) << "a temporary return refunds nothing";
    }
    // Kind 2 stands for the purchase side here: the counterparty field is added for the sales
    // return's kind 5 but must not appear in this packet.
    ClientDataSet receipt;
    purchasing::fillTemporaryHeader(receipt, purchasing::BillHeader{}, 2);
    EXPECT_FALSE(receipt.FindField(u"KhHyZt")) << "the purchase side's packet keeps its fields";
}

TEST_F(SalesReturnScreen, aCustomerReturnRefundsNothingOntoACardAndMoreThanWasSoldIsRefused)
{
    const QString sale = sell(false, u"K2"_s, {{u"B01"_s, 100, 2, 1, {}, {}}});
    ASSERT_FALSE(sale.isEmpty());
    const QString cardBefore = column(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s);
    TF_S_XSTH screen;
    // The screen is first put into member mode with the refund box ticked, so that loading a
    // customer's sale has to switch it back while the tick stays behind, hidden.
    screen.setMemberMode(true);
    screen.SelectHy(u"H1"_s);
    screen.CheckBox_HyCzk->setChecked(true);
    screen.returnSale(saleToReturn(sale, u"K2"_s));
    ASSERT_FALSE(screen.memberMode());
    EXPECT_TRUE(screen.CheckBox_HyCzk->isHidden());
    screen.CheckBox2->setChecked(false);
    ClientDataSet &lines = screen.lines();
    lines.First();
    // Quantity and total are written straight into the row, so both must be set to agree: 3 * 100
    // is 300, one piece more than the 2 sold.
    lines.Edit();
    lines.FieldByName(u"sl").setFloat(3);
    lines.FieldByName(u"zje").setFloat(300);
    lines.Post();

    answerSaveMode(true);
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(dialogs->texts().value(0), u"服务器返回提示：配件[B01]的退货数量[3]超过原单据可退数量[2]！"_s)
        << shownTexts();
    EXPECT_EQ(lines.RecordCount(), 1) << "the refused return stays on the screen";
    EXPECT_EQ(screen.TH_ID, sale);
    EXPECT_EQ(returnsOf(sale), QString());
    dialogs->clear();

    // Back to the 2 sold, on the same kept line. That this save succeeds shows the refused try
    // used up none of the returnable quantity.
    lines.Edit();
    lines.FieldByName(u"sl").setFloat(2);
    lines.FieldByName(u"zje").setFloat(200);
    lines.Post();
    answerSaveMode(true);
    ASSERT_TRUE(screen.save()) << shownTexts();
    EXPECT_NE(returnsOf(sale), QString());
    EXPECT_EQ(column(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), cardBefore)
        << "customer mode puts nothing onto a card, whatever the hidden box shows";
    // The 2 sold and the 2 returned cancel out. Had the refused return of 3 been booked too, 13
    // would be found here.
    EXPECT_EQ(column(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s).toDouble(), 10.0);
}

TEST_F(SalesReturnScreen, aTemporaryReturnKeepsItsSaleWarehousesAndCostsAndIsReplacedWhenSettled)
{
    const QString sale =
        sell(false, u"K2"_s,
             {{u"B01"_s, 100, 1, 1, {}, {}}, {u"临时配件"_s, 30, 1, 1, *Currency::parse(u"12"_s), u"雨刮片"_s}});
    ASSERT_FALSE(sale.isEmpty());
    TF_S_XSTH screen;
    screen.returnSale(saleToReturn(sale, u"K2"_s));
    answerSaveMode(false);
    ASSERT_TRUE(screen.save()) << shownTexts();
    // TempSheet has a row for each line with the bill's number repeated, so DISTINCT folds the two
    // rows into one.
    const QString temporary = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 5"_s);
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(column(u"SELECT DISTINCT DD_ID FROM TempSheet WHERE zt = 5"_s), sale) << "the sale travels in DD_ID";
    EXPECT_EQ(column(u"SELECT TempSpxx_Cb FROM TempSheet WHERE zt = 5 AND TempSpxx_Kc_SP = 1"_s).toDouble(), 12.0);
    EXPECT_TRUE(screen.lines().IsEmpty());

    sales::ChosenBill bill;
    bill.id = temporary;
    bill.counterpartyId = u"K2"_s;
    bill.counterpartyKind = 0;
    bill.dateTime = QDate::currentDate().toString(u"yyyy-MM-dd 09:00:00"_s);
    bill.handler = u"陈刚"_s;
    bill.paymentMethod = u"现金"_s;
    bill.warehouse = u"总仓库"_s;
    // Set on purpose, so that the check below sees loadTemporaryReturn() clear it.
    screen.TH_ID = sale;
    screen.loadTemporaryReturn(bill);
    EXPECT_EQ(screen.Temp_ID, temporary);
    EXPECT_TRUE(screen.TH_ID.isEmpty()) << "a temporary return is not tied to its sale again";
    ASSERT_EQ(screen.lines().RecordCount(), 2);
    // The temporary part was sold second and is therefore the last line. Its name, cost and
    // warehouse must survive the trip through TempSheet.
    screen.lines().Last();
    EXPECT_EQ(screen.lines().FieldByName(u"P_Name").asString(), u"雨刮片"_s);
    EXPECT_DOUBLE_EQ(screen.lines().FieldByName(u"cb").asFloat(), 12.0);
    EXPECT_EQ(screen.lines().FieldByName(u"W_Name").asString(), u"总仓库"_s);

    screen.CheckBox2->setChecked(false);
    answerSaveMode(true);
    ASSERT_TRUE(screen.save()) << shownTexts();
    // Settling does not delete the temporary rows; they stay under their number and are marked
    // with SaveZT = 1.
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporary)), u"1"_s);
}

} // namespace
