// The purchase-side and stock-side part pickers through their entry points: what each page lists,
// the quantity dialog's starting price by bill kind, the picked lines with their totals after
// edits in the grid, the opener's price lock, the price choice, and saving or leaving with lines.
#include "base/U_Public.h"
#include "base/query.h"
#include "grid_clicks.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_settings.h"
#include "pickers_fixture.h"
#include "screenshot.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <master_data/TF_PartBasic.h>
#include <master_data/TF_SelectPrice.h>
#include <master_data/TF_sl.h>
#include <pickers/TF_SelectSP.h>
#include <pickers/TF_SelectSP1.h>
#include <pickers/part_candidates.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;
using pickers::PickedStockLine;
using pickers::StockBill;

namespace {

// Checks the part pickers of purchase and stock bills, first through the SQL that fills their
// pages and then through the forms. Picking a part opens the quantity dialog on top of the picker,
// so a test queues a TF_sl handler before the step that picks, often from inside the picker's own
// handler. The answer becomes a line in CDS_Select, and the entry call returns the saved lines as
// PickedStockLine values. Set-up rebuilds parts, stock and stock movements and pins the global
// settings that the tests rely on, and tear-down puts back the two it saved.
class PartPickers : public PickersTest
{
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Each part covers one case. A1 has stock in three warehouses and three planned prices, A2
        // has a stock row with quantity 0, A3 has Kc_SP = 1 and so is not stock-managed, A4 has no
        // stock row, and A5 is stopped although 9 pieces are in stock. Among the movements, CT1
        // has a zt other than 2 and must not count as a receipt, and RK3 belongs to another
        // supplier.
        exec(
            {u"DELETE FROM PartBasic"_s, u"DELETE FROM Stock"_s, u"DELETE FROM StockChange"_s,
             u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s,
             u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
             "('00000001', '00000002', '滤清器', 0, 0)"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Brand, P_Tm, "
             "P_Address, P_Sycx, Kc_SP, P_StopUse, P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3, "
             "P_RetailPrice, Lately_PurchasePrice) VALUES "
             "('A1', '机油滤芯', 'JYLX', '个', 'W712', '00000002', '马勒', '690001', '德国', '朗逸', 0, 0, 11, 12, 13, "
             "20, 10), "
             "('A2', '刹车片', 'SCP', '套', 'P1', '00000001', '博世', '690002', '', '', 0, 0, 0, 0, 0, 150, 90), "
             "('A3', '洗车液', 'XCY', '瓶', '', '00000001', '', '', '', '', 1, 0, 0, 0, 0, 15, 5), "
             "('A4', '火花塞', 'HHS', '支', 'K6', '00000001', 'NGK', '690004', '', '', 0, 0, 0, 0, 0, 30, 18), "
             "('A5', '停用件', 'TYJ', '个', '', '00000001', '', '', '', '', 0, 1, 0, 0, 0, 1, 1)"_s,
             u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) VALUES "
             "('A1', '一号库', 5, 8.5, 0, 0), ('A1', '二号库', 3, 9, 0, 0), ('A1', '三号库', 100, 7, 0, 0), "
             "('A2', '一号库', 0, 80, 0, 0), ('A3', '一号库', 2, 4, 0, 0), ('A5', '一号库', 9, 1, 0, 0)"_s,
             u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, DW_ID, sl, dj, dzl, Date_Time) VALUES "
             "('RK1', 2, 0, 'A1', 'G1', 1, 10, 1, '2026-12-01 08:00:00'), "
             "('RK2', 2, 0, 'A1', 'G1', 1, 10, 1, '2026-12-05 09:30:00'), "
             "('CT1', 3, 0, 'A2', 'G1', 1, 90, 1, '2026-12-06 08:00:00'), "
             "('RK3', 2, 0, 'A4', 'G2', 1, 18, 1, '2026-12-02 08:00:00')"_s});
        // 三号库 is left out on purpose, so its 100 pieces of A1 must not show up in any total for
        // the operator.
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        // These settings are global to the program. They are saved before a test changes them, so
        // that TearDown can put them back for the tests that follow.
        m_atCost = U_Public::Setup_Kcdb_Cbj;
        m_decimals = U_Public::htxsw;
        U_Public::htxsw = 2;
    }
    void TearDown() override
    {
        U_Public::Setup_Kcdb_Cbj = m_atCost;
        U_Public::htxsw = m_decimals;
        PickersTest::TearDown();
    }
    // Each row's fields, ":" between them, "|" between rows; numbers in their shortest form.
    QString rows(const QString &sql, const QStringList &fields)
    {
        // The result is null when the query fails. The EXPECT records the failure with the
        // messages shown, and the plain return below keeps the null from being used.
        const std::unique_ptr<ClientDataSet> found = query::rows(sql);
        EXPECT_TRUE(found) << shownTexts();
        if (!found) {
            return {};
        }
        QStringList lines;
        for (found->First(); !found->Eof(); found->Next()) {
            QStringList values;
            for (const QString &field : fields) {
                const Field f = found->FieldByName(field);
                // Text fields are taken as they are, and others pass through a number, so 8.50
                // reads "8.5" and 8 reads "8" whatever the column's scale.
                values << (f.def().type == FieldType::String || f.def().type == FieldType::Memo
                               ? f.asString()
                               : QString::number(f.asFloat()));
            }
            lines << values.join(u':');
        }
        return lines.join(u'|');
    }
    // The quantity dialog's answer: the price, rate and quantity typed, then OK.
    void enterNext(const QString &price, const QString &rate, const QString &quantity, const QString &remark = {})
    {
        // The handler runs after this function has returned, so it copies the strings. References
        // to the parameters, one of which may be a default temporary, would no longer be valid by
        // then.
        onNext<TF_sl>([=](TF_sl &line) {
            line.Edit1->setText(price);
            line.Edit2->setText(rate);
            line.Edit3->setText(quantity);
            line.Edit5->setText(remark);
            line.Button1->click();
        });
    }
    static void typeInto(grids::DataGrid *grid, int row, const QString &field, const QVariant &value)
    {
        // A negative index means that the grid has no such column. ASSERT leaves only this helper,
        // so the calling test goes on with the failure recorded.
        const int column = grid->columnIndex(field);
        ASSERT_GE(column, 0);
        // Writes through the grid's model in the edit role, as an editor does when it commits, so
        // that whatever follows an edit also runs here.
        ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, column), value, Qt::EditRole));
    }
    static bool typeable(grids::DataGrid *grid, const QString &field)
    {
        const QModelIndex cell = grid->model()->index(0, grid->columnIndex(field));
        // A delegate that creates no editor makes the cell read-only. The editor is needed just
        // for this question and is deleted at once.
        QWidget *editor =
            grid->itemDelegateForIndex(cell)->createEditor(grid->viewport(), QStyleOptionViewItem(), cell);
        delete editor;
        return editor != nullptr;
    }
    // GoogleTest runs TearDown even after a skipped set-up, so these two need defined values for
    // the case in which SetUp left before reading the real ones.
    bool m_atCost = false;
    int m_decimals = 2;
};

TEST_F(PartPickers, eachPageListsWhatItsBillMayTake)
{
    // The stock of A1 is 5 + 3 = 8 over the two warehouses of the operator. A2 and A4 stay in the
    // list with 0, because a purchase may order parts that are out of stock.
    const QStringList fields{u"P_ID"_s, u"sl"_s};
    // All parts not stopped, with the stock of the operator's warehouses only.
    EXPECT_EQ(rows(pickers::purchaseCandidatesSql(U_Public::Ware_Name, {}, {}), fields), u"A1:8|A2:0|A3:2|A4:0"_s);
    // Without warehouses the same parts are listed and just their stock falls to 0, so the
    // warehouse list must not filter the parts.
    EXPECT_EQ(rows(pickers::purchaseCandidatesSql({}, {}, {}), fields), u"A1:0|A2:0|A3:0|A4:0"_s);
    // 6900 matches the barcodes of A1, A2 and A4, and the class then leaves A1. The class argument
    // carries its own SQL quotes.
    EXPECT_EQ(rows(pickers::purchaseCandidatesSql(U_Public::Ware_Name, u"6900"_s, u"'00000002'"_s), fields), u"A1:8"_s);

    // A2 is listed through its zero stock row until empty parts are hidden. A4 has no row, A3 is
    // not stock-managed and A5 is stopped, so none of them appears. The last case passes SQL text
    // as a warehouse name, which must match nothing because it is compared as a plain name.
    const struct
    {
        QString warehouse;
        bool hideEmpty;
        QString search;
        QString expected;
    } stock[] = {
        {u"一号库"_s, false, {}, u"A1:5:8.5|A2:0:80"_s}, // not stock-managed and never-stocked parts never
        {u"一号库"_s, true, {}, u"A1:5:8.5"_s},          {u"二号库"_s, false, {}, u"A1:3:9"_s},
        {u"一号库"_s, false, u"朗逸"_s, u"A1:5:8.5"_s}, // the fitting models are searched
        {u"一号库' OR '1'='1"_s, false, {}, u""_s},
    };
    for (const auto &c : stock) {
        EXPECT_EQ(rows(pickers::stockCandidatesSql(c.warehouse, c.hideEmpty, c.search, {}),
                       {u"P_ID"_s, u"Part_SL"_s, u"Part_CB"_s}),
                  c.expected)
            << c.warehouse.toStdString() << c.hideEmpty;
    }

    // Only receipts from that supplier, with the last delivery.
    EXPECT_EQ(rows(pickers::supplierPartsSql(u"G1"_s, {}, {}), {u"P_ID"_s, u"rq"_s}), u"A1:2026-12-05 09:30:00"_s);
    // An empty supplier number gives an empty page, not the receipts of all suppliers.
    EXPECT_EQ(rows(pickers::supplierPartsSql(QString(), {}, {}), {u"P_ID"_s}), u""_s);
}

TEST_F(PartPickers, purchaseLinesCarryTheEnteredPricesRatesAndTotals)
{
    QString caption;
    QString startingPrice;
    QStringList menu;
    QString history;
    QList<PickedStockLine> lines;
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        EXPECT_EQ(picker.windowTitle(), u"选择配件(供货商：杭州轮胎厂)"_s);
        EXPECT_TRUE(picker.PageControl1->isTabVisible(1));
        // Queued inside the picker's handler, because the quantity dialog opens while the picker
        // is still running.
        onNext<TF_sl>([&](TF_sl &line) {
            caption = line.Label9->text();
            startingPrice = line.Edit1->text();
            for (QAction *a : line.PopupMenu1->actions()) {
                menu << a->text();
            }
            history = line.Label10->text();
            line.Edit1->setText(u"10"_s);
            line.Edit2->setText(u"0.9"_s);
            line.Edit3->setText(u"2"_s);
            line.Edit5->setText(u"加急"_s);
            line.Button1->click();
        });
        picker.AdvEdit1->setText(u"机油"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return); // the only match is picked at once
        EXPECT_TRUE(picker.AdvEdit1->hasFocus() || !picker.isVisible());
        // The second answer has another price, so the two lines of the same part can be told
        // apart.
        enterNext(u"9.5"_s, u"1"_s, u"1"_s);
        picker.SpeedButton1->click(); // the same part again
        // Changes the first line from 2 to 3 pieces after it was picked, so its total has to be
        // worked out again from the stored price and rate: 10 × 3 × 0.9 = 27.
        typeInto(picker.DBGridEh3, 0, u"sl"_s, 3);
        test_support::screenshot(picker, u"TF_SelectSP"_s);
        picker.SpeedButton7->click();
    });
    pickers::PurchasePick pick;
    pick.supplierId = u"G1"_s;
    pick.supplierName = u"杭州轮胎厂"_s;
    lines = pickers::selectPurchaseParts(pick);
    EXPECT_EQ(caption, u"进货价："_s);
    // The dialog starts at the last purchase price of A1, 10, and not at one of the planned prices
    // 11, 12 and 13. The text is compared as a number, so its decimals do not matter.
    EXPECT_DOUBLE_EQ(startingPrice.toDouble(), 10);
    EXPECT_EQ(menu,
              (QStringList{u"计划进价1：11.00"_s, u"计划进价2：12.00"_s, u"计划进价3：13.00"_s, u"最近进价：10.00"_s}));
    EXPECT_TRUE(history.startsWith(u"[杭州轮胎厂]对该商品的进货记录"_s)) << history.toStdString();
    // Picking a part twice gives two lines and does not merge them, since each may have its own
    // price. ASSERT protects the indexing below.
    ASSERT_EQ(lines.size(), 2);
    const PickedStockLine &first = lines[0];
    EXPECT_EQ(first.partId, u"A1"_s);
    EXPECT_EQ(first.partName, u"机油滤芯"_s);
    EXPECT_EQ(first.unit, u"个"_s);
    EXPECT_EQ(first.barcode, u"690001"_s);
    EXPECT_DOUBLE_EQ(first.price, 10);
    EXPECT_DOUBLE_EQ(first.quantity, 3);
    EXPECT_DOUBLE_EQ(first.discountRate, 0.9);
    EXPECT_DOUBLE_EQ(first.total, 27); // 18 at quantity 2, the rate kept after the edit
    EXPECT_EQ(first.remark, u"加急"_s);
    EXPECT_EQ(first.partSize, u"W712"_s);
    EXPECT_EQ(first.brand, u"马勒"_s);
    EXPECT_EQ(first.origin, u"德国"_s);
    EXPECT_EQ(first.usefulLife, QString());
    EXPECT_EQ(first.notStockManaged, 0);
    // The part stores the class number '00000002', and the line carries the name of that class.
    EXPECT_EQ(first.category, u"滤清器"_s);
    EXPECT_DOUBLE_EQ(lines[1].price, 9.5);
    EXPECT_DOUBLE_EQ(lines[1].total, 9.5);
}

TEST_F(PartPickers, aLockedPriceStaysAsGivenAndAnOpenOneTakesTheChosenPrice)
{
    // Each flag starts at the opposite of its expected value, so a handler that never runs makes
    // the test fail. The first two record whether the price can be edited, so false means locked.
    bool lockedField = true;
    bool lockedCell = true;
    bool openCell = false;
    QString afterChoice;
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        onNext<TF_sl>([&](TF_sl &line) {
            lockedField = line.Edit1->isEnabled();
            line.Edit3->setText(u"2"_s);
            line.Button1->click();
        });
        // SpeedButton1Click picks the current row, so the row of A1 is made current first.
        picker.CDS_Spxx.Locate({u"P_ID"_s}, {u"A1"_s});
        picker.SpeedButton1Click();
        lockedCell = typeable(picker.DBGridEh3, u"dj"_s);
        // No price dialog has been queued at this point. The list of opened dialogs at the end has
        // a single F_SelectPrice, which shows that this call opened none.
        picker.choosePrice(); // nothing opens
        picker.setPriceLocked(false);
        openCell = typeable(picker.DBGridEh3, u"dj"_s);
        // Queued just after the lock is lifted, so it serves the second call of choosePrice.
        onNext<TF_SelectPrice>([](TF_SelectPrice &prices) {
            prices.CDS_Price->setRecNo(3); // 计划进价3
            prices.Button1->click();
        });
        picker.choosePrice();
        // The third planned price of A1 is 13. It replaces the price of the picked line, and the
        // total follows for 2 pieces: 13 × 2 = 26.
        afterChoice = QString::number(picker.CDS_Select.FieldByName(u"dj").asFloat()) + u' ' +
                      QString::number(picker.CDS_Select.FieldByName(u"zje").asFloat());
        picker.SpeedButton7Click();
    });
    pickers::PurchasePick pick;
    pick.priceLocked = true;
    pick.supplierPage = false;
    pickers::selectPurchaseParts(pick);
    EXPECT_FALSE(lockedField);
    EXPECT_FALSE(lockedCell);
    EXPECT_TRUE(openCell);
    EXPECT_EQ(afterChoice, u"13 26"_s);
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_SelectSP"_s, u"F_sl"_s, u"F_SelectPrice"_s}));
}

TEST_F(PartPickers, leavingWithLinesAsksButTheMenuDiscardsThemAtOnce)
{
    // The single answer, No, belongs to the question raised by Escape, after which the picker must
    // stay open.
    dialogs->answers = {false};
    bool stayed = false;
    QStringList menu;
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        // Saving without lines shows a message and leaves the picker open, so the steps below can
        // go on with the same form.
        picker.SpeedButton7Click(); // nothing picked yet
        enterNext(u"10"_s, u"1"_s, u"1"_s);
        picker.SpeedButton1Click();
        QTest::keyClick(&picker, Qt::Key_Escape);
        stayed = picker.result() == 0;
        for (QAction *a : picker.PopupMenu1->actions()) {
            menu << a->text();
        }
        // The last menu entry leaves without asking although a line is picked. The texts checked
        // below therefore hold the leaving question once, from Escape.
        picker.PopupMenu1->actions().last()->trigger(); // 退    出
    });
    // A line had been picked, but leaving by the menu must not return it.
    EXPECT_TRUE(pickers::selectPurchaseParts(pickers::PurchasePick()).isEmpty());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(menu, (QStringList{u"设置显示列"_s, u"选    中"_s, u"新    增"_s, u"保    存"_s, u"退    出"_s}));
    EXPECT_EQ(shown(), u"还没有选择商品，请先选择商品再保存！|已经选择了商品，是否要退出?"_s);
}

// The "删除" cell of a picked line deletes that line once the operator says Yes.
TEST_F(PartPickers, deletingALineFromItsButtonCellAsksFirst)
{
    dialogs->answers = {false, true, true}; // No, Yes, and Yes to leaving with a line picked
    QStringList texts;
    QList<int> counts;
    QString kept;
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        // The remarks are the only way to tell which of the two lines of the same part is left
        // after the deletion.
        enterNext(u"10"_s, u"1"_s, u"1"_s, u"第一行"_s);
        picker.SpeedButton1Click();
        enterNext(u"10"_s, u"1"_s, u"2"_s, u"第二行"_s);
        picker.SpeedButton1Click();
        // The click goes to a place inside the grid, so the window has to be on screen and wide
        // enough to show the 删除 column.
        picker.resize(1366, 700);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        test_support::screenshot(picker, u"TF_SelectSP_buttons"_s);
        // The same cell is clicked twice. The first answer is No and the count stays 2, the second
        // is Yes and it drops to 1.
        for (int i = 0; i < 2; ++i) {
            test_support::clickCell(*picker.DBGridEh3, 1, u"删除"_s);
            counts << picker.CDS_Select.RecordCount();
        }
        // Read before reject(), which asks its own question because a line is still picked. That
        // text would otherwise end up in the list.
        texts = dialogs->texts();
        picker.CDS_Select.First();
        kept = picker.CDS_Select.FieldByName(u"bz"_s).asString();
        picker.reject();
    });
    pickers::selectPurchaseParts(pickers::PurchasePick());
    EXPECT_EQ(counts, (QList<int>{2, 1}));
    EXPECT_EQ(texts, (QStringList{u"是否要删除该商品信息?"_s, u"是否要删除该商品信息?"_s}));
    EXPECT_EQ(kept, u"第一行"_s);
}

TEST_F(PartPickers, aNewPartIsPickedAtOnce)
{
    QString picked;
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        // Adding a part opens the part editor and then the quantity dialog, so both handlers have
        // to be queued before SpeedButton2Click.
        onNext<TF_PartBasic>([](TF_PartBasic &editor) {
            EXPECT_TRUE(editor.CheckBox3->isHidden());
            editor.AdvEdit1->setText(u"N1"_s);
            editor.AdvEdit2->setText(u"新配件"_s);
            // The class is given directly as its number and its shown name, so no class dialog has
            // to open.
            editor.LbID = u"00000002"_s;
            editor.AdvEditBtn1->setText(u"滤清器"_s);
            editor.Button1Click();
        });
        enterNext(u"7"_s, u"1"_s, u"4"_s);
        picker.SpeedButton2Click();
        // The new line is the current one after picking, and its total is 7 × 4 = 28.
        picked = picker.CDS_Select.FieldByName(u"P_ID").asString() + u' ' +
                 QString::number(picker.CDS_Select.FieldByName(u"zje").asFloat());
        picker.reject();
    });
    pickers::selectPurchaseParts(pickers::PurchasePick());
    EXPECT_EQ(picked, u"N1 28"_s) << shownTexts();
}

TEST_F(PartPickers, aStockLineStartsAtThePriceOfItsBill)
{
    // The starting price tells the source. For A1, 10 is the last purchase price, 20 the retail
    // price and 8.5 the cost of its stock in 一号库. A transfer uses the cost or the retail price
    // depending on atCost, while a loss takes the retail price.
    const struct
    {
        StockBill bill;
        bool atCost;
        QString caption;
        double price;
        bool otherPrices;
        bool history;
    } cases[] = {
        {StockBill::PurchaseReturn, false, u"单价："_s, 10, true, true},
        {StockBill::Loss, false, u"报损单价："_s, 20, false, false},
        {StockBill::Transfer, true, u"调拨单价："_s, 8.5, false, false},
        {StockBill::Transfer, false, u"调拨单价："_s, 20, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.bill));
        // Must be set before the picker opens. TearDown restores the value found at the start, so
        // the cases do not affect other tests.
        U_Public::Setup_Kcdb_Cbj = c.atCost;
        QString caption;
        double price = 0;
        // Starts at the opposite of the expected value, so the check fails if the quantity dialog
        // never opened.
        bool otherPrices = !c.otherPrices;
        QString history;
        QString title;
        QList<PickedStockLine> lines;
        onNext<TF_SelectSP1>([&](TF_SelectSP1 &picker) {
            title = picker.windowTitle();
            onNext<TF_sl>([&](TF_sl &line) {
                caption = line.Label9->text();
                price = line.Edit1->text().toDouble();
                otherPrices = !line.SpeedButton1->isHidden();
                history = line.Label10->text();
                line.Edit3->setText(u"2"_s);
                line.Button1->click();
            });
            // No row is located first, so the pick takes the row on which the list opens, which
            // the check of partId below expects to be A1.
            picker.SpeedButton1Click();
            if (c.bill == StockBill::Loss) {
                test_support::screenshot(picker, u"TF_SelectSP1"_s);
            }
            picker.SpeedButton7Click();
        });
        pickers::StockPick pick;
        pick.warehouse = u"一号库"_s;
        pick.bill = c.bill;
        // Only the return has a supplier. The supplier's name in the title and the purchase
        // history in the quantity dialog are expected for this bill alone.
        if (c.bill == StockBill::PurchaseReturn) {
            pick.supplierId = u"G1"_s;
            pick.supplierName = u"杭州轮胎厂"_s;
            pick.supplierPage = true;
        }
        lines = pickers::selectStockParts(pick);
        EXPECT_EQ(caption, c.caption);
        EXPECT_DOUBLE_EQ(price, c.price);
        EXPECT_EQ(otherPrices, c.otherPrices);
        EXPECT_EQ(history.startsWith(u"[杭州轮胎厂]对该商品的进货记录"_s), c.history) << history.toStdString();
        EXPECT_EQ(title, c.bill == StockBill::PurchaseReturn ? u"选择商品 当前仓库(一号库)(供货商：杭州轮胎厂)"_s
                                                             : u"选择商品 当前仓库(一号库)"_s);
        // ASSERT guards lines[0]. It ends the whole test, so the remaining cases do not run after
        // a failure here.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].partId, u"A1"_s);
        // For the transfer at cost this is 8.5 × 2 = 17.
        EXPECT_DOUBLE_EQ(lines[0].total, c.price * 2);
    }
}

TEST_F(PartPickers, theStockPickersMenuSavesUnderItsOwnName)
{
    QStringList menu;
    // Starts as true, so the later false must come from the picker, which was given no supplier
    // page.
    bool supplierPage = true;
    int listed = -1;
    onNext<TF_SelectSP1>([&](TF_SelectSP1 &picker) {
        for (QAction *a : picker.PopupMenu1->actions()) {
            menu << a->text();
        }
        supplierPage = picker.PageControl1->isTabVisible(1);
        // Holds two counts in one number: 2 parts with the empty one listed, then 1 once the box
        // hides it, which makes 2 × 10 + 1 = 21.
        listed = picker.CDS_Spxx.RecordCount();
        picker.CheckBox1->setChecked(true);
        listed = listed * 10 + picker.CDS_Spxx.RecordCount();
        // The position differs from the purchase picker, whose menu has 新    增 in this place. An
        // entry added before this one would shift the index.
        picker.PopupMenu1->actions().at(2)->trigger(); // 保    存, nothing picked
        picker.reject();
    });
    pickers::StockPick pick;
    pick.warehouse = u"一号库"_s;
    pick.bill = StockBill::Loss;
    pickers::selectStockParts(pick);
    EXPECT_EQ(menu, (QStringList{u"设置显示列"_s, u"选    中"_s, u"保    存"_s, u"退    出"_s}));
    EXPECT_FALSE(supplierPage);
    EXPECT_EQ(listed, 21);
    // There is just the one message, so leaving without picked lines asks nothing.
    EXPECT_EQ(shown(), u"还没有选择商品，请先选择商品再保存！"_s);
}

} // namespace
