// The dispatch query offscreen through the real proxy, on both backends: open and settled
// dispatches listed once each with their lines, the state filter, the delete that takes the
// commissions along and refuses settled bills, and the picker that offers open dispatches only.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "repair/TF_PgdCX.h"
#include "repair/repair_entries.h"
#include "repair/repair_screens.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeds open dispatches in pgd and settled bills in PJ_CK with StockChange, then works TF_PgdCX as
// a user would: query, move to a bill, load its lines, delete it or choose it. The query has to
// come first, because the tests pick a bill by its position in the result and so depend on the
// sort order. The listing helper runs the cursor to the end, which is why a test sets the record
// number again before it acts on a bill.
class DispatchQuery : public LoggedInClient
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
        // A skipped or failed base SetUp() still returns normally, so it has to be checked before
        // the server is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"pgd"_s, u"Pgd_Items_Ygtc"_s, u"PJ_CK"_s, u"StockChange"_s, u"RepairBasic"_s}) {
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
        }
        // The pgd rows repeat the bill's header on each line: PG1 has three rows, all with the
        // total 150 = 50 + 80 + 20. A listing without grouping would show it three times.
        // Commission rows point to a line by bill number and tc_id, so PG1's two rows with tc_id 1
        // belong to its first line.
        const QString statements[] = {
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
            "('R1', '更换机油', 'ghjy', 50, 10, 0, 1), ('R2', '四轮定位', 'sldw', 80, 15, 0, 1), "
            "('R3', '洗车', 'xc', 20, 2, 0, 1)"_s,
            // PG1: three lines, two mechanics on the first; PG2 another vehicle's.
            u"INSERT INTO pgd (id, Date_Time, pgd_jrrq, C_ID, C_Name, KhHyZt, CarNO, Personnel_Name, WX_je, P_ID, "
            "P_Name, dj, sl, dzl, Personnel_Name_wx, tc_id) VALUES "
            "('PG1', '2026-03-02 09:00:00', '2026-03-02 09:00:00', 'K1', '张三', 0, '赣A123', '陈刚', 150, 'R1', "
            "'更换机油', 50, 1, 1, '陈刚;李强;', 1), "
            "('PG1', '2026-03-02 09:00:00', '2026-03-02 09:00:00', 'K1', '张三', 0, '赣A123', '陈刚', 150, 'R2', "
            "'四轮定位', 80, 1, 1, '', 2), "
            "('PG1', '2026-03-02 09:00:00', '2026-03-02 09:00:00', 'K1', '张三', 0, '赣A123', '陈刚', 150, 'R3', "
            "'洗车', 20, 1, 1, '', 3), "
            "('PG2', '2026-03-02 10:00:00', '2026-03-02 10:00:00', 'H1', '李四', 1, '赣A1234', '李强', 20, 'R3', "
            "'洗车', 20, 1, 1, '李强;', 1)"_s,
            u"INSERT INTO Pgd_Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, bz) VALUES ('PG1', 1, 'Y1', '陈刚', 5, ''), "
            "('PG1', 1, 'Y2', '李强', 5, ''), ('PG2', 1, 'Y2', '李强', 2, '')"_s,
            // WX1 settled with a service line; WX2 a repair bill of parts only.
            u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, Personnel_Name, CarNO, wx_je) "
            "VALUES ('WX1', 4, 'K1', '张三', 0, '2026-03-01 08:00:00', '2026-03-01 08:00:00', '陈刚', '赣A123', 50), "
            "('WX2', 4, 'K1', '张三', 0, '2026-03-01 08:30:00', '2026-03-01 08:30:00', '陈刚', '赣A123', 0)"_s,
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, Date_Time, Personnel_Name_wx) VALUES "
            "('WX1', 6, '维修', 1, 'R1', -1, 50, 1, '2026-03-01 08:00:00', '陈刚;'), "
            "('WX2', 6, '维修', 0, 'B01', -1, 40, 1, '2026-03-01 08:30:00', '')"_s,
        };
        for (const QString &sql : statements) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    // Several rows are joined by "|". A query without a result gives an empty string, never a
    // count such as "0".
    QString column(const QString &sql) { return query::firstColumn(sql).value_or(QStringList()).join(u'|'); }
    // Collects one field over all records in their current order. It leaves the cursor past the
    // last record, and an empty dataset gives an empty list.
    static QStringList listed(ClientDataSet &rows, QStringView field)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            out << rows.FieldByName(field).asString();
        }
        return out;
    }
    // The seeded dates are fixed, so the range has to be set explicitly. A range around today's
    // date would not reliably contain them.
    static void queryMarch(TF_PgdCX &screen)
    {
        screen.DateTimePicker1->setDate(QDate(2026, 3, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 3, 31));
        screen.QueryClick();
    }
};

TEST_F(DispatchQuery, ListsEachBillOnceWithItsStateAndLines)
{
    TF_PgdCX screen;
    screen.resize(1366, 700);
    queryMarch(screen);
    // Newest first: PG2 at 10:00 and PG1 at 09:00 on 2 March, then WX1 of 1 March. WX2 lies in the
    // range too but stays out, since its only line has wx_zt 0 and is no service line.
    EXPECT_EQ(listed(*screen.CDS_PgdCX, u"id"), (QStringList{u"PG2"_s, u"PG1"_s, u"WX1"_s})) << shownTexts();
    EXPECT_EQ(listed(*screen.CDS_PgdCX, u"zt"),
              (QStringList{u"未结算的派工单"_s, u"未结算的派工单"_s, u"已结算的派工单"_s}));

    // Moving the cursor selects the bill and LoadDetail() then fetches its lines. Record 2 is PG1.
    screen.CDS_PgdCX->setRecNo(2);
    screen.LoadDetail();
    EXPECT_EQ(listed(*screen.CDS_PgdMx, u"R_Name"), (QStringList{u"更换机油"_s, u"四轮定位"_s, u"洗车"_s}));
    EXPECT_EQ(listed(*screen.CDS_PgdMx, u"Personnel_Name_wx"), (QStringList{u"陈刚;李强;"_s, QString(), QString()}));
    screen.CDS_PgdCX->setRecNo(3);
    screen.LoadDetail();
    // For a settled bill the lines come from StockChange, where the quantity is stored as -1. The
    // screen has to show it as 1.
    EXPECT_EQ(listed(*screen.CDS_PgdMx, u"sl"), QStringList{u"1"_s});
    test_support::screenshot(screen, u"dispatch_query"_s);

    struct Case
    {
        int state;
        QString search;
        QStringList ids;
    };
    // State 0 lists both kinds, 1 the open and 2 the settled dispatches. The last search contains
    // a quote and has to be treated as plain text: it matches no bill.
    const Case cases[] = {
        {1, {}, {u"PG2"_s, u"PG1"_s}},
        {2, {}, {u"WX1"_s}},
        {0, u"赣A1234"_s, {u"PG2"_s}},
        {0, u"'; DROP TABLE pgd; --"_s, {}},
    };
    // Each case sets both the state and the search text, an empty one included, so nothing carries
    // over from the case before.
    for (const Case &c : cases) {
        screen.AdvComboBox_zt->setCurrentIndex(c.state);
        screen.AdvComboBox_khmc->setEditText(c.search);
        screen.QueryClick();
        EXPECT_EQ(listed(*screen.CDS_PgdCX, u"id"), c.ids) << c.state << ' ' << c.search.toStdString();
    }
    // Three lines of PG1 and one of PG2 are still there after all the searches.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM pgd"_s), u"4"_s);
}

TEST_F(DispatchQuery, DeleteTakesTheCommissionsAndRefusesSettledBills)
{
    TF_PgdCX screen;
    queryMarch(screen);
    screen.CDS_PgdCX->setRecNo(2); // PG1
    // A single answer is queued and the deletion of PG1 uses it up. The question about PG2 at the
    // end finds none left, which counts as No.
    dialogs->answers = {true};
    screen.DeleteBill();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM pgd WHERE id = 'PG1'"_s), u"0"_s) << shownTexts();
    // The commission rows have to go with their bill, and only those: PG2 keeps its one row.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Pgd_Items_Ygtc WHERE djid = 'PG1'"_s), u"0"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Pgd_Items_Ygtc WHERE djid = 'PG2'"_s), u"1"_s);
    // DeleteBill() refreshes the list, so the record numbers shift. WX1 moves from position 3 to
    // 2, which the next step relies on.
    EXPECT_EQ(listed(*screen.CDS_PgdCX, u"id"), (QStringList{u"PG2"_s, u"WX1"_s}));

    screen.CDS_PgdCX->setRecNo(2); // WX1
    screen.DeleteBill();
    // A settled bill is refused with a message, and its StockChange row stays.
    EXPECT_TRUE(dialogs->texts().contains(u"已结算的派工单不能删除！"_s)) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM StockChange WHERE id = 'WX1'"_s), u"1"_s);

    screen.CDS_PgdCX->setRecNo(1); // PG2, answered No
    screen.DeleteBill();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM pgd WHERE id = 'PG2'"_s), u"1"_s);
}

TEST_F(DispatchQuery, ThePickerOffersOpenDispatchesOnly)
{
    // Registered before the picker is called, since pickDispatch() returns only once its dialog
    // has closed. The ASSERT inside ends just this handler, not the test.
    dialogs->onDialog([](QDialog &d) {
        auto *screen = d.findChild<TF_PgdCX *>();
        ASSERT_NE(screen, nullptr);
        // The state filter is locked in the picker, so the user cannot switch to settled bills.
        EXPECT_FALSE(screen->AdvComboBox_zt->isEnabled());
        EXPECT_FALSE(screen->Button_Delete->isVisible() && screen->Button_Delete->isVisibleTo(&d));
        queryMarch(*screen);
        // WX1 falls within the same dates and is still left out, because the picker is limited to
        // open dispatches.
        EXPECT_EQ(listed(*screen->CDS_PgdCX, u"id"), (QStringList{u"PG2"_s, u"PG1"_s}));
        // Record 2 is PG1. The click closes the dialog and hands this record's fields to the
        // caller.
        screen->CDS_PgdCX->setRecNo(2);
        screen->Button_Choose->click();
    });
    const std::optional<repair::PickedDispatch> picked = repair::pickDispatch(true);
    // The result is optional and has to be checked before the fields are read. It holds a value
    // only if a bill was chosen.
    ASSERT_TRUE(picked) << shownTexts();
    EXPECT_EQ(picked->ID, u"PG1"_s);
    EXPECT_EQ(picked->CarNO, u"赣A123"_s);
    EXPECT_EQ(picked->C_ID, u"K1"_s);
    EXPECT_EQ(picked->KhHyZt, 0);
}

} // namespace
