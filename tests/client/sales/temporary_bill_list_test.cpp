// The temporary-bill list offscreen through the real proxy, on both backends: both sides' lists
// with their customers and members, absolute sums and temporary parts; "过账" handing the bill to
// the entry form of its kind (stood in for at its entry point) or to the picker's opener; the
// posted-bill refusal; and the deletion through the server under each side's right.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "purchasing/purchasing_entries.h"
#include "sales/TF_Temp_dj.h"
#include "sales/sales_entries.h"
#include "sales/sales_screens.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the temporary-bill list against rows seeded afresh for each test. A test sets the side in
// zt and the date range, runs QueryClick, and reads the bills from CDS_Ddcx and the lines of the
// current one from CDS_Ddcx_mx. Posting goes to handlers that the test installs and that only
// record the bill, while deletion is checked by reading TempSheet back. Message boxes land in the
// dialogs recorder, so a test can require that none appeared. The cursor matters throughout:
// posting and deleting act on the current bill, and listed() moves it.
class TemporaryBillList : public LoggedInClient
{
protected:
    // A static function of this name hides the base's, so the base set-up has to be called by
    // hand.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        sales::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip raised in the base SetUp only leaves that function; without this check the
        // seeding would go on without a login.
        if (IsSkipped()) {
            return;
        }
        // One row of TempSheet is one bill line, with the bill's head repeated on each. The VALUES
        // below follow this column order.
        const QString columns =
            u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Provide_Name, KhHyZt, Date_Time, Temp_DateTime, "
            "W_Name, Personnel_Name, Settlement, dj_bz, U_Name, P_ID, T_P_Unit, T_P_Tm, dj, sl, dzl, zje, "
            "TempSpxx_Kc_SP, TempSpxx_Spmc, TempSpxx_Cb) VALUES "_s;
        // The deletions come first, so the expected lists can be exact: only the rows inserted
        // here can appear.
        exec({u"DELETE FROM TempSheet"_s, u"DELETE FROM PartBasic"_s, u"DELETE FROM CustomerBasic"_s,
              u"DELETE FROM Member"_s, u"DELETE FROM ProvideBasic"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Brand) VALUES "
              "('P1', '机油滤清器', '个', 'W712', '博世')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES ('P2', '刹车片', '套')"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Linkman, C_Tel, C_Address, C_Money, C_Stop) "
              "VALUES ('K1', '王五', 'WW', '王先生', '13800000001', '九江', 25, 0)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Address, M_CarNo) VALUES "
              "('M1', '李四', 'LS', '13900000002', '南昌', '赣A12345')"_s,
              u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_Tel) VALUES ('G1', '供货商一', '0791')"_s,
              // a customer's sale on two warehouses
              columns + u"('ZC1', 4, 0, 'K1', '王五', 0, '2026-12-10 09:00:00', '2026-12-10 09:01:00', '总仓库', "
                        "'陈刚', '现金', '暂存一', 'admin', 'P1', '个', '', 10, 2, 1, 20, 0, '', 0)"_s,
              columns + u"('ZC1', 4, 0, 'K1', '王五', 0, '2026-12-10 09:00:00', '2026-12-10 09:01:00', '二仓库', "
                        "'陈刚', '现金', '暂存一', 'admin', 'P2', '套', '', 5, 1, 0.5, 2.5, 0, '', 0)"_s,
              // a member's return: a negative line, a temporary part and a line without quantity
              columns + u"('ZC2', 5, 0, 'M1', '李四', 1, '2026-12-11 10:00:00', '2026-12-11 10:01:00', '总仓库', "
                        "'陈刚', '储值卡', '', 'admin', 'P1', '个', '', 10, -3, 1, -30, 0, '', 0)"_s,
              columns + u"('ZC2', 5, 0, 'M1', '李四', 1, '2026-12-11 10:00:00', '2026-12-11 10:01:00', '总仓库', "
                        "'陈刚', '储值卡', '', 'admin', '临时配件', '根', '', 30, 1, 1, 30, 1, '雨刮片', 12)"_s,
              columns + u"('ZC2', 5, 0, 'M1', '李四', 1, '2026-12-11 10:00:00', '2026-12-11 10:01:00', '总仓库', "
                        "'陈刚', '储值卡', '', 'admin', 'P2', '套', '', 5, 0, 1, 0, 0, '', 0)"_s,
              // posted, purchase side, and before the list's first day
              columns + u"('ZC3', 4, 1, 'K1', '王五', 0, '2026-12-12 09:00:00', '2026-12-12 09:00:00', '总仓库', "
                        "'陈刚', '现金', '', 'admin', 'P1', '个', '', 10, 1, 1, 10, 0, '', 0)"_s,
              columns + u"('ZC4', 2, 0, 'G1', '供货商一', 0, '2026-12-13 09:00:00', '2026-12-13 09:00:00', '总仓库', "
                        "'陈刚', '现金', '', 'admin', 'P1', '个', '', 6, 4, 1, 24, 0, '', 0)"_s,
              columns + u"('ZC5', 4, 0, 'K1', '王五', 0, '1999-12-31 09:00:00', '1999-12-31 09:00:00', '总仓库', "
                        "'陈刚', '现金', '', 'admin', 'P1', '个', '', 10, 1, 1, 10, 0, '', 0)"_s});
    }
    // The handlers of the posting test capture its local lists by reference. They are replaced by
    // empty ones here, before a later test could call into lists that no longer exist.
    void TearDown() override
    {
        sales::completeTemporarySale.install({});
        sales::completeTemporarySalesReturn.install({});
        purchasing::completeTemporaryPurchase.install({});
        LoggedInClient::TearDown();
    }

    // Flattens the rows in dataset order, so a comparison checks the sorting too; an empty dataset
    // gives an empty string. The walk leaves the cursor on the last row, so a test that needs
    // another bill must select it again.
    static QString listed(ClientDataSet &rows, const QStringList &fields)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString &f : fields) {
                values << rows.FieldByName(f).asString();
            }
            out << values.join(u' ');
        }
        return out.join(u" | "_s);
    }
    // Gives the first column of the result joined by '|'. A failed query is recorded as a test
    // failure and then reads as an empty string, so the test continues.
    QString value(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // whatever row is current.
    static void select(ClientDataSet &rows, const QString &field, const QString &value)
    {
        ASSERT_TRUE(rows.Locate({field}, {value})) << value.toStdString();
    }
};

TEST_F(TemporaryBillList, listsEachSideWithCustomersAndMembersAbsoluteSumsAndTemporaryParts)
{
    TF_Temp_dj list;
    // Set through the property name here and through the member further down. The value 7 lists
    // the bill kinds 4 and 5 together, and 6 lists the purchase kind 2.
    list.setProperty("zt", 7);
    EXPECT_EQ(list.DateTimePicker1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(list.DateTimePicker2->date(), QDate::currentDate());
    // The default range ends today, while the seeded bills are dated December 2026. The start
    // stays at 2000-01-01, which keeps out ZC5 of 1999-12-31.
    list.DateTimePicker2->setDate(QDate(2026, 12, 31));
    list.QueryClick();
    ASSERT_TRUE(dialogs->shown.empty()) << shownTexts();
    // The customer's bills first, then the members'; the member row shows the member.
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"ztsm"_s, u"id"_s, u"Provide_Name"_s, u"c_Tel"_s, u"c_Address"_s, u"zsl"_s,
                                     u"zje"_s, u"KhHyZt"_s}),
              u"配件销售 ZC1 王五 13800000001 九江 3 22.5 0 | 销售退货 ZC2 李四 13900000002 南昌 4 60 1"_s);
    // listed() has just walked to the last bill, yet the label still names ZC1: moving the cursor
    // does not load the lines, so the test calls LoadLines after selecting another bill.
    EXPECT_EQ(list.Label_mx->text(), u"该单据的订货明细  单据号：ZC1"_s);

    select(list.CDS_Ddcx, u"id"_s, u"ZC2"_s);
    list.LoadLines();
    // The stored -3 and -30 show as 3 and 30. In the bill list the same rule gives ZC2 the
    // quantity 3 + 1 + 0 = 4 and the sum 30 + 30 + 0 = 60, where signed sums would be -2 and 0.
    // The temporary part has no PartBasic row and takes its name from TempSpxx_Spmc.
    EXPECT_EQ(listed(list.CDS_Ddcx_mx, {u"P_ID"_s, u"P_Name"_s, u"T_P_Unit"_s, u"sl"_s, u"zje"_s}),
              u"P1 机油滤清器 个 3 30 | 临时配件 雨刮片 根 1 30 | P2 刹车片 套 0 0"_s);
    test_support::screenshot(list, u"TF_Temp_dj"_s);

    // Each case sets all three filters, so none depends on what the case before it left in the
    // screen.
    struct Case
    {
        const char *name;
        int zt;
        QString search;
        bool showPosted;
        // The expected bill numbers in list order, joined as listed() joins them.
        QString ids;
    };
    // With posted bills shown, ZC3 of 12 December stands before ZC2 of 11 December, because
    // customers' bills precede members' whatever their dates. The last case expects an empty list
    // and no message: the quote has to reach the query as plain text.
    const Case cases[] = {
        {"posted bills shown", 7, {}, true, u"ZC1 | ZC3 | ZC2"_s},
        {"a member by plate", 7, u"赣A"_s, false, u"ZC2"_s},
        {"a customer by short code", 7, u"WW"_s, false, u"ZC1"_s},
        {"sales only", 4, {}, false, u"ZC1"_s},
        {"sales returns only", 5, {}, false, u"ZC2"_s},
        {"purchase side", 6, {}, false, u"ZC4"_s},
        {"a quote in the search text", 7, u"王'五"_s, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.zt = c.zt;
        list.AdvEdit1->setText(c.search);
        list.CheckBox1->setChecked(c.showPosted);
        list.QueryClick();
        EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
        EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), c.ids);
    }
    // The quote case was the last one, so the list is empty here and the label must have lost its
    // bill number.
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), QString());
    EXPECT_EQ(list.Label_mx->text(), u"该单据的订货明细  单据号："_s);
    list.zt = 6;
    // The quote is still in the search box and would keep the purchase side empty as well.
    list.AdvEdit1->clear();
    list.QueryClick();
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"ztsm"_s, u"Provide_Name"_s, u"Provide_Tel"_s}), u"采购入库 供货商一 0791"_s);
}

TEST_F(TemporaryBillList, postingHandsTheBillToItsEntryFormOrToThePickersOpener)
{
    QList<sales::ChosenBill> completedSales;
    QList<sales::ChosenBill> returns;
    QList<purchasing::TemporaryPurchase> purchases;
    // Stands in for a form that saved: it marks both lines of the bill as posted and returns true,
    // after which the list must query again and drop the bill.
    sales::completeTemporarySale.install([&](const sales::ChosenBill &bill) {
        completedSales << bill;
        exec({u"UPDATE TempSheet SET SaveZT = 1 WHERE id = "_s + u"'"_s + bill.id + u"'"_s});
        return true;
    });
    sales::completeTemporarySalesReturn.install([&](const sales::ChosenBill &bill) {
        returns << bill;
        return false; // left without saving
    });
    purchasing::completeTemporaryPurchase.install([&](const purchasing::TemporaryPurchase &bill) {
        purchases << bill;
        return false;
    });
    TF_Temp_dj list;
    list.zt = 7;
    list.DateTimePicker2->setDate(QDate(2026, 12, 31));
    list.QueryClick();

    // The warehouse is the one of the current line, not the first.
    select(list.CDS_Ddcx, u"id"_s, u"ZC1"_s);
    list.LoadLines();
    // ZC1 has its first line in 总仓库 and its second in 二仓库. Choosing the second makes a bill that
    // merely took the first line's warehouse fail below.
    select(list.CDS_Ddcx_mx, u"w_name"_s, u"二仓库"_s);
    list.PostClick();
    ASSERT_EQ(completedSales.size(), 1);
    EXPECT_EQ(completedSales[0].id, u"ZC1"_s);
    EXPECT_EQ(completedSales[0].counterpartyId, u"K1"_s);
    EXPECT_EQ(completedSales[0].counterpartyKind, 0);
    // Only the first 16 characters are compared, down to the minute, so the way seconds are
    // written does not matter.
    EXPECT_EQ(completedSales[0].dateTime.left(16), u"2026-12-10 09:00"_s);
    EXPECT_EQ(completedSales[0].warehouse, u"二仓库"_s);
    EXPECT_EQ(completedSales[0].handler, u"陈刚"_s);
    EXPECT_EQ(completedSales[0].paymentMethod, u"现金"_s);
    EXPECT_EQ(completedSales[0].remark, u"暂存一"_s);
    // Saved: the list is read again without it.
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), u"ZC2"_s);

    // A member's return, cancelled: the list stays as it was.
    list.PostClick();
    // No selection was needed before this post: ZC2 is the only bill left after the reload and
    // therefore the current one.
    ASSERT_EQ(returns.size(), 1);
    EXPECT_EQ(returns[0].counterpartyKind, 1);
    EXPECT_EQ(returns[0].counterpartyId, u"M1"_s);
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), u"ZC2"_s);

    // A posted bill goes nowhere.
    list.CheckBox1->setChecked(true);
    list.QueryClick();
    select(list.CDS_Ddcx, u"id"_s, u"ZC3"_s);
    list.PostClick();
    // This is the only message of the test so far, so the two posts before it raised none.
    EXPECT_EQ(dialogs->texts(), QStringList{u"该单据已经过账，请重新选择！"_s});
    EXPECT_EQ(completedSales.size(), 1);

    // The box for posted bills is still ticked, but ZC4 is the only purchase bill, so it is
    // current right after the query.
    list.zt = 6;
    list.QueryClick();
    list.PostClick();
    ASSERT_EQ(purchases.size(), 1);
    // The kind handed over is the bill's own zt, 2, not the 6 that selects the side.
    EXPECT_EQ(purchases[0].kind, 2);
    EXPECT_EQ(purchases[0].supplierId, u"G1"_s);
    EXPECT_EQ(purchases[0].warehouse, u"总仓库"_s);

    // As the sale's picker the list shows open sales only and closes with the chosen bill.
    exec({u"UPDATE TempSheet SET SaveZT = 0 WHERE id = 'ZC1'"_s});
    // Queued before the call below, because choosing a bill runs a modal dialog and returns only
    // once that has closed.
    dialogs->onDialog([](QDialog &d) {
        TF_Temp_dj *picker = d.findChild<TF_Temp_dj *>();
        ASSERT_NE(picker, nullptr);
        picker->DateTimePicker2->setDate(QDate(2026, 12, 31));
        picker->QueryClick();
        // The return ZC2 and the posted ZC3 both fall in the date range and are still left out.
        EXPECT_EQ(listed(picker->CDS_Ddcx, {u"id"_s}), u"ZC1"_s);
        picker->PostClick();
    });
    const std::optional<sales::ChosenBill> chosen = sales::chooseTemporarySale();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"ZC1"_s);
    EXPECT_EQ(completedSales.size(), 1); // the opener loads it itself
}

TEST_F(TemporaryBillList, deletesThroughTheServerUnderTheRightOfTheBillsSide)
{
    TF_Temp_dj list;
    list.zt = 7;
    list.DateTimePicker2->setDate(QDate(2026, 12, 31));
    // Posted bills are shown so that the deletion of ZC3 can be tried at the end.
    list.CheckBox1->setChecked(true);
    list.QueryClick();
    const QString all = u"ZC1 | ZC3 | ZC2"_s;
    ASSERT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), all);

    // Without the sales side's delete right only the no-right dialog shows.
    const QString admin = U_Public::U_Name;
    // Admin is not bound by the rights strings: position 33 stays '0' after the name is restored
    // below, and the deletion then gets as far as its question. The test therefore needs another
    // name to see the refusal.
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[3] = QString(40, u'1');
    U_Public::Qx[3][33] = u'0';
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    select(list.CDS_Ddcx, u"id"_s, u"ZC1"_s);
    list.DeleteClick();
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    // The right is checked before the question, so the operator is not asked about a deletion that
    // would be refused.
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
    U_Public::U_Name = admin;

    // No keeps the bill.
    list.DeleteClick();
    // No answer was queued, and the question then counts as declined.
    EXPECT_EQ(dialogs->texts(), QStringList{u"是否要删除该订单信息?"_s});
    // ZC1 has two lines, so the count is 2 while the bill exists.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'ZC1'"_s), u"2"_s);

    dialogs->clear();
    dialogs->answers = {true};
    list.DeleteClick();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'ZC1'"_s), u"0"_s);
    // The lines follow the bill that is current after the deletion.
    EXPECT_EQ(list.Label_mx->text(), u"该单据的订货明细  单据号："_s + list.CDS_Ddcx.FieldByName(u"id").asString());
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), u"ZC3 | ZC2"_s);

    // The server keeps a posted bill, and so does the list.
    dialogs->clear();
    dialogs->answers = {true};
    select(list.CDS_Ddcx, u"id"_s, u"ZC3"_s);
    list.DeleteClick();
    // Two dialogs are expected: the question, answered yes, and then the server's refusal.
    ASSERT_EQ(dialogs->shown.size(), 2u) << shownTexts();
    EXPECT_TRUE(dialogs->shown.back().text.contains(u"临时单据[ZC3]已经过账，不能删除！"_s)) << shownTexts();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet WHERE id = 'ZC3'"_s), u"1"_s);
    EXPECT_EQ(listed(list.CDS_Ddcx, {u"id"_s}), u"ZC3 | ZC2"_s);
}

} // namespace
