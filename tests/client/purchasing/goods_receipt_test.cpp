// The goods receipt offscreen through the real proxy on both backends: lines from the picker and
// the quick search, the amounts with a supplier's prepayment, the checks in order, the settled and
// the temporary save and what the server stored, a refusal that keeps the bill, and the modal
// screen that closes after its save.
#include "base/client_settings.h"
#include "grids/data_grid.h"
#include "grids/dataset_model.h"
#include "printing/U_Public_labels.h"
#include "purchasing_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>
#include <purchasing/stock_bill_packets.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using GoodsReceipt = PurchasingTest;

TEST_F(GoodsReceipt, aSettledReceiptTakesThePrepaymentAndTheNextBillStartsEmpty)
{
    auto screen = openReceipt();
    // The default supplier holds 100 of ours: the deduction is offered and ticked.
    EXPECT_EQ(screen->GhsID, u"G1"_s);
    EXPECT_EQ(screen->balanceCaption->text(), u"我方预付："_s);
    EXPECT_EQ(screen->AdvEdit_qk->text(), u"100.00"_s);
    EXPECT_TRUE(screen->CheckBox_yfk->isEnabled());
    EXPECT_TRUE(screen->CheckBox_yfk->isChecked());

    pick(*screen, {line(u"A1"_s, 100, 2), line(u"A2"_s, 50, 2, 0.9)});
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].supplierId, u"G1"_s);
    EXPECT_EQ(amounts(*screen), u"290.00 0.00 0.00 100.00 190.00"_s);
    type(screen->AdvEdit_sfje, u"150"_s);
    EXPECT_EQ(amounts(*screen), u"290.00 150.00 0.00 100.00 40.00"_s);
    type(screen->AdvEdit_fp, u"FP-7"_s);
    screen->show();
    test_support::screenshot(*screen, u"TF_P_Purchase"_s);

    ASSERT_TRUE(screen->save()) << shownTexts();
    ASSERT_EQ(modeRequests.size(), 1u);
    ASSERT_EQ(modeRequests[0].amounts.size(), 5);
    EXPECT_EQ(modeRequests[0].amounts[4].value, 100);
    EXPECT_FALSE(modeRequests[0].forced);
    EXPECT_EQ(column(u"SELECT InvoiceNO FROM PJ_RK WHERE Dj_zt = 1"_s), u"FP-7"_s);
    EXPECT_EQ(number(u"SELECT YF_je FROM PJ_RK WHERE Dj_zt = 1"_s), 290);
    EXPECT_EQ(number(u"SELECT SF_je FROM PJ_RK WHERE Dj_zt = 1"_s), 150);
    EXPECT_EQ(number(u"SELECT yfk_je FROM PJ_RK WHERE Dj_zt = 1"_s), 100);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A2'"_s), 2);
    // 100 held − 100 used + 40 owed.
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), 40);
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_P_Purchase"_s, u"GHS"_s), u"G1"_s);

    // The next bill: empty, the supplier read again, warehouse and payment kept.
    EXPECT_TRUE(screen->lines().IsEmpty());
    EXPECT_EQ(screen->balanceCaption->text(), u"我方欠款："_s);
    EXPECT_EQ(screen->AdvEdit_qk->text(), u"40.00"_s);
    EXPECT_FALSE(screen->CheckBox_yfk->isEnabled());
    EXPECT_TRUE(screen->AdvEdit_fp->text().isEmpty());
    EXPECT_EQ(screen->AdvComboBox_ck->currentText(), u"总仓库"_s);
    EXPECT_EQ(amounts(*screen), u"0.00 0.00 0.00 0.00 0.00"_s);
}

TEST_F(GoodsReceipt, theChecksRunInOrderAndSendNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(TF_P_Purchase &)> spoil;
        QString notice;
    };
    const Case cases[] = {
        {"no lines", [](TF_P_Purchase &s) { s.lines().emptyDataSet(); }, u"请选择商品信息！"_s},
        {"no supplier", [](TF_P_Purchase &s) { s.SelectGhs(u"G9"_s); }, u"请选择供货商！"_s},
        {"no warehouse", [](TF_P_Purchase &s) { s.AdvComboBox_ck->setCurrentIndex(-1); }, u"请选择入货仓库！"_s},
        {"no handler", [](TF_P_Purchase &s) { s.AdvComboBox_jbr->setCurrentIndex(-1); }, u"请选择经办人！"_s},
        {"no payment method", [](TF_P_Purchase &s) { s.AdvComboBox_fkfs->setCurrentIndex(-1); }, u"请选择付款方式！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openReceipt();
        screen->SelectGhs(u"G2"_s);
        pick(*screen, {line(u"A1"_s, 10, 1)});
        c.spoil(*screen);
        dialogs->clear();
        EXPECT_FALSE(screen->save());
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.front().text, c.notice);
        EXPECT_EQ(dialogs->shown.front().title, u"系统信息"_s);
    }
    EXPECT_TRUE(modeRequests.empty());

    // A negative debt is asked about; No keeps the bill unsent, Yes sends it as a prepayment.
    auto screen = openReceipt();
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A1"_s, 100, 1)});
    type(screen->AdvEdit_sfje, u"130"_s);
    EXPECT_EQ(amounts(*screen), u"100.00 130.00 0.00 0.00 -30.00"_s);
    dialogs->answers = {false};
    EXPECT_FALSE(screen->save());
    EXPECT_TRUE(dialogs->texts().contains(u"欠款金额为负数，系统将自动保存成预付款，是否确定继续?"_s));
    EXPECT_TRUE(modeRequests.empty());
    dialogs->answers = {true};
    ASSERT_TRUE(screen->save()) << shownTexts();
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), -10);
}

TEST_F(GoodsReceipt, aTemporarySaveStoresTheSheetAndARefusalKeepsTheBill)
{
    auto screen = openReceipt();
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A1"_s, 10, 3)});
    mode = pickers::SaveMode::Temporary;
    ASSERT_TRUE(screen->save()) << shownTexts();
    EXPECT_EQ(column(u"SELECT P_ID || ':' || CAST(zt AS TEXT) || ':' || Provide_id FROM TempSheet"_s), u"A1:2:G2"_s);
    EXPECT_TRUE(screen->lines().IsEmpty());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_RK"_s), u"0"_s);

    // The supplier disappears before the settled save: the server refuses and the bill stays.
    mode = pickers::SaveMode::Settle;
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A2"_s, 40, 1)});
    exec({u"DELETE FROM ProvideBasic WHERE Provide_id = 'G2'"_s});
    dialogs->clear();
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(screen->lines().RecordCount(), 1);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_TRUE(dialogs->shown.back().text.startsWith(u"服务器返回信息："_s)) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_RK"_s), u"0"_s);
}

TEST_F(GoodsReceipt, quickSearchGridEditsAndTheLastLineDeleted)
{
    auto screen = openReceipt();
    screen->SelectGhs(u"G2"_s);
    screen->AdvEdit_search->setText(u"   "_s);
    screen->quickSearch();
    EXPECT_TRUE(screen->lines().IsEmpty());
    EXPECT_TRUE(dialogs->shown.empty());

    screen->AdvEdit_search->setText(u"nothing-like-it"_s);
    screen->quickSearch();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"配件不存在，请重新输入！"_s);
    EXPECT_TRUE(screen->AdvEdit_search->text().isEmpty());

    // One hit is taken at once, at the first planned price with the part's remark.
    screen->AdvEdit_search->setText(u"690001"_s);
    screen->quickSearch();
    ASSERT_EQ(screen->lines().RecordCount(), 1);
    EXPECT_EQ(screen->lines().FieldByName(u"dj").asFloat(), 100);
    EXPECT_EQ(screen->lines().FieldByName(u"bz").asString(), u"原装"_s);
    EXPECT_FALSE(screen->searchPanel->isVisible());
    // Two hits open the panel; taking one adds it as a further line.
    screen->AdvEdit_search->setText(u"SCP"_s);
    screen->quickSearch();
    EXPECT_EQ(screen->CDS_Sp.RecordCount(), 2);
    EXPECT_FALSE(screen->searchPanel->isHidden());
    screen->takeSearchHit();
    EXPECT_EQ(screen->lines().RecordCount(), 2);
    EXPECT_TRUE(screen->searchPanel->isHidden());

    // A price typed into the grid of a line at rate 0.9: the total is price × quantity.
    pick(*screen, {line(u"A3"_s, 10, 2, 0.9)});
    EXPECT_DOUBLE_EQ(screen->lines().FieldByName(u"zje").asFloat(), 18);
    grids::DataSetModel *model = screen->DBGridEh1->dataSetModel();
    const int price = screen->DBGridEh1->columnIndex(u"dj");
    ASSERT_TRUE(model->setData(model->index(2, price), 12.5));
    EXPECT_DOUBLE_EQ(screen->lines().FieldByName(u"zje").asFloat(), 25);
    EXPECT_EQ(screen->AdvEdit_yfje->text(), u"165.00"_s);

    // The last line deleted: the bill replaces nothing any more.
    screen->Temp_ID = u"ZC1"_s;
    screen->CGDD_ID = u"CD1"_s;
    for (int i = 0; i < 3; ++i) {
        dialogs->answers = {true};
        screen->deleteLine();
    }
    EXPECT_TRUE(screen->lines().IsEmpty());
    EXPECT_TRUE(screen->Temp_ID.isEmpty());
    EXPECT_TRUE(screen->CGDD_ID.isEmpty());
    EXPECT_EQ(screen->AdvEdit_yfje->text(), u"0.00"_s);
}

TEST(ReceiptLabels, aLineGivesItsQuantityInLabelsHalvesToEven)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3},    {1, 1},
                                            {0.5, 0}, {0, 0},   {-3, 0},  {1500, 1500}};
    for (const auto &[quantity, labels] : cases) {
        EXPECT_EQ(purchasing::labelCount(quantity), labels) << quantity;
    }
}

TEST_F(GoodsReceipt, labelsAfterTheSaveFollowTheBarcodeSettingAndTheQuantities)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(u"TM_Report"_s, u"AdvComboBox1"_s, u"Code128_40x30.xml"_s);
    labels::setBarcodeFolder(QString::fromLocal8Bit(qgetenv("WX_SOURCE_DIR")) + u"/BarCode"_s);
    int previews = 0;
    labels::setLabelPreview([&previews](const platform::report_engine::Report &, QString *) {
        ++previews;
        return true;
    });
    const int barcodeSetting = U_Public::Tm_lx;
    struct Case
    {
        int tmLx;
        int labels;
        QString firstCode;
    };
    // A1 × 2.5 with a barcode, A2 × 3.5 without one.
    const Case cases[] = {{0, 2, u"690001"_s}, {1, 6, u"A1"_s}, {2, 6, u"690001"_s}, {3, 0, {}}};
    exec({u"UPDATE PartBasic SET P_Tm = '' WHERE P_ID = 'A2'"_s});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tmLx);
        U_Public::Tm_lx = c.tmLx;
        U_Public::TM_String.clear();
        previews = 0;
        auto screen = openReceipt();
        screen->SelectGhs(u"G2"_s);
        pickers::PickedStockLine first = line(u"A1"_s, 10, 2.5);
        first.barcode = u"690001"_s;
        pick(*screen, {first, line(u"A2"_s, 10, 3.5)});
        screen->CheckBox4->setChecked(true);
        dialogs->answers = {true};
        ASSERT_TRUE(screen->save()) << shownTexts();
        EXPECT_TRUE(dialogs->texts().contains(u"是否要打印条码？打印条码的数量为进货的数量。"_s));
        EXPECT_EQ(U_Public::TM_String.size(), c.labels);
        EXPECT_EQ(previews, c.labels > 0 ? 1 : 0);
        if (c.labels > 0) {
            EXPECT_EQ(U_Public::TM_String.front().tm, c.firstCode);
            EXPECT_EQ(U_Public::TM_String.front().xsdj, u"150.00"_s);
        }
        dialogs->clear();
    }
    U_Public::Tm_lx = barcodeSetting;
    labels::setLabelPreview({});
}

TEST_F(GoodsReceipt, aPreloadedReceiptShownModallyClosesAfterItsSave)
{
    auto screen = openReceipt();
    screen->GhsID = u"G2"_s;
    screen->SelectGhs(screen->GhsID);
    pick(*screen, {line(u"A1"_s, 10, 1)});
    dialogs->onDialog([&](QDialog &host) {
        test_support::screenshot(host, u"TF_P_Purchase_modal"_s);
        EXPECT_TRUE(screen->save()) << shownTexts();
    });
    EXPECT_EQ(screen->execModal(), QDialog::Accepted);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_RK WHERE Dj_zt = 1"_s), u"1"_s);

    // Esc with lines asks first; No keeps the screen open.
    pick(*screen, {line(u"A1"_s, 10, 1)});
    dialogs->onDialog([&](QDialog &host) {
        dialogs->answers = {false};
        host.reject();
        EXPECT_EQ(host.result(), QDialog::Rejected);
        EXPECT_TRUE(dialogs->texts().contains(u"有商品正在入库是否确认要退出?"_s));
    });
    EXPECT_EQ(screen->execModal(), QDialog::Rejected);
    EXPECT_EQ(screen->lines().RecordCount(), 1);
}

} // namespace
