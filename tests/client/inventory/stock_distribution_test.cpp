// The stock distribution: the pivot folded from stock rows (warehouse names matched without case),
// and the distribution screen's summary, pie and pivot on a fixed stock, on both backends.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "inventory/TF_kc_kcfbqk.h"
#include "inventory/stock_distribution.h"
#include "inventory/stock_pivot.h"
#include "inventory_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(StockPivot, eachPartGetsOneRowWithItsWarehouseGroupsAndTotals)
{
    ClientDataSet rows;
    rows.createDataSet({{u"p_id"_s, FieldType::String, 50},
                        {u"p_name"_s, FieldType::String, 100},
                        {u"P_Unit"_s, FieldType::String, 50},
                        {u"part_cb"_s, FieldType::Float},
                        {u"part_sl"_s, FieldType::Float},
                        {u"P_RetailPrice"_s, FieldType::Float},
                        {u"w_name"_s, FieldType::String, 50}});
    const auto add = [&](const QString &part, double cost, double quantity, const QString &warehouse) {
        rows.Append();
        rows.FieldByName(u"p_id").setString(part);
        rows.FieldByName(u"p_name").setString(part);
        rows.FieldByName(u"part_cb").setFloat(cost);
        rows.FieldByName(u"part_sl").setFloat(quantity);
        rows.FieldByName(u"P_RetailPrice").setFloat(20);
        rows.FieldByName(u"w_name").setString(warehouse);
        rows.Post();
    };
    // The server spells one warehouse in another case with a trailing blank.
    add(u"A1"_s, 5, 12, u"一号库"_s);
    add(u"A1"_s, 9, 4, u"ware b "_s);
    add(u"B1"_s, 2, 6, u"Ware C"_s);
    add(u"B1"_s, 2, 1, u"不在列表"_s);
    const QStringList items{u"所有仓库"_s, u"一号库"_s, u"Ware B"_s, u"Ware C"_s};
    ClientDataSet pivot;
    inventory::foldPivot(rows, pivot, items);
    ASSERT_EQ(pivot.RecordCount(), 2);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_1_sl").asFloat(), 12);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_2_cbzj").asFloat(), 36);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_3_sl").asFloat(), 0);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 16);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"cbzj").asFloat(), 96);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"xszj").asFloat(), 320);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"B1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 6);
    EXPECT_EQ(inventory::warehouseIndex(items, u"所有仓库"_s), -1);
}

class StockDistributionTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        if (!setUpLoggedIn()) {
            return;
        }
        exec({u"DELETE FROM Stock"_s, u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1')"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库', '三号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库'), ('三号库')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_RetailPrice, Kc_SP, P_StopUse) VALUES "
              "('A1', '机油滤芯', '个', 20, 0, 0), ('B1', '火花塞', '个', 8, 0, 0)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', '一号库', 12, 5), "
              "('A1', '二号库', 4, 9), ('B1', '一号库', 6, 2), ('B1', '三号库', 7, 2)"_s});
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        dialogs->clear();
        host = hostMainWindow();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        LoggedInClient::TearDown();
    }

    std::unique_ptr<TForm1> host;
};

TEST_F(StockDistributionTest, theSummaryDrawsOneSliceAWarehouseAndThePivotItsGroups)
{
    auto *screen = qobject_cast<TF_kc_kcfbqk *>(screens::openTab(u"TF_kc_kcfbqk"_s, 5, 10));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->resize(1366, 700);
    screen->show();
    screen->BitBtn1->click();
    ASSERT_EQ(screen->CDS_hz->RecordCount(), 2) << shownTexts();
    ASSERT_EQ(screen->Series1->count(), 2);
    EXPECT_EQ(screen->Series1->slices()[0]->color(), U_Public::ys[0]);
    EXPECT_EQ(screen->Series1->slices()[1]->color(), U_Public::ys[1]);
    EXPECT_DOUBLE_EQ(screen->Series1->sum(), 22);
    screen->RadioButton4->click();
    EXPECT_DOUBLE_EQ(screen->Series1->sum(), 12 * 5 + 6 * 2 + 4 * 9);
    screen->RadioButton2->setChecked(true);
    test_support::screenshot(*screen, u"TF_kc_kcfbqk_chart"_s);

    screen->PageControl1->setCurrentIndex(1);
    screen->Pivot->BitBtn->click();
    ClientDataSet &pivot = *screen->Pivot->CDS;
    ASSERT_EQ(pivot.RecordCount(), 2) << shownTexts();
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 16);
    EXPECT_GE(screen->Pivot->DBGrid->columnIndex(u"F_2_cb"), 0);
    test_support::screenshot(*screen, u"TF_kc_kcfbqk_pivot"_s);
    // One warehouse: its group and the totals only.
    screen->Pivot->AdvComboBox->setCurrentIndex(2);
    emit screen->Pivot->AdvComboBox->activated(2);
    EXPECT_LT(screen->Pivot->DBGrid->columnIndex(u"F_1_sl"), 0);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 4);
    screen->close();
}

} // namespace
