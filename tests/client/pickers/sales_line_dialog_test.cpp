// "输入金额或配件数量" through its entry point: the refusals, the amount chain, the stock and cost
// of the chosen warehouse, the remembered warehouse and the last sales to the customer or member.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "grids/data_grid.h"
#include "sales_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;
using pickers::SalesCounterparty;
using pickers::SalesLineRequest;

namespace {

// The request the tests start from, matching part B01 of the fixture. A test changes its own copy,
// so an expected value can be traced to these figures plus that change.
SalesLineRequest brakePads()
{
    SalesLineRequest r;
    r.partId = u"B01"_s;
    r.partName = u"刹车片"_s;
    r.partSize = u"GDB1330"_s;
    r.brand = u"博世"_s;
    r.priceCaption = u"售价："_s;
    r.price = Currency::fromInteger(80);
    r.quantity = 1;
    r.rate = 1;
    r.warehouse = u"一号库"_s;
    // These fill the price menu in this order; the retail price of 100 is the entry at index 1
    // that a test below triggers.
    r.otherPrices = {{u"批发价格1："_s, Currency::fromInteger(80)}, {u"零售价格："_s, Currency::fromInteger(100)}};
    return r;
}

using SalesLineDialog = SalesPickersTest;

// The rate is checked before the warehouse: with 1.5 and 三号库 both wrong, just the rate message
// appears. Zero and negative rates pass. A refused line leaves the caller without an entry.
TEST_F(SalesLineDialog, theLineIsRefusedOnlyForARateAboveOneOrNoWarehouse)
{
    struct Case
    {
        QString rate;
        QString warehouse;
        QString shown;
    } cases[] = {
        {u"1.5"_s, u"一号库"_s, u"折扣率不能大于1！"_s},
        {u"1"_s, u"一号库"_s, {}},
        {u"0"_s, u"一号库"_s, {}},
        {u"-0.5"_s, u"一号库"_s, {}},
        {u"0.9"_s, u"三号库"_s, u"请选择仓库！"_s}, // not the operator's
        {u"1.5"_s, u"三号库"_s, u"折扣率不能大于1！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate.toStdString() + ' ' + c.warehouse.toStdString());
        dialogs->clear();
        QString stock;
        // Queued before the call because the dialog runs inside enterSalesLine; what the lambda
        // stores through its references is compared once that call has returned.
        onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
            stock = line.Label11->text();
            line.AdvEdit1->setText(c.rate);
            line.Button1Click();
        });
        SalesLineRequest r = brakePads();
        r.warehouse = c.warehouse;
        const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(r);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(entry.has_value(), c.shown.isEmpty());
        // The fixture holds 9 of B01 in 三号库, yet the dialog shows 0, as that warehouse is not
        // among the permitted ones.
        EXPECT_EQ(stock, c.warehouse == u"一号库"_s ? u"5"_s : u"0"_s);
        if (entry) {
            EXPECT_DOUBLE_EQ(entry->rate, c.rate.toDouble());
            EXPECT_EQ(entry->warehouse, u"一号库"_s);
        }
    }
}

TEST_F(SalesLineDialog, priceRateQuantityAndTotalFollowEachOther)
{
    QString total, priceFromTotal, priceAtZero, afterMenu;
    onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
        EXPECT_EQ(line.Label1->text(), u"售价："_s);
        line.AdvEdit3->setText(u"2"_s);
        line.AdvEdit1->setText(u"0.9"_s);
        total = line.AdvEdit4->text();
        line.AdvEdit4->setText(u"90"_s);
        // setText() does not emit textEdited, which Qt reserves for the user's typing, so the
        // signal is sent by hand to make the total drive the price.
        emit line.AdvEdit4->textEdited(u"90"_s);
        priceFromTotal = line.AdvEdit2->text();
        line.PopupMenu1->actions().at(1)->trigger();
        afterMenu = line.AdvEdit2->text() + u'/' + line.AdvEdit4->text();
        line.AdvEdit3->setText(u"0"_s);
        line.AdvEdit4->setText(u"90"_s);
        emit line.AdvEdit4->textEdited(u"90"_s);
        priceAtZero = line.AdvEdit2->text();
        line.AdvEdit3->setText(u"3"_s);
        line.AdvEdit2->setText(u"12.5"_s);
        line.AdvEdit5->setText(u"加急"_s);
        line.Button1Click();
    });
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(brakePads());
    EXPECT_EQ(total, u"144.00"_s);
    EXPECT_EQ(priceFromTotal, u"50.00"_s);
    EXPECT_EQ(afterMenu, u"100.00/180.00"_s);
    EXPECT_EQ(priceAtZero, u"0.00"_s);
    ASSERT_TRUE(entry);
    // 12.5 is put together as 12 plus 5000 units, a unit being one ten-thousandth.
    EXPECT_EQ(entry->price, Currency::fromInteger(12) + Currency::fromUnits(5000));
    EXPECT_DOUBLE_EQ(entry->quantity, 3);
    EXPECT_DOUBLE_EQ(entry->rate, 0.9);
    EXPECT_EQ(entry->remark, u"加急"_s);
}

// The first dialog switches to 二号库 and is then rejected, the second is opened with no warehouse
// and rejected too. The settings file must still name 二号库 at the end, so the choice is stored
// without the line being accepted and an empty start does not overwrite it.
TEST_F(SalesLineDialog, theWarehouseShowsItsStockAndCostAndIsRemembered)
{
    QString remembered, stock, cost;
    bool costShown = false;
    onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
        line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(u"二号库"_s));
        // The change handler is called directly, so the test does not depend on which combo box
        // signal triggers it.
        line.AdvComboBox_ckChange();
        stock = line.Label11->text();
        cost = line.Label_Cbj->text();
        costShown = !line.Label_Cbj->isHidden(); // admin holds the cost right
        line.reject();
    });
    EXPECT_FALSE(pickers::enterSalesLine(brakePads()));
    EXPECT_EQ(stock, u"3"_s);
    EXPECT_EQ(cost, u"62.00"_s);
    EXPECT_TRUE(costShown);
    onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
        remembered = line.AdvComboBox_ck->currentText();
        line.reject();
    });
    SalesLineRequest r = brakePads();
    r.warehouse.clear();
    pickers::enterSalesLine(r); // the opener's empty choice wins over the remembered one
    EXPECT_EQ(remembered, QString());
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_Sl_Ck"_s, u"AdvComboBox_ck"_s), u"二号库"_s);
}

// Runs under another operator name so that the rights string decides. All 40 positions are '1'
// except the one under test, which leaves that position as the sole difference between the two
// passes.
TEST_F(SalesLineDialog, theCostIsShownOnlyWithItsRight)
{
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"收银员"_s;
    for (const QChar right : {u'0', u'1'}) {
        QString rights(40, u'1');
        rights[34] = right; // position 35 of the stock rights: 添加配件时显示成本价
        U_Public::Qx[3] = rights;
        bool costShown = false;
        onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
            // isHidden() reads the label's own state, so the answer does not depend on the dialog
            // being on screen.
            costShown = !line.Label_Cbj->isHidden() && !line.Label14->isHidden();
            line.reject();
        });
        pickers::enterSalesLine(brakePads());
        EXPECT_EQ(costShown, right == u'1');
    }
    U_Public::U_Name = admin;
}

// The same id is used for 25 customer sales and 3 member sales, so a list that ignored the kind
// would count 28. Customer shows 20 of its 25 rows and says so in the caption, Member shows its 3
// without that note. A counterparty of None or an empty id brings no list at all.
TEST_F(SalesLineDialog, theRecordListShowsTheNewestTwentySalesOfThatKindOfCounterparty)
{
    sales(u"B01"_s, u"H001"_s, 0, 25); // as a customer id
    sales(u"B01"_s, u"H001"_s, 1, 3);  // as a member card
    struct Case
    {
        SalesCounterparty counterparty;
        QString id;
        int rows;
        QString caption;
    } cases[] = {
        {SalesCounterparty::Customer, u"H001"_s, 20, u"[王会员]对该商品的销售记录(只显示前20条)"_s},
        {SalesCounterparty::Member, u"H001"_s, 3, u"[王会员]对该商品的销售记录"_s},
        {SalesCounterparty::None, u"H001"_s, -1, {}},
        {SalesCounterparty::Customer, {}, -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        // Stays -1 unless the grid is visible, which keeps a hidden list apart from a visible one
        // without rows.
        int rows = -1;
        QString caption;
        int height = 0;
        onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
            if (!line.DBGridEh3->isHidden()) {
                rows = line.CDS_LS->RecordCount();
                caption = line.Label13->text();
            }
            height = line.height();
            if (c.rows == 20) {
                test_support::screenshot(line, u"TF_Sl_Ck"_s);
            }
            line.reject();
        });
        SalesLineRequest r = brakePads();
        r.counterparty = c.counterparty;
        r.counterpartyId = c.id;
        r.counterpartyName = u"王会员"_s;
        pickers::enterSalesLine(r);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(caption, c.caption);
        // The dialog is 326 high without the record list and grows to 560 with it.
        EXPECT_EQ(height, c.rows < 0 ? 326 : 560);
    }
}

} // namespace
