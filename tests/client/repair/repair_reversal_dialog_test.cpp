// The reverse settlement of a repair bill as the repair query starts it, offscreen through the real
// proxy: the repair right "反结账" asked first, the settled-bill dialog showing the row, the server's
// refusal and success as the operator reads them, and the bill found among the temporary bills.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "pickers/TF_wx_fjz.h"
#include "repair/repair_entries.h"
#include "repair/repair_screens.h"
#include "screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <pickers/pickers_screens.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives repair::reverseRepairSettlement() for one seeded bill, while a handler queued on the
// shared dialogs recorder plays the operator. SetUp() rewrites the bill, its stock line and its
// commission for each test, and row() hands the same bill to the call as a query row. One test
// runs three ways of stopping and checks that the bill stays in PJ_CK; the other confirms and
// follows the bill into TempSheet and Temp_Ygtc. A handler has to be queued before the call,
// because the dialog is answered while the call is running.
const QString bill = u"WX202612150001"_s;

class RepairReversalDialog : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        repair::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The number 7001 ties the stock line to its commission in Items_Ygtc, and the bill number
        // ties both to PJ_CK. Stock_Yj is emptied as well, so no closed month is in force unless a
        // case inserts one.
        exec({u"DELETE FROM PJ_CK"_s, u"DELETE FROM StockChange"_s, u"DELETE FROM Items_Ygtc"_s,
              u"DELETE FROM Temp_Ygtc"_s, u"DELETE FROM TempSheet"_s, u"DELETE FROM Stock_Yj"_s,
              u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, YS_je, SS_je, CarNO, "
              "wx_je) VALUES ('WX202612150001', 4, '', '王五', 0, '2026-12-15 09:30:00', '2026-12-15 09:31:00', 90, "
              "90, '赣A123', 90)"_s,
              u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, sl, Unit_SL, dj, dzl, W_Name, DW_Name, "
              "tc_id, tcje) VALUES ('WX202612150001', 6, 1, '2026-12-15 09:30:00', 'R1', 1, 1, 90, 1, '', '王五', "
              "7001, 20)"_s,
              u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) VALUES ('WX202612150001', 7001, "
              "'Y1', '王工', 20, '按固定金额', 0)"_s});
    }
    // A failed query yields "?", which cannot be mistaken for an expected count such as "0";
    // several rows are joined with "|".
    QString value(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}).join(u'|'); }
    static repair::SettledRepairBill row()
    {
        return {bill, u"2026-12-15 09:30:00"_s, u"王五"_s, Currency::fromInteger(90)};
    }
    // Each message becomes kind:title:text, so a message without a title reads "plain::..." with
    // two colons in a row. With no message the result is empty and equals the default QString of a
    // case.
    QString shown()
    {
        QStringList out;
        for (const ShownText &t : dialogs->shown) {
            out << t.kind + u":"_s + t.title + u":"_s + t.text;
        }
        return out.join(u" | "_s);
    }
};

TEST_F(RepairReversalDialog, refusedOrCancelledNothingChanges)
{
    struct Case
    {
        const char *why;
        bool withRight;
        bool confirm;
        QString setUp;
        QString executed;
        QString shown;
    };
    // The bill is dated 2026-12-15, inside the period 2026-12-01 to 2026-12-31 that the third case
    // closes, so there the refusal comes from the server after the operator has confirmed.
    const Case cases[] = {
        {"without the repair right 13", false, true, {}, u"F_Popedom"_s, {}},
        {"closed by the operator", true, false, {}, u"F_wx_fjz"_s, {}},
        {"in a closed month", true, true,
         u"INSERT INTO Stock_Yj (Yj_Yf, Yj_Ksrq, Yj_Jzrq, W_Name, P_ID) VALUES ('2026-12', '2026-12-01', '2026-12-31', "
         "'总仓库', 'P1')"_s,
         u"F_wx_fjz"_s, u"plain::服务器返回提示！单据[WX202612150001]所在月份已经月结，不能反结账或删除！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (!c.setUp.isEmpty()) {
            exec({c.setUp});
        }
        // The rights and the user name are global, so they are saved here and put back right after
        // the call, before the checks and the next case.
        const QString rights = U_Public::Qx[4];
        const QString name = U_Public::U_Name;
        if (!c.withRight) {
            U_Public::U_Name = u"clerk"_s;
            // Thirty rights are granted and then one is taken away: index 12 counts from zero, so
            // it is right 13.
            U_Public::Qx[4] = QString(30, u'1');
            U_Public::Qx[4][12] = u'0';
        }
        dialogs->executed.clear();
        dialogs->clear();
        dialogs->onDialog([&](QDialog &d) {
            if (c.confirm) {
                static_cast<TF_wx_fjz &>(d).Button1->click();
            } else {
                d.reject();
            }
        });
        EXPECT_FALSE(repair::reverseRepairSettlement(row()));
        U_Public::Qx[4] = rights;
        U_Public::U_Name = name;
        // Drops a handler that a case left unused, so that it cannot answer a dialog of the next
        // one.
        dialogs->handlers.clear();
        // The list must match exactly, so a second dialog would fail the case as well as a wrong
        // one.
        EXPECT_EQ(dialogs->executed, QStringList{c.executed});
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM PJ_CK"_s), u"1"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet"_s), u"0"_s);
        exec({u"DELETE FROM Stock_Yj"_s});
    }
}

TEST_F(RepairReversalDialog, confirmedTheBillBecomesATemporaryRepairBill)
{
    QString labels;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_wx_fjz &>(d);
        // The texts are copied while the dialog is open and compared after the call, when the
        // dialog reference is no longer used.
        labels = QStringList{dialog.Label3->text(), dialog.Label5->text(), dialog.Label6->text(), dialog.Label7->text()}
                     .join(u'|');
        test_support::screenshot(dialog, u"TF_wx_fjz_repair"_s);
        dialog.Button1->click();
    });
    ASSERT_TRUE(repair::reverseRepairSettlement(row())) << shownTexts();
    EXPECT_EQ(labels, u"WX202612150001|2026-12-15 09:30:00|客户名称：|王五"_s);
    EXPECT_EQ(shown(), u"inform:系统信息:反结账单据完成，删除记录可以在临时单据查询中查找！"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
    // DISTINCT folds the bill's lines into one text as long as they agree: zt 6 and commission
    // link 7001 are carried over from the stock line, and SaveZT is 0.
    EXPECT_EQ(value(u"SELECT DISTINCT zt || ':' || SaveZT || ':' || Tc_ID FROM TempSheet WHERE id = "
                    "'WX202612150001'"_s),
              u"6:0:7001"_s);
    EXPECT_EQ(value(u"SELECT ygmc FROM Temp_Ygtc WHERE djid = 'WX202612150001'"_s), u"王工"_s);
}

} // namespace
