// The loss, surplus and transfer bills offscreen through the real proxy, on both backends: the
// checks before a save in their order, the packets, and a walk that finds surplus, writes part of
// it off and transfers some to another warehouse, with the ledger and stock read back.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "grid_clicks.h"
#include "grids/data_grid.h"
#include "inventory/TF_Bsd.h"
#include "inventory/TF_Byd.h"
#include "inventory/TF_KC_Change.h"
#include "inventory/stock_bills.h"
#include "inventory_fixture.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "recorded_output.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_sl.h>
#include <master_data/master_data_screens.h>
#include <pickers/TF_SelectSP.h>
#include <pickers/TF_SelectSP1.h>
#include <pickers/pickers_screens.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;
using inventory::BillFocus;
using inventory::StockBillKind;

namespace {

// Checks the save refusals and the header packet of the stock bills as plain functions, then takes
// one part through the surplus, loss and transfer screens in a single walk. The steps of the walk
// build on each other: the surplus brings in 10 pieces, the loss takes 4 of them and the transfer
// moves 3 of the remaining 6, so a changed quantity shifts the stock expected later. Dialogs are
// answered by handlers that must be queued before the click that opens the dialog. Reports go to a
// recorder that only logs whether they were previewed or printed.
TEST(StockBillChecks, refusalsComeInOrderWithTheirFocus)
{
    const auto header = [](QString warehouse, QString receiving, QString handler) {
        inventory::StockBillHeader h;
        h.warehouse = warehouse;
        h.receivingWarehouse = receiving;
        h.handler = handler;
        return h;
    };
    struct Case
    {
        StockBillKind kind;
        int lines;
        inventory::StockBillHeader header;
        QString text;
        BillFocus focus;
    };
    // Several cases break more than one rule, and the text of the first broken rule must win:
    // lines, sending warehouse, receiving warehouse, equal warehouses, handler. Equal warehouses
    // without a handler, for example, report the warehouses. An empty text with BillFocus::None
    // lets the save go on.
    const Case cases[] = {
        {StockBillKind::Loss, 0, header(u""_s, u""_s, u""_s), u"请选择商品信息！"_s, BillFocus::Lines},
        {StockBillKind::Loss, 1, header(u""_s, u""_s, u""_s), u"请选择报损仓库！"_s, BillFocus::Warehouse},
        {StockBillKind::Surplus, 1, header(u""_s, u""_s, u"陈刚"_s), u"请选择报溢仓库！"_s, BillFocus::Warehouse},
        {StockBillKind::Loss, 1, header(u"一号库"_s, u""_s, u""_s), u"请选择经办人！"_s, BillFocus::Handler},
        {StockBillKind::Loss, 1, header(u"一号库"_s, u""_s, u"陈刚"_s), u""_s, BillFocus::None},
        {StockBillKind::Transfer, 1, header(u""_s, u"二号库"_s, u""_s), u"请选择发货仓库！"_s, BillFocus::Warehouse},
        {StockBillKind::Transfer, 1, header(u"一号库"_s, u""_s, u""_s), u"请选择收货仓库！"_s,
         BillFocus::ReceivingWarehouse},
        {StockBillKind::Transfer, 1, header(u"一号库"_s, u"一号库"_s, u""_s), u"发货仓库与收货仓库不能相同！"_s,
         BillFocus::ReceivingWarehouse},
        {StockBillKind::Transfer, 1, header(u"一号库"_s, u"二号库"_s, u""_s), u"请选择经办人！"_s, BillFocus::Handler},
        {StockBillKind::Transfer, 1, header(u"一号库"_s, u"二号库"_s, u"陈刚"_s), u""_s, BillFocus::None},
    };
    for (const Case &c : cases) {
        const inventory::BillRefusal r = inventory::saveRefusal(c.kind, c.lines, c.header);
        EXPECT_EQ(r.text, c.text) << int(c.kind) << " " << c.lines;
        EXPECT_EQ(r.focus, c.focus) << c.text.toStdString();
    }
}

TEST(StockBillChecks, theHeaderCarriesThePickersDateWithTheClockOfTheSave)
{
    inventory::StockBillHeader h;
    h.date = QDate(2024, 3, 5);
    h.clock = QTime(14, 7, 59);
    h.warehouse = u"一号库"_s;
    h.receivingWarehouse = u"二号库"_s;
    for (StockBillKind kind : {StockBillKind::Loss, StockBillKind::Transfer}) {
        const DataPacket p = inventory::headerPacket(kind, h);
        ASSERT_EQ(p.rowCount(), 1);
        // The seconds are cut off, not rounded: 14:07:59 becomes 14:07.
        EXPECT_EQ(p.text(0, p.fieldIndex(u"rq")), u"2024-03-05 14:07"_s);
        EXPECT_EQ(p.text(0, p.fieldIndex(u"ckmc")), u"一号库"_s);
        // fieldIndex is negative for a field the packet lacks. The receiving warehouse field ckmc1
        // belongs to the transfer packet alone, and TH_ID is absent from it.
        EXPECT_EQ(p.fieldIndex(u"ckmc1") >= 0, kind == StockBillKind::Transfer);
        EXPECT_EQ(p.fieldIndex(u"TH_ID") >= 0, kind != StockBillKind::Transfer);
    }
    // Reads the receiving warehouse by position, so moving fields within the transfer packet fails
    // here even if their names stay the same.
    EXPECT_EQ(inventory::headerPacket(StockBillKind::Transfer, h).text(0, 19), u"二号库"_s);
}

class StockBillsTest : public InventoryTest
{
protected:
    // A static method hides the base class's one instead of overriding it, so that one is called
    // explicitly. The master data and picker screens are registered as well because the bills open
    // the quantity dialog and the part pickers.
    static void SetUpTestSuite()
    {
        InventoryTest::SetUpTestSuite();
        master_data::registerScreens();
        pickers::registerScreens();
    }
    void SetUp() override
    {
        if (!setUpLoggedIn()) {
            return;
        }
        // The warehouses and the handler are deleted before they are inserted, so a repeated run
        // does not pile up duplicates. A1 is the only part left, and each of its prices differs,
        // so a proposed price shows where it came from: 5 for the last purchase, 20 for retail,
        // 18, 17 and 16 for trade.
        exec({u"DELETE FROM PartBasic"_s, u"DELETE FROM Stock"_s, u"DELETE FROM StockChange"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库')"_s, u"UPDATE Sys_Setup SET Fkc = 0"_s,
              u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '陈刚'"_s,
              u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_Stop) VALUES ('陈刚', 0)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Brand, P_Tm, Kc_SP, P_StopUse, "
              "P_RetailPrice, Lately_PurchasePrice, P_TradePrice1, P_TradePrice2, P_TradePrice3) VALUES "
              "('A1', '机油滤芯', '个', 'W712', '马勒', '690001', 0, 0, 20, 5, 18, 17, 16)"_s});
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        U_Public::Ht_Myyg.clear();
        printed.clear();
        U_Print::setReportOutput(std::make_unique<RecordedOutput>(&printed));
        U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
        dialogs->clear();
    }
    void TearDown() override
    {
        // The recorder points to `printed`, a member of this fixture, and must not stay installed
        // once the fixture is gone.
        U_Print::setReportOutput(nullptr);
        LoggedInClient::TearDown();
    }

    template <typename T> void onNext(std::function<void(T &)> act)
    {
        // The cast is unchecked: T has to be the class of the dialog that really opens. Locals
        // that `act` captures by reference must live until that dialog has run.
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // The next quantity dialog takes `quantity`, and `price` when given, and confirms.
    void enterNext(const QString &quantity, const QString &price = {})
    {
        // The texts are captured by value because the handler runs after enterNext has returned.
        onNext<TF_sl>([quantity, price](TF_sl &line) {
            // Without a price, the one the dialog proposes stays in place, which lets the tests
            // check the proposal.
            if (!price.isEmpty()) {
                line.Edit1->setText(price);
            }
            line.Edit3->setText(quantity);
            line.Button1->click();
        });
    }
    static void choose(QComboBox *box, const QString &text)
    {
        // findText gives -1 for a missing entry, which clears the selection; the assertion then
        // reports it but leaves only this helper.
        box->setCurrentIndex(box->findText(text));
        ASSERT_GE(box->currentIndex(), 0) << text.toStdString();
    }

    QStringList printed;
};

TEST_F(StockBillsTest, surplusLossAndTransferPostThroughTheirScreens)
{
    // Surplus: no warehouse is needed to pick; the purchase-side picker proposes the last purchase price.
    TF_Byd surplus;
    surplus.resize(1300, 700);
    surplus.show();
    EXPECT_EQ(surplus.windowTitle(), u"报溢单"_s);
    // With the box unticked, the save below does not print; the loss bill covers the ticked case.
    surplus.CheckBox2->setChecked(false);
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        // The quantity dialog opens while the picker is still running, so its handler is queued
        // from inside the picker's handler, before SpeedButton1Click opens it.
        enterNext(u"10"_s);
        picker.CDS_Spxx.Locate({u"P_ID"_s}, {u"A1"_s});
        picker.SpeedButton1Click();
        picker.SpeedButton7->click();
    });
    surplus.SpeedButton1->click();
    ASSERT_EQ(surplus.CDS_Lines->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(surplus.CDS_Lines->FieldByName(u"dj").asFloat(), 5);
    // A line on the bill locks the warehouse; it is free again once the bill is saved.
    EXPECT_FALSE(surplus.AdvComboBox_ck->isEnabled());
    test_support::screenshot(surplus, u"TF_Byd"_s);

    // The checks come before any call; a refusal keeps the bill.
    surplus.Button1->click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请选择报溢仓库！"_s);
    surplus.CDS_Lines->emptyDataSet();
    surplus.SpeedButton3->click(); // nothing to delete
    // Still the single text of the refused save: deleting from an empty bill asks nothing.
    EXPECT_EQ(dialogs->texts().size(), 1);
    dialogs->clear();
    onNext<TF_SelectSP>([&](TF_SelectSP &picker) {
        enterNext(u"10"_s);
        picker.CDS_Spxx.Locate({u"P_ID"_s}, {u"A1"_s});
        picker.SpeedButton1Click();
        picker.SpeedButton7->click();
    });
    surplus.SpeedButton1->click();
    // The new line has locked the list again, so the test unlocks it to choose a warehouse with
    // the line in place.
    surplus.AdvComboBox_ck->setEnabled(true);
    choose(surplus.AdvComboBox_ck, u"一号库"_s);
    surplus.Button1->click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请选择经办人！"_s);
    choose(surplus.AdvComboBox_jbr, u"陈刚"_s);
    surplus.AdvEdit_bz->setText(u"盘点多出"_s);
    dialogs->clear();
    surplus.Button1->click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_TRUE(surplus.CDS_Lines->IsEmpty()); // the next bill
    // A save clears the lines and the remark but keeps the warehouse, so the next bill can go on
    // from there.
    EXPECT_TRUE(surplus.AdvEdit_bz->text().isEmpty());
    EXPECT_EQ(surplus.AdvComboBox_ck->currentText(), u"一号库"_s);
    EXPECT_TRUE(surplus.AdvComboBox_ck->isEnabled());
    // 10 pieces at a cost of 5, the price the picker proposed for the surplus line.
    EXPECT_EQ(column(u"SELECT CAST(Part_SL AS INTEGER) || ' ' || CAST(Part_CB AS INTEGER) FROM Stock "
                     "WHERE P_ID = 'A1' AND W_Name = '一号库'"_s),
              u"10 5"_s);
    EXPECT_EQ(column(u"SELECT InvoiceNO || ' ' || Personnel_Name FROM StockChange WHERE zt = 10"_s),
              u"盘点多出 陈刚"_s);
    // The screen remembers warehouse and handler.
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_Byd"_s, u"AdvComboBox_ck"_s), u"一号库"_s);
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_Byd"_s, u"AdvComboBox_jbr"_s), u"陈刚"_s);

    // Loss: the warehouse comes first; a line edited in the dialog keeps dj × sl × dzl, and a
    // quantity typed into the grid keeps the rate as well.
    TF_Bsd loss;
    loss.resize(1300, 700);
    loss.show();
    loss.SpeedButton1->click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请选择报损仓库！"_s);
    dialogs->clear();
    choose(loss.AdvComboBox_ck, u"一号库"_s);
    choose(loss.AdvComboBox_jbr, u"陈刚"_s);
    onNext<TF_SelectSP1>([&](TF_SelectSP1 &picker) {
        EXPECT_EQ(picker.windowTitle(), u"选择商品 当前仓库(一号库)"_s);
        enterNext(u"3"_s);
        picker.SpeedButton1Click();
        picker.SpeedButton7Click();
    });
    loss.SpeedButton1->click();
    ASSERT_EQ(loss.CDS_Lines->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(loss.CDS_Lines->FieldByName(u"dj").asFloat(), 20); // retail price
    // Caption and menu are copied out while the dialog runs and compared afterwards, when its
    // widgets may be gone.
    QString caption;
    QStringList menu;
    onNext<TF_sl>([&](TF_sl &line) {
        caption = line.Label9->text();
        for (QAction *a : line.PopupMenu1->actions()) {
            menu << a->text();
        }
        // Price 10, rate 0.5 and quantity 2 make the amount 10 × 2 × 0.5 = 10 expected below.
        line.Edit1->setText(u"10"_s);
        line.Edit2->setText(u"0.5"_s);
        line.Edit3->setText(u"2"_s);
        line.Button1->click();
    });
    loss.SpeedButton2->click();
    EXPECT_EQ(caption, u"报损单价："_s);
    EXPECT_EQ(menu,
              (QStringList{u"批发价格1：18.00"_s, u"批发价格2：17.00"_s, u"批发价格3：16.00"_s, u"零售价格：20.00"_s}));
    EXPECT_DOUBLE_EQ(loss.CDS_Lines->FieldByName(u"zje").asFloat(), 10);
    // Writing through the grid's model stands in for typing into the cell. The column is looked up
    // by field name, so the test does not depend on the column order.
    const QModelIndex cell = loss.DBGridEh1->model()->index(0, loss.DBGridEh1->columnIndex(u"sl"));
    ASSERT_TRUE(loss.DBGridEh1->model()->setData(cell, 4));
    EXPECT_DOUBLE_EQ(loss.CDS_Lines->FieldByName(u"zje").asFloat(), 20); // 10 × 4 × 0.5
    // The line's "修改" cell opens the same dialog on the line.
    double offeredQuantity = 0;
    onNext<TF_sl>([&](TF_sl &line) {
        offeredQuantity = line.Edit3->text().toDouble();
        line.Button1->click();
    });
    test_support::clickCell(*loss.DBGridEh1, 0, u"修改"_s);
    EXPECT_DOUBLE_EQ(offeredQuantity, 4);
    EXPECT_DOUBLE_EQ(loss.CDS_Lines->FieldByName(u"zje").asFloat(), 20);
    const QModelIndex name = loss.DBGridEh1->model()->index(0, loss.DBGridEh1->columnIndex(u"P_Name"));
    // A null editor means the cell cannot be typed into: the part's name is fixed, unlike the
    // quantity above.
    EXPECT_EQ(loss.DBGridEh1->itemDelegateForColumn(name.column())->createEditor(loss.DBGridEh1, {}, name), nullptr);
    test_support::screenshot(loss, u"TF_Bsd"_s);

    // Printing the bill on screen previews it; a save with the box ticked prints the saved bill at once.
    loss.SpeedButton4->click();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    loss.CheckBox2->setChecked(true);
    loss.Button1->click();
    EXPECT_EQ(printed, (QStringList{u"preview"_s, u"print"_s})) << shownTexts();
    // The rate changes the amount but not the stock: 10 - 4 = 6, not 10 - 4 × 0.5 = 8.
    EXPECT_EQ(column(u"SELECT CAST(Part_SL AS INTEGER) FROM Stock WHERE P_ID = 'A1' AND W_Name = '一号库'"_s), u"6"_s);
    // The rate 0.5 is multiplied by 10 to survive the cast to integer, giving 5. The bill number
    // is not known beforehand, so section drops the first word and compares only the quantity,
    // negative for a loss, and the rate.
    EXPECT_EQ(column(u"SELECT id || ' ' || CAST(sl AS INTEGER) || ' ' || CAST(dzl * 10 AS INTEGER) FROM StockChange "
                     "WHERE zt = 9"_s)
                  .section(u' ', 1, 2),
              u"-4 5"_s);

    // A refusal of the server keeps the bill on screen.
    onNext<TF_SelectSP1>([&](TF_SelectSP1 &picker) {
        // 50 is more than the 6 pieces left. Warehouse and handler are still chosen from the bill
        // before, so the screen's own checks pass and the refusal comes from the server.
        enterNext(u"50"_s);
        picker.SpeedButton1Click();
        picker.SpeedButton7Click();
    });
    loss.SpeedButton1->click();
    dialogs->clear();
    loss.Button1->click();
    EXPECT_TRUE(dialogs->texts().join(u'|').startsWith(u"服务器返回提示："_s)) << shownTexts();
    EXPECT_EQ(loss.CDS_Lines->RecordCount(), 1);
    // Closing with lines asks first; No keeps the screen.
    dialogs->clear();
    // No answer is queued after clear, so the question counts as answered No and the close is
    // cancelled.
    loss.close();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"有商品正在进行报损是否确认要退出?"_s);
    EXPECT_TRUE(loss.isVisible());
    // This Yes is for the question that the delete cell asks next.
    dialogs->answers.push_back(true);
    test_support::clickCell(*loss.DBGridEh1, 0, u"删除"_s); // 是否要删除该商品信息?
    EXPECT_TRUE(loss.CDS_Lines->IsEmpty());
    // Removing the last line frees the warehouse, just as a save does.
    EXPECT_TRUE(loss.AdvComboBox_ck->isEnabled());

    // Transfer: only the sending warehouse locks; equal warehouses are refused before the call.
    TF_KC_Change transfer;
    transfer.resize(1300, 700);
    transfer.show();
    transfer.CheckBox2->setChecked(false);
    // The member and the widget's object name differ on this screen, so a lookup by object name
    // has to use AdvComboBox_ck1.
    EXPECT_EQ(transfer.AdvComboBox_ck->objectName(), u"AdvComboBox_ck1"_s);
    EXPECT_EQ(transfer.AdvComboBox_ck->currentIndex(), -1);
    choose(transfer.AdvComboBox_ck, u"一号库"_s);
    choose(transfer.AdvComboBox_jbr, u"陈刚"_s);
    onNext<TF_SelectSP1>([&](TF_SelectSP1 &picker) {
        enterNext(u"3"_s);
        picker.SpeedButton1Click();
        picker.SpeedButton7Click();
    });
    transfer.SpeedButton1->click();
    EXPECT_FALSE(transfer.AdvComboBox_ck->isEnabled());
    EXPECT_TRUE(transfer.AdvComboBox_ck2->isEnabled());
    choose(transfer.AdvComboBox_ck2, u"一号库"_s);
    dialogs->clear();
    transfer.Button1->click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"发货仓库与收货仓库不能相同！"_s);
    choose(transfer.AdvComboBox_ck2, u"二号库"_s);
    test_support::screenshot(transfer, u"TF_KC_Change"_s);
    dialogs->clear();
    transfer.Button1->click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // Of the 6 pieces left after the loss, 3 move, so both warehouses hold 3. The cost is still 5
    // in both: the loss priced at 10 did not change it, and the transfer carries it along.
    for (const QString &warehouse : {u"一号库"_s, u"二号库"_s}) {
        EXPECT_EQ(column(u"SELECT CAST(Part_SL AS INTEGER) || ' ' || CAST(Part_CB AS INTEGER) FROM Stock "
                         "WHERE P_ID = 'A1' AND W_Name = '%1'"_s.arg(warehouse)),
                  u"3 5"_s)
            << warehouse.toStdString();
    }
}

} // namespace
