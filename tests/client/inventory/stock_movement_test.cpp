// The stock movement report and the movement lists on a ledger posted by the real stock-bill
// saves, on both backends: rolled-back closing and opening stock by warehouse, the kind columns
// valued at their line cost, unsettled requisitions inside and after the range, the filters, and
// the screens that show them (the report, the part movement window and the overview's list).
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "inventory/TF_KC_FB.h"
#include "inventory/TF_KC_MX.h"
#include "inventory/TF_KC_Stock.h"
#include "inventory/TF_kc_jxcbdqk.h"
#include "inventory/TF_kc_kcfbqk.h"
#include "inventory/U_Public_stock.h"
#include "inventory/stock_bills.h"
#include "inventory/stock_count.h"
#include "inventory/stock_movement_detail.h"
#include "inventory/stock_movement_list.h"
#include "inventory/stock_overview.h"
#include "inventory/stock_pivot.h"
#include "inventory/warehouse_moves.h"
#include "inventory_fixture.h"
#include "printing/U_Print.h"
#include "purchasing/stock_bill_packets.h"
#include "recorded_output.h"
#include "screenshot.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <bill_kind.h>
#include <client_dataset.h>
#include <cmath>
#include <gtest/gtest.h>
#include <report_engine/report.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using inventory::StockBillKind;

namespace {

QString dayText(QDate d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

class StockMovementTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        if (!setUpLoggedIn()) {
            return;
        }
        exec({u"DELETE FROM Stock"_s, u"DELETE FROM StockChange"_s, u"DELETE FROM lld"_s, u"DELETE FROM Stock_Yj"_s,
              u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1', 'C1')"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库')"_s, u"UPDATE Sys_Setup SET Fkc = 0"_s,
              u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '陈刚'"_s,
              u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_Stop) VALUES ('陈刚', 0)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Specifications, Kc_SP, P_StopUse) VALUES "
              "('A1', '机油滤芯', 'jylx', '个', '00009901', 0, 0), ('B1', '火花塞', 'hhs', '个', '00009902', 0, 0), "
              "('C1', '雨刮', 'yg', '副', '00009901', 0, 0)"_s});
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        printed.clear();
        U_Print::setReportOutput(std::make_unique<RecordedOutput>(&printed));
        U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
        dialogs->clear();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        U_Print::setReportOutput(nullptr);
        LoggedInClient::TearDown();
    }

    // Saves a one-line surplus, loss or transfer bill dated `daysAgo` days back; returns its number.
    QString post(StockBillKind kind, int daysAgo, const QString &part, double quantity, double price,
                 const QString &warehouse = u"一号库"_s, const QString &target = {})
    {
        inventory::StockBillHeader h;
        h.date = QDate::currentDate().addDays(-daysAgo);
        h.clock = QTime(10, 0);
        h.warehouse = warehouse;
        h.receivingWarehouse = target;
        h.handler = u"陈刚"_s;
        h.operatorName = U_Public::U_Name;
        const DataPacket head = inventory::headerPacket(kind, h);
        DataPacket lines(inventory::billLineFields());
        const int r = lines.appendRow();
        lines.setText(r, lines.fieldIndex(u"P_ID"), part);
        lines.setText(r, lines.fieldIndex(u"P_Name"), part);
        lines.setText(r, lines.fieldIndex(u"T_P_Unit"), u"个"_s);
        lines.setNumber(r, lines.fieldIndex(u"dj"), price);
        lines.setNumber(r, lines.fieldIndex(u"sl"), quantity);
        lines.setNumber(r, lines.fieldIndex(u"zje"), price * quantity);
        lines.setNumber(r, lines.fieldIndex(u"dzl"), 1);
        lines.setInteger(r, lines.fieldIndex(u"Kc_SP"), 0);
        QString djid;
        const bool saved = core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            switch (kind) {
            case StockBillKind::Loss:
                return server.Save_KcBs(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
            case StockBillKind::Surplus:
                return server.Save_KcBy(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
            case StockBillKind::Transfer:
                break;
            }
            return server.Save_KcDb(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
        });
        EXPECT_TRUE(saved) << shownTexts();
        return djid;
    }

    // A1 in 一号库: 10 found at 2 the day before the range (8 to 4 days ago); on its first day 5
    // more found (at the average 2) and 1 lost, on its last day 3 moved to 二号库; the day after it
    // 2 lost. Stock now: 9 in 一号库, 3 in 二号库.
    void postLedger()
    {
        post(StockBillKind::Surplus, 9, u"A1"_s, 10, 2);
        post(StockBillKind::Surplus, 8, u"A1"_s, 5, 4);
        post(StockBillKind::Loss, 8, u"A1"_s, 1, 0);
        post(StockBillKind::Transfer, 4, u"A1"_s, 3, 0, u"一号库"_s, u"二号库"_s);
        post(StockBillKind::Loss, 3, u"A1"_s, 2, 0);
    }

    inventory::TStockBD range(int fromDaysAgo, int toDaysAgo) const
    {
        const QDate today = QDate::currentDate();
        return {dayText(today.addDays(-fromDaysAgo)), dayText(today.addDays(-toDaysAgo)), {}, {}, {}};
    }

    // "field=value" of the report row of `part` for each field.
    static QString figures(ClientDataSet &report, const QString &part, const QStringList &fields)
    {
        if (!report.Locate({u"spid"_s}, {part})) {
            return u"no row"_s;
        }
        QStringList out;
        for (const QString &f : fields) {
            out << f + u'=' + QString::number(report.FieldByName(f).asFloat());
        }
        return out.join(u' ');
    }

    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }

    QStringList printed;
    std::unique_ptr<TForm1> host;
};

TEST_F(StockMovementTest, closingAndOpeningRollBackPerWarehouseAndEveryMovementIsValuedAtItsCost)
{
    postLedger();
    ClientDataSet report;
    const QStringList fields{u"qcsl"_s, u"qcje"_s, u"bysl"_s, u"byje"_s,  u"drsl"_s,  u"rkzsl"_s, u"bssl"_s,
                             u"bsje"_s, u"dcsl"_s, u"dcje"_s, u"ckzsl"_s, u"ckzje"_s, u"qmsl"_s,  u"qmje"_s};
    const struct
    {
        QString warehouse, expected;
    } cases[] = {
        // Every warehouse: the transfer shows on both sides.
        {{},
         u"qcsl=10 qcje=20 bysl=5 byje=10 drsl=3 rkzsl=8 bssl=1 bsje=2 dcsl=3 dcje=6 ckzsl=4 ckzje=8 qmsl=14 "
         "qmje=28"_s},
        {u"一号库"_s,
         u"qcsl=10 qcje=20 bysl=5 byje=10 drsl=0 rkzsl=5 bssl=1 bsje=2 dcsl=3 dcje=6 ckzsl=4 ckzje=8 qmsl=11 "
         "qmje=22"_s},
        {u"二号库"_s,
         u"qcsl=0 qcje=0 bysl=0 byje=0 drsl=3 rkzsl=3 bssl=0 bsje=0 dcsl=0 dcje=0 ckzsl=0 ckzje=0 qmsl=3 qmje=6"_s},
    };
    for (const auto &c : cases) {
        inventory::TStockBD f = range(8, 4);
        f.ckmc = c.warehouse;
        ASSERT_TRUE(U_Public::Load_StockBD(report, f)) << shownTexts();
        EXPECT_EQ(figures(report, u"A1"_s, fields), c.expected) << c.warehouse.toStdString();
        // A part that never moved has a row of zeros.
        EXPECT_EQ(figures(report, u"C1"_s, {u"qcsl"_s, u"rkzsl"_s, u"ckzsl"_s, u"qmsl"_s}),
                  u"qcsl=0 rkzsl=0 ckzsl=0 qmsl=0"_s);
    }
    // A range up to today closes on the stock itself; the first surplus is inside and leaves
    // nothing for the opening.
    ASSERT_TRUE(U_Public::Load_StockBD(report, range(30, 0)));
    EXPECT_EQ(figures(report, u"A1"_s, {u"qcsl"_s, u"qcje"_s, u"qmsl"_s, u"qmje"_s}),
              u"qcsl=0 qcje=0 qmsl=12 qmje=24"_s);
}

TEST_F(StockMovementTest, filtersByPartTextAndClassAndAFailedQueryLeavesNoFigures)
{
    postLedger();
    ClientDataSet report;
    inventory::TStockBD f = range(8, 4);
    f.spmc = u"jylx"_s;
    ASSERT_TRUE(U_Public::Load_StockBD(report, f));
    ASSERT_EQ(report.RecordCount(), 1);
    EXPECT_EQ(figures(report, u"A1"_s, {u"qcsl"_s, u"qmsl"_s}), u"qcsl=10 qmsl=14"_s);
    // A LIKE wildcard typed as text matches itself only.
    f.spmc = u"%"_s;
    ASSERT_TRUE(U_Public::Load_StockBD(report, f));
    EXPECT_EQ(report.RecordCount(), 0);
    f.spmc.clear();
    f.splx = u",'00009902'"_s;
    ASSERT_TRUE(U_Public::Load_StockBD(report, f));
    ASSERT_EQ(report.RecordCount(), 1);
    EXPECT_EQ(report.FieldByName(u"spid").asString(), u"B1"_s);

    // A query that fails leaves no figures behind, not the last ones nor a partial merge.
    dialogs->clear();
    f.splx = u",)"_s;
    EXPECT_FALSE(U_Public::Load_StockBD(report, f));
    EXPECT_EQ(report.RecordCount(), 0);
    EXPECT_EQ(dialogs->texts().size(), 1);
}

// Requisitioned parts have left the stock without a ledger row until the job is settled: inside
// the range they count as sales, after it they are put back when the closing is rolled back.
TEST_F(StockMovementTest, unsettledRequisitionsCountAsSalesInsideAndAreRolledBackAfter)
{
    post(StockBillKind::Surplus, 10, u"B1"_s, 10, 3);
    const QDate today = QDate::currentDate();
    const auto lld = [](const QString &day, double quantity, int settled) {
        return u"INSERT INTO lld (id, Zt, Ztsm, Date_Time, P_ID, sl, dj, dzl, cb, w_name, Jszt, wx_zt, DW_Name) "
               "VALUES ('LL1', 11, '维修领料', '%1 09:00:00', 'B1', %2, 8, 1, 3, '一号库', %3, 0, '王伟')"_s.arg(day)
                   .arg(quantity)
                   .arg(settled);
    };
    exec({lld(dayText(today.addDays(-6)), 2, 0), lld(dayText(today.addDays(-1)), 1, 0),
          lld(dayText(today.addDays(-6)), 4, 1), u"UPDATE Stock SET Part_SL = Part_SL - 7 WHERE P_ID = 'B1'"_s});
    ClientDataSet report;
    ASSERT_TRUE(U_Public::Load_StockBD(report, range(8, 4)));
    // Stock 3 now; the settled 4 have no ledger row here, so they are neither sold nor put back.
    EXPECT_EQ(figures(report, u"B1"_s,
                      {u"qcsl"_s, u"xssl"_s, u"xsje"_s, u"ckzsl"_s, u"ckzje"_s, u"rkzsl"_s, u"qmsl"_s, u"qmje"_s}),
              u"qcsl=6 xssl=2 xsje=6 ckzsl=2 ckzje=6 rkzsl=0 qmsl=4 qmje=12"_s);

    // The overview's list shows them with an empty payment method; "领料单" finds only them.
    inventory::MovementListFilter list;
    list.from = today.addDays(-30);
    list.to = today;
    list.permittedWarehouses = u"'一号库', '二号库'"_s;
    list.kind = int(inventory::movementListKinds().size()) - 1;
    ClientDataSet rows;
    ASSERT_TRUE(U_Public::Select_SQL(inventory::movementListSql(list), rows));
    EXPECT_EQ(rows.RecordCount(), 3);
    EXPECT_EQ(rows.FieldByName(u"Settlement").asString(), QString());
    list.kind = 0;
    list.counterparty = u"王伟"_s;
    ASSERT_TRUE(U_Public::Select_SQL(inventory::movementListSql(list), rows));
    EXPECT_EQ(rows.RecordCount(), 3);
}

TEST_F(StockMovementTest, partMovementListsTheLedgerInEntryOrderWithDirectionsAndKindFilters)
{
    postLedger();
    inventory::PartMovementFilter f;
    f.from = QDate::currentDate().addDays(-30);
    f.to = QDate::currentDate();
    f.permittedWarehouses = u"'一号库', '二号库'"_s;
    f.partId = u"A1"_s;
    const auto lines = [&](int kind) {
        f.kind = kind;
        const std::optional<QStringList> texts =
            query::firstColumn(u"SELECT W_Name || ':' || CAST(rsl AS INTEGER) || '/' || CAST(csl AS INTEGER) || '=' || "
                               "CAST(KC_sl AS INTEGER) FROM (%1) q"_s.arg(inventory::partMovementSql(f)));
        return texts.value_or(QStringList{u"failed"_s}).join(u' ');
    };
    const QStringList captions = [] {
        QStringList c;
        for (const inventory::MovementKind &k : inventory::partMovementKinds()) {
            c << k.caption;
        }
        return c;
    }();
    EXPECT_EQ(lines(0), u"一号库:10/0=10 一号库:5/0=15 一号库:0/1=14 一号库:0/3=11 二号库:3/0=3 一号库:0/2=9"_s);
    EXPECT_EQ(lines(int(captions.indexOf(u"调拔单"_s))), u"一号库:0/3=11 二号库:3/0=3"_s);
    EXPECT_EQ(lines(int(captions.indexOf(u"报损单"_s))), u"一号库:0/1=14 一号库:0/2=9"_s);
    f.warehouse = u"二号库"_s;
    EXPECT_EQ(lines(0), u"二号库:3/0=3"_s);
}

TEST_F(StockMovementTest, theReportScreenOpensTheMovementWindowWhichPreviewsALinesBill)
{
    postLedger();
    host = hostMainWindow();
    host->resize(1366, 768);
    auto *screen = qobject_cast<TF_kc_jxcbdqk *>(screens::openTab(u"TF_kc_jxcbdqk"_s, 5, 11));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->resize(1366, 700);
    screen->show();
    screen->DateTimePicker1->setDate(QDate::currentDate().addDays(-8));
    screen->DateTimePicker2->setDate(QDate::currentDate().addDays(-4));
    screen->AdvComboBox1->setCurrentIndex(1);
    emit screen->AdvComboBox1->activated(1);
    ASSERT_TRUE(screen->ClientDataSet1->Locate({u"spid"_s}, {u"A1"_s})) << shownTexts();
    EXPECT_DOUBLE_EQ(screen->ClientDataSet1->FieldByName(u"qmsl").asFloat(), 11);
    // Every amount shows two decimals; the opening total once showed four.
    const grids::DataSetModel &model = *screen->DBGridEh3->dataSetModel();
    const int row = screen->ClientDataSet1->RecNo() - 1;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.columns()[column].fieldName.endsWith(u"je"_s)) {
            EXPECT_TRUE(QRegularExpression(u"^-?[0-9]+\\.[0-9]{2}$"_s).match(model.displayText(row, column)).hasMatch())
                << model.columns()[column].fieldName.toStdString() << ": "
                << model.displayText(row, column).toStdString();
        }
    }
    test_support::screenshot(*screen, u"TF_kc_jxcbdqk"_s);

    QString label;
    int lines = -1;
    dialogs->onDialog([&](QDialog &d) {
        auto &window = static_cast<TF_KC_MX &>(d);
        window.resize(1366, 700);
        label = window.Label_spmc->text() + u' ' + window.Label_kcsl->text() + u' ' + window.AdvEdit1->text() + u' ' +
                window.AdvComboBox1->currentText();
        EXPECT_EQ(window.CDS_MX->RecordCount(), 0); // nothing before "查询"
        window.DateTimePicker1->setDate(QDate::currentDate().addDays(-30));
        window.BitBtn1->click();
        lines = window.CDS_MX->RecordCount();
        test_support::screenshot(window, u"TF_KC_MX"_s);
        window.CDS_MX->First(); // the first surplus: its bill opens in preview
        window.ViewBill();
    });
    screen->ShowDetail();
    EXPECT_EQ(label, u"机油滤芯 11 A1 一号库"_s);
    EXPECT_EQ(lines, 5) << shownTexts();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    screen->close();
}

TEST_F(StockMovementTest, theOverviewListsMovementsNewestFirstAndTakesTheOnlyMatchingCounterparty)
{
    postLedger();
    exec({u"DELETE FROM ProvideBasic WHERE Provide_id IN ('G1', 'G2')"_s,
          u"INSERT INTO ProvideBasic (Provide_id, Provide_name, Provide_NameShort, Provide_Tel, Provide_Stop) VALUES "
          "('G1', '王伟配件', 'wwpj', '138', 0), ('G2', '李明配件', 'lmpj', '139', 1)"_s,
          u"UPDATE StockChange SET DW_Name = '王伟配件' WHERE zt = 7"_s});
    host = hostMainWindow();
    host->resize(1366, 768);
    auto *screen = qobject_cast<TF_KC_Stock *>(screens::openTab(u"TF_KC_Stock"_s, 5, 9));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->PageControl1->setCurrentIndex(5);
    EXPECT_EQ(screen->PageControl1->tabText(5), u"商品变动明细"_s);
    inventory::StockMovementList &list = *screen->Movements;
    list.DateTimePicker1->setDate(QDate::currentDate().addDays(-30));
    list.BitBtn1->click();
    ASSERT_EQ(list.Cds_Spbd->RecordCount(), 6) << shownTexts();
    EXPECT_EQ(list.Cds_Spbd->FieldByName(u"ztsm").asString(), u"商品报损"_s); // the latest first
    EXPECT_DOUBLE_EQ(list.Cds_Spbd->FieldByName(u"sl").asFloat(), 2);
    // "所有出库": the losses and the transfer out.
    list.AdvComboBox_lx->setCurrentIndex(2);
    emit list.AdvComboBox_lx->activated(2);
    EXPECT_EQ(list.Cds_Spbd->RecordCount(), 3);
    list.AdvComboBox_lx->setCurrentIndex(0);
    // A text that only one active counterparty matches is taken on Enter, and the list compares
    // the name; the stopped supplier is not offered.
    list.ShowCounterparties();
    EXPECT_FALSE(list.Panel_dw->isHidden());
    EXPECT_TRUE(list.CDS_GhsKh->Locate({u"id"_s}, {u"G1"_s}));
    EXPECT_FALSE(list.CDS_GhsKh->Locate({u"id"_s}, {u"G2"_s}));
    list.Button_qx->click();
    EXPECT_TRUE(list.Panel_dw->isHidden());
    list.AdvEdit_dw->setText(u"wwpj"_s);
    emit list.AdvEdit_dw->returnPressed();
    EXPECT_TRUE(list.Panel_dw->isHidden());
    EXPECT_EQ(list.AdvEdit_dw->text(), u"王伟配件"_s);
    ASSERT_EQ(list.Cds_Spbd->RecordCount(), 1) << shownTexts();
    EXPECT_EQ(list.Cds_Spbd->FieldByName(u"zt").asInteger(), 7);
    test_support::screenshot(*screen, u"TF_KC_Stock_movements"_s);

    // The distribution of the stock list's part: its stock in the operator's warehouses.
    screen->PageControl1->setCurrentIndex(0);
    screen->BitBtn1->click();
    ASSERT_TRUE(screen->CDS_Kcqk->Locate({u"P_ID"_s}, {u"A1"_s})) << shownTexts();
    QString totals;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_KC_FB &>(d);
        totals = dialog.Label2->text() + u' ' + QString::number(dialog.CDS_Kcfb->RecordCount()) + u' ' +
                 dialog.StringGrid1->item(9, 1)->text() + u' ' + dialog.StringGrid1->item(10, 1)->text();
        test_support::screenshot(dialog, u"TF_KC_FB"_s);
    });
    screen->ShowDistribution();
    EXPECT_EQ(totals, u"机油滤芯 2 12 ￥24.00"_s);
    screen->close();
}

// A new shop's first month of stock through the real saves: receive, lose, find surplus, transfer,
// count, move a warehouse, adjust a cost, close the month and reprint. The report over the month
// then opens at nothing and closes on the stock, the month-end closing agrees with it part by
// part, and the server's books check finds nothing wrong.
TEST_F(StockMovementTest, aFirstMonthWalkedThroughClosesOnTheStockAndTheBooksAgree)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    exec({u"DELETE FROM CB_Change"_s, u"DELETE FROM Stock_Yk"_s, u"DELETE FROM WareBasic WHERE W_Name = '三号库'"_s,
          u"INSERT INTO WareBasic (W_Name) VALUES ('三号库')"_s, u"DELETE FROM ProvideBasic WHERE Provide_id = 'G1'"_s,
          u"INSERT INTO ProvideBasic (Provide_id, Provide_name, Provide_Stop) VALUES ('G1', '王伟配件', 0)"_s});
    U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s, u"三号库"_s};
    const auto ok = [this](const std::function<int(TServerMethods1Client &)> &call) {
        EXPECT_TRUE(core::callServer(core::prefix::hint, call)) << shownTexts();
    };

    // Receive 10 A1 at 4.
    purchasing::BillHeader h;
    h.supplierId = u"G1"_s;
    h.supplierName = u"王伟配件"_s;
    h.date = today;
    h.time = QTime::currentTime();
    h.warehouse = u"一号库"_s;
    h.handler = u"陈刚"_s;
    h.account = u"现金"_s;
    h.operatorName = U_Public::U_Name;
    h.due = h.paid = 40;
    ClientDataSet header, lines;
    purchasing::fillSettledHeader(header, h, purchasing::SettledKind::Receipt);
    lines.createDataSet(purchasing::billLineFields());
    lines.Append();
    lines.FieldByName(u"P_ID").setString(u"A1"_s);
    lines.FieldByName(u"P_Name").setString(u"机油滤芯"_s);
    lines.FieldByName(u"T_P_Unit").setString(u"个"_s);
    lines.FieldByName(u"dj").setFloat(4);
    lines.FieldByName(u"sl").setFloat(10);
    lines.FieldByName(u"zje").setFloat(40);
    lines.FieldByName(u"dzl").setFloat(1);
    lines.FieldByName(u"Kc_SP").setInteger(0);
    lines.Post();
    QString receipt;
    ok([&](TServerMethods1Client &server) {
        return server.Save_cgjh(U_Public::Client_Database, U_Public::Result_Str, receipt, lines.packet(),
                                header.packet());
    });
    // Lose 1, find 2 B1, move 4 A1 to 二号库.
    const QString loss = post(StockBillKind::Loss, 0, u"A1"_s, 1, 0);
    post(StockBillKind::Surplus, 0, u"B1"_s, 2, 3);
    post(StockBillKind::Transfer, 0, u"A1"_s, 4, 0, u"一号库"_s, u"二号库"_s);

    // Count A1 in 一号库 as 4 where the books say 5.
    ClientDataSet stock, counting;
    ASSERT_TRUE(U_Public::Select_SQL(inventory::stockSql(u"一号库"_s, {}, {}, {}, u"A1"_s), stock));
    ASSERT_TRUE(stock.Locate({u"P_ID"_s}, {u"A1"_s}));
    counting.createDataSet(inventory::countingFields());
    inventory::appendCountingRow(counting, stock, 4, true);
    const inventory::SheetHeader sheet{
        inventory::newSheetNumber(QDateTime::currentDateTime()), u"一号库"_s, u"陈刚"_s, U_Public::U_Name, {}, {}};
    QString counted;
    ok([&](TServerMethods1Client &server) {
        return server.Save_KcPd(U_Public::Client_Database, U_Public::Result_Str, counted,
                                inventory::postLines(counting, false), inventory::postHeader(sheet, today));
    });
    // Move all of 二号库 into 三号库, and set A1's cost in 一号库 to 5.
    ok([&](TServerMethods1Client &server) {
        return server.Update_Stock_Yk(
            U_Public::Client_Database, U_Public::Result_Str,
            inventory::movePacket({u"二号库"_s, u"三号库"_s, u"陈刚"_s, {}, U_Public::U_Name}));
    });
    ok([&](TServerMethods1Client &server) {
        return server.Update_ChangeCB(U_Public::Client_Database, U_Public::Result_Str,
                                      inventory::costChangePacket({u"A1"_s, U_Public::U_Name, u"一号库"_s,
                                                                   Currency::parse(u"4").value_or(Currency()),
                                                                   Currency::parse(u"5").value_or(Currency()), 4}));
    });
    EXPECT_EQ(column(u"SELECT P_ID || ' ' || W_Name || ' ' || CAST(Part_SL AS INTEGER) || ' ' || "
                     "CAST(Part_CB * 100 AS INTEGER) FROM Stock WHERE Part_SL <> 0 ORDER BY P_ID, W_Name"_s),
              u"A1 一号库 4 500|A1 三号库 4 400|B1 一号库 2 300"_s);

    // Close the month, then reprint the loss.
    ok([&](TServerMethods1Client &server) {
        return server.Update_Yj(U_Public::Client_Database, U_Public::Result_Str, today.toString(u"yyyy-MM"_s),
                                first.toString(u"yyyy-MM-dd"_s), today.toString(u"yyyy-MM-dd"_s), U_Public::U_Name);
    });
    EXPECT_TRUE(U_Print::Print_Kcbs_Cx(loss, false)) << shownTexts();
    EXPECT_EQ(printed, QStringList{u"print"_s});

    // The month's report: nothing at the opening, the stock at the closing, as the closing says.
    ClientDataSet report;
    ASSERT_TRUE(
        U_Public::Load_StockBD(report, {first.toString(u"yyyy-MM-dd"_s), today.toString(u"yyyy-MM-dd"_s), {}, {}, {}}));
    for (const QString &part : {u"A1"_s, u"B1"_s}) {
        const QString stocked = column(u"SELECT CAST(SUM(Part_SL) AS INTEGER) || ' ' || "
                                       "CAST(SUM(Part_SL * Part_CB) * 100 AS INTEGER) FROM Stock "
                                       "WHERE P_ID = '%1'"_s.arg(part));
        const QString closed =
            column(u"SELECT CAST(SUM(Yj_Qmkc) AS INTEGER) FROM Stock_Yj WHERE P_ID = '%1'"_s.arg(part));
        ASSERT_TRUE(report.Locate({u"spid"_s}, {part}));
        EXPECT_DOUBLE_EQ(report.FieldByName(u"qcsl").asFloat(), 0) << part.toStdString();
        EXPECT_EQ(QString::number(report.FieldByName(u"qmsl").asFloat()) + u' ' +
                      QString::number(qRound(report.FieldByName(u"qmje").asFloat() * 100)),
                  stocked)
            << part.toStdString();
        EXPECT_EQ(QString::number(report.FieldByName(u"qmsl").asFloat()), closed) << part.toStdString();
    }

    QStringList args{u"--data"_s, server->dir() + u"/data"_s, u"--check-books"_s,
                     QString::fromLatin1(TestServer::accountSet)};
    if (server->postgres()) {
        args << u"--postgres"_s << server->pgConninfo() << u"--postgres-prefix"_s << server->pgPrefix();
    }
    QProcess check;
    check.start(QStringLiteral(WX_SERVER_BINARY), args);
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString said = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    EXPECT_EQ(check.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(u"agree"_s)) << said.toStdString();
}

TEST_F(StockMovementTest, withoutTheCostRightNoCostColumnShowsOnAnyTab)
{
    postLedger();
    host = hostMainWindow();
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[5] = u"111111111110111"_s; // everything in stock but the costs
    TF_KC_Stock screen;
    const auto shown = [](grids::DataGrid *grid, QStringView field) {
        const int column = grid->columnIndex(field);
        return column >= 0 && grid->columnVisible(column);
    };
    EXPECT_FALSE(shown(screen.DBGridEh1, u"cb"));
    EXPECT_FALSE(shown(screen.DBGridEh1, u"zje"));
    EXPECT_FALSE(shown(screen.DBGridEh4, u"zcb"));
    EXPECT_FALSE(shown(screen.DBGridEh5, u"zcb"));
    EXPECT_FALSE(shown(screen.Movements->DBGridEh6, u"cb"));
    EXPECT_TRUE(shown(screen.Movements->DBGridEh6, u"zje"));
    screen.Pivot->BitBtn->click();
    ASSERT_GT(screen.Pivot->CDS->RecordCount(), 0) << shownTexts();
    EXPECT_TRUE(shown(screen.Pivot->DBGrid, u"F_1_sl"));
    EXPECT_FALSE(shown(screen.Pivot->DBGrid, u"F_1_cb"));
    EXPECT_FALSE(shown(screen.Pivot->DBGrid, u"cbzj"));

    // The distribution: neither the summary's cost total, nor the pie by cost, nor the part's
    // cost price and stock value in its dialog.
    TF_kc_kcfbqk distribution;
    EXPECT_FALSE(shown(distribution.DBGridEh1, u"zcb"));
    EXPECT_TRUE(shown(distribution.DBGridEh1, u"zje"));
    EXPECT_TRUE(distribution.RadioButton4->isHidden());
    screen.PageControl1->setCurrentIndex(0);
    screen.BitBtn1->click();
    ASSERT_TRUE(screen.CDS_Kcqk->Locate({u"P_ID"_s}, {u"A1"_s})) << shownTexts();
    QString stockValue = u"not shown"_s;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_KC_FB &>(d);
        EXPECT_FALSE(shown(dialog.DBGridEh1, u"Part_CB"));
        EXPECT_FALSE(shown(dialog.DBGridEh1, u"zje"));
        stockValue = dialog.StringGrid1->item(10, 1)->text();
    });
    screen.ShowDistribution();
    EXPECT_EQ(stockValue, QString());
}

} // namespace

namespace {

// Ledger rows of every kind around the range of range(8, 4), straight into the tables, and
// requisitions inside and after it: the oracle tests below compare old and new SQL on them.
QStringList everyKindAroundTheRange()
{
    const QDate today = QDate::currentDate();
    QStringList rows;
    int n = 0;
    const int kinds[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 46};
    // From the day before the range to the day after it, on the first and last second of each day.
    const QString times[] = {dayText(today.addDays(-9)) + u" 23:59:59"_s, dayText(today.addDays(-8)) + u" 00:00:00"_s,
                             dayText(today.addDays(-4)) + u" 23:59:59"_s, dayText(today.addDays(-3)) + u" 00:00:00"_s};
    for (const int kind : kinds) {
        for (const QString &time : times) {
            const double quantity = (n % 5 < 3 ? 1 : -1) * (1 + n % 3); // stored with either sign
            rows << u"('T%1', %2, '', %3, '%4', '%5', %6, 1, 7, 1, %7, 0, '%8', '王伟', '陈刚', 'admin', '01', 0)"_s
                        .arg(n)
                        .arg(kind)
                        .arg(n % 7 == 0 ? 1 : 0)
                        .arg(time, n % 2 == 0 ? u"A1"_s : u"B1"_s)
                        .arg(quantity)
                        .arg(1.5 + n % 4)
                        .arg(n % 3 == 0 ? u"二号库"_s : u"一号库"_s);
            ++n;
        }
    }
    return {
        u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, W_Name, "
        "DW_Name, Personnel_Name, U_Name, Chain_ID, LldYjzt) VALUES "_s +
            rows.join(u", "_s),
        u"INSERT INTO lld (id, Zt, Ztsm, Date_Time, P_ID, sl, dj, dzl, cb, W_Name, Jszt, wx_zt, DW_Name, "
        "Personnel_Name) VALUES ('LL1', 11, '维修领料', '%1', 'B1', 2, 8, 1, 3, '一号库', 0, 0, '王伟', '陈刚'), "
        "('LL2', 11, '维修领料', '%2', 'A1', 1, 8, 1, 3, '二号库', 0, 0, '王伟', '陈刚')"_s.arg(times[1], times[3])};
}

// The report's ledger queries as they were before one pass over the range served both its inbound
// and its outbound groups: what came after the range, and the two groups, each read and grouped
// alone.
// Their sums started from an integer 0, so that on SQLite a column whose first part had no rows of
// its kind was typed integer and rounded the amounts after it (-2.5 shown as -3): here they start
// from 0.0 as the new queries' do, and the comparison is of the rows each sum picks.
QStringList ledgerQueriesBefore(const inventory::TStockBD &f)
{
    const auto kinds = [](std::initializer_list<bills::LedgerKind> k) { return bills::kindsSql(k); };
    using K = bills::LedgerKind;
    const QString next = sql::quoted(QDate::fromString(f.rq2, u"yyyy-MM-dd"_s).addDays(1).toString(u"yyyy-MM-dd"_s));
    QString tests;
    if (!f.ckmc.isEmpty()) {
        tests += u" AND W_Name = "_s + sql::quoted(f.ckmc);
    }
    if (!f.spmc.isEmpty()) {
        QStringList any;
        for (const char16_t *c : {u"P_ID", u"P_Name", u"P_NameShort", u"P_Tm", u"P_Type", u"P_Brand"}) {
            any << QString::fromUtf16(c) + u" LIKE "_s + sql::likeContains(f.spmc) +
                       QString::fromLatin1(sql::likeEscape);
        }
        tests += u" AND P_ID IN (SELECT P_ID FROM PartBasic WHERE ("_s + any.join(u" OR "_s) + u"))"_s;
    }
    const QString sales = kinds({K::Sale, K::RepairSale, K::CarCareSale});
    const QString out = kinds({K::PurchaseReturn, K::TransferOut, K::Loss, K::SplitOut, K::BundleOut});
    const QString after =
        u"SELECT P_ID AS p_id, SUM(CASE WHEN zt IN (%1) THEN ABS(sl) ELSE 0.0 END) AS rsl, "
        "SUM(CASE WHEN zt IN (%2) THEN sl WHEN zt IN (%3) THEN ABS(sl) ELSE 0.0 END) AS csl, "
        "SUM(CASE WHEN zt IN (%1) THEN ABS(sl * cb) ELSE 0.0 END) AS rcb, "
        "SUM(CASE WHEN zt IN (%2) THEN sl * cb WHEN zt IN (%3) THEN ABS(sl * cb) ELSE 0.0 END) AS ccb "
        "FROM StockChange WHERE Date_Time >= %4 AND wx_zt = 0"_s.arg(bills::inflowKindsSql(), sales, out, next) +
        tests + u" GROUP BY P_ID"_s;
    const auto range = [&](const QList<std::tuple<QString, QString, bool>> &groups) {
        QStringList columns;
        for (const auto &[name, codes, absolute] : groups) {
            const QString q = absolute ? u"ABS(sl)"_s : u"sl"_s;
            columns << u"SUM(CASE WHEN zt IN (%1) THEN %2 ELSE 0.0 END) AS %3sl"_s.arg(codes, q, name)
                    << u"SUM(CASE WHEN zt IN (%1) THEN %2 * cb ELSE 0.0 END) AS %3je"_s.arg(codes, q, name);
        }
        return u"SELECT P_ID AS p_id, "_s + columns.join(u", "_s) + u" FROM StockChange WHERE Date_Time >= "_s +
               sql::quoted(f.rq1) + u" AND Date_Time < "_s + next + u" AND wx_zt = 0"_s + tests + u" GROUP BY P_ID"_s;
    };
    return {after,
            range({{u"cg"_s, kinds({K::PurchaseReceipt}), false},
                   {u"xt"_s, kinds({K::SalesReturn}), true},
                   {u"by"_s, kinds({K::Surplus}), false},
                   {u"dr"_s, kinds({K::TransferIn}), false},
                   {u"cfrk"_s, kinds({K::SplitIn}), false},
                   {u"kbrk"_s, kinds({K::BundleIn}), false}}),
            range({{u"xs"_s, sales, false},
                   {u"ct"_s, kinds({K::PurchaseReturn}), true},
                   {u"bs"_s, kinds({K::Loss}), true},
                   {u"dc"_s, kinds({K::TransferOut}), true},
                   {u"cfck"_s, kinds({K::SplitOut}), true},
                   {u"kbck"_s, kinds({K::BundleOut}), true}})};
}

// "part column=value" for every non-zero figure of the results, rounded to four decimals and
// sorted: a part or a column missing from a result counts as zero, as the report's merge takes it.
// A result by part and column group (a column g) names its sl and je after the group: g 0 gives
// cgsl and cgje.
QStringList figuresByPart(const QStringList &sqls)
{
    const QStringList groups{u"cg"_s, u"xt"_s, u"by"_s, u"dr"_s, u"cfrk"_s, u"kbrk"_s,
                             u"xs"_s, u"ct"_s, u"bs"_s, u"dc"_s, u"cfck"_s, u"kbck"_s};
    QStringList out;
    for (const QString &sql : sqls) {
        ClientDataSet rows;
        EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << sql.toStdString();
        const DataPacket &p = rows.packet();
        const int id = p.fieldIndex(u"p_id"), group = p.fieldIndex(u"g");
        for (int r = 0; r < p.rowCount(); ++r) {
            const QString prefix = group < 0 ? QString() : groups.value(int(p.integer(r, group)), u"?"_s);
            for (int c = 0; c < p.fieldCount(); ++c) {
                const double v = c == id || c == group ? 0 : p.number(r, c);
                if (std::abs(v) > 0.00005) {
                    out << p.text(r, id) + u' ' + prefix + p.fields()[c].name.toLower() + u'=' +
                               QString::number(v, 'f', 4);
                }
            }
        }
    }
    out.sort();
    return out;
}

// Every cell of the rows of `sql` as text, a row a line, sorted: rows of one time may come in
// either order.
QStringList cellsOf(const QString &sql)
{
    ClientDataSet rows;
    EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << sql.toStdString();
    const DataPacket &p = rows.packet();
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < p.fieldCount(); ++c) {
            cells << p.text(r, c);
        }
        out << cells.join(u'|');
    }
    out.sort();
    return out;
}

// The day test of the movement lists as it was: the first ten characters between the two days.
QString withDaysComparedAsBefore(QString sql, const QString &column, const QDate &from, const QDate &to)
{
    const QString now = u"%1 >= '%2' AND %1 < '%3'"_s.arg(column, dayText(from), dayText(to.addDays(1)));
    EXPECT_TRUE(sql.contains(now)) << sql.toStdString();
    return sql.replace(now, u"substr(%1, 1, 10) BETWEEN '%2' AND '%3'"_s.arg(column, dayText(from), dayText(to)));
}

TEST_F(StockMovementTest, theReportReadsTheRangeOnceAndShowsWhatItsThreeQueriesShowedBefore)
{
    postLedger();
    exec(everyKindAroundTheRange());
    const struct
    {
        inventory::TStockBD filter;
        const char *what;
    } cases[] = {
        {range(8, 4), "every warehouse"},
        {{range(8, 4).rq1, range(8, 4).rq2, u"二号库"_s, {}, {}}, "one warehouse"},
        {{range(8, 4).rq1, range(8, 4).rq2, {}, u"hhs"_s, {}}, "a part text"},
        {range(30, 0), "up to today"},
        {range(9, 9), "the day before the range alone"},
    };
    for (const auto &c : cases) {
        const QStringList before = figuresByPart(ledgerQueriesBefore(c.filter));
        EXPECT_FALSE(before.isEmpty()) << c.what;
        // The current stock as it was grouped by the part number itself.
        const QString stock =
            u"SELECT P_ID AS p_id, SUM(Part_SL) AS kcsl, SUM(Part_SL * Part_CB) AS kcje FROM Stock "
            "WHERE P_ID <> '' AND (Part_CB <> 0 OR Part_SL <> 0)%1 GROUP BY P_ID"_s.arg(
                c.filter.ckmc.isEmpty() ? QString() : u" AND W_Name = "_s + sql::quoted(c.filter.ckmc));
        if (c.filter.spmc.isEmpty()) {
            EXPECT_EQ(figuresByPart({inventory::currentStockSql(c.filter)}), figuresByPart({stock})) << c.what;
        }
        EXPECT_EQ(figuresByPart({inventory::movementsAfterSql(c.filter), inventory::movementRangeSql(c.filter)})
                      .join(u", "_s)
                      .toStdString(),
                  before.join(u", "_s).toStdString())
            << c.what;
    }
}

TEST_F(StockMovementTest, theMovementListsPickTheSameRowsByTheirWholeTimeAsByTheirDay)
{
    postLedger();
    exec(everyKindAroundTheRange());
    const QDate today = QDate::currentDate();
    inventory::MovementListFilter list;
    list.from = today.addDays(-8);
    list.to = today.addDays(-4);
    list.permittedWarehouses = u"'一号库', '二号库'"_s;
    inventory::PartMovementFilter part;
    part.from = list.from;
    part.to = list.to;
    part.permittedWarehouses = list.permittedWarehouses;
    for (const int kind : {0, 1, 2, 5}) {
        list.kind = kind;
        QString before =
            withDaysComparedAsBefore(inventory::movementListSql(list), u"StockChange.Date_Time"_s, list.from, list.to);
        before = withDaysComparedAsBefore(before, u"lld.Date_Time"_s, list.from, list.to);
        const QStringList rows = cellsOf(before);
        EXPECT_FALSE(rows.isEmpty()) << kind;
        EXPECT_EQ(cellsOf(inventory::movementListSql(list)), rows) << kind;
        part.kind = kind;
        const QString partBefore =
            withDaysComparedAsBefore(inventory::partMovementSql(part), u"Date_Time"_s, part.from, part.to);
        EXPECT_EQ(cellsOf(inventory::partMovementSql(part)), cellsOf(partBefore)) << kind;
    }
}

} // namespace
