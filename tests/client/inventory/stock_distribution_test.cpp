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

// Needs no server: the stock rows are built by hand in the layout foldPivot reads, one n_, sl_ and
// cb_ triple for each spelling, numbered from 1.
TEST(StockPivot, eachPartGetsOneRowWithItsWarehouseGroupsAndTotals)
{
    // The server spells one warehouse in another case with a trailing blank; one is not listed.
    const QStringList items{u"所有仓库"_s, u"一号库"_s, u"Ware B"_s, u"Ware C"_s};
    // Names match whatever their case or trailing blank, yet come back as given and in the given
    // order, so the spelling at position i stands for column group i + 1 of the rows.
    const QStringList spellings =
        inventory::listedSpellings({u"一号库"_s, u"ware b "_s, u"Ware C"_s, u"不在列表"_s}, items);
    ASSERT_EQ(spellings.join(u','), u"一号库,ware b ,Ware C"_s);
    QList<FieldDef> fields{{u"p_id"_s, FieldType::String, 50},
                           {u"p_name"_s, FieldType::String, 100},
                           {u"P_Unit"_s, FieldType::String, 50},
                           {u"P_RetailPrice"_s, FieldType::Float}};
    for (int n = 1; n <= 3; ++n) {
        for (const char16_t *field : {u"n_", u"sl_", u"cb_"}) {
            fields << FieldDef{QString::fromUtf16(field) + QString::number(n), FieldType::Float};
        }
    }
    ClientDataSet rows;
    rows.createDataSet(fields);
    // Per part: its stock rows in the three spellings as (count, quantity, cost).
    const auto add = [&](const QString &part, std::initializer_list<std::tuple<int, double, double>> groups) {
        rows.Append();
        rows.FieldByName(u"p_id").setString(part);
        rows.FieldByName(u"p_name").setString(part);
        rows.FieldByName(u"P_RetailPrice").setFloat(20);
        int n = 1;
        for (const auto &[count, quantity, cost] : groups) {
            // The count tells a missing stock row (0) from a row whose quantity happens to be
            // zero; the price expected below for F_3 depends on it.
            rows.FieldByName(u"n_"_s + QString::number(n)).setFloat(count);
            rows.FieldByName(u"sl_"_s + QString::number(n)).setFloat(quantity);
            rows.FieldByName(u"cb_"_s + QString::number(n)).setFloat(cost);
            ++n;
        }
        rows.Post();
    };
    // A1 has 12 at 5 and 4 at 9, so the totals are 12 + 4 = 16 pieces, 60 + 36 = 96 cost and 16 *
    // 20 = 320 at the retail price.
    add(u"A1"_s, {{1, 12, 5}, {1, 4, 9}, {0, 0, 0}});
    add(u"B1"_s, {{0, 0, 0}, {0, 0, 0}, {1, 6, 2}});
    ClientDataSet pivot;
    inventory::foldPivot(rows, spellings, pivot, items);
    ASSERT_EQ(pivot.RecordCount(), 2);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_1_sl").asFloat(), 12);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_2_cbzj").asFloat(), 36);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_3_sl").asFloat(), 0);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"F_3_xsj").asFloat(), 0); // no row there: no price either
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 16);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"cbzj").asFloat(), 96);
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"xszj").asFloat(), 320);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"B1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 6);
    // The heading entry for all warehouses is no warehouse itself, so it gets the same -1 as a
    // name that is not listed.
    EXPECT_EQ(inventory::warehouseIndex(items, u"所有仓库"_s), -1);
}

// Starts each test from the same four stock rows, with two warehouses in the client's list and a
// third that has stock but is not listed. A test that adds rows relies on the next SetUp to empty
// Stock again.
class StockDistributionTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        // When the login does not succeed, host stays null; TearDown still runs then, and
        // resetting an empty pointer does nothing.
        if (!setUpLoggedIn()) {
            return;
        }
        // Stock is emptied as a whole because the tests check exact totals; parts and warehouses
        // are removed by key only, so that the inserts can be repeated.
        exec({u"DELETE FROM Stock"_s, u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1')"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库', '三号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库'), ('三号库')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_RetailPrice, Kc_SP, P_StopUse) VALUES "
              "('A1', '机油滤芯', '个', 20, 0, 0), ('B1', '火花塞', '个', 8, 0, 0)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', '一号库', 12, 5), "
              "('A1', '二号库', 4, 9), ('B1', '一号库', 6, 2), ('B1', '三号库', 7, 2)"_s});
        // Shared by the whole client, so it is set before the window and its screens exist. 三号库 is
        // left out: its 7 pieces of B1 must not show up in the summary's or the pivot's figures.
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        dialogs->clear();
        host = hostMainWindow();
    }
    void TearDown() override
    {
        // No event loop runs between tests, so objects waiting on deleteLater are destroyed here,
        // while the main window still exists.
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
    // 12 + 6 in 一号库 and 4 in 二号库; the 7 in 三号库 would make it 29.
    EXPECT_DOUBLE_EQ(screen->Series1->sum(), 22);
    screen->RadioButton4->click();
    // The same pie now weighs the slices by cost: 60 + 12 + 36 = 108.
    EXPECT_DOUBLE_EQ(screen->Series1->sum(), 12 * 5 + 6 * 2 + 4 * 9);
    // Unlike click() above, setChecked does not emit clicked.
    screen->RadioButton2->setChecked(true);
    test_support::screenshot(*screen, u"TF_kc_kcfbqk_chart"_s);

    screen->PageControl1->setCurrentIndex(1);
    screen->Pivot->BitBtn->click();
    // The reference is read again after the warehouse is changed below, so it relies on the screen
    // refilling this same dataset.
    ClientDataSet &pivot = *screen->Pivot->CDS;
    ASSERT_EQ(pivot.RecordCount(), 2) << shownTexts();
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 16);
    EXPECT_GE(screen->Pivot->DBGrid->columnIndex(u"F_2_cb"), 0);
    test_support::screenshot(*screen, u"TF_kc_kcfbqk_pivot"_s);
    // One warehouse: its group and the totals only.
    screen->Pivot->AdvComboBox->setCurrentIndex(2);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    emit screen->Pivot->AdvComboBox->activated(2);
    EXPECT_LT(screen->Pivot->DBGrid->columnIndex(u"F_1_sl"), 0);
    ASSERT_TRUE(pivot.Locate({u"P_ID"_s}, {u"A1"_s}));
    // Only the 4 pieces in 二号库 are left; the total follows the chosen warehouse and drops the 12
    // in 一号库.
    EXPECT_DOUBLE_EQ(pivot.FieldByName(u"sl").asFloat(), 4);
    screen->close();
}

// The pivot as it was before stock was summed by part: a row per stock row, folded by the client.
QString pivotRowsBefore(const QString &warehouse, const QString &permitted, const QString &search)
{
    QString sql = u"SELECT s.P_ID AS p_id, p.P_Name AS p_name, p.P_Unit, s.Part_CB AS part_cb, s.Part_SL AS part_sl, "
                  "p.P_RetailPrice, s.W_Name AS w_name FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID"_s;
    sql +=
        warehouse.isEmpty() ? u" WHERE s.W_Name IN (%1)"_s.arg(permitted) : u" WHERE s.W_Name = '%1'"_s.arg(warehouse);
    if (!search.isEmpty()) {
        // Each %1 is replaced and the percent signs around it stay as wildcards: 火花 gives LIKE
        // '%火花%' in all four tests.
        sql += u" AND (s.P_ID LIKE '%%1%' OR p.P_Name LIKE '%%1%' OR p.P_NameShort LIKE '%%1%' OR p.P_Tm LIKE '%%1%')"_s
                   .arg(search);
    }
    return sql + u" ORDER BY s.P_ID, s.W_Name"_s;
}

// Computes the expected pivot independently of foldPivot, as one line of text per part: the part
// number, three totals, then five figures for each listed warehouse.
QStringList foldedBefore(ClientDataSet &stock, const QStringList &items)
{
    QMap<QString, QList<double>> byPart;
    QStringList order;
    const int groups = int(items.size()) - 1;
    for (stock.First(); !stock.Eof(); stock.Next()) {
        // Rows of unlisted warehouses are skipped before the part is noted, so a part stocked only
        // there gets no line at all.
        const int i = inventory::warehouseIndex(items, stock.FieldByName(u"w_name").asString());
        if (i < 0) {
            continue;
        }
        const QString part = stock.FieldByName(u"p_id").asString();
        if (!byPart.contains(part)) {
            order << part;
            byPart[part] = QList<double>(3 + 5 * groups, 0);
        }
        QList<double> &v = byPart[part];
        const double sl = stock.FieldByName(u"part_sl").asFloat(), cb = stock.FieldByName(u"part_cb").asFloat(),
                     xsj = stock.FieldByName(u"P_RetailPrice").asFloat();
        // The index counts from 1, after the heading entry. With two warehouses a part has 3 + 5 *
        // 2 = 13 figures, and 二号库 (i = 2) fills 8 to 12.
        const int g = 3 + (i - 1) * 5;
        // A group's figures are set while the totals below are added up, so the two agree as long
        // as a part has one row per listed warehouse, as in this data.
        v[g] = sl;
        v[g + 1] = cb;
        v[g + 2] = cb * sl;
        v[g + 3] = xsj;
        v[g + 4] = xsj * sl;
        v[0] += sl;
        v[1] += cb * sl;
        v[2] += xsj * sl;
    }
    QStringList out;
    // Goes by first appearance, which is the query's order; the map would give its own key order.
    for (const QString &part : order) {
        QStringList cells{part};
        for (const double d : byPart[part]) {
            cells << QString::number(d, 'f', 4);
        }
        out << cells.join(u'|');
    }
    return out;
}

// Writes the pivot in the same text form as foldedBefore. It takes field 0 and then everything
// from field 3 on, so the fields there must be the three totals followed by the warehouse groups
// in the same order.
QStringList shownPivot(const ClientDataSet &pivot)
{
    QStringList out;
    const DataPacket &p = pivot.packet();
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList cells{p.text(r, 0)};
        for (int f = 3; f < p.fieldCount(); ++f) {
            cells << QString::number(p.number(r, f), 'f', 4);
        }
        out << cells.join(u'|');
    }
    return out;
}

TEST_F(StockDistributionTest, thePivotSummedByPartShowsTheRowsAndFiguresOfTheRowsFoldedBefore)
{
    // A warehouse spelled with a trailing blank on one stock row, one not listed, costs with cents.
    exec({u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_RetailPrice, Kc_SP, P_StopUse) VALUES "
          "('C1', '雨刮', 'yg', '副', 12.5, 0, 0)"_s,
          u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('C1', '二号库 ', 3, 1.25), "
          "('C1', '三号库', 2, 4), ('A1', '三号库', 1, 3)"_s});
    const QStringList items{u"所有仓库"_s, u"一号库"_s, u"二号库"_s};
    // Wider than items: 三号库 passes the query's filter but has to be dropped when the rows are
    // folded.
    const QString permitted = u"'一号库', '二号库', '二号库 ', '三号库'"_s;
    for (const auto &[warehouse, search] : {std::pair{QString(), QString()}, std::pair{QString(), u"火花"_s},
                                            std::pair{u"二号库"_s, QString()}, std::pair{u"三号库"_s, QString()}}) {
        ClientDataSet stock, names, parts, pivot;
        ASSERT_TRUE(U_Public::Select_SQL(pivotRowsBefore(warehouse, permitted, search), stock));
        const QStringList before = foldedBefore(stock, items);
        // Also guards the comparison below, which would pass without proving anything if both
        // sides were empty for the other filters.
        EXPECT_EQ(before.isEmpty(), warehouse == u"三号库"_s) << search.toStdString(); // not listed: no rows
        ASSERT_TRUE(U_Public::Select_SQL(inventory::pivotWarehousesSql(warehouse, permitted), names));
        QStringList spellings;
        for (names.First(); !names.Eof(); names.Next()) {
            spellings << names.FieldByName(u"w_name").asString();
        }
        spellings = inventory::listedSpellings(spellings, items);
        // For 三号库 the list of spellings is empty by now, and the statement must still run and
        // return nothing.
        ASSERT_TRUE(U_Public::Select_SQL(inventory::pivotStockSql(spellings, warehouse, permitted, search), parts))
            << shownTexts();
        // The columns in parts are numbered by spelling, the pivot's groups by place in items:
        // when 二号库 is asked for alone, its figures arrive in sl_1 but belong in the second group.
        inventory::foldPivot(parts, spellings, pivot, items);
        EXPECT_EQ(shownPivot(pivot).join(u'\n').toStdString(), before.join(u'\n').toStdString())
            << warehouse.toStdString() << search.toStdString();
    }
}

TEST_F(StockDistributionTest, thePivotsWarehousesAreTheDistinctNamesOfItsStockRowsAsBefore)
{
    // One name in two spellings of case, one with a trailing blank, one outside the permitted ones.
    exec({u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', 'Ku4', 1, 1), ('B1', 'KU4', 2, 1), "
          "('A1', '二号库 ', 3, 1), ('B1', '四号库', 4, 1), ('A1', 'ku5', 0, 0)"_s});
    const auto names = [](const QString &sql) {
        ClientDataSet rows;
        // An ASSERT cannot be used in a lambda that returns a value, so a failed query is recorded
        // here and the comparison goes on.
        EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << sql.toStdString();
        QStringList out; // lower case: which spelling of a name comes back is the database's choice
        for (rows.First(); !rows.Eof(); rows.Next()) {
            out << rows.FieldByName(u"w_name").asString().toLower();
        }
        return out;
    };
    const QString permitted = u"'一号库', '二号库 ', '三号库', 'ku4', 'KU5'"_s;
    // 四号库 is not permitted but has stock: naming one warehouse replaces the permitted list, so its
    // name is still found. 五号库 has no stock rows and is the one empty result.
    for (const QString &warehouse : {QString(), u"KU4"_s, u"二号库"_s, u"四号库"_s, u"五号库"_s}) {
        const QString before =
            u"SELECT DISTINCT s.W_Name AS w_name FROM Stock s WHERE "_s +
            (warehouse.isEmpty() ? u"s.W_Name IN (%1)"_s.arg(permitted) : u"s.W_Name = '%1'"_s.arg(warehouse)) +
            u" ORDER BY s.W_Name"_s;
        const QStringList expected = names(before);
        EXPECT_EQ(expected.isEmpty(), warehouse == u"五号库"_s) << warehouse.toStdString();
        // Compares the lists as they come, so the order of the names has to match too. ku5 belongs
        // in the first one although its only row has a quantity of zero.
        EXPECT_EQ(names(inventory::pivotWarehousesSql(warehouse, permitted)), expected) << warehouse.toStdString();
    }
}

} // namespace
