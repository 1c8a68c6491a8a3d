// The payables screen on fixed bills: each tab's sums and rows, the detail and lines below them,
// the kind filter, the payment history and the deletion of a payment voucher through the server.
#include "base/U_Public.h"
#include "base/query.h"
#include "dataset_rows.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "purchasing/TF_FK.h"
#include "purchasing/TF_FK_FKD.h"
#include "purchasing/TF_FK_Procedure.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PayablesTest : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // G1 in December: a receipt owing 50 after a deduction of 10 and a payment of 20 from FK1,
        // a return the supplier owes 30 on, the voucher itself and an opening balance; November
        // bills of G1 and G2, and a bill of a supplier no longer on the list.
        for (const QString &sql : {
                 u"DELETE FROM PJ_RK"_s,
                 u"DELETE FROM GhsFk"_s,
                 u"DELETE FROM StockChange"_s,
                 u"DELETE FROM ProvideBasic"_s,
                 u"DELETE FROM PartBasic"_s,
                 u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_Stop, Provide_Money) VALUES "
                 "('G1', '东风配件', 0, 45), ('G2', '长城汽配', 0, 80)"_s,
                 u"INSERT INTO PartBasic (P_ID, P_Name, P_Type, P_Unit) VALUES ('P1', '机油滤芯', 'W712', '个')"_s,
                 u"INSERT INTO PJ_RK (id, Dj_zt, sm, Date_Time, rk_jrrq, Provide_id, Provide_Name, W_Name, "
                 "Personnel_Name, Settlement, YF_je, SF_je, YH_je, yfk_je, sf, yh, bz) VALUES "
                 "('RK202612050001', 1, '', '2026-12-05 09:00:00', '2026-12-05 09:01:00', 'G1', '东风配件', "
                 "'总仓库', '陈刚', '现金', 100, 40, 0, 10, 20, 0, '首批'), "
                 "('CT202612060001', 2, '', '2026-12-06 09:00:00', '', 'G1', '东风配件', '总仓库', '李强', '现金', "
                 "-30, 0, 0, 0, 0, 0, ''), "
                 "('FK202612070001', 3, '付款单', '2026-12-07 09:00:00', '', 'G1', '东风配件', '', '陈刚', '现金', "
                 "0, 0, 0, 0, 20, 0, ''), "
                 "('QC0001', 3, '期初建账', '2026-12-01 00:00:00', '', 'G1', '东风配件', '', '', '', 0, 0, 0, 0, "
                 "0, 0, ''), "
                 "('RK202611010001', 1, '', '2026-11-01 09:00:00', '', 'G1', '东风配件', '总仓库', '陈刚', '现金', "
                 "10, 0, 0, 0, 0, 0, ''), "
                 "('RK202611200001', 1, '', '2026-11-20 09:00:00', '', 'G2', '长城汽配', '总仓库', '陈刚', '现金', "
                 "80, 0, 0, 0, 0, 0, ''), "
                 "('RK202612080001', 1, '', '2026-12-08 09:00:00', '', 'GX', '旧供货商', '总仓库', '陈刚', '现金', "
                 "99, 0, 0, 0, 0, 0, '')"_s,
                 u"INSERT INTO StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, DW_ID, DW_Name, Personnel_Name, "
                 "Date_Time, T_P_Unit) VALUES "
                 "('RK202612050001', 2, '采购进货', 'P1', 10, 10, 1, '总仓库', 'G1', '东风配件', '陈刚', "
                 "'2026-12-05 09:00:00', '个'), "
                 "('CT202612060001', 3, '采购退货', 'P1', -3, 10, 1, '总仓库', 'G1', '东风配件', '李强', "
                 "'2026-12-06 09:00:00', '个')"_s,
                 u"INSERT INTO GhsFk (FkTo_ID, Fk_ID, Date_Time, Fk_je, YH_JE, Settlement, zt) VALUES "
                 "('RK202612050001', 'FK202612070001', '2026-12-07 09:00:00', 20, 0, '现金', 1)"_s,
             }) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
        exec({u"DELETE FROM PersonnelBasic"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0), "
              "('Y2', '李强', 0)"_s});
    }

    static void december(TF_FK &screen)
    {
        screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
    }
};

TEST_F(PayablesTest, theSummarySplitsDebtsAndTheBalanceFollowsTheDatesUnlessAllIsTicked)
{
    TF_FK screen;
    screen.resize(1366, 768);
    december(screen);
    const QStringList sums{u"Provide_id"_s, u"YF"_s, u"SF"_s, u"yfk"_s, u"qk"_s, u"t_yf"_s, u"je"_s};
    screen.BitBtn1Click();
    // 100 − 30 due; debts 50 and −30; balance 50 − 30 + 10. GX is no supplier of the list.
    EXPECT_EQ(datasetRows(screen.CDS_YFKTJ, sums), QStringList{u"G1 70 40 10 50 30 30"_s});
    EXPECT_EQ(screen.Label_mx->text(), u"东风配件  查询时间：2026-12-01至2026-12-31"_s);
    EXPECT_EQ(
        datasetRows(screen.CDS_YFKTJ_Mx, {u"id"_s, u"qk"_s, u"yf"_s}),
        (QStringList{u"FK202612070001 0 0"_s, u"CT202612060001 0 30"_s, u"RK202612050001 50 0"_s, u"QC0001 0 0"_s}));

    screen.AdvComboBox1->setCurrentIndex(screen.AdvComboBox1->findText(u"陈刚"_s));
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_YFKTJ, sums), QStringList{u"G1 100 40 10 50 0 60"_s});

    screen.CheckBox1->click(); // all time: dates and handler ignored
    QStringList all = datasetRows(screen.CDS_YFKTJ, sums);
    all.sort();
    EXPECT_EQ(all, (QStringList{u"G1 80 40 10 60 30 40"_s, u"G2 80 0 0 80 0 80"_s}));
    EXPECT_TRUE(screen.Label_mx->text().endsWith(u"  查询时间：所有时间"_s));
    test_support::screenshot(screen, u"TF_FK"_s);
}

TEST_F(PayablesTest, theLedgerFiltersByKindAndShowsLinesAndThePaymentHistory)
{
    TF_FK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_Yfsfmx, {u"id"_s}),
              (QStringList{u"FK202612070001"_s, u"CT202612060001"_s, u"RK202612050001"_s, u"QC0001"_s}));
    EXPECT_FALSE(screen.historyAvailable()); // a payment is in front
    EXPECT_FALSE(screen.CDS_Yfsfmx_mx.active());

    screen.FilterLedger(1);
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_FK_ledger"_s);
    EXPECT_EQ(datasetRows(screen.CDS_Yfsfmx, {u"id"_s}), QStringList{u"RK202612050001"_s});
    EXPECT_EQ(datasetRows(screen.CDS_Yfsfmx_mx, {u"P_ID"_s, u"sl"_s, u"zje"_s}), QStringList{u"P1 10 100"_s});
    EXPECT_EQ(screen.Label_djh->text(), u"RK202612050001"_s);
    ASSERT_TRUE(screen.historyAvailable());
    QStringList shown;
    dialogs->onDialog([&shown](QDialog &d) {
        auto &history = static_cast<TF_FK_Procedure &>(d);
        shown << history.AdvEdit3->text() << history.AdvEdit5->text() << history.AdvEdit8->text()
              << history.AdvEdit10->text() << history.CDS_MX.FieldByName(u"Fk_ID").asString();
        test_support::screenshot(d, u"TF_FK_Procedure"_s);
    });
    screen.ShowHistory();
    EXPECT_EQ(shown, (QStringList{u"RK202612050001"_s, u"100.00"_s, u"50.00"_s, u"10.00"_s, u"FK202612070001"_s}));

    // A new query shows every kind again.
    screen.BitBtn1Click();
    EXPECT_EQ(screen.CDS_Yfsfmx.RecordCount(), 4);
}

TEST_F(PayablesTest, theStatementListsReceiptAndReturnLinesWithSignedAmounts)
{
    TF_FK screen;
    december(screen);
    screen.AdvEdit1->setText(u"东风配件"_s);
    screen.PageControl1->setCurrentIndex(3);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_Yfkdz, {u"id"_s, u"Ztsm"_s, u"sl"_s, u"zje"_s}),
              (QStringList{u"CT202612060001 采购退货 -3 -30"_s, u"RK202612050001 采购进货 10 100"_s}));
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_FK_statement"_s);
    screen.AdvEdit1->setText(u"长城汽配"_s);
    screen.BitBtn1Click();
    EXPECT_EQ(screen.CDS_Yfkdz.RecordCount(), 0);
}

TEST_F(PayablesTest, deletingAVoucherRefusesOtherRowsFirstAndThenUndoesItsPayment)
{
    TF_FK screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(2);
    screen.BitBtn1Click();
    ASSERT_EQ(screen.CDS_Fkd.RecordCount(), 5); // every kind, of any supplier
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_FK_vouchers"_s);
    const auto select = [&screen](const QString &id) {
        ASSERT_TRUE(screen.CDS_Fkd.Locate({u"id"_s}, {id})) << id.toStdString();
    };
    select(u"RK202612050001"_s);
    screen.DeleteVoucher();
    select(u"QC0001"_s);
    screen.DeleteVoucher();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"非付款单不能删除，请选择付款单！"_s, u"期初建账的单据不能删除！"_s}));

    select(u"FK202612070001"_s);
    screen.DeleteVoucher(); // answered No
    EXPECT_EQ(screen.CDS_Fkd.RecordCount(), 5);
    dialogs->answers.push_back(true);
    screen.DeleteVoucher();
    EXPECT_EQ(dialogs->texts().last(), u"确定要删除该付款单吗？"_s) << shownTexts();
    EXPECT_EQ(screen.CDS_Fkd.RecordCount(), 4);
    const auto first = [this](const QString &sql) {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    };
    EXPECT_EQ(first(u"SELECT COUNT(*) FROM PJ_RK WHERE id = 'FK202612070001'"_s), u"0"_s);
    EXPECT_EQ(first(u"SELECT COUNT(*) FROM GhsFk"_s), u"0"_s);
    EXPECT_EQ(first(u"SELECT CAST(SF_je AS INTEGER) FROM PJ_RK WHERE id = 'RK202612050001'"_s), u"20"_s);
}

TEST_F(PayablesTest, payingOpensTheVoucherForTheSupplierOfTheRowInFront)
{
    TF_FK screen;
    december(screen);
    QStringList suppliers;
    dialogs->onDialog([&suppliers](QDialog &d) { suppliers << static_cast<TF_FK_FKD &>(d).GhsID; });
    screen.PayClick(); // nothing read yet: no supplier
    screen.BitBtn1Click();
    dialogs->onDialog([&suppliers](QDialog &d) {
        auto &voucher = static_cast<TF_FK_FKD &>(d);
        suppliers << voucher.GhsID + u" "_s + voucher.AdvEdit_ghsmc->text();
    });
    screen.PayClick();
    EXPECT_EQ(suppliers, (QStringList{QString(), u"G1 东风配件"_s}));
}

} // namespace
