// The loss and surplus query and the transfer query on a fixed ledger, on both backends: which
// bills each filter finds, absolute quantities and amounts, the lines of the clicked bill and the
// reprint preview, through the screens as the inventory hub opens them.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "inventory/TF_BsByCX.h"
#include "inventory/TF_KC_ChangeCX.h"
#include "inventory/stock_bill_queries.h"
#include "inventory_fixture.h"
#include "printing/U_Print.h"
#include "recorded_output.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;
using inventory::LossSurplusKind;
using inventory::StockBillQueryFilter;

namespace {

// Fills the stock ledger with six bills in nine lines and looks for them in two ways: by running
// the generated SQL under a table of filters, and by opening the two query screens and choosing,
// clicking and reprinting there. Two of the bills exist to be left out, one by its date and one by
// its warehouse. The set-up needs the login first, then the ledger, the report recorder and the
// main window that hosts the tabs; the tear-down destroys closed screens and the window before it
// ends the login.
QString dayText(QDate d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

class StockBillQueriesTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls TearDown even after this early return, so the steps there have to cope
        // with a host that was never created.
        if (!setUpLoggedIn()) {
            return;
        }
        const QString today = dayText(QDate::currentDate());
        // The day before the first of this month is the latest date outside the screens' opening
        // range: on 10 March it is the last day of February.
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        const QString lastMonth = dayText(first.addDays(-1));
        // Quantities are signed as the ledger keeps them, negative for a loss or an outgoing
        // transfer and positive for a surplus or an incoming one. The rate dzl is fixed at 1, so a
        // line's amount is quantity times price. The last arg call fills %3 to %11 in one pass.
        const auto row = [](const QString &id, int zt, const QString &ztsm, const QString &day, const QString &part,
                            const QString &sl, const QString &dj, const QString &warehouse, const QString &target,
                            const QString &handler, const QString &remark) {
            return u"INSERT INTO StockChange (id, zt, ztsm, Date_Time, P_ID, sl, dj, dzl, W_Name, w_name_kcdb, "
                   "Personnel_Name, InvoiceNO, T_P_Unit) VALUES ('%1', %2, '%3', '%4 10:00:00', '%5', %6, %7, 1, "
                   "'%8', '%9', '%10', '%11', '个')"_s.arg(id)
                       .arg(zt)
                       .arg(ztsm, day, part, sl, dj, warehouse, target, handler, remark);
        };
        exec(
            {u"DELETE FROM StockChange"_s, u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1')"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Brand, Kc_SP, P_StopUse) VALUES "
             "('A1', '机油滤芯', '个', 'W712', '马勒', 0, 0), ('B1', '火花塞', '个', 'K20', '电装', 0, 0)"_s,
             row(u"BS1"_s, 9, u"商品报损"_s, today, u"A1"_s, u"-2"_s, u"10"_s, u"一号库"_s, {}, u"陈刚"_s, u"破损"_s),
             row(u"BS1"_s, 9, u"商品报损"_s, today, u"B1"_s, u"-1"_s, u"4"_s, u"一号库"_s, {}, u"陈刚"_s, u"破损"_s),
             row(u"BY1"_s, 10, u"商品报溢"_s, today, u"A1"_s, u"5"_s, u"10"_s, u"二号库"_s, {}, u"李明"_s, {}),
             row(u"BS0"_s, 9, u"商品报损"_s, lastMonth, u"A1"_s, u"-1"_s, u"10"_s, u"一号库"_s, {}, u"陈刚"_s, {}),
             row(u"BS3"_s, 9, u"商品报损"_s, today, u"A1"_s, u"-1"_s, u"10"_s, u"三号库"_s, {}, u"陈刚"_s, {}),
             row(u"DB1"_s, 7, u"调拔出库"_s, today, u"A1"_s, u"-3"_s, u"10"_s, u"一号库"_s, u"二号库"_s, u"陈刚"_s,
                 u"补货"_s),
             row(u"DB1"_s, 8, u"调拔入库"_s, today, u"A1"_s, u"3"_s, u"10"_s, u"二号库"_s, u"二号库"_s, u"陈刚"_s,
                 u"补货"_s),
             row(u"DB2"_s, 7, u"调拔出库"_s, today, u"B1"_s, u"-4"_s, u"4"_s, u"一号库"_s, u"三号库"_s, u"李明"_s, {}),
             row(u"DB2"_s, 8, u"调拔入库"_s, today, u"B1"_s, u"4"_s, u"4"_s, u"三号库"_s, u"三号库"_s, u"李明"_s, {})});
        // 三号库 is left out of the permitted warehouses, so BS3 must stay hidden, while DB2, which
        // is sent there from 一号库, still shows up by its sending warehouse.
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        printed.clear();
        // The recorder writes through a pointer to `printed`, so TearDown takes it out again
        // before the fixture's members are destroyed.
        U_Print::setReportOutput(std::make_unique<RecordedOutput>(&printed));
        U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
        dialogs->clear();
        host = hostMainWindow();
    }
    void TearDown() override
    {
        // Screens that were closed with deleteLater are destroyed here, while the main window and
        // the login still exist; no event loop runs afterwards to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        U_Print::setReportOutput(nullptr);
        LoggedInClient::TearDown();
    }

    // "id zsl zje" of each bill the SQL finds, ordered by number.
    QString found(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(
            u"SELECT id || ' ' || CAST(zsl AS INTEGER) || ' ' || CAST(zje AS INTEGER) FROM (%1) b ORDER BY id"_s.arg(
                sql));
        // A failed query is reported here, because the empty text returned for it would otherwise
        // pass for a filter that finds no bills.
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    static QString ids(ClientDataSet &rows)
    {
        QStringList seen;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            seen << rows.FieldByName(u"id").asString();
        }
        // Sorting keeps the check independent of the order in which the screen lists its bills; a
        // bill listed twice would still show as a repeated number.
        seen.sort();
        return seen.join(u'|');
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int at = box->findText(text);
        // The assertion leaves only this helper, so after a missing entry the test itself runs on
        // with the old choice.
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand for handlers connected to that signal.
        emit box->activated(at);
    }
    static void clickRow(grids::DataGrid *grid, int row)
    {
        // visualRect is in viewport coordinates, hence the click on the viewport; the row must be
        // scrolled into view for the click to land on it.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QStringList printed;
    std::unique_ptr<TForm1> host;
};

TEST_F(StockBillQueriesTest, filtersFindTheirBillsWithAbsoluteSums)
{
    const QString today = dayText(QDate::currentDate());
    // Both ends of the range are today, which leaves out BS0. permittedWarehouses is a ready list
    // of quoted SQL texts, unlike the other fields, which hold plain names.
    const auto filter = [&](QString warehouse, QString handler, LossSurplusKind kind, QString receiving = {}) {
        StockBillQueryFilter f;
        f.from = today;
        f.to = today;
        f.warehouse = warehouse;
        f.permittedWarehouses = u"'一号库', '二号库'"_s;
        f.handler = handler;
        f.kind = kind;
        f.receivingWarehouse = receiving;
        return f;
    };
    struct Case
    {
        const char *what;
        StockBillQueryFilter filter;
        QString lossSurplus;
        QString transfers;
    };
    // A permitted list that matches no bill must find nothing, rather than act like a missing
    // condition.
    StockBillQueryFilter none = filter({}, {}, LossSurplusKind::Both);
    none.permittedWarehouses = u"'无'"_s;
    StockBillQueryFilter wider = filter({}, {}, LossSurplusKind::Both);
    wider.from = u"2000-01-01"_s;
    // BS1 is stored as -2 at 10 and -1 at 4, which gives 3 pieces and 2 × 10 + 1 × 4 = 24. DB1 has
    // an outgoing and an incoming line of 3 but counts as 3 and 30, so just one side is summed.
    // The kind does not affect transfers, nor the receiving warehouse losses and surpluses. The
    // warehouse filter means the sending side: 二号库 finds no transfer although DB1 arrives there.
    const Case cases[] = {
        {"all permitted warehouses", filter({}, {}, LossSurplusKind::Both), u"BS1 3 24|BY1 5 50"_s,
         u"DB1 3 30|DB2 4 16"_s},
        {"loss only", filter({}, {}, LossSurplusKind::Loss), u"BS1 3 24"_s, u"DB1 3 30|DB2 4 16"_s},
        {"surplus only", filter({}, {}, LossSurplusKind::Surplus), u"BY1 5 50"_s, u"DB1 3 30|DB2 4 16"_s},
        {"one warehouse", filter(u"二号库"_s, {}, LossSurplusKind::Both), u"BY1 5 50"_s, u""_s},
        {"one handler", filter({}, u"李明"_s, LossSurplusKind::Both), u"BY1 5 50"_s, u"DB2 4 16"_s},
        {"one receiving warehouse", filter({}, {}, LossSurplusKind::Both, u"二号库"_s), u"BS1 3 24|BY1 5 50"_s,
         u"DB1 3 30"_s},
        {"no permitted warehouse", none, u""_s, u""_s},
        {"the range widened back", wider, u"BS0 1 10|BS1 3 24|BY1 5 50"_s, u"DB1 3 30|DB2 4 16"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(found(inventory::lossSurplusBillsSql(c.filter)), c.lossSurplus) << c.what;
        EXPECT_EQ(found(inventory::transferBillsSql(c.filter)), c.transfers) << c.what;
    }
}

TEST_F(StockBillQueriesTest, theLossAndSurplusQueryShowsTheClickedBillAndReprintsIt)
{
    auto *screen = dynamic_cast<TF_BsByCX *>(screens::openTab(u"TF_BsByCX"_s, 5, 7));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->resize(1366, 700);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    EXPECT_EQ(screen->windowTitle(), u"报损报溢查询"_s);
    // The query runs at opening, over this month only.
    EXPECT_EQ(screen->DateTimePicker1->date().day(), 1);
    EXPECT_EQ(ids(*screen->CDS_Dj), u"BS1|BY1"_s);
    ASSERT_TRUE(screen->CDS_Dj->Locate({u"id"_s}, {u"BY1"_s}));
    // RecNo counts from 1 and grid rows from 0. With exactly two bills listed, the other one is
    // row 1 - surplusRow, whichever way round the query returns them.
    const int surplusRow = screen->CDS_Dj->RecNo() - 1;
    clickRow(screen->DBGridEh1, surplusRow);
    EXPECT_EQ(screen->Label_djh->text(), u"BY1"_s);
    ASSERT_EQ(screen->CDS_MX->RecordCount(), 1);
    EXPECT_EQ(screen->CDS_MX->FieldByName(u"P_Name").asString(), u"机油滤芯"_s);
    EXPECT_DOUBLE_EQ(screen->CDS_MX->FieldByName(u"zje").asFloat(), 50);

    // The loss bill's lines carry absolute quantities; F4 previews the reprint of its kind.
    clickRow(screen->DBGridEh1, 1 - surplusRow);
    EXPECT_EQ(screen->Label_djh->text(), u"BS1"_s);
    ASSERT_EQ(screen->CDS_MX->RecordCount(), 2);
    double quantity = 0;
    for (screen->CDS_MX->First(); !screen->CDS_MX->Eof(); screen->CDS_MX->Next()) {
        EXPECT_GT(screen->CDS_MX->FieldByName(u"sl").asFloat(), 0);
        quantity += screen->CDS_MX->FieldByName(u"sl").asFloat();
    }
    // The ledger holds -2 of A1 and -1 of B1; the lines show 2 and 1.
    EXPECT_DOUBLE_EQ(quantity, 3);
    test_support::screenshot(*screen, u"TF_BsByCX"_s);
    QTest::keyClick(screen, Qt::Key_F4);
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();

    // A change of the type list queries at once; a type without bills empties the lines.
    choose(screen->AdvComboBox3, u"报溢单"_s);
    EXPECT_EQ(ids(*screen->CDS_Dj), u"BY1"_s);
    EXPECT_EQ(screen->Label_djh->text(), u"BY1"_s);
    // The type list still stands on surplus bills, and the only one, BY1, belongs to 二号库, so this
    // choice leaves no bill and the lines' data set is closed.
    choose(screen->AdvComboBox1, u"一号库"_s);
    EXPECT_TRUE(screen->CDS_Dj->IsEmpty());
    EXPECT_TRUE(screen->Label_djh->text().isEmpty());
    EXPECT_FALSE(screen->CDS_MX->active());
    screen->close();
}

TEST_F(StockBillQueriesTest, theTransferQueryShowsTheReceivingLines)
{
    auto *screen = dynamic_cast<TF_KC_ChangeCX *>(screens::openTab(u"TF_KC_ChangeCX"_s, 5, 6));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->resize(1366, 700);
    screen->show();
    EXPECT_EQ(screen->windowTitle(), u"库存调拔查询"_s);
    EXPECT_EQ(ids(*screen->CDS_Dj), u"DB1|DB2"_s);
    // The receiving list offers the permitted warehouses only: a transfer into another one shows
    // under "所有仓库" alone.
    choose(screen->AdvComboBox3, u"二号库"_s);
    EXPECT_EQ(ids(*screen->CDS_Dj), u"DB1"_s);
    EXPECT_EQ(screen->Label_djh->text(), u"DB1"_s);
    ASSERT_EQ(screen->CDS_MX->RecordCount(), 1);
    // DB1 has a line of -3 in 一号库 and one of 3 in 二号库. Only the receiving one is shown, with the
    // amount 3 × 10 = 30.
    EXPECT_EQ(screen->CDS_MX->FieldByName(u"W_Name").asString(), u"二号库"_s);
    EXPECT_DOUBLE_EQ(screen->CDS_MX->FieldByName(u"sl").asFloat(), 3);
    EXPECT_DOUBLE_EQ(screen->CDS_MX->FieldByName(u"zje").asFloat(), 30);
    test_support::screenshot(*screen, u"TF_KC_ChangeCX"_s);
    screen->ViewBill();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    screen->close();
}

} // namespace
