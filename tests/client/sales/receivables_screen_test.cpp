// The receivables screen on fixed bills: each tab's sums and rows, the detail and lines below them,
// the customer-type and kind filters, the receipt history, receiving from the row in front and
// deleting a receipt voucher through the server.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "dataset_rows.h"
#include "grids/data_grid.h"
#include "kit/tree_panel.h"
#include "ledger/ledger_sql.h"
#include "logged_in_client.h"
#include "printing/U_Print.h"
#include "sales/TF_SK.h"
#include "sales/TF_SK_Procedure.h"
#include "sales/TF_SK_SKD.h"
#include "sales/customer_drop_panel.h"
#include "sales/receivables.h"
#include "sales/sales_screens.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the template name of every report previewed instead of showing it.
class PreviewRecorder : public U_Print::ReportOutput
{
public:
    explicit PreviewRecorder(QStringList *shown) : m_shown(shown) {}
    bool preview(const platform::report_engine::Report &report, QString *) override
    {
        *m_shown << QFileInfo(report.templatePath()).fileName();
        return true;
    }

private:
    QStringList *m_shown;
};

class ReceivablesTest : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        sales::registerScreens();
        // C1 (车队, below 单位客户) in December: a sale owing 50 after a deduction of 10 and a receipt
        // of 20 from SK1, a return the shop owes 30 on, the receipt itself and an opening balance.
        // C2 (个人客户): a repair bill paid in full with a service line, a part and a temporary part.
        // A November sale of C1; a member's sale under C1's own number; a party no longer a customer.
        for (const QString &sql : {
                 u"DELETE FROM PJ_CK"_s,
                 u"DELETE FROM KHFk"_s,
                 u"DELETE FROM StockChange"_s,
                 u"DELETE FROM CustomerBasic"_s,
                 u"DELETE FROM PartBasic"_s,
                 u"DELETE FROM RepairBasic"_s,
                 u"DELETE FROM Customer_Type WHERE Child_Num <> '00000001'"_s,
                 u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName) VALUES "
                 "('00000001', '00000010', '单位客户'), ('00000010', '00000011', '车队'), "
                 "('00000001', '00000020', '个人客户')"_s,
                 u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Tel, CarNO, C_Stop, C_Money) VALUES "
                 "('C1', '王明', 'WM', '00000011', '13800000001', '赣A12345', 0, 30), "
                 "('C2', '李华', 'LH', '00000020', '13900000002', '', 0, 0), "
                 "('C3', '王停用', 'WTY', '00000020', '', '', 1, 0)"_s,
                 u"INSERT INTO PartBasic (P_ID, P_Name, P_Type, P_Unit, P_Brand) VALUES "
                 "('P1', '机油滤芯', 'W712', '个', '曼牌')"_s,
                 u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('R1', '更换机油')"_s,
                 u"INSERT INTO PJ_CK (id, Dj_zt, sm, Date_Time, ck_jrrq, C_id, C_Name, KhHyZt, W_Name, "
                 "Personnel_Name, Settlement, YS_je, SS_je, YH_je, yfk_je, ss, yh, bz) VALUES "
                 "('XS202612050001', 1, '', '2026-12-05 09:00:00', '2026-12-05 09:01:00', 'C1', '王明', 0, "
                 "'总仓库', '陈刚', '现金', 100, 40, 0, 10, 20, 0, '首单'), "
                 "('TH202612060001', 2, '', '2026-12-06 09:00:00', '', 'C1', '王明', 0, '总仓库', '李强', '现金', "
                 "-30, 0, 0, 0, 0, 0, ''), "
                 "('SK202612070001', 3, '收款单', '2026-12-07 09:00:00', '', 'C1', '王明', 0, '', '陈刚', '现金', "
                 "0, 0, 0, 0, 20, 0, ''), "
                 "('QC0001', 3, '期初建账', '2026-12-01 00:00:00', '', 'C1', '王明', 0, '', '', '', 0, 0, 0, 0, "
                 "0, 0, ''), "
                 "('WX202612080001', 4, '', '2026-12-08 09:00:00', '', 'C2', '李华', 0, '总仓库', '王师傅', '现金', "
                 "200, 200, 0, 0, 0, 0, ''), "
                 "('XS202611010001', 1, '', '2026-11-01 09:00:00', '', 'C1', '王明', 0, '总仓库', '陈刚', '现金', "
                 "10, 0, 0, 0, 0, 0, ''), "
                 "('XS202612090001', 1, '', '2026-12-09 09:00:00', '', 'C1', '王明', 1, '总仓库', '陈刚', '现金', "
                 "500, 0, 0, 0, 0, 0, ''), "
                 "('XS202612100001', 1, '', '2026-12-10 09:00:00', '', 'CX', '旧客户', 0, '总仓库', '陈刚', '现金', "
                 "99, 0, 0, 0, 0, 0, '')"_s,
                 u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, W_Name, DW_ID, DW_Name, KhHyZt, "
                 "Personnel_Name, Date_Time, T_P_Unit, TempSpxx_Kc_SP, TempSpxx_Spmc) VALUES "
                 "('XS202612050001', 4, '配件销售', 0, 'P1', -10, 10, 1, '总仓库', 'C1', '王明', 0, '陈刚', "
                 "'2026-12-05 09:00:00', '个', 0, ''), "
                 "('TH202612060001', 5, '销售退货', 0, 'P1', 3, 10, 1, '总仓库', 'C1', '王明', 0, '李强', "
                 "'2026-12-06 09:00:00', '个', 0, ''), "
                 "('WX202612080001', 6, '维修结算', 1, 'R1', -2, 50, 1, '', 'C2', '李华', 0, '王师傅', "
                 "'2026-12-08 09:00:00', '', 0, ''), "
                 "('WX202612080001', 6, '维修结算', 0, 'P1', -2, 30, 0.9, '总仓库', 'C2', '李华', 0, '王师傅', "
                 "'2026-12-08 09:00:00', '个', 0, ''), "
                 "('WX202612080001', 6, '维修结算', 0, 'LS001', -1, 20, 1, '总仓库', 'C2', '李华', 0, '王师傅', "
                 "'2026-12-08 09:00:00', '副', 1, '进口雨刮'), "
                 "('XS202612090001', 4, '配件销售', 0, 'P1', -1, 500, 1, '总仓库', 'M1', '赵会员', 1, '陈刚', "
                 "'2026-12-09 09:00:00', '个', 0, ''), "
                 "('RK202612020001', 2, '采购进货', 0, 'P1', 20, 8, 1, '总仓库', 'G1', '东风配件', 0, '陈刚', "
                 "'2026-12-02 09:00:00', '个', 0, '')"_s,
                 u"INSERT INTO KHFk (FkTo_ID, Fk_ID, Date_Time, Fk_je, Yh_je, Settlement, zt) VALUES "
                 "('XS202612050001', 'SK202612070001', '2026-12-07 09:00:00', 20, 0, '现金', 3)"_s,
             }) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
        exec({u"DELETE FROM PersonnelBasic"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0), "
              "('Y2', '李强', 0), ('Y3', '王师傅', 0)"_s});
    }

    static QStringList sortedRowsOf(ClientDataSet &ds, const QStringList &fields)
    {
        QStringList rows = datasetRows(ds, fields);
        rows.sort();
        return rows;
    }

    // The screen at the operator's size, its dates on December.
    static void december(TF_SK &screen)
    {
        screen.resize(1366, 768);
        screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
    }

    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &caption)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    std::string firstCell(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|').toStdString();
    }

    const QStringList sums{u"C_id"_s, u"YS"_s, u"SS"_s, u"yfk"_s, u"qk"_s, u"t_yf"_s, u"je"_s};
};

TEST_F(ReceivablesTest, theSalesAndRepairHubsOpenOneSharedTab)
{
    const std::unique_ptr<TForm1> form = hostMainWindow();
    QWidget *fromSales = screens::openTab(u"TF_SK"_s, 3, 6);
    ASSERT_NE(qobject_cast<TF_SK *>(fromSales), nullptr) << shownTexts();
    EXPECT_EQ(screens::openTab(u"TF_SK"_s, 4, 8), fromSales);
    EXPECT_EQ(fromSales->objectName(), u"F_SK"_s);
}

TEST_F(ReceivablesTest, theSummarySplitsDebtsPerCustomerAndHidesSettledCustomersOnRequest)
{
    TF_SK screen;
    december(screen);
    screen.BitBtn1Click();
    // C1: 100 − 30 due; debts 50 and −30; balance 50 − 30 + 10. The member's sale under C1's number
    // and the party off the customer list count nowhere.
    EXPECT_EQ(sortedRowsOf(screen.CDS_YSKTJ, sums), (QStringList{u"C1 70 40 10 50 30 30"_s, u"C2 200 200 0 0 0 0"_s}));

    screen.CheckBox1->click(); // only customers who owe
    EXPECT_EQ(datasetRows(screen.CDS_YSKTJ, sums), QStringList{u"C1 70 40 10 50 30 30"_s});
    EXPECT_EQ(screen.Label_mx->text(), u"王明  查询时间：2026-12-01至2026-12-31"_s);
    EXPECT_EQ(
        datasetRows(screen.CDS_YSKTJ_mx, {u"id"_s, u"qk"_s, u"yf"_s}),
        (QStringList{u"SK202612070001 0 0"_s, u"TH202612060001 0 30"_s, u"XS202612050001 50 0"_s, u"QC0001 0 0"_s}));
    screen.CheckBox1->click();
    EXPECT_EQ(screen.CDS_YSKTJ.RecordCount(), 2);

    screen.AdvComboBox1->setCurrentIndex(screen.AdvComboBox1->findText(u"陈刚"_s));
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKTJ, sums), QStringList{u"C1 100 40 10 50 0 60"_s});

    screen.AdvComboBox1->setCurrentIndex(0);
    screen.CheckBox2->click(); // all time: the November sale counts
    EXPECT_EQ(sortedRowsOf(screen.CDS_YSKTJ, sums), (QStringList{u"C1 80 40 10 60 30 40"_s, u"C2 200 200 0 0 0 0"_s}));
    screen.CDS_YSKTJ.Locate({u"C_id"_s}, {u"C1"_s});
    screen.DBGridEh1->clicked(screen.DBGridEh1->currentIndex());
    EXPECT_EQ(screen.Label_mx->text(), u"王明  查询时间：所有时间"_s);
    EXPECT_EQ(screen.CDS_YSKTJ_mx.RecordCount(), 5);
    test_support::screenshot(screen, u"TF_SK"_s);
}

// Reading the detail before hiding the settled customers showed the detail of a customer no longer
// listed. The settled customer is renamed so that it groups first.
TEST_F(ReceivablesTest, theDetailFollowsTheFirstOwingCustomer)
{
    ASSERT_EQ(server->execInAccountSet(u"UPDATE CustomerBasic SET C_ID = 'A2' WHERE C_ID = 'C2'"_s), QString());
    ASSERT_EQ(server->execInAccountSet(u"UPDATE PJ_CK SET C_id = 'A2' WHERE C_id = 'C2'"_s), QString());
    TF_SK screen;
    december(screen);
    screen.CheckBox1->click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKTJ, {u"C_id"_s}), QStringList{u"C1"_s});
    EXPECT_TRUE(screen.Label_mx->text().startsWith(u"王明"_s));
    EXPECT_EQ(screen.CDS_YSKTJ_mx.RecordCount(), 4);
}

TEST_F(ReceivablesTest, theCustomerTypeLimitsEveryTabToThatCategoryAndThoseBelowIt)
{
    TF_SK screen;
    december(screen);
    QTreeWidget *tree = screen.Panel_khlx->RzTreeView1;
    screen.SpeedButton_khlx->click();
    screen.ChooseCustomerType(nullptr); // nothing chosen: the panel stays
    EXPECT_TRUE(screen.Panel_khlx->isVisibleTo(&screen));
    test_support::screenshot(screen, u"TF_SK_types"_s);
    ASSERT_NE(node(tree, u"单位客户"_s), nullptr);
    screen.ChooseCustomerType(node(tree, u"单位客户"_s));
    EXPECT_FALSE(screen.Panel_khlx->isVisibleTo(&screen));
    EXPECT_EQ(screen.AdvEdit_khlx->text(), u"单位客户"_s);
    EXPECT_EQ(screen.SelectKHID, u",'00000011','00000010'"_s);
    EXPECT_EQ(datasetRows(screen.CDS_YSKTJ, {u"C_id"_s}), QStringList{u"C1"_s});

    screen.PageControl1->setCurrentIndex(3); // the member's line has no customer type
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKDZ, {u"id"_s}), (QStringList{u"TH202612060001"_s, u"XS202612050001"_s}));

    screen.ChooseCustomerType(node(tree, u"所有客户"_s));
    EXPECT_EQ(screen.AdvEdit_khlx->text(), u"所有客户"_s);
    EXPECT_TRUE(screen.SelectKHID.isEmpty());
    EXPECT_EQ(screen.CDS_YSKDZ.RecordCount(), 6);
}

TEST_F(ReceivablesTest, theLedgerFiltersByKindAndDebtAndListsServiceAndPartLines)
{
    TF_SK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn1Click();
    EXPECT_EQ(
        datasetRows(screen.CDS_YSKMX, {u"id"_s}),
        (QStringList{u"WX202612080001"_s, u"SK202612070001"_s, u"TH202612060001"_s, u"XS202612050001"_s, u"QC0001"_s}));
    // The repair bill in front: its service line, then its part and its temporary part by own name and unit.
    EXPECT_EQ(datasetRows(screen.CDS_YSKMX_mx1, {u"P_id"_s, u"r_name"_s, u"sl"_s, u"zje"_s}),
              QStringList{u"R1 更换机油 2 100"_s});
    EXPECT_EQ(
        datasetRows(screen.CDS_YSKMX_mx2, {u"P_ID"_s, u"P_Name"_s, u"T_P_Unit"_s, u"P_Brand"_s, u"sl"_s, u"zje"_s}),
        (QStringList{u"P1 机油滤芯 个 曼牌 2 54"_s, u"LS001 进口雨刮 副  1 20"_s}));
    screen.PageControl2->setCurrentIndex(1);
    test_support::screenshot(screen, u"TF_SK_ledger"_s);

    screen.FilterLedger(1);
    EXPECT_EQ(datasetRows(screen.CDS_YSKMX, {u"id"_s}), QStringList{u"XS202612050001"_s});
    EXPECT_EQ(datasetRows(screen.CDS_YSKMX_mx2, {u"P_ID"_s, u"sl"_s, u"zje"_s}), QStringList{u"P1 10 100"_s});
    EXPECT_EQ(screen.CDS_YSKMX_mx1.RecordCount(), 0);

    QStringList shown;
    dialogs->onDialog([&shown](QDialog &d) {
        auto &history = static_cast<TF_SK_Procedure &>(d);
        shown << history.AdvEdit1->text() << history.AdvEdit3->text() << history.AdvEdit5->text()
              << history.AdvEdit6->text() << history.AdvEdit8->text()
              << datasetRows(history.CDS_MX, {u"Fk_ID"_s, u"Fk_je"_s, u"Settlement"_s});
        test_support::screenshot(d, u"TF_SK_Procedure"_s);
    });
    screen.ShowProcedure();
    EXPECT_EQ(shown, (QStringList{u"王明"_s, u"XS202612050001"_s, u"100.00"_s, u"40.00"_s, u"50.00"_s,
                                  u"SK202612070001 20 现金"_s}));

    // Owing bills of any date; a new query shows every kind again.
    screen.CheckBox3->click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKMX, {u"id"_s, u"qk"_s}),
              (QStringList{u"XS202612050001 50"_s, u"XS202611010001 10"_s}));
}

TEST_F(ReceivablesTest, theStatementListsEveryCounterpartysSaleAndRepairLines)
{
    TF_SK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(3);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKDZ, {u"id"_s, u"Zt"_s, u"P_Name"_s, u"sl"_s, u"zje"_s}),
              (QStringList{u"XS202612090001 4 机油滤芯 -1 -500"_s, u"WX202612080001 6 更换机油 -2 -100"_s,
                           u"WX202612080001 6 机油滤芯 -2 -54"_s, u"WX202612080001 6  -1 -20"_s,
                           u"TH202612060001 5 机油滤芯 3 30"_s, u"XS202612050001 4 机油滤芯 -10 -100"_s}));
    test_support::screenshot(screen, u"TF_SK_statement"_s);
    screen.AdvEdit1->setText(u"赵会员"_s);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_YSKDZ, {u"DW_ID"_s, u"KhHyZt"_s}), QStringList{u"M1 1"_s});

    // Receiving from the statement hands the voucher the line's counterparty and kind.
    QStringList handed;
    dialogs->onDialog([&handed](QDialog &d) {
        auto &voucher = static_cast<TF_SK_SKD &>(d);
        handed << voucher.KhID + u" "_s + QString::number(voucher.KhOrHy);
    });
    screen.ReceiveClick();
    EXPECT_EQ(handed, QStringList{u"M1 1"_s});
}

// The statement's SQL as it was before its part and service lines were read in one pass: a union
// of two reads of the lines. Its rows, their order and every field must stay as they were.
QString statementAsAUnion(const sales::ReceivablesFilter &f)
{
    const auto part = [&f](const QString &kinds, int wxZt, const QString &names, const QString &nameColumn) {
        return u"SELECT c.Auto_ID, c.id, c.zt AS Zt, c.ztsm AS Ztsm, c.P_ID, %1 AS P_Name, c.T_P_Unit, c.dzl, "
               "c.dj AS Dj, c.sl, c.dj * c.sl * c.dzl AS zje, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.jrrq, "
               "c.KhHyZt, c.Personnel_Name, c.Compare_ZW, c.DW_ID, c.ys FROM StockChange c %2 "
               "LEFT JOIN CustomerBasic k ON k.C_ID = c.DW_ID AND c.KhHyZt = 0 WHERE c.zt IN (%3) AND c.wx_zt = %4"_s
                   .arg(nameColumn, names, kinds, QString::number(wxZt)) +
               ledger::inDates(u"c.Date_Time"_s, f.from, f.to) + ledger::equalTo(u"c.DW_Name"_s, f.customer) +
               ledger::equalTo(u"c.Personnel_Name"_s, f.handler) +
               (f.customerTypes.isEmpty() ? QString() : u" AND k.C_Type IN (%1)"_s.arg(f.customerTypes.mid(1)));
    };
    return u"SELECT * FROM (%1 UNION ALL %2) s ORDER BY s.Date_Time DESC, s.Auto_ID"_s.arg(
        part(u"4, 5, 6, 46"_s, 0, u"LEFT JOIN PartBasic b ON b.P_ID = c.P_ID"_s, u"b.P_Name"_s),
        part(u"6, 46"_s, 1, u"LEFT JOIN RepairBasic b ON b.R_ID = c.P_ID"_s, u"b.R_Name"_s));
}

TEST_F(ReceivablesTest, theStatementShowsTheSameLinesInTheSameOrderAsWhenItReadTheLinesTwice)
{
    // A service and a part under one code, so that a line named from the wrong table shows, and a
    // walk-in sale whose counterparty has no name, which a condition on the name must keep.
    exec({u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('P1', '同码项目')"_s,
          u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, W_Name, DW_ID, DW_Name, KhHyZt, "
          "Personnel_Name, Date_Time, T_P_Unit) VALUES ('XS202612100001', 4, '配件销售', 0, 'P1', -1, 10, 1, "
          "'总仓库', '', '', 0, '陈刚', '2026-12-10 09:00:00', '个')"_s});
    struct Case
    {
        const char *what;
        sales::ReceivablesFilter filter;
    };
    const Case cases[] = {
        {"December", {u"2026-12-01"_s, u"2026-12-31"_s, {}, {}, {}}},
        {"the year", {u"2026-01-01"_s, u"2026-12-31"_s, {}, {}, {}}},
        {"one day", {u"2026-12-08"_s, u"2026-12-08"_s, {}, {}, {}}},
        {"a customer", {u"2026-12-01"_s, u"2026-12-31"_s, u"李华"_s, {}, {}}},
        {"a handler", {u"2026-12-01"_s, u"2026-12-31"_s, {}, u"陈刚"_s, {}}},
        {"customer types", {u"2026-12-01"_s, u"2026-12-31"_s, {}, {}, u",'00000011','00000010'"_s}},
    };
    for (const Case &c : cases) {
        const std::string now = listing(sales::receivablesStatementSql(c.filter));
        EXPECT_EQ(now, listing(statementAsAUnion(c.filter))) << c.what;
        EXPECT_NE(now.find('\n'), std::string::npos) << c.what; // some lines at least
    }
}

// The summary's SQL as it was before the headers were summed per sign of their debt: every header
// joined with its customer and split into debts and payments ahead on its own.
QString summaryPerHeader(const sales::ReceivablesFilter &f)
{
    const QString debt = u"(r.YS_je - r.SS_je - r.YH_je - r.yfk_je)"_s;
    const QString owed = u"CASE WHEN %1 > 0 THEN %1 ELSE 0 END"_s.arg(debt);
    const QString ahead = u"CASE WHEN %1 < 0 THEN -%1 ELSE 0 END"_s.arg(debt);
    return u"SELECT r.C_id, r.C_Name, r.KhHyZt, SUM(r.YS_je) AS YS, SUM(r.SS_je) AS SS, SUM(r.YH_je) AS YH, "
           "SUM(r.yfk_je) AS yfk, SUM(%1) AS qk, SUM(%2) AS t_yf, SUM(%1 - (%2 - r.yfk_je)) AS je FROM "_s.arg(owed,
                                                                                                               ahead) +
           u"PJ_CK r JOIN CustomerBasic k ON k.C_ID = r.C_id WHERE r.KhHyZt = 0"_s +
           ledger::equalTo(u"r.C_Name"_s, f.customer.trimmed()) + ledger::equalTo(u"r.Personnel_Name"_s, f.handler) +
           (f.customerTypes.isEmpty() ? QString() : u" AND k.C_Type IN (%1)"_s.arg(f.customerTypes.mid(1))) +
           (f.allTime ? QString() : ledger::inDates(u"r.Date_Time"_s, f.from, f.to)) +
           u" GROUP BY r.C_id, r.C_Name, r.KhHyZt"_s;
}

TEST_F(ReceivablesTest, theSummaryShowsTheSumsOfSplittingEveryHeadersDebtOnItsOwn)
{
    // Debts of both signs and none for one customer, amounts in cents whose sums a float rounds,
    // and a header under another name of the customer (the fixture adds a member's header under a
    // customer's number and one of a party no longer on the list).
    exec({u"INSERT INTO PJ_CK (id, Dj_zt, sm, Date_Time, ck_jrrq, C_id, C_Name, KhHyZt, W_Name, Personnel_Name, "
          "Settlement, YS_je, SS_je, YH_je, yfk_je, ss, yh, bz) VALUES "
          "('XS202612110001', 1, '', '2026-12-11 09:00:00', '', 'C2', '李华', 0, '总仓库', '陈刚', '现金', "
          "10.1, 0.2, 0.3, 0, 0, 0, ''), "
          "('XS202612120001', 1, '', '2026-12-12 09:00:00', '', 'C2', '李华', 0, '总仓库', '陈刚', '现金', "
          "0.7, 0.1, 0, 0.6, 0, 0, ''), "
          "('XS202612130001', 1, '', '2026-12-13 09:00:00', '', 'C2', '李华', 0, '总仓库', '李强', '现金', "
          "5.55, 9.99, 0.01, 0.02, 0, 0, ''), "
          "('TH202612140001', 2, '', '2026-12-14 09:00:00', '', 'C2', '李华', 0, '总仓库', '陈刚', '现金', "
          "-12.34, -1.5, 0, 0, 0, 0, ''), "
          "('XS202612150001', 1, '', '2026-12-15 09:00:00', '', 'C1', 'WANG', 0, '总仓库', '陈刚', '现金', "
          "3.33, 1.11, 0, 1.11, 0, 0, '')"_s});
    struct Case
    {
        const char *what;
        sales::ReceivablesFilter filter;
    };
    Case cases[] = {
        {"December", {u"2026-12-01"_s, u"2026-12-31"_s, {}, {}, {}}},
        {"the year", {u"2026-01-01"_s, u"2026-12-31"_s, {}, {}, {}}},
        {"all time", {u"2026-12-01"_s, u"2026-12-01"_s, {}, {}, {}, true}},
        {"one day", {u"2026-12-13"_s, u"2026-12-13"_s, {}, {}, {}}},
        {"a customer", {u"2026-12-01"_s, u"2026-12-31"_s, u" 李华 "_s, {}, {}}},
        {"a handler", {u"2026-12-01"_s, u"2026-12-31"_s, {}, u"陈刚"_s, {}}},
        {"customer types", {u"2026-12-01"_s, u"2026-12-31"_s, {}, {}, u",'00000011','00000010'"_s}},
    };
    // PostgreSQL gives the groups in no set order either way; SQLite in the order of their key.
    const auto sortedRows = [](QStringList rows) {
        std::sort(rows.begin() + std::min<qsizetype>(1, rows.size()), rows.end());
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = shown(summaryPerHeader(c.filter));
        EXPECT_GT(before.size(), 1);
        if (server->postgres()) {
            EXPECT_EQ(sortedRows(shown(sales::receivablesSummarySql(c.filter))), sortedRows(before));
        } else {
            EXPECT_EQ(shown(sales::receivablesSummarySql(c.filter)), before);
        }
    }
}

TEST_F(ReceivablesTest, viewingABillPreviewsTheDocumentOfItsKind)
{
    QStringList previewed;
    std::unique_ptr<U_Print::ReportOutput> kept =
        U_Print::setReportOutput(std::make_unique<PreviewRecorder>(&previewed));
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    TF_SK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn1Click();
    for (const QString id : {u"XS202612050001"_s, u"TH202612060001"_s, u"SK202612070001"_s, u"WX202612080001"_s}) {
        ASSERT_TRUE(screen.CDS_YSKMX.Locate({u"id"_s}, {id}));
        screen.ViewClick();
    }
    // The receipt history of the sale previews the receipt that paid it.
    ASSERT_TRUE(screen.CDS_YSKMX.Locate({u"id"_s}, {u"XS202612050001"_s}));
    dialogs->onDialog([](QDialog &d) { static_cast<TF_SK_Procedure &>(d).ViewClick(); });
    screen.ShowProcedure();
    const QStringList fromLedger = previewed;
    previewed.clear();
    screen.PageControl1->setCurrentIndex(3);
    screen.BitBtn1Click();
    for (const QString id : {u"XS202612050001"_s, u"TH202612060001"_s, u"WX202612080001"_s}) {
        ASSERT_TRUE(screen.CDS_YSKDZ.Locate({u"id"_s}, {id}));
        screen.ViewClick();
    }
    U_Print::setReportOutput(std::move(kept));
    U_Print::setReportFolder({});
    // Headers by Dj_zt, lines by zt: the same document for the same bill.
    EXPECT_EQ(fromLedger, (QStringList{u"xsd.xml"_s, u"xsthd.xml"_s, u"skd.xml"_s, u"wxd.xml"_s, u"skd.xml"_s}))
        << shownTexts();
    EXPECT_EQ(previewed, (QStringList{u"xsd.xml"_s, u"xsthd.xml"_s, u"wxd.xml"_s})) << shownTexts();
}

TEST_F(ReceivablesTest, receivingOpensTheVoucherForTheCustomerOfTheRowInFront)
{
    TF_SK screen;
    december(screen);
    QStringList handed;
    const auto record = [&handed](QDialog &d) {
        auto &voucher = static_cast<TF_SK_SKD &>(d);
        handed << voucher.KhID + u" "_s + QString::number(voucher.KhOrHy) + u" "_s + voucher.AdvEdit1->text();
    };
    dialogs->onDialog(record);
    screen.ReceiveClick(); // nothing read yet: no customer
    screen.PageControl1->setCurrentIndex(2);
    screen.BitBtn1Click();
    ASSERT_TRUE(screen.CDS_YSD.Locate({u"id"_s}, {u"WX202612080001"_s}));
    dialogs->onDialog(record);
    screen.show(); // F2 in the list, where a grid would otherwise start editing
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.DBGridEh6->setFocus();
    QTest::keyClick(screen.DBGridEh6, Qt::Key_F2);
    EXPECT_EQ(handed, (QStringList{u" 0 "_s, u"C2 0 李华"_s}));
}

TEST_F(ReceivablesTest, deletingAReceiptRefusesOtherRowsFirstAndThenUndoesItsApplications)
{
    TF_SK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(2);
    screen.BitBtn1Click();
    ASSERT_EQ(screen.CDS_YSD.RecordCount(), 5); // customers' bills only, every kind
    test_support::screenshot(screen, u"TF_SK_bills"_s);
    const auto select = [&screen](const QString &id) {
        ASSERT_TRUE(screen.CDS_YSD.Locate({u"id"_s}, {id})) << id.toStdString();
    };
    select(u"XS202612050001"_s);
    screen.DeleteReceipt();
    select(u"QC0001"_s);
    screen.DeleteReceipt();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"非收款单不能删除，请选择收款单！"_s, u"期初建账的单据不能删除！"_s}));

    select(u"SK202612070001"_s);
    screen.DeleteReceipt(); // answered No
    EXPECT_EQ(screen.CDS_YSD.RecordCount(), 5);
    EXPECT_EQ(firstCell(u"SELECT COUNT(*) FROM KHFk"_s), "1");
    dialogs->answers.push_back(true);
    screen.DeleteReceipt();
    EXPECT_EQ(dialogs->texts().last(), u"确定要删除该收款单吗？"_s) << shownTexts();
    EXPECT_EQ(screen.CDS_YSD.RecordCount(), 4);
    EXPECT_FALSE(screen.CDS_YSD.Locate({u"id"_s}, {u"SK202612070001"_s}));
    EXPECT_EQ(firstCell(u"SELECT COUNT(*) FROM PJ_CK WHERE id = 'SK202612070001'"_s), "0");
    EXPECT_EQ(firstCell(u"SELECT COUNT(*) FROM KHFk"_s), "0");
    EXPECT_EQ(firstCell(u"SELECT CAST(SS_je AS INTEGER) FROM PJ_CK WHERE id = 'XS202612050001'"_s), "20");
    EXPECT_EQ(firstCell(u"SELECT CAST(C_Money AS INTEGER) FROM CustomerBasic WHERE C_ID = 'C1'"_s), "50");
}

TEST_F(ReceivablesTest, theCustomerBoxSearchesCustomersAndTakesASingleMatch)
{
    TF_SK screen;
    december(screen);
    screen.AdvEdit1->setText(u"赣A123"_s); // by plate: one match, taken and queried
    screen.Panel_kh->search();
    EXPECT_EQ(screen.AdvEdit1->text(), u"王明"_s);
    EXPECT_FALSE(screen.Panel_kh->isVisibleTo(&screen));
    EXPECT_EQ(datasetRows(screen.CDS_YSKTJ, {u"C_id"_s}), QStringList{u"C1"_s});

    screen.AdvEdit1->setText(u"1"_s); // several: the list opens, stopped customers left out
    screen.Panel_kh->search();
    EXPECT_TRUE(screen.Panel_kh->isVisibleTo(&screen));
    EXPECT_EQ(datasetRows(screen.Panel_kh->CDS_kh, {u"id"_s, u"lx"_s}), (QStringList{u"C1 客户"_s, u"C2 客户"_s}));
    // Down in the box moves the open list; Enter in the list takes its customer.
    screen.show();
    screen.Panel_kh->CDS_kh.First();
    QTest::keyClick(screen.AdvEdit1, Qt::Key_Down);
    EXPECT_EQ(screen.Panel_kh->CDS_kh.RecNo(), 2);
    QTest::keyClick(screen.Panel_kh->DBGridEh_kh, Qt::Key_Return);
    EXPECT_EQ(screen.AdvEdit1->text(), u"李华"_s);
    EXPECT_FALSE(screen.Panel_kh->isVisibleTo(&screen));

    // A category of the panel's tree limits the list to it and the categories below it.
    screen.Panel_kh->showAll();
    EXPECT_EQ(screen.Panel_kh->CDS_kh.RecordCount(), 2);
    screen.Panel_kh->RzTreeView2->setCurrentItem(node(screen.Panel_kh->RzTreeView2, u"单位客户"_s));
    EXPECT_EQ(datasetRows(screen.Panel_kh->CDS_kh, {u"id"_s}), QStringList{u"C1"_s});
    test_support::screenshot(screen, u"TF_SK_customers"_s);
}

} // namespace
