// The dispatch offscreen through the real proxy, on both backends: a quotation's service lines
// taken over, two mechanics on a line, the save, the reload of the open dispatch and a second
// save that replaces it; the quotation's job state only rises; a longer plate shares nothing.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "repair/TF_wx_pgd.h"
#include "repair/repair_queries.h"
#include "repair/repair_screens.h"
#include "repair/service_line.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Empties and reseeds the tables before each test, then drives TF_wx_pgd directly: open() hands it
// a customer row and a plate, the test edits its datasets, Button1Click() saves, and column()
// reads the stored result back from the server. Service lines and commission rows sit in two
// separate datasets of the screen, tied by the line's ID. The bodies rely on the seeded ids K1,
// R1, GJ1, Y1 and Y2, so a failed seed has to end the test before its body runs.
class DispatchForm : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        repair::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // GoogleTest's skip and ASSERT macros leave only the function they stand in, so the base
        // SetUp() returns here normally even when it gave up. Without this check the seeding would
        // go on after a skip or a fatal failure.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"pgd"_s, u"Pgd_Items_Ygtc"_s, u"Quotations"_s, u"RepairBasic"_s,
                                     u"CustomerBasic"_s, u"C_CarBasic"_s, u"PersonnelBasic"_s}) {
            // execInAccountSet() hands back an error text, and the empty string counts as success.
            // The same convention is used for every seeding statement below.
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
        }
        // Quoted once as an SQL literal, because the text goes straight into the personnel insert,
        // where arg() replaces both occurrences of %1.
        const QString chain = sql::quoted(U_Public::Chain_Name);
        // One plate is the beginning of the other, so a lookup by prefix would mix up the two
        // vehicles. Only the shorter one has a quotation, which starts with XS_ZT 0, the value the
        // tests watch.
        const QString statements[] = {
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
            "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
            u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
            "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1)"_s,
            u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, c_lcs) VALUES "
            "('赣A123', 'K1', '', '轿车', 'E1', 'VIN1', 1200), ('赣A1234', 'K1', '', 'SUV', 'E2', 'VIN2', 0)"_s,
            u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
            "Chain_Name) VALUES ('Y1', '陈刚', 'cg', 0, %1), ('Y2', '李强', 'lq', 0, %1)"_s.arg(chain),
            u"INSERT INTO Quotations (id, Date_Time, C_ID, C_Name, KhHyZt, CarNO, C_Type, XS_ZT, WX_ZT, p_ID, dj, sl, "
            "dzl, wxlb, End_Date_Time) VALUES ('GJ1', '2026-03-01 08:00:00', 'K1', '张三', 0, '赣A123', '轿车', 0, 1, "
            "'R1', 50, 1, 1, '保养', '2026-03-05 17:30:00')"_s,
        };
        for (const QString &sql : statements) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    // Joins the rows of the first column with "|", so two rows read "a|b". A query without a
    // result gives an empty string, which differs from the "0" of a count and therefore fails such
    // an expectation.
    QString column(const QString &sql) { return query::firstColumn(sql).value_or(QStringList()).join(u'|'); }
    // Brings the screen to a state that can be saved: customer and plate first, then the handler.
    // The ASSERT leaves only this helper, not the calling test. findText() gives -1 for a missing
    // name, which would leave the handler unselected.
    void open(TF_wx_pgd &screen, const QString &plate)
    {
        ClientDataSet row;
        ASSERT_TRUE(U_Public::Select_SQL(repair::customerByIdSql(u"K1"_s), row));
        screen.takeCounterparty(row, plate);
        screen.AdvComboBox_jbr->setCurrentIndex(screen.AdvComboBox_jbr->findText(u"陈刚"_s));
        screen.CheckBox2->setChecked(false);
    }
};

TEST_F(DispatchForm, AReloadedDispatchSavedAgainStaysOne)
{
    TF_wx_pgd screen;
    screen.resize(1366, 700);
    open(screen, u"赣A123"_s);
    ASSERT_EQ(screen.CDS_Wx_Items->RecordCount(), 1) << shownTexts();
    EXPECT_EQ(screen.Quotations_ID, u"GJ1"_s);
    // The picker takes the quotation's End_Date_Time, seeded as 2026-03-05 17:30:00.
    EXPECT_EQ(screen.AdvDateTimePicker_yjrq->dateTime(), QDateTime(QDate(2026, 3, 5), QTime(17, 30)));
    // The line's own ID is the key under which its commission rows are filed, so it has to be read
    // before they are appended.
    const qint64 key = screen.CDS_Wx_Items->FieldByName(u"ID").asInteger();
    repair::StaffShare a, b;
    a.staffId = u"Y1"_s, a.staffName = u"陈刚"_s, a.amount = Currency::fromUnits(50000);
    b.staffId = u"Y2"_s, b.staffName = u"李强"_s, b.amount = Currency::fromUnits(30000);
    // appendCommissions() adds one row for each share and returns the text for the line's
    // Personnel_Name. The caller has to store that text itself, inside Edit() and Post(), or line
    // and commission rows would disagree.
    const QString staff = repair::appendCommissions(*screen.CDS_Wx_Items_Ygtc, key, {a, b});
    screen.CDS_Wx_Items->Edit();
    screen.CDS_Wx_Items->FieldByName(u"Personnel_Name").setString(staff);
    screen.CDS_Wx_Items->Post();
    test_support::screenshot(screen, u"dispatch"_s);
    ASSERT_TRUE(screen.Button1Click()) << shownTexts();
    // pgd holds one row for each service line with the bill number repeated, hence DISTINCT. Two
    // bills would come back joined by "|".
    const QString id = column(u"SELECT DISTINCT id FROM pgd"_s);
    EXPECT_TRUE(id.startsWith(u"PG"_s)) << id.toStdString();
    // The first save lifts the quotation from 0 to 1.
    EXPECT_EQ(column(u"SELECT XS_ZT FROM Quotations WHERE id = 'GJ1'"_s), u"1"_s);
    EXPECT_EQ(column(u"SELECT ygmc FROM Pgd_Items_Ygtc ORDER BY ygid"_s), u"陈刚|李强"_s);

    // The job moved on meanwhile: the dispatch's second save must not take the state back.
    ASSERT_EQ(server->execInAccountSet(u"UPDATE Quotations SET XS_ZT = 2"_s), QString());
    // The same screen object is used again. Opening the plate now has to find the saved dispatch
    // and fill Pgd_ID, while the link to the quotation stays.
    open(screen, u"赣A123"_s);
    EXPECT_EQ(screen.Pgd_ID, id);
    EXPECT_EQ(screen.Quotations_ID, u"GJ1"_s);
    ASSERT_EQ(screen.CDS_Wx_Items->RecordCount(), 1);
    // The mechanics' text has to survive the round trip unchanged, together with its two
    // commission rows.
    EXPECT_EQ(screen.CDS_Wx_Items->FieldByName(u"Personnel_Name").asString(), staff);
    EXPECT_EQ(screen.CDS_Wx_Items_Ygtc->RecordCount(), 2);
    ASSERT_TRUE(screen.Button1Click()) << shownTexts();
    // One bill, the same number and one row together show a replacement. A save that only appended
    // would leave COUNT(*) at 2 even under the same number.
    EXPECT_EQ(column(u"SELECT COUNT(DISTINCT id) FROM pgd"_s), u"1"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT id FROM pgd"_s), id);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM pgd"_s), u"1"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Pgd_Items_Ygtc WHERE djid = "_s + sql::quoted(id)), u"2"_s);
    EXPECT_EQ(column(u"SELECT wxlb FROM pgd"_s), u"保养"_s);
    // Still 2: a save that wrote 1 whatever the current value would show here.
    EXPECT_EQ(column(u"SELECT XS_ZT FROM Quotations WHERE id = 'GJ1'"_s), u"2"_s);

    // The longer plate of the same owner has neither the dispatch nor the quotation.
    open(screen, u"赣A1234"_s);
    // The screen still held the other vehicle's dispatch and quotation, so empty ids and no lines
    // also show that changing the plate clears what was loaded before.
    EXPECT_TRUE(screen.Pgd_ID.isEmpty());
    EXPECT_TRUE(screen.Quotations_ID.isEmpty());
    EXPECT_EQ(screen.CDS_Wx_Items->RecordCount(), 0);
    EXPECT_EQ(screen.AdvEdit_cx->text(), u"SUV"_s);
}

// Both lines carry the same item R1, so the item code cannot tell them apart. Only the line ID can
// keep each mechanic with the right line.
TEST_F(DispatchForm, LinesOfOneItemKeepTheirOwnMechanics)
{
    TF_wx_pgd screen;
    open(screen, u"赣A1234"_s);
    // "ghjy" is the short name of R1. It is typed anew on each pass, and the second entry has to
    // add a line instead of merging with the first.
    for (int i = 0; i < 2; ++i) {
        screen.AdvEdit_wxxm->setText(u"ghjy"_s);
        screen.QuickItem();
    }
    ASSERT_EQ(screen.CDS_Wx_Items->RecordCount(), 2) << shownTexts();
    // Record numbers start at 1.
    screen.CDS_Wx_Items->setRecNo(1);
    const qint64 first = screen.CDS_Wx_Items->FieldByName(u"ID").asInteger();
    screen.CDS_Wx_Items->setRecNo(2);
    const qint64 second = screen.CDS_Wx_Items->FieldByName(u"ID").asInteger();
    EXPECT_NE(first, second);
    repair::StaffShare a, b;
    a.staffId = u"Y1"_s, a.staffName = u"陈刚"_s;
    b.staffId = u"Y2"_s, b.staffName = u"李强"_s;
    repair::appendCommissions(*screen.CDS_Wx_Items_Ygtc, first, {a});
    repair::appendCommissions(*screen.CDS_Wx_Items_Ygtc, second, {b});

    screen.CDS_Wx_Items->setRecNo(2);
    // Queued beforehand, because the question comes up inside DeleteItem() and is answered there.
    dialogs->answers = {true};
    screen.DeleteItem();
    // Deleting line two removes only its own commission. A match by item code would have taken
    // both rows and left 0.
    ASSERT_EQ(screen.CDS_Wx_Items_Ygtc->RecordCount(), 1);
    screen.CDS_Wx_Items_Ygtc->First();
    EXPECT_EQ(screen.CDS_Wx_Items_Ygtc->FieldByName(u"ygid").asString(), u"Y1"_s);
    EXPECT_EQ(screen.CDS_Wx_Items_Ygtc->FieldByName(u"ID").asInteger(), first);
    // The total follows the deletion: one line of 50 x 1 remains, so 50.00.
    EXPECT_EQ(screen.AdvEdit_wxje->text(), u"50.00"_s);
}

TEST_F(DispatchForm, RefusedChecksSendNothing)
{
    TF_wx_pgd screen;
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        QString message;
    };
    // The lambdas run only when the loop calls prepare(), after NextSheet(). The last two open the
    // quoted vehicle first, which brings its line along, so that just the handler or just the
    // plate is lacking.
    const Case cases[] = {
        {"no lines", [] {}, u"请选择维修项目！"_s},
        {"no handler",
         [&] {
             open(screen, u"赣A123"_s);
             screen.AdvComboBox_jbr->setCurrentIndex(-1);
         },
         u"请选择经办人！"_s},
        {"no plate",
         [&] {
             open(screen, u"赣A123"_s);
             screen.AdvComboBox_cphm->setEditText(QString());
         },
         u"请输入车牌号码！"_s},
    };
    for (const Case &c : cases) {
        // All cases share one screen, so each has to begin on a new sheet. Otherwise it would
        // inherit the lines of the case before it.
        screen.NextSheet();
        c.prepare();
        EXPECT_FALSE(screen.Button1Click()) << c.what;
        // The recorded texts pile up over the cases, so the last one is compared. With no dialog
        // at all the index is -1, for which QList::value() gives an empty string, and the check
        // fails without reading out of range.
        EXPECT_EQ(dialogs->texts().value(dialogs->texts().size() - 1), c.message) << c.what;
    }
    // After three refusals no dispatch row exists and the quotation is still at its seeded 0.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM pgd"_s), u"0"_s);
    EXPECT_EQ(column(u"SELECT XS_ZT FROM Quotations"_s), u"0"_s);
}

} // namespace
