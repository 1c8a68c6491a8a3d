// The temporary-part sales query offscreen through the real proxy, on both backends: the sale,
// return and repair lines of temporary parts with cost and profit as stored (a return nets off in
// the sums), the filters, the operator's warehouses, and the cost right hiding cost and profit.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "sales/TF_TempSpxxCx.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the temporary-part query against StockChange rows whose amounts can be worked out by
// hand. SetUp seeds three rows that belong in the result and four that each fall outside it for a
// different reason, and limits the operator to two warehouses. The tests set the dates, run
// QueryClick and compare CDS_TempSpxx, its sums and the visible columns. The warehouse list and
// the rights are globals of the process and are read by the screen, so they have to be set before
// it is built or queried.
class TemporaryPartSales : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Kept so that TearDown can put the global back for the tests that follow.
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {u"总仓库"_s, u"二仓库"_s};
        // Amount and profit are not columns here; the rows hold only quantity, price, discount
        // rate and unit cost, and the results follow from those.
        const QString columns = u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, dj, dzl, cb, "
                                "W_Name, DW_Name, U_Name, Personnel_Name, bz, TempSpxx_Kc_SP, TempSpxx_Spmc) VALUES "_s;
        exec({u"DELETE FROM StockChange"_s,
              columns + u"('XS1', 4, '配件销售', 0, '2026-12-10 09:00:00', '临时配件', 2, 50, 0.9, 30, '总仓库', "
                        "'王五', 'admin', '陈刚', '', 1, '雨刮片')"_s,
              columns + u"('XT1', 5, '销售退货', 0, '2026-12-11 09:00:00', '临时配件', -1, 50, 0.9, 30, '总仓库', "
                        "'王五', 'admin', '陈刚', '退回', 1, '雨刮片')"_s,
              columns + u"('WX1', 6, '维修', 0, '2026-12-12 09:00:00', '临时配件', 1, 80, 1, 50, '二仓库', "
                        "'李四', 'admin', '陈刚', '', 1, '大灯泡')"_s,
              // not temporary parts, another kind, another day, a warehouse the operator may not use
              columns + u"('XS2', 4, '配件销售', 0, '2026-12-10 09:00:00', 'P1', 1, 10, 1, 5, '总仓库', "
                        "'王五', 'admin', '陈刚', '', 0, '')"_s,
              columns + u"('RK1', 1, '采购入库', 0, '2026-12-10 09:00:00', '临时配件', 1, 10, 1, 5, '总仓库', "
                        "'供货商', 'admin', '陈刚', '', 1, '雨刮片')"_s,
              columns + u"('XS3', 4, '配件销售', 0, '2026-11-30 09:00:00', '临时配件', 1, 10, 1, 5, '总仓库', "
                        "'王五', 'admin', '陈刚', '', 1, '雨刮片')"_s,
              columns + u"('XS4', 4, '配件销售', 0, '2026-12-10 09:00:00', '临时配件', 1, 10, 1, 5, '三仓库', "
                        "'王五', 'admin', '陈刚', '', 1, '雨刮片')"_s});
    }
    void TearDown() override
    {
        // After a skipped set-up m_warehouses was not filled, and restoring it would empty the
        // operator's list.
        if (!IsSkipped()) {
            U_Public::Ware_Name = m_warehouses;
        }
        LoggedInClient::TearDown();
    }

    static QString listed(ClientDataSet &rows)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString &f : {u"id"_s, u"P_Name"_s, u"sl"_s, u"zje"_s, u"cb"_s, u"lr"_s}) {
                values << rows.FieldByName(f).asString();
            }
            out << values.join(u' ');
        }
        // Sorted as text, so the expectations do not depend on the order in which the rows are
        // returned.
        out.sort();
        return out.join(u" | "_s);
    }
    // The range starts on 1 December, one day after XS3, which must stay out.
    static void setDates(TF_TempSpxxCx &screen)
    {
        screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
    }

    QStringList m_warehouses;
};

TEST_F(TemporaryPartSales, listsTemporaryPartLinesWithCostAndProfitAsStored)
{
    TF_TempSpxxCx screen;
    EXPECT_EQ(screen.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(screen.AdvComboBox_ck->itemText(0), u"所有仓库"_s);
    setDates(screen);
    screen.QueryClick();
    ASSERT_TRUE(dialogs->shown.empty()) << shownTexts();
    // XS1 has the amount 2 × 50 × 0.9 = 90, the cost 2 × 30 = 60 and the profit 30. The return XT1
    // has quantity -1, which turns all three negative: -45, -30 and -15.
    EXPECT_EQ(listed(screen.CDS_TempSpxx),
              u"WX1 大灯泡 1 80 50 30 | XS1 雨刮片 2 90 60 30 | XT1 雨刮片 -1 -45 -30 -15"_s);
    // The return is netted off: 90 - 45 + 80 = 125, and for the profit 30 - 15 + 30 = 45.
    EXPECT_DOUBLE_EQ(screen.CDS_TempSpxx.sum(u"zje"), 125);
    EXPECT_DOUBLE_EQ(screen.CDS_TempSpxx.sum(u"lr"), 45);
    // Columns 8 and 9 are the ones the cost right governs; the next test expects them hidden.
    EXPECT_TRUE(screen.DBGridEh1->columnVisible(8));
    EXPECT_TRUE(screen.DBGridEh1->columnVisible(9));
    test_support::screenshot(screen, u"TF_TempSpxxCx"_s);

    struct Case
    {
        const char *name;
        QString warehouse;
        QString search;
        QString ids;
    };
    const Case cases[] = {
        {"one warehouse", u"二仓库"_s, {}, u"WX1"_s},
        {"by the part's name", {}, u"雨刮"_s, u"XS1 XT1"_s},
        {"by the bill number", {}, u"XT"_s, u"XT1"_s},
        {"a quote in the text", {}, u"雨'刮"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty warehouse stands for entry 0, all warehouses. Looking up the empty text instead
        // could give -1 and leave the box without a selection.
        screen.AdvComboBox_ck->setCurrentIndex(c.warehouse.isEmpty() ? 0
                                                                     : screen.AdvComboBox_ck->findText(c.warehouse));
        screen.AdvEdit1->setText(c.search);
        screen.QueryClick();
        EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
        QStringList ids;
        // Only the numbers are compared, since the amounts were checked above.
        for (screen.CDS_TempSpxx.First(); !screen.CDS_TempSpxx.Eof(); screen.CDS_TempSpxx.Next()) {
            ids << screen.CDS_TempSpxx.FieldByName(u"id").asString();
        }
        ids.sort();
        EXPECT_EQ(ids.join(u' '), c.ids);
    }
}

// Both restrictions are tried on one screen: the hidden columns are checked before any query, the
// empty warehouse list after it.
TEST_F(TemporaryPartSales, anOperatorWithoutWarehousesSeesNothingAndWithoutTheCostRightNoCost)
{
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[3] = QString(40, u'1');
    // Only position 31 is withdrawn, so the hidden columns can be put down to this one right.
    U_Public::Qx[3][31] = u'0';
    // An empty list has to mean no warehouse at all, not a missing filter that would show every
    // row. TearDown restores it.
    U_Public::Ware_Name.clear();
    TF_TempSpxxCx screen;
    // The name is needed only while the screen is built: the columns stay hidden after admin is
    // back, so the right is read at construction.
    U_Public::U_Name = admin;
    EXPECT_FALSE(screen.DBGridEh1->columnVisible(8));
    EXPECT_FALSE(screen.DBGridEh1->columnVisible(9));
    // The column before the two hidden ones stays visible, so only cost and profit go.
    EXPECT_TRUE(screen.DBGridEh1->columnVisible(7));
    setDates(screen);
    screen.QueryClick();
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
    EXPECT_EQ(screen.CDS_TempSpxx.RecordCount(), 0);
}

} // namespace
