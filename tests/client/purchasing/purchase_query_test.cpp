// The receipts and returns query on fixed bills: the bill list and its filters, the tab formulas
// (by part, journal, by class with unclassed parts kept), the class folding as a table, picking a
// receipt, and the reverse settlement and deletion rules of the tabs.
#include "base/U_Public.h"
#include "base/query.h"
#include "dataset_rows.h"
#include "kit/class_panel.h"
#include "logged_in_client.h"
#include "pickers/pickers_screens.h"
#include "purchasing/TF_P_RKTH.h"
#include "purchasing/purchase_query.h"
#include "purchasing/purchasing_entries.h"
#include "purchasing/purchasing_screens.h"
#include "purchasing/supplier_panel.h"
#include "screenshot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Meant for amounts written into the tests: the result of fromDouble is unwrapped unchecked.
Currency yuan(double amount)
{
    return Currency::fromDouble(amount).value();
}

// Folds rows of class, line type, quantity and amount into one total per class, in the order the
// classes first appear. Returns come in as positive figures and are subtracted: oil gives 10 - 3 =
// 7 pieces and 100 - 30 = 70.
TEST(PurchaseClassFolding, receiptsAddReturnsSubtractAndAClassOfReturnsOnlyGoesNegative)
{
    // Type 2 is a receipt line and 3 a return line, as in StockChange. The row with an empty class
    // must survive as a total of its own, and the filters, which have only a return, must come out
    // as 0 - 2 = -2 and 0 - 16 = -16.
    const QList<purchasing::ClassRow> rows{{u"机油"_s, 2, 10, yuan(100)},
                                           {u""_s, 2, 4, yuan(20)},
                                           {u"机油"_s, 3, 3, yuan(30)},
                                           {u"滤清器"_s, 3, 2, yuan(16)}};
    QStringList folded;
    for (const purchasing::ClassTotal &t : purchasing::foldClassRows(rows)) {
        folded << u"%1 %2/%3 %4/%5 %6/%7"_s.arg(t.className)
                      .arg(t.receivedQuantity)
                      .arg(t.received.toWire())
                      .arg(t.returnedQuantity)
                      .arg(t.returned.toWire())
                      .arg(t.quantity())
                      .arg(t.amount().toWire());
    }
    EXPECT_EQ(folded, (QStringList{u"机油 10/100 3/30 7/70"_s, u" 4/20 0/0 4/20"_s, u"滤清器 0/0 2/16 -2/-16"_s}));
}

TEST(PurchaseClassFolding, pickingAndTheReversalPacket)
{
    // The first argument is the bill type and the second its returned mark. An empty text means
    // the bill may be picked; a receipt already returned against and a bill that is no receipt
    // each get their own message.
    EXPECT_EQ(purchasing::pickRefusal(1, 0), QString());
    EXPECT_EQ(purchasing::pickRefusal(1, 1), u"该入库单已经做过退货，不能重复选择！"_s);
    EXPECT_EQ(purchasing::pickRefusal(2, 0), u"非入库单不能选中！"_s);
    // The reason given is 250 characters long and must arrive cut to 200, while the amount travels
    // unchanged.
    const DataPacket p =
        purchasing::reversalPacket({u"RK1"_s, 1, u"总仓库"_s, yuan(12.5)}, u"admin"_s, QString(250, u'因'));
    EXPECT_EQ(p.text(0, p.fieldIndex(u"bz")).size(), 200);
    EXPECT_EQ(p.currency(0, p.fieldIndex(u"YF_je")).toWire(), u"12.5"_s);
}

// Gives each test the same bills, parts and suppliers, and small helpers for the date range and
// for comparing rows whose order is not at issue.
class PurchaseQueryTest : public LoggedInClient
{
protected:
    // Screens are registered once for the whole suite, after the base has made its own
    // preparations, while the data is renewed for each test.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        purchasing::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // If the base has skipped the test, the statements below have no server to go to, and the
        // skip does not leave this function by itself.
        if (IsSkipped()) {
            return;
        }
        // Three December bills of G1 in 总仓库: a receipt of oil (class 机油) and of a part without a
        // class, a receipt already returned against, and its return of filters (class 滤清器).
        for (const QString &sql : {
                 // Both class trees keep their root 00000001, because the new classes name it as
                 // their father. A part's class code is stored in P_Specifications, and P2 has
                 // none. The first receipt still owes 120 - 100 - 5 = 15 and the second carries
                 // TH_Zt 1 for returned. The return line has a negative quantity with a positive
                 // price, so its amount is -2 x 8 = -16. Changing any figure here changes the sums
                 // expected in the tests below.
                 u"DELETE FROM PJ_RK"_s,
                 u"DELETE FROM StockChange"_s,
                 u"DELETE FROM PartBasic"_s,
                 u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s,
                 u"DELETE FROM TempSheet"_s,
                 u"DELETE FROM ProvideBasic"_s,
                 u"DELETE FROM Provide_Type WHERE Child_Num <> '00000001'"_s,
                 u"UPDATE Sys_Setup SET Fkc = 1"_s,
                 u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', "
                 u"'配件商'), "
                 "('00000001', '00000003', '修理厂')"_s,
                 u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, P_Type, "
                 "Provide_Stop, Provide_Money, mr) VALUES ('G1', '东风配件', 'DFPJ', '', '00000002', 0, 0, 0), "
                 "('G2', '东风汽修', 'DFQX', '', '00000003', 0, 0, 0), "
                 "('G3', '东风旧厂', 'DFJC', '', '00000002', 1, 0, 0)"_s,
                 u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '机油'), "
                 "('00000001', '00000003', '滤清器')"_s,
                 u"INSERT INTO PartBasic (P_ID, P_Name, P_Type, P_Brand, P_Unit, P_Specifications, Kc_SP) VALUES "
                 "('P1', '机油', '5W30', '壳牌', '桶', '00000002', 0), ('P2', '雨刮', '24寸', '博世', '个', '', 0), "
                 "('P3', '空滤', 'C27', '曼牌', '个', '00000003', 0)"_s,
                 u"INSERT INTO PJ_RK (id, Dj_zt, Date_Time, Provide_id, Provide_Name, W_Name, Personnel_Name, "
                 "Settlement, YF_je, SF_je, YH_je, yfk_je, TH_Zt, Chain_ID, InvoiceNO, BZ) VALUES "
                 "('RK202612020001', 1, '2026-12-02 09:00:00', 'G1', '东风配件', '总仓库', '陈刚', '现金', 120, 100, "
                 "5, 0, 0, '01', 'FP-1', ''), "
                 "('RK202612030001', 1, '2026-12-03 09:00:00', 'G1', '东风配件', '总仓库', '陈刚', '现金', 80, 80, 0, "
                 "0, 1, '01', '', '空滤'), "
                 "('CT202612040001', 2, '2026-12-04 09:00:00', 'G1', '东风配件', '总仓库', '陈刚', '现金', -16, -16, "
                 "0, 0, 0, '01', '', '')"_s,
                 u"INSERT INTO StockChange (id, zt, ztsm, P_ID, sl, Unit_SL, dj, dzl, W_Name, DW_ID, DW_Name, "
                 "Personnel_Name, Date_Time, Chain_ID, T_P_Unit) VALUES "
                 "('RK202612020001', 2, '采购进货', 'P1', 10, 10, 10, 1, '总仓库', 'G1', '东风配件', '陈刚', "
                 "'2026-12-02 09:00:00', '01', '桶'), "
                 "('RK202612020001', 2, '采购进货', 'P2', 4, 4, 5, 1, '总仓库', 'G1', '东风配件', '陈刚', "
                 "'2026-12-02 09:00:00', '01', '个'), "
                 "('RK202612030001', 2, '采购进货', 'P3', 10, 10, 8, 1, '总仓库', 'G1', '东风配件', '陈刚', "
                 "'2026-12-03 09:00:00', '01', '个'), "
                 "('CT202612040001', 3, '采购退货', 'P3', -2, -2, 8, 1, '总仓库', 'G1', '东风配件', '陈刚', "
                 "'2026-12-04 09:00:00', '01', '个')"_s,
             }) {
            // An empty text is success. Stopping at the first error keeps later statements from
            // hiding it, and the failing SQL is printed.
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }

    // Sets both ends of the range, so that the result does not hang on the dates a new screen
    // starts with. It runs no query; the caller does that next.
    static void december(TF_P_RKTH &screen)
    {
        screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
    }
    // Works on its own copy of the rows. Use it only where the order of the screen is not part of
    // what is checked.
    static QStringList sorted(QStringList rows)
    {
        rows.sort();
        return rows;
    }
};

TEST_F(PurchaseQueryTest, theBillListShowsTheDebtAndKeepsToThePermittedWarehouses)
{
    TF_P_RKTH screen;
    screen.resize(1366, 768);
    december(screen);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_DJ, {u"id"_s, u"qk"_s, u"Chain_Name"_s}).size(), 3) << shownTexts();
    // Newest bill first. The debt is the amount due less paid and discount: 120 - 100 - 5 = 15 for
    // the oldest, 80 - 80 = 0 for the next, and -16 + 16 = 0 for the return.
    EXPECT_EQ(datasetRows(screen.CDS_DJ, {u"id"_s, u"qk"_s}),
              (QStringList{u"CT202612040001 0"_s, u"RK202612030001 0"_s, u"RK202612020001 15"_s}));
    EXPECT_EQ(screen.CDS_DJ_MX.RecordCount(), 1); // the newest bill's one line
    // Matches the invoice number FP-1 without regard to case; the other two bills have no invoice
    // number.
    screen.AdvEdit1->setText(u"fp-"_s);
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_DJ, {u"id"_s}), QStringList{u"RK202612020001"_s});
    // The lines follow the bill now in front: 10 at 10 and 4 at 5.
    EXPECT_EQ(sorted(datasetRows(screen.CDS_DJ_MX, {u"P_ID"_s, u"sl"_s, u"zje"_s})),
              (QStringList{u"P1 10 100"_s, u"P2 4 20"_s}));
    test_support::screenshot(screen, u"TF_P_RKTH"_s);

    // An operator without any warehouse sees nothing.
    screen.AdvEdit1->clear();
    // Entry 0 stays and the rest go one by one; removing at index 1 each time works because the
    // later entries move up. With the search box cleared before, the missing warehouses are the
    // only thing left that can empty the list.
    while (screen.AdvComboBox1->count() > 1) {
        screen.AdvComboBox1->removeItem(1);
    }
    screen.BitBtn1Click();
    EXPECT_EQ(screen.CDS_DJ.RecordCount(), 0);
}

TEST_F(PurchaseQueryTest, theSummariesCountUnclassedPartsAndReturnsOnlyClassesGoNegative)
{
    TF_P_RKTH screen;
    december(screen);
    // BitBtn1Click fills the tab in front, so the tab has to be chosen before the query is run.
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn1Click();
    // For P3 the return is taken off: 10 - 2 = 8 pieces and 80 - 16 = 64. The price is an average
    // over both lines, (8 x 10 + 8 x 2) / 12 = 8. P2 has no class and must still appear, with an
    // empty name.
    EXPECT_EQ(sorted(datasetRows(screen.CDS_HZ, {u"P_ID"_s, u"NoteName"_s, u"rksl"_s, u"rkje"_s, u"zje"_s})),
              (QStringList{u"P1 机油 10 10 100"_s, u"P2  4 5 20"_s, u"P3 滤清器 8 8 64"_s}));
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_P_RKTH_parts"_s);

    screen.PageControl1->setCurrentIndex(3);
    screen.BitBtn1Click();
    // The columns are class, received, returned, net quantity and net amount. The filters show 80
    // and 16 apart, then 8 and 64, and the part without a class makes a row of its own.
    EXPECT_EQ(sorted(datasetRows(screen.CDS_FL, {u"splx"_s, u"jhje"_s, u"thje"_s, u"zsl"_s, u"zje"_s})),
              (QStringList{u" 20 0 4 20"_s, u"机油 100 0 10 100"_s, u"滤清器 80 16 8 64"_s}));
    test_support::screenshot(screen, u"TF_P_RKTH_classes"_s);

    // A date range holding only the return: its class alone, negative.
    screen.DateTimePicker1->setDate(QDate(2026, 12, 4));
    screen.BitBtn1Click();
    EXPECT_EQ(datasetRows(screen.CDS_FL, {u"splx"_s, u"zsl"_s, u"zje"_s}), QStringList{u"滤清器 -2 -16"_s});

    // The journal, by a bill number from the bill list.
    screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
    // Switches to the journal tab and runs its query by itself, so no BitBtn1Click follows. Only
    // the two lines of that bill may show.
    screen.ShowInJournal(u"RK202612020001"_s);
    EXPECT_EQ(screen.PageControl1->currentIndex(), 2);
    EXPECT_EQ(datasetRows(screen.CDS_LS, {u"P_ID"_s, u"zje"_s}), (QStringList{u"P2 20"_s, u"P1 100"_s}));
    test_support::screenshot(screen, u"TF_P_RKTH_journal"_s);
}

// The by-part tab's SQL as it was when it grouped the joined lines by every column shown, with the
// filters of today's text: the rows, figures and fields must stay as they were.
QString partSummaryGroupedAfterTheJoin(const QString &now)
{
    // Takes the conditions out of today's SQL, from behind the first " WHERE " (7 characters) up
    // to the grouping in the inner query. It relies on both markers standing in that text exactly
    // so: if the grouping is reworded, this search has to be changed with it, or the cut falls in
    // the wrong place.
    const qsizetype from = now.indexOf(u" WHERE "_s) + 7;
    const QString where = now.mid(from, now.indexOf(u" GROUP BY c.P_ID, c.T_P_Unit)"_s) - from);
    // The price weighs each line by its quantity without sign, so a return does not distort it,
    // and NULLIF gives null instead of a division by zero when the quantities are all zero. The
    // amount keeps the sign. One arg call fills in the conditions, so percent signs inside them
    // are not read as places to fill.
    return u"SELECT c.P_ID, p.P_Name, c.T_P_Unit, p.P_Type, p.P_Brand, COALESCE(k.NoteName, '') AS NoteName, "
           "SUM(c.sl) AS rksl, SUM(c.dj * ABS(c.sl)) / NULLIF(SUM(ABS(c.sl)), 0) AS rkje, SUM(c.dj * c.sl) AS zje "
           "FROM StockChange c JOIN PartBasic p ON p.P_ID = c.P_ID LEFT JOIN Part_Class k ON k.Child_Num = "
           "p.P_Specifications WHERE %1 GROUP BY c.P_ID, p.P_Name, p.P_Type, COALESCE(k.NoteName, ''), c.T_P_Unit, "
           "p.P_Brand ORDER BY c.P_ID, c.T_P_Unit"_s.arg(where);
}

// Compares two SQL texts on the same data and filters. The extra rows are those on which grouping
// before or after the join could differ: one part in two units, a line without a part, and codes
// in mixed case.
TEST_F(PurchaseQueryTest, theByPartTabShowsTheSameRowsAsWhenItGroupedAfterTheJoin)
{
    // A second unit of P1, a line of a code no longer among the parts, and a part whose code in small
    // letters sorts first only without case.
    exec({u"INSERT INTO PartBasic (P_ID, P_Name, P_Type, P_Brand, P_Unit, P_Specifications, Kc_SP) VALUES "
          "('a1', '刹车片', 'D1', '博世', '套', '', 0)"_s,
          u"INSERT INTO StockChange (id, zt, ztsm, P_ID, sl, Unit_SL, dj, dzl, W_Name, DW_ID, DW_Name, "
          "Personnel_Name, Date_Time, Chain_ID, T_P_Unit) VALUES "
          "('RK202612020001', 2, '采购进货', 'P1', 2, 24, 110, 1, '总仓库', 'G1', '东风配件', '陈刚', "
          "'2026-12-02 09:00:00', '01', '箱'), "
          "('RK202612020001', 2, '采购进货', 'PX', 1, 1, 3, 1, '总仓库', 'G1', '东风配件', '陈刚', "
          "'2026-12-02 09:00:00', '01', '个'), "
          "('RK202612020001', 2, '采购进货', 'a1', 1, 1, 50, 1, '总仓库', 'G1', '东风配件', '陈刚', "
          "'2026-12-02 09:00:00', '01', '套')"_s});
    purchasing::PurchaseQueryFilter december;
    december.from = u"2026-12-01"_s;
    december.to = u"2026-12-31"_s;
    // The warehouse name is already quoted here, as the filter expects a list in SQL form and not
    // a bare name.
    december.permittedWarehouses = u"'总仓库'"_s;
    auto ofClass = december;
    // The class codes are likewise given in SQL form, with a comma in front of the quoted code.
    ofClass.classCodes = u",'00000002'"_s;
    auto searched = december;
    searched.search = u"机油"_s;
    auto returnOnly = december;
    returnOnly.from = u"2026-12-04"_s;
    auto otherWarehouse = december;
    // The seeded lines are all in 总仓库, so this filter compares the two queries where there is
    // nothing to show.
    otherWarehouse.warehouse = u"二号库"_s;
    for (const auto &[what, f] :
         {std::pair{"December", december}, std::pair{"a class", ofClass}, std::pair{"a search", searched},
          std::pair{"the return alone", returnOnly}, std::pair{"another warehouse", otherWarehouse}}) {
        const QString now = purchasing::purchasePartSummarySql(f);
        // Both queries get the same conditions, because the older form borrows them from the text
        // just built. The listings hold the field names as well, so a renamed or moved column
        // fails too.
        EXPECT_EQ(listing(now), listing(partSummaryGroupedAfterTheJoin(now))) << what;
    }
    // The rows below the field names (PostgreSQL writes those in lower case), in the order of the codes
    // without case.
    const std::string shown = listing(purchasing::purchasePartSummarySql(december));
    EXPECT_EQ(
        shown.substr(shown.find('\n') + 1),
        "a1 刹车片 套 D1 博世  1 50 50\nP1 机油 桶 5W30 壳牌 机油 10 10 100\nP1 机油 箱 5W30 壳牌 机油 2 110 220\n"
        "P2 雨刮 个 24寸 博世  4 5 20\nP3 空滤 个 C27 曼牌 滤清器 8 8 64");
}

TEST_F(PurchaseQueryTest, thePickerTakesOnlyReceiptsNotYetReturned)
{
    std::optional<purchasing::PickedReceipt> picked;
    QStringList kinds;
    // Must be set before pickPurchaseReceipt, which returns only after its dialog is closed; this
    // function plays the operator meanwhile.
    dialogs->onDialog([&kinds](QDialog &d) {
        auto *query = d.findChild<TF_P_RKTH *>();
        // An ASSERT here leaves only this function, not the test, so the checks on the picked
        // receipt below are still needed.
        ASSERT_TRUE(query);
        EXPECT_FALSE(query->SpeedButton6->isVisibleTo(query));
        december(*query);
        query->BitBtn1Click();
        // Collects what the picker offers. The return CT202612040001 lies in the same range and
        // must not be among it.
        for (query->CDS_DJ.First(); !query->CDS_DJ.Eof(); query->CDS_DJ.Next()) {
            kinds << query->CDS_DJ.FieldByName(u"id").asString();
        }
        // PickClick takes the bill under the cursor, so Locate has to succeed first or another
        // bill would be tried.
        ASSERT_TRUE(query->CDS_DJ.Locate({u"id"_s}, {u"RK202612030001"_s}));
        query->PickClick(); // returned already: refused, still open
        ASSERT_TRUE(query->CDS_DJ.Locate({u"id"_s}, {u"RK202612020001"_s}));
        query->PickClick();
    });
    picked = purchasing::pickPurchaseReceipt();
    EXPECT_EQ(kinds, (QStringList{u"RK202612030001"_s, u"RK202612020001"_s}));
    EXPECT_EQ(dialogs->texts(), QStringList{u"该入库单已经做过退货，不能重复选择！"_s});
    // The refused attempt must leave no result behind: what comes back is the second bill, with
    // its supplier.
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, u"RK202612020001"_s);
    EXPECT_EQ(picked->supplierId, u"G1"_s);
}

TEST_F(PurchaseQueryTest, reverseActsOnTheBillListFromAnyTabButDeleteOnlyOnTheBillList)
{
    TF_P_RKTH screen;
    december(screen);
    screen.BitBtn1Click();
    // Puts the cursor on the bill to be reversed. The cursor stays there when the tab changes, and
    // that is the bill ReverseClick acts on from the journal.
    ASSERT_TRUE(screen.CDS_DJ.Locate({u"id"_s}, {u"RK202612020001"_s}));
    screen.PageControl1->setCurrentIndex(2);
    screen.DeleteClick(); // not on the bill list: nothing asked
    EXPECT_TRUE(dialogs->executed.isEmpty());

    dialogs->onDialog([](QDialog &d) { d.accept(); }); // "反结账" confirmed
    screen.ReverseClick();
    EXPECT_EQ(dialogs->texts(), QStringList{u"反结账单据完成，删除记录可以在临时单据查询中查找！"_s}) << shownTexts();
    // The reversed receipt has left PJ_RK, while the two other bills stay.
    const std::optional<QStringList> left = query::firstColumn(u"SELECT id FROM PJ_RK ORDER BY id"_s);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, (QStringList{u"CT202612040001"_s, u"RK202612030001"_s}));
    // DISTINCT because TempSheet holds the bill line by line and this one had two lines, P1 and
    // P2.
    const std::optional<QStringList> temporary = query::firstColumn(u"SELECT DISTINCT id FROM TempSheet"_s);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(*temporary, QStringList{u"RK202612020001"_s});
    EXPECT_EQ(screen.PageControl1->currentIndex(), 2);
}

// Searches below the top level too, since the classes hang under the root. It gives the first item
// with exactly this text, or null when there is none.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The class panel narrows the tabs other than the bill list to a class and what lies below it; an
// empty choice keeps the panel open and lifts the filter.
TEST_F(PurchaseQueryTest, theClassPanelFiltersThePartTabs)
{
    TF_P_RKTH screen;
    december(screen);
    screen.PageControl1->setCurrentIndex(1);
    // The class filter belongs to the part tabs, so the tab is changed before the button is used.
    EXPECT_TRUE(screen.SpeedButton_splx->isEnabled());
    screen.SpeedButton_splx->click();
    // isVisibleTo asks whether the panel would show together with its screen; isVisible would be
    // false as long as the screen itself is not shown.
    ASSERT_TRUE(screen.Panel_splx->isVisibleTo(&screen));
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_P_RKTH_class_panel"_s);
    // No node is current, which is the empty choice: the panel must stay open and SelectID remain
    // empty.
    screen.RzTreeView1->setCurrentItem(nullptr);
    screen.ChooseClass();
    EXPECT_TRUE(screen.Panel_splx->isVisibleTo(&screen));
    EXPECT_TRUE(screen.SelectID.isEmpty());

    QTreeWidgetItem *oil = node(screen.RzTreeView1, u"机油"_s);
    // Ends the test here if the class is missing, since a null item would count as the empty
    // choice and mislead the checks that follow.
    ASSERT_NE(oil, nullptr);
    screen.RzTreeView1->setCurrentItem(oil);
    screen.ChooseClass();
    EXPECT_FALSE(screen.Panel_splx->isVisibleTo(&screen));
    EXPECT_EQ(screen.AdvEdit_splx->text(), u"机油"_s);
    // ChooseClass has run the query itself. Only P1 carries the code of 机油.
    EXPECT_EQ(datasetRows(screen.CDS_HZ, {u"P_ID"_s}), QStringList{u"P1"_s}) << shownTexts();

    // The root stands for all classes. P2 has to come back as well, though it has no class, so the
    // root must lift the filter and not merely list the codes below it.
    screen.RzTreeView1->setCurrentItem(screen.RzTreeView1->topLevelItem(0));
    screen.ChooseClass();
    EXPECT_EQ(screen.AdvEdit_splx->text(), kit::allClasses);
    EXPECT_EQ(sorted(datasetRows(screen.CDS_HZ, {u"P_ID"_s})), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
}

// The supplier box: Enter with one match takes it, with several opens the panel, whose category
// tree narrows the list of suppliers not stopped; choosing a supplier runs the query for it.
TEST_F(PurchaseQueryTest, theSupplierPanelChoosesBySearchTreeAndKeys)
{
    TF_P_RKTH screen;
    december(screen);
    purchasing::SupplierPanel &panel = *screen.Panel_ghs;

    // DFPJ is the short name of G1 alone, so the search takes that supplier without opening the
    // panel and loads its three bills.
    screen.AdvEdit_ghs->setText(u"DFPJ"_s);
    screen.searchSupplier();
    EXPECT_FALSE(panel.isVisibleTo(&screen));
    EXPECT_EQ(screen.AdvEdit_ghs->text(), u"东风配件"_s);
    EXPECT_EQ(screen.CDS_DJ.RecordCount(), 3) << shownTexts();

    // All three names begin with 东风, but only G1 and G2 are offered.
    screen.AdvEdit_ghs->setText(u"东风"_s);
    screen.searchSupplier();
    ASSERT_TRUE(panel.isVisibleTo(&screen));
    EXPECT_EQ(datasetRows(panel.CDS_Ghs, {u"Provide_id"_s}), (QStringList{u"G1"_s, u"G2"_s})) << "G3 is stopped";
    screen.resize(1366, 768);
    test_support::screenshot(screen, u"TF_P_RKTH_supplier_panel"_s);
    // The key goes to the box, not to the list, and must still move the cursor of the list from G1
    // to G2, so the operator can keep typing. sendEvent delivers it before returning and does not
    // take ownership, so the event may live on the stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(screen.AdvEdit_ghs, &down);
    EXPECT_EQ(panel.CDS_Ghs.FieldByName(u"Provide_id").asString(), u"G2"_s);

    // Enter with the panel open and nothing found keeps the panel and the box.
    screen.AdvEdit_ghs->setText(u"无此供货商"_s);
    screen.searchSupplier();
    EXPECT_TRUE(panel.isVisibleTo(&screen));
    EXPECT_EQ(screen.AdvEdit_ghs->text(), u"无此供货商"_s);

    screen.SpeedButton_ghs->click();
    // G2 is the only supplier of this category; making the node current is enough to narrow the
    // list.
    panel.RzTreeView2->setCurrentItem(node(panel.RzTreeView2, u"修理厂"_s));
    EXPECT_EQ(datasetRows(panel.CDS_Ghs, {u"Provide_id"_s}), QStringList{u"G2"_s});
    // The root brings back the suppliers of both categories, and G3 stays out because it is
    // stopped.
    panel.RzTreeView2->setCurrentItem(panel.RzTreeView2->topLevelItem(0));
    EXPECT_EQ(datasetRows(panel.CDS_Ghs, {u"Provide_id"_s}), (QStringList{u"G1"_s, u"G2"_s}));
    // choose takes the supplier under the cursor, so G2 is located first.
    ASSERT_TRUE(panel.CDS_Ghs.Locate({u"Provide_id"_s}, {u"G2"_s}));
    panel.choose();
    EXPECT_FALSE(panel.isVisibleTo(&screen));
    EXPECT_EQ(screen.AdvEdit_ghs->text(), u"东风汽修"_s);
    // An empty list shows that choosing ran the query again for G2; the three bills loaded earlier
    // for G1 would otherwise still be there.
    EXPECT_EQ(screen.CDS_DJ.RecordCount(), 0) << "the bills are all of 东风配件";
}

} // namespace
