// The temporary repair bill list as the quick repair order and the settlement use it, offscreen
// through the real proxy: what it lists, the lines of a bill, choosing and deleting.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <repair/TF_Temp_djWx.h>
#include <repair/repair_settings.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test the same three documents: WXT1, an open bill of three lines, WXT2, a posted bill
// of a member, and ZC1, a temporary sale that the list must leave out. The helpers turn datasets
// and queries into plain strings for comparison.
class TemporaryRepairBills : public LoggedInClient
{
protected:
    // Runs once for the suite, after the base has set up the client, so the repair screens are
    // registered before a test opens one.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        repair::registerSettingsScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base SetUp doesn't end this one, so it is checked before the database is
        // used.
        if (IsSkipped()) {
            return;
        }
        // Shared by all the TempSheet inserts, so every row has to give its 26 values in exactly
        // this order.
        const QString columns =
            u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Provide_Name, KhHyZt, Date_Time, Temp_DateTime, "
            "W_Name, Personnel_Name, Settlement, dj_bz, U_Name, CarNO, P_ID, wx_zt, T_P_Unit, T_P_Tm, dj, sl, dzl, "
            "zje, TempSpxx_Kc_SP, TempSpxx_Spmc, TempSpxx_Cb, Tc_ID) VALUES "_s;
        // The first eight values are the same for the three rows of WXT1, which is what makes them
        // one bill; each row then continues with W_Name.
        const QString wx1 = u"('WXT1', 6, 0, 'K1', '王五', 0, '2026-12-10 09:00:00', '2026-12-10 09:01:00', "_s;
        // Old rows go first, but from the two catalogues only TP1 and TR1, since other entries
        // there are not this test's own. A service row has wx_zt 1 and a part row 0. Tc_ID 501
        // ties the service of WXT1 to its commission in Temp_Ygtc, as 7 does for WXT2.
        exec({u"DELETE FROM TempSheet"_s, u"DELETE FROM Temp_Ygtc"_s, u"DELETE FROM Items_Ygtc"_s,
              u"DELETE FROM PartBasic WHERE P_ID = 'TP1'"_s, u"DELETE FROM RepairBasic WHERE R_ID = 'TR1'"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Brand) VALUES "
              "('TP1', '机油滤清器', '个', 'W712', '博世')"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('TR1', '更换机油')"_s,
              // an open bill: a service line, a catalogue part and a temporary part
              columns + wx1 +
                  u"'', '陈刚', '现金', '换油', 'admin', '赣A123', 'TR1', 1, '', '', 80, 1, 0.5, 40, 0, "
                  "'', 0, 501)"_s,
              columns + wx1 +
                  u"'总仓库', '陈刚', '现金', '换油', 'admin', '赣A123', 'TP1', 0, '个', '', 10, 2, 1, "
                  "20, 0, '', 0, 0)"_s,
              columns + wx1 +
                  u"'总仓库', '陈刚', '现金', '换油', 'admin', '赣A123', '临时配件', 0, '根', '', 30, "
                  "-1, 1, -30, 1, '雨刮片', 12, 0)"_s,
              // a member's bill, already posted
              columns + u"('WXT2', 6, 1, 'M1', '李四', 1, '2026-12-11 10:00:00', '2026-12-11 10:01:00', '', '陈刚', "
                        "'储值卡', '', 'admin', '赣A1234', 'TR1', 1, '', '', 50, 1, 1, 50, 0, '', 0, 7)"_s,
              // a temporary sale, which is not a repair bill
              columns + u"('ZC1', 4, 0, 'K1', '王五', 0, '2026-12-10 09:00:00', '2026-12-10 09:01:00', '总仓库', "
                        "'陈刚', '现金', '', 'admin', '', 'TP1', 0, '个', '', 10, 1, 1, 10, 0, '', 0, 0)"_s,
              u"INSERT INTO Temp_Ygtc (djid, Tc_ID, ygid, ygmc, tcje) VALUES ('WXT1', 501, 'Y1', '王工', 8)"_s,
              u"INSERT INTO Temp_Ygtc (djid, Tc_ID, ygid, ygmc, tcje) VALUES ('WXT2', 7, 'Y1', '王工', 5)"_s});
    }

    static QString listed(ClientDataSet &rows, const QStringList &fields)
    {
        QStringList out;
        // A dataset that was never opened counts as one without rows.
        if (!rows.active()) {
            return {};
        }
        // Walks to the end and leaves the cursor there, so a test that needs a certain bill
        // afterwards has to locate it again.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString &f : fields) {
                values << rows.FieldByName(f).asString();
            }
            // An empty field still gets its separator: an open bill without a mark reads "WXT1 90
            // " with a blank at the end, and the expected strings keep it.
            out << values.join(u' ');
        }
        return out.join(u" | "_s);
    }
    // A failed query gives "?", which no expected value equals, so it can't be taken for an empty
    // result.
    QString value(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}).join(u'|'); }
    void query(TF_Temp_djWx &list, const QString &search, bool showPosted)
    {
        list.AdvEdit1->setText(search);
        list.CheckBox1->setChecked(showPosted);
        list.QueryClick();
    }
};

TEST_F(TemporaryRepairBills, listsRepairBillsWithPositiveTotalsAndTheLinesOfTheirOwnPlate)
{
    TF_Temp_djWx list;
    EXPECT_EQ(list.DateTimePicker1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(list.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(list.PageControl1->currentIndex(), 0);
    struct Case
    {
        const char *why;
        QString search;
        bool showPosted;
        QString bills; // id total mark
    };
    // The total of WXT1 is 40 + 20 + 30 = 90. Its temporary part is stored with quantity -1 and
    // amount -30, so adding the stored values as they are would give 30. ZC1 appears in no case
    // because its zt is 4 and not 6.
    const Case cases[] = {
        {"open bills only", {}, false, u"WXT1 90 "_s},
        {"posted ones too, marked", {}, true, u"WXT1 90  | WXT2 50 √"_s},
        {"a plate, and the longer plate that contains it", u"赣A123"_s, true, u"WXT1 90  | WXT2 50 √"_s},
        {"the text as typed, blanks included", u" 赣A123"_s, true, {}},
        {"the remark", u"换油"_s, true, u"WXT1 90 "_s},
        {"a name", u"李四"_s, true, u"WXT2 50 √"_s},
    };
    for (const Case &c : cases) {
        // Names the case in the failure message, since the loop would otherwise report the same
        // line for each of them.
        SCOPED_TRACE(c.why);
        query(list, c.search, c.showPosted);
        EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s, u"zje"_s, u"gzzt"_s}), c.bills);
    }

    query(list, {}, false);
    // The amount is 80 × 1 × 0.5 = 40, and the name comes from RepairBasic through TR1.
    EXPECT_EQ(listed(list.CDS_Ddcx_Wx, {u"P_ID"_s, u"r_name"_s, u"sl"_s, u"zje"_s}), u"TR1 更换机油 1 40"_s);
    // The temporary part takes its name from TempSpxx_Spmc and has neither type nor brand, hence
    // the three blanks in a row. Its quantity and amount are shown as 1 and 30 although they are
    // stored as negatives.
    EXPECT_EQ(listed(list.CDS_Ddcx_Pj, {u"P_ID"_s, u"P_Name"_s, u"P_Type"_s, u"P_Brand"_s, u"sl"_s, u"zje"_s}),
              u"TP1 机油滤清器 W712 博世 2 20 | 临时配件 雨刮片   1 30"_s);
    test_support::screenshot(list, u"TF_Temp_djWx"_s);

    // No bill listed: no lines either.
    query(list, u"无此车"_s, true);
    // With no current bill the line datasets may be either empty or closed, and both are accepted.
    EXPECT_TRUE(list.CDS_Ddcx_Wx.IsEmpty() || !list.CDS_Ddcx_Wx.active());
    EXPECT_TRUE(list.CDS_Ddcx_Pj.IsEmpty() || !list.CDS_Ddcx_Pj.active());
}

TEST_F(TemporaryRepairBills, onlyAnOpenBillIsChosen)
{
    // The handler runs while openRepairTemporaryBills is waiting for its dialog, so it has to be
    // in place before the call, and it does both attempts within one opening.
    dialogs->onDialog([&](QDialog &d) {
        auto &list = static_cast<TF_Temp_djWx &>(d);
        query(list, {}, true);
        ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {u"WXT2"_s}));
        list.Button_Post->click();
        // Choosing the posted bill shows the notice and leaves the dialog open, so the second
        // attempt with WXT1 can still succeed.
        EXPECT_EQ(list.result(), QDialog::Rejected);
        ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {u"WXT1"_s}));
        list.Button_Post->click();
    });
    const std::optional<repair::TemporaryRepairBill> chosen = repair::openRepairTemporaryBills(nullptr);
    // Stops here if nothing was chosen, because the fields below are read through the optional.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ID, u"WXT1"_s);
    EXPECT_EQ(chosen->KhHyZt, 0);
    EXPECT_EQ(chosen->Provide_id, u"K1"_s);
    EXPECT_EQ(chosen->CarNO, u"赣A123"_s);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, u"该单据已经过账，请重新选择！"_s);

    // Closing without a choice has to give an empty result, so that the caller can tell it from a
    // chosen bill.
    dialogs->onDialog([](QDialog &d) { static_cast<TF_Temp_djWx &>(d).Button_Close->click(); });
    EXPECT_FALSE(repair::openRepairTemporaryBills(nullptr));
}

TEST_F(TemporaryRepairBills, deletingTakesTheBillWithItsCommissionsUnderTheDeleteRight)
{
    TF_Temp_djWx list;
    query(list, {}, true);
    // DeleteClick works on the current row, so the cursor is placed on the open bill first.
    ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {u"WXT1"_s}));

    // Without repair right 24 only the no-right dialog shows.
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[4] = QString(30, u'1');
    // Right 24 is position 23, as the string counts from 0; the others stay granted.
    U_Public::Qx[4][23] = u'0';
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    list.DeleteClick();
    U_Public::U_Name = admin;
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    // No question was asked, so the right is checked before the confirmation.
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();

    // "No" keeps it; "Yes" removes its rows and commissions, and nothing of the other bills.
    list.DeleteClick();
    // No answer was queued for this call, which counts as a "no", and the bill keeps its three
    // rows.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'WXT1'"_s), u"3"_s);
    dialogs->answers = {true};
    list.DeleteClick();
    EXPECT_EQ(dialogs->shown.back().text, u"是否要删除该临时单据信息?"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'WXT1'"_s), u"0"_s);
    // One row is left, that of WXT2, so the commissions were deleted by bill number and not by the
    // mechanic, who is Y1 in both.
    EXPECT_EQ(value(u"SELECT djid FROM Temp_Ygtc"_s), u"WXT2"_s);
    // The list is loaded again after the deletion, and its lines follow to WXT2, the bill that is
    // now current.
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), u"WXT2"_s);
    EXPECT_EQ(listed(list.CDS_Ddcx_Wx, {u"P_ID"_s, u"zje"_s}), u"TR1 50"_s);

    // A posted bill stays: the server refuses it.
    dialogs->answers = {true};
    // Acts on WXT2 without locating it, as it is the only bill left. The question is answered with
    // "yes" this time, so the refusal comes after it and from the server.
    list.DeleteClick();
    EXPECT_TRUE(dialogs->shown.back().text.contains(u"已经过账，不能删除"_s)) << shownTexts();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'WXT2'"_s), u"1"_s);
}

} // namespace
