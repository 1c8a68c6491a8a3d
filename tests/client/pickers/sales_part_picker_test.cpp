// "选择配件" against the small shop of sales_fixture.h: both lists and their filters, the price and
// rate a chosen part starts with, the lines handed back field by field, the grid's edits and the
// questions on leaving.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_lookups.h"
#include "sales_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_SelectPrice.h>
#include <pickers/TF_SelectSPck.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/TF_TempSpxx.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;
using pickers::PickedLine;
using pickers::SalesPickerRequest;

namespace {

// "P_ID@w_name" of every row, "|" between them.
QString partsAt(ClientDataSet &rows)
{
    // Rows are joined in dataset order, so comparing the result also checks the sorting. The loop
    // leaves the cursor past the last row; a caller that goes on to pick a part must set the
    // record number first. No rows give an empty string.
    QStringList found;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        found << rows.FieldByName(u"P_ID").asString() + u'@' + rows.FieldByName(u"w_name").asString();
    }
    return found.join(u'|');
}

// By default a customer on price level 1 with rate 0.95, so B01 starts at 80 and one piece comes
// to 76. Prices and rate are unlocked and no temporary part is offered unless a test changes that
// in its copy.
SalesPickerRequest customer(int level = 1, double rate = 0.95)
{
    SalesPickerRequest r;
    r.caption = u"选择配件 客户：张三"_s;
    r.counterpartyId = u"K001"_s;
    r.counterpartyName = u"张三"_s;
    r.priceLevel = level;
    r.defaultRate = rate;
    return r;
}

// Two ways to search: one calls Query() and just fills the list, the other presses Enter in the
// search box, which may go on to pick a part.
class SalesPartPicker : public SalesPickersTest
{
protected:
    static void search(TF_SelectSPck &picker, const QString &text)
    {
        picker.AdvEdit1->setText(text);
        picker.Query();
    }
    void typeEnter(TF_SelectSPck &picker, const QString &text)
    {
        picker.AdvEdit1->setText(text);
        // A real key event is needed, because picking a single match belongs to the Enter key and
        // not to Query().
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return);
    }
};

// Checks the statement itself, without opening the dialog. F01 is missing throughout because it
// has no stock row, and X01 because it is stopped although 4 are in stock; that is why category
// 00000001, which holds just these two, comes back empty. B02 has a stock row of zero and so
// appears only when zero stock is shown.
TEST_F(SalesPartPicker, theFirstPageListsOnePartPerPermittedWarehouseWithStock)
{
    struct Case
    {
        const char *what;
        // The filter's fields are search text, category codes, warehouse and whether zero stock is
        // hidden; an empty filter hides it. The category codes go in as an already quoted SQL
        // list.
        pickers::PartFilter filter;
        QString rows;
    } cases[] = {
        {"all warehouses, zero stock hidden", {}, u"B01@一号库|B01@二号库"_s},
        {"zero stock shown", {{}, {}, {}, false}, u"B01@一号库|B01@二号库|B02@一号库"_s},
        {"one warehouse", {{}, {}, u"二号库"_s, true}, u"B01@二号库"_s},
        {"a warehouse not permitted is still its own choice", {{}, {}, u"三号库"_s, true}, u"B01@三号库"_s},
        {"search by barcode", {u"6901"_s, {}, {}, false}, u"B01@一号库|B01@二号库"_s},
        {"search by suitable model", {u"宝来"_s, {}, {}, false}, u"B02@一号库"_s},
        {"search by short code", {u"scp"_s, {}, {}, false}, u"B01@一号库|B01@二号库|B02@一号库"_s},
        {"search text stays a literal", {u"x' OR '1'='1"_s, {}, {}, false}, u""_s},
        {"category", {{}, u"'00000001'"_s, {}, false}, u""_s},
        {"category with its parts", {{}, u"'00000002'"_s, {}, true}, u"B01@一号库|B01@二号库"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet rows;
        ASSERT_TRUE(U_Public::Select_SQL(pickers::allPartsSql(c.filter, U_Public::Get_WareList()), rows))
            << shownTexts();
        EXPECT_EQ(partsAt(rows), c.rows);
    }
}

// F01 gets stock in 二号库 first, as otherwise the root would list the same rows as its child
// category. Selecting a tree node is enough to run the query; the test never calls Query() itself.
TEST_F(SalesPartPicker, theCategoryTreeNarrowsTheListAndItsRootShowsAllAgain)
{
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('F01', '二号库', 2)"_s),
              QString());
    QStringList seen;
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        seen << partsAt(*picker.CDS_Spxx); // nothing runs before the operator asks
        QTreeWidgetItem *root = picker.RzTreeView1->topLevelItem(0);
        // A failed ASSERT in a lambda leaves just the lambda, so the comparison of the collected
        // rows below still runs and fails as well.
        ASSERT_TRUE(root && root->childCount() == 1);
        picker.RzTreeView1->setCurrentItem(root->child(0));
        seen << partsAt(*picker.CDS_Spxx);
        picker.RzTreeView1->setCurrentItem(root);
        seen << partsAt(*picker.CDS_Spxx);
        picker.reject();
    });
    pickers::selectSalesParts(customer());
    EXPECT_EQ(seen, (QStringList{QString(), u"B01@一号库|B01@二号库"_s, u"B01@一号库|B01@二号库|F01@二号库"_s}));
}

// One row must remain out of four kinds of history: the three sales of B01, one piece each, add up
// to 3. X01 drops out as stopped, B02 as another customer's, F01 as a purchase. The sum is per
// part and not per warehouse, so the warehouse is empty, which is why a pick from this page must
// ask for one.
TEST_F(SalesPartPicker, theSecondPageListsWhatTheCounterpartyBoughtSummed)
{
    sales(u"B01"_s, u"K001"_s, 0, 3);
    sales(u"X01"_s, u"K001"_s, 0, 1); // stopped since
    sales(u"B02"_s, u"K002"_s, 0, 1); // another customer
    // Has the same counterparty id as the sales but zt 2 instead of 4, so just the kind of
    // movement can keep it out.
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, sl) VALUES "
                                       "('RK1', 2, 'F01', 'K001', 4)"_s),
              QString()); // a purchase, not a sale
    ClientDataSet rows;
    ASSERT_TRUE(U_Public::Select_SQL(pickers::counterpartyPartsSql({}, u"K001"_s), rows)) << shownTexts();
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(u"P_ID").asString(), u"B01"_s);
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"xssl").asFloat(), 3);
    EXPECT_EQ(rows.FieldByName(u"w_name").asString(), QString());
    EXPECT_EQ(rows.FieldByName(u"cx").asString(), u"制动系统"_s);
    EXPECT_TRUE(rows.FieldByName(u"rq").asString().startsWith(u"2026-12-01"_s));
    // 盘 occurs in the name of B02, which K001 never bought, so the search narrows the customer's
    // own parts and does not widen them.
    ASSERT_TRUE(U_Public::Select_SQL(pickers::counterpartyPartsSql({u"盘"_s, {}, {}, true}, u"K001"_s), rows));
    EXPECT_TRUE(rows.IsEmpty());
}

TEST_F(SalesPartPicker, pickedLinesComeBackFieldByFieldWithTheirPricesRatesAndWarehouses)
{
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        EXPECT_EQ(picker.windowTitle(), u"选择配件 客户：张三"_s);
        EXPECT_TRUE(picker.CheckBox1->isChecked());
        EXPECT_EQ(picker.AdvComboBox_ck->itemText(0), u"所有仓库"_s);
        EXPECT_TRUE(picker.Button1->isHidden());
        search(picker, u"刹车"_s);
        ASSERT_EQ(partsAt(*picker.CDS_Spxx), u"B01@一号库|B01@二号库"_s);
        // Record numbers start at 1, so this is the 二号库 row, and the quantity dialog must open on
        // that warehouse.
        picker.CDS_Spxx->setRecNo(2);
        picker.SelectPart(); // through the quantity dialog below
        picker.CDS_Spxx->setRecNo(1);
        picker.SelectPart(); // the same part again, from the other warehouse
        test_support::screenshot(picker, u"TF_SelectSPck"_s);
        picker.Save();
    });
    onNext<TF_Sl_Ck>([](TF_Sl_Ck &line) {
        EXPECT_EQ(line.AdvEdit2->text(), u"80.00"_s); // trade price 1
        EXPECT_EQ(line.AdvEdit1->text(), u"0.950"_s);
        EXPECT_EQ(line.AdvComboBox_ck->currentText(), u"二号库"_s);
        EXPECT_EQ(line.Label11->text(), u"3"_s);
        // Of the five entries, index 3 is the retail price and index 4 the last price charged;
        // other tests rely on these positions.
        EXPECT_EQ(line.PopupMenu1->actions().size(), 5);
        line.AdvEdit3->setText(u"2"_s);
        line.AdvEdit5->setText(u"左前"_s);
        line.Button1Click();
    });
    onNext<TF_Sl_Ck>([](TF_Sl_Ck &line) {
        EXPECT_EQ(line.AdvComboBox_ck->currentText(), u"一号库"_s);
        line.PopupMenu1->actions().at(3)->trigger(); // 零售价格：100.00
        line.AdvEdit1->setText(u"0.8"_s);
        line.Button1Click();
    });
    const QList<PickedLine> lines = pickers::selectSalesParts(customer());
    ASSERT_EQ(lines.size(), 2) << shownTexts();
    const PickedLine &first = lines[0];
    EXPECT_EQ(first.partId, u"B01"_s);
    EXPECT_EQ(first.partName, u"刹车片"_s);
    EXPECT_EQ(first.unit, u"套"_s);
    EXPECT_EQ(first.barcode, u"6901"_s);
    EXPECT_DOUBLE_EQ(first.price, 80);
    EXPECT_DOUBLE_EQ(first.quantity, 2);
    EXPECT_DOUBLE_EQ(first.total, 152);
    EXPECT_EQ(first.remark, u"左前"_s);
    EXPECT_DOUBLE_EQ(first.rate, 0.95);
    EXPECT_EQ(first.size, u"GDB1330"_s);
    EXPECT_EQ(first.brand, u"博世"_s);
    EXPECT_EQ(first.origin, u"德国"_s);
    EXPECT_EQ(first.partClass, u"制动系统"_s);
    EXPECT_EQ(first.notStocked, 0);
    EXPECT_EQ(first.warehouse, u"二号库"_s);
    // A stocked part is handed back with a zero cost; the temporary part further down is the line
    // that carries one.
    EXPECT_EQ(first.cost, Currency());
    // The retail price chosen from the menu replaces the starting 80, and the second pick of B01
    // stays a line of its own instead of adding to the first.
    EXPECT_DOUBLE_EQ(lines[1].price, 100);
    EXPECT_DOUBLE_EQ(lines[1].rate, 0.8);
    EXPECT_DOUBLE_EQ(lines[1].quantity, 1);
    EXPECT_DOUBLE_EQ(lines[1].total, 80);
    EXPECT_EQ(lines[1].warehouse, u"一号库"_s);
}

// Level 0 takes the retail price, 3 the third trade price, 4 the last price charged to this
// counterparty, and -1 prices by member type. H001's type pays member prices, so 90; H002's does
// not, so retail 100. The member's rate is the lower of the category rate and the request's
// default: 0.8 against 1 gives 0.8, against 0.7 gives 0.7. For an unknown level the price stays
// zero while the default rate still applies.
TEST_F(SalesPartPicker, thePriceLevelGivesTheStartingPriceAndRate)
{
    // One sale as a customer and one as a member at different prices, so a last price taken from
    // the wrong counterparty shows up as the other figure.
    sales(u"B01"_s, u"K001"_s, 0, 1, 77.5);
    sales(u"B01"_s, u"H001"_s, 1, 1, 66);
    struct Case
    {
        const char *what;
        int level;
        QString counterparty;
        double defaultRate;
        QString price;
        QString rate;
    } cases[] = {
        {"retail", 0, u"K001"_s, 1, u"100.00"_s, u"1.000"_s},
        {"trade price 3", 3, u"K001"_s, 0.9, u"70.00"_s, u"0.900"_s},
        {"last price charged", 4, u"K001"_s, 1, u"77.50"_s, u"1.000"_s},
        {"member type with member prices, category rate lower", -1, u"H001"_s, 1, u"90.00"_s, u"0.800"_s},
        {"member type with member prices, default rate lower", -1, u"H001"_s, 0.7, u"90.00"_s, u"0.700"_s},
        {"member type without member prices", -1, u"H002"_s, 1, u"100.00"_s, u"0.850"_s},
        {"an unknown level sets no price", 7, u"K001"_s, 1, u"0.00"_s, u"1.000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString price, rate, lastEntry;
        onNext<TF_SelectSPck>([](TF_SelectSPck &picker) {
            search(picker, u"GDB1330"_s);
            picker.SelectPart();
        });
        onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
            price = line.AdvEdit2->text();
            rate = line.AdvEdit1->text();
            lastEntry = line.PopupMenu1->actions().value(4)->text();
            // Rejecting adds no line, so the picker closes without asking about picked parts.
            line.reject();
        });
        SalesPickerRequest r = customer(c.level, c.defaultRate);
        r.counterpartyId = c.counterparty;
        pickers::selectSalesParts(r);
        EXPECT_EQ(price, c.price);
        EXPECT_EQ(rate, c.rate);
        // The last price depends on the counterparty and not on the level; H002 has bought nothing
        // and gets 0.00.
        const QString last = c.counterparty == u"K001"_s   ? u"77.50"_s
                             : c.counterparty == u"H001"_s ? u"66.00"_s
                                                           : u"0.00"_s;
        EXPECT_EQ(lastEntry, u"最近售价："_s + last);
    }
}

// Goes through the three outcomes of Enter. No match leaves the text selected, so the next typing
// replaces it; several matches stay listed with no line dialog; exactly one match opens the line
// dialog at once.
TEST_F(SalesPartPicker, enterInTheSearchPicksOneMatchAndMovesToSeveral)
{
    bool lineDialogOpened = false;
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        typeEnter(picker, u"没有这个"_s);
        EXPECT_EQ(picker.AdvEdit1->selectedText(), u"没有这个"_s);
        typeEnter(picker, u"scp"_s); // several rows: no dialog
        // B01 in both permitted warehouses; B02 shares the short code but its zero stock is hidden
        // by default.
        EXPECT_EQ(picker.CDS_Spxx->RecordCount(), 2);
        typeEnter(picker, u"二号库"_s); // nothing: warehouses are not searched
        // Index 0 is the entry for all warehouses, so 2 is 二号库, which cuts the barcode's two rows
        // down to one.
        picker.AdvComboBox_ck->setCurrentIndex(2);
        typeEnter(picker, u"6901"_s); // one row in 二号库
        EXPECT_EQ(picker.CDS_Select->RecordCount(), 1);
        // Answers Yes to the question on leaving, which the picked line brings up.
        dialogs->answers = {true};
        picker.reject();
    });
    onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
        lineDialogOpened = true;
        EXPECT_EQ(line.Label2->text(), u"B01"_s);
        line.Button1Click();
    });
    EXPECT_TRUE(pickers::selectSalesParts(customer()).isEmpty());
    EXPECT_TRUE(lineDialogOpened);
    // The full list of texts is compared, so it also proves that the searches without a match
    // showed no message.
    EXPECT_EQ(dialogs->texts(), QStringList{u"已经选择了商品，是否要退出?"_s});
}

// Runs the same steps unlocked and locked. Unlocked, the price typed in the grid becomes 1, the
// chooser then sets 70, and the total is 70 x 0.95 = 66.5. Locked, the price stays 80 through both
// attempts and the total is 80 x 0.95 = 76.
TEST_F(SalesPartPicker, lockedPriceAndRateStayLockedInTheDialogTheGridAndThePriceChooser)
{
    for (const bool priceLocked : {false, true}) {
        SCOPED_TRACE(priceLocked);
        // Starting from true, the locked pass can succeed only if the handlers ran and found the
        // controls disabled.
        bool priceOpen = true, totalOpen = true, menuOpen = true, rateOpen = true, chooserOpen = true;
        QString priceAfterTyping;
        onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
            search(picker, u"GDB1330"_s);
            picker.SelectPart();
            chooserOpen = picker.SpeedButton_dj->isEnabled();
            const QModelIndex price = picker.DBGridEh3->model()->index(0, picker.DBGridEh3->columnIndex(u"dj"));
            picker.DBGridEh3->setCurrentIndex(price);
            picker.DBGridEh3->edit(price);
            // No editor may exist when the price is locked, so its absence is accepted here and
            // the price read afterwards decides.
            if (auto *editor = picker.DBGridEh3->findChild<QLineEdit *>()) {
                editor->setText(u"1"_s);
                // Commits through the delegate, as setText() alone would leave the value in the
                // editor and the dataset unchanged.
                picker.DBGridEh3->itemDelegate()->setModelData(editor, picker.DBGridEh3->model(), price);
            }
            priceAfterTyping = picker.CDS_Select->FieldByName(u"dj").asString();
            picker.ChoosePrice(); // no chooser when locked
            picker.Save();
        });
        onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
            priceOpen = line.AdvEdit2->isEnabled();
            totalOpen = line.AdvEdit4->isEnabled();
            menuOpen = line.SpeedButton10->isEnabled();
            rateOpen = line.AdvEdit1->isEnabled();
            line.Button1Click();
        });
        // Queued just for the pass in which a chooser opens, because a handler left over would be
        // waiting for a dialog that never comes.
        if (!priceLocked) {
            onNext<TF_SelectPrice>([](TF_SelectPrice &prices) {
                prices.CDS_Price->setRecNo(3); // 批发价格3
                prices.accept();
            });
        }
        SalesPickerRequest r = customer();
        r.priceLocked = priceLocked;
        r.rateLocked = priceLocked;
        const QList<PickedLine> lines = pickers::selectSalesParts(r);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(priceOpen, !priceLocked);
        EXPECT_EQ(totalOpen, !priceLocked);
        EXPECT_EQ(menuOpen, !priceLocked);
        EXPECT_EQ(rateOpen, !priceLocked);
        EXPECT_EQ(chooserOpen, !priceLocked);
        EXPECT_DOUBLE_EQ(priceAfterTyping.toDouble(), priceLocked ? 80 : 1);
        EXPECT_DOUBLE_EQ(lines[0].price, priceLocked ? 80 : 70);
        EXPECT_DOUBLE_EQ(lines[0].total, priceLocked ? 76 : 66.5);
    }
}

// Types into one cell of a line that starts at price 80, quantity 1 and rate 1. 12.345678 is kept
// as 12.3457, quantity 3 makes 240, and rate 0.333 makes 26.64. A rate of 1.2 is refused with a
// message and the old rate stays; text that is no number leaves the quantity at 1 without a
// message.
TEST_F(SalesPartPicker, gridEditsKeepFourDecimalsAndTheRateRule)
{
    struct Case
    {
        QString field;
        QString typed;
        double price, quantity, rate, total;
        QString shown;
    } cases[] = {
        {u"dj"_s, u"12.345678"_s, 12.3457, 1, 1, 12.3457, {}},
        {u"sl"_s, u"3"_s, 80, 3, 1, 240, {}},
        {u"dzl"_s, u"0.333"_s, 80, 1, 0.333, 26.64, {}},
        {u"dzl"_s, u"1.2"_s, 80, 1, 1, 80, u"折扣率不能大于1！"_s},
        {u"sl"_s, u"abc"_s, 80, 1, 1, 80, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs->clear();
        PickedLine line;
        onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
            search(picker, u"GDB1330"_s);
            picker.SelectPart();
            const QModelIndex cell = picker.DBGridEh3->model()->index(0, picker.DBGridEh3->columnIndex(c.field));
            picker.DBGridEh3->setCurrentIndex(cell);
            picker.DBGridEh3->edit(cell);
            auto *editor = picker.DBGridEh3->findChild<QLineEdit *>();
            // The editor has to be open here, since these fields are unlocked; without it there
            // would be nothing to type into.
            ASSERT_TRUE(editor);
            editor->setText(c.typed);
            picker.Save(); // posts the pending edit first
        });
        onNext<TF_Sl_Ck>([](TF_Sl_Ck &l) {
            // Replaces the customer's 0.95, so the expected totals are plain products of the typed
            // values.
            l.AdvEdit1->setText(u"1"_s);
            l.Button1Click();
        });
        const QList<PickedLine> lines = pickers::selectSalesParts(customer());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines[0].price, c.price);
        EXPECT_DOUBLE_EQ(lines[0].quantity, c.quantity);
        EXPECT_DOUBLE_EQ(lines[0].rate, c.rate);
        EXPECT_DOUBLE_EQ(lines[0].total, c.total);
        EXPECT_EQ(shown(), c.shown);
    }
}

// Counts three checkpoints in one variable: Save without lines does not accept, Escape answered No
// does not accept, and the deleted line leaves the selection empty. Leaving asks its question just
// when lines are picked, and a confirmed exit hands back no lines.
TEST_F(SalesPartPicker, saveWantsALineAndLeavingWithLinesAsks)
{
    int stillOpen = 0;
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        picker.Save();
        stillOpen += picker.result() == 0;
        picker.reject(); // nothing picked: no question
    });
    EXPECT_TRUE(pickers::selectSalesParts(customer()).isEmpty());
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(dialogs->texts(), QStringList{u"还没有选择商品，请先选择商品再保存！"_s});

    dialogs->clear();
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        search(picker, u"GDB1330"_s);
        picker.SelectPart();
        // Used up in order: No to leaving by Escape, Yes to deleting the line, Yes to leaving by
        // the button.
        dialogs->answers = {false, true, true};
        QTest::keyClick(&picker, Qt::Key_Escape); // No: stays
        stillOpen += picker.result() == 0;
        picker.DeleteLine(); // Yes
        stillOpen += picker.CDS_Select->IsEmpty();
        picker.SelectPart();
        picker.Button_Exit->click(); // Yes
    });
    onNext<TF_Sl_Ck>([](TF_Sl_Ck &l) { l.Button1Click(); });
    // The second handler is for the part picked again after the deletion; each SelectPart() needs
    // its own.
    onNext<TF_Sl_Ck>([](TF_Sl_Ck &l) { l.Button1Click(); });
    EXPECT_TRUE(pickers::selectSalesParts(customer()).isEmpty());
    EXPECT_EQ(stillOpen, 3);
    EXPECT_EQ(dialogs->texts(), (QStringList{u"已经选择了商品，是否要退出?"_s, u"是否要删除该商品信息?"_s,
                                             u"已经选择了商品，是否要退出?"_s}));
}

// A row of the second page names no warehouse, so the line dialog opens with none selected and
// shows stock 0. Confirming is refused and the dialog can still be used: after 一号库 is chosen it
// shows 5 and the same button accepts the line.
TEST_F(SalesPartPicker, aPartFromTheSecondPageNeedsAWarehouse)
{
    sales(u"B01"_s, u"K001"_s, 0, 2);
    QString refusal;
    onNext<TF_SelectSPck>([&](TF_SelectSPck &picker) {
        // Query() works on the page in front, so the switch has to come first for the customer's
        // list to be filled.
        picker.PageControl1->setCurrentIndex(1);
        picker.Query();
        ASSERT_EQ(picker.CDS_Spxx_kh->RecordCount(), 1);
        picker.SelectPart();
        picker.Save();
    });
    onNext<TF_Sl_Ck>([&](TF_Sl_Ck &line) {
        EXPECT_EQ(line.AdvComboBox_ck->currentIndex(), -1);
        EXPECT_EQ(line.Label11->text(), u"0"_s);
        line.Button1Click();
        // Read at once, while the refusal is the one text shown so far.
        refusal = shown();
        line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(u"一号库"_s));
        line.AdvComboBox_ckChange();
        EXPECT_EQ(line.Label11->text(), u"5"_s);
        line.Button1Click();
    });
    const QList<PickedLine> lines = pickers::selectSalesParts(customer());
    EXPECT_EQ(refusal, u"请选择仓库！"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].warehouse, u"一号库"_s);
}

// The button for a temporary part is visible because the request offers it; the ordinary request
// above hides it. The line takes rate 1 and not the customer's 0.95, so the total is 45.5 x 2 =
// 91.
TEST_F(SalesPartPicker, aTemporaryPartLineCarriesItsCostAndIsNotStocked)
{
    onNext<TF_SelectSPck>([](TF_SelectSPck &picker) {
        EXPECT_FALSE(picker.Button1->isHidden());
        picker.Button1->click();
        picker.Save();
    });
    onNext<TF_TempSpxx>([](TF_TempSpxx &part) {
        // Name and unit are typed into editable combo boxes, as the part need not exist in the
        // master data.
        part.AdvComboBox_Spmc->setEditText(u"调货雨刮"_s);
        part.AdvEdit_Jj->setText(u"30"_s);
        part.AdvEdit_Dj->setText(u"45.5"_s);
        part.AdvEdit_Sl->setText(u"2"_s);
        part.AdvComboBox_dw->setEditText(u"副"_s);
        part.AdvEdit_Bz->setText(u"外调"_s);
        // This list has no entry for all warehouses, so index 1 is already 二号库, unlike in the
        // picker.
        part.AdvComboBox_ck->setCurrentIndex(1);
        part.Button3Click();
    });
    SalesPickerRequest r = customer();
    r.offerTemporaryPart = true;
    const QList<PickedLine> lines = pickers::selectSalesParts(r);
    ASSERT_EQ(lines.size(), 1) << shownTexts();
    const PickedLine &l = lines[0];
    // Temporary lines come back under this fixed text as part id, together with the notStocked
    // mark.
    EXPECT_EQ(l.partId, u"临时配件"_s);
    EXPECT_EQ(l.partName, u"调货雨刮"_s);
    EXPECT_EQ(l.unit, u"副"_s);
    // The joined text is empty only if all five fields are.
    EXPECT_EQ(l.size + l.brand + l.barcode + l.origin + l.partClass, QString());
    EXPECT_DOUBLE_EQ(l.price, 45.5);
    EXPECT_DOUBLE_EQ(l.quantity, 2);
    EXPECT_DOUBLE_EQ(l.rate, 1);
    EXPECT_DOUBLE_EQ(l.total, 91);
    EXPECT_EQ(l.remark, u"外调"_s);
    EXPECT_EQ(l.notStocked, 1);
    EXPECT_EQ(l.warehouse, u"二号库"_s);
    // The purchase price typed in the dialog comes back as the line's cost.
    EXPECT_EQ(l.cost, Currency::fromInteger(30));
}

} // namespace
