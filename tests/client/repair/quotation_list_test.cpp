// The quotation list offscreen through the real proxy: one row per quotation whatever its lines,
// the filters, the picker's view of the job states, and deletes that keep quotations in use.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <repair/TF_wx_QuotationsCX.h>
#include <repair/quotation_list.h>
#include <repair/repair_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts from six freshly inserted Quotations rows that make up four quotations, so a
// delete in one test does not reach the next. The tests set the filter widgets of
// TF_wx_QuotationsCX, run its query and compare two views: the list's own dataset, read through
// listed and ids, and the server table, read through stored. The picker test reaches the same
// widget inside a modal dialog. Questions the code under test asks take their replies from
// dialogs->answers, which has to be filled before the call that asks.
class QuotationList : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to return by
        // itself before it touches the database.
        if (IsSkipped()) {
            return;
        }
        // Forty rights, all granted. The delete-right test overwrites one character of this
        // string, and refilling it here undoes that for the next test.
        U_Public::Qx[4] = QString(40, u'1');
        // TempSheet is emptied along with Quotations because a row there whose DD_ID names a
        // quotation counts as a use of it and blocks its deletion.
        exec({u"DELETE FROM Quotations"_s, u"DELETE FROM TempSheet"_s,
              // GJ1: open, three lines
              line(u"GJ1", u"2026-12-10 09:00:00", u"K1", u"王五", u"赣A123", u"陈刚", 0, 1),
              line(u"GJ1", u"2026-12-10 09:00:00", u"K1", u"王五", u"赣A123", u"陈刚", 0, 0),
              line(u"GJ1", u"2026-12-10 09:00:00", u"K1", u"王五", u"赣A123", u"陈刚", 0, 0),
              // GJ2: dispatched; GJ3: settled; GJ4: open, another handler and day
              line(u"GJ2", u"2026-12-11 10:00:00", u"M1", u"李四", u"赣A1234", u"陈刚", 1, 1),
              line(u"GJ3", u"2026-12-12 11:00:00", u"K2", u"赵六", u"赣B888", u"陈刚", 3, 1),
              line(u"GJ4", u"2026-12-13 12:00:00", u"K2", u"赵六", u"赣B999", u"刘强", 0, 0)});
    }

    // Builds the INSERT for one line of a quotation. The three amounts are fixed at 100, 50 and 5,
    // which is where the 155 in the expected rows comes from. A party starting with M gets KhHyZt
    // 1, any other gets 0. The texts go between the quotes unchanged, so they must not contain a
    // single quote.
    static QString line(const char16_t *id, const char16_t *date, const char16_t *party, const char16_t *name,
                        const char16_t *plate, const char16_t *handler, int state, int service)
    {
        // Each arg call fills the lowest placeholders still open, so the call order matters: id
        // takes %1, service %2, the five texts %3 to %7, then KhHyZt %8 and state %9. Service
        // comes before state here, the reverse of the parameter list.
        return u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, Date_Time, C_ID, C_Name, CarNO, "
               "Personnel_Name, PJ_je, WX_je, Other_je, KhHyZt, XS_ZT) VALUES ('%1', %2, 'X', 'x', 10, 1, 1, '%3', "
               "'%4', '%5', '%6', '%7', 100, 50, 5, %8, %9)"_s.arg(QString::fromUtf16(id))
                   .arg(service)
                   .arg(QString::fromUtf16(date), QString::fromUtf16(party), QString::fromUtf16(name),
                        QString::fromUtf16(plate), QString::fromUtf16(handler))
                   .arg(party[0] == u'M' ? 1 : 0)
                   .arg(state);
    }

    // Flattens the dataset to one string, fields parted by a space and rows by a bar, so a single
    // comparison covers both content and order. The walk leaves the cursor past the last row; a
    // caller that wants to act on a row has to Locate it afterwards.
    static QString listed(ClientDataSet &rows, const QStringList &fields)
    {
        QStringList out;
        // A dataset that was not opened reads the same as one without rows, so an expected empty
        // string accepts both.
        if (!rows.active()) {
            return {};
        }
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString &f : fields) {
                values << rows.FieldByName(f).asString();
            }
            out << values.join(u' ');
        }
        return out.join(u" | "_s);
    }
    static QString ids(ClientDataSet &rows) { return listed(rows, {u"id"_s}); }
    // Reads the ids from the table and not from the list, which shows whether a delete reached the
    // server. A failed query yields "?", which matches none of the expected id lists.
    QString stored()
    {
        return query::firstColumn(u"SELECT DISTINCT id FROM Quotations ORDER BY id"_s)
            .value_or(QStringList{u"?"_s})
            .join(u' ');
    }

    // Changes only the two dates; customer, handler and state filters set before the call still
    // apply to the query.
    static void queryAll(TF_wx_QuotationsCX &list)
    {
        list.DateTimePicker1->setDate(QDate(2000, 1, 1));
        list.DateTimePicker2->setDate(QDate::currentDate());
        list.QueryClick();
    }
};

TEST_F(QuotationList, listsEachQuotationOnceByItsFilters)
{
    TF_wx_QuotationsCX list;
    // A new list starts its range today, so queryAll has to move the start back before earlier
    // quotations can appear.
    EXPECT_EQ(list.DateTimePicker1->date(), QDate::currentDate());
    struct Case
    {
        const char *why;
        QString customer;
        QString handler; // empty: 所有员工
        // Index 0 sets no state filter. Index 1 finds the rows with XS_ZT 0 and index 4 those with
        // XS_ZT 3, so the index is not the stored value.
        int state;       // index of 单据状态：
        QString rows;    // id sm zje
    };
    // GJ1 has three lines that each carry 100 + 50 + 5, yet its total must read 155 and not 465:
    // the amounts belong to the quotation and count once. The customer text is tried as an id (K2)
    // and as a name with spaces around it.
    const Case cases[] = {
        {"every quotation once, newest first",
         {},
         {},
         0,
         u"GJ4 新开的单据 155 | GJ3 结算过的单据 155 | GJ2 派过工的单据 155 | GJ1 新开的单据 155"_s},
        {"open ones", {}, {}, 1, u"GJ4 新开的单据 155 | GJ1 新开的单据 155"_s},
        {"settled ones", {}, {}, 4, u"GJ3 结算过的单据 155"_s},
        {"a handler", {}, u"刘强"_s, 0, u"GJ4 新开的单据 155"_s},
        {"a customer id", u"K2"_s, {}, 0, u"GJ4 新开的单据 155 | GJ3 结算过的单据 155"_s},
        {"a name, trimmed", u" 李四 "_s, {}, 0, u"GJ2 派过工的单据 155"_s},
        {"a quote in the text stays text", u"王'五"_s, {}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        list.AdvComboBox_khmc->setEditText(c.customer);
        // Without the entry findText would return -1, and setting that index would clear the box
        // instead of filtering by the handler.
        if (list.AdvComboBox_jbr->findText(u"刘强"_s) < 0) {
            list.AdvComboBox_jbr->addItem(u"刘强"_s);
        }
        list.AdvComboBox_jbr->setCurrentIndex(c.handler.isEmpty() ? 0 : list.AdvComboBox_jbr->findText(c.handler));
        list.AdvComboBox_zt->setCurrentIndex(c.state);
        queryAll(list);
        EXPECT_EQ(listed(list.CDS_QuotationsCX, {u"id"_s, u"sm"_s, u"zje"_s}), c.rows);
    }

    // A narrower date range leaves the other days out.
    list.AdvComboBox_khmc->setEditText({});
    // The last case left a customer text that matches nothing, which is why the text is cleared.
    // Both boxes already stand at 0; setting them keeps this part independent of the order of the
    // table.
    list.AdvComboBox_jbr->setCurrentIndex(0);
    list.AdvComboBox_zt->setCurrentIndex(0);
    // Both end days belong to the range. GJ3 is stamped 11:00 on the 12th and must still appear,
    // so the end date has to cover its whole day and not stop at midnight.
    list.DateTimePicker1->setDate(QDate(2026, 12, 11));
    list.DateTimePicker2->setDate(QDate(2026, 12, 12));
    list.QueryClick();
    EXPECT_EQ(ids(list.CDS_QuotationsCX), u"GJ3 | GJ2"_s);
    queryAll(list);
    list.resize(1366, 768);
    test_support::screenshot(list, u"TF_wx_QuotationsCX"_s);
}

TEST_F(QuotationList, deletesKeepQuotationsInUseAndSayHowMany)
{
    TF_wx_QuotationsCX list;
    queryAll(list);

    // The selected open quotation goes, with all its lines.
    ASSERT_TRUE(list.CDS_QuotationsCX.Locate({u"id"_s}, {u"GJ1"_s}));
    // The delete asks once for confirmation, and Locate has just made GJ1 the current row, which
    // is the one DeleteSelected acts on.
    dialogs->answers = {true};
    list.DeleteSelected();
    EXPECT_EQ(stored(), u"GJ2 GJ3 GJ4"_s);
    EXPECT_EQ(ids(list.CDS_QuotationsCX), u"GJ4 | GJ3 | GJ2"_s);

    // An open quotation a temporary repair bill took is in use too.
    exec({u"INSERT INTO TempSheet (id, zt, SaveZT, DD_ID, P_ID, wx_zt, dj, sl, dzl, zje) "
          "VALUES ('WXT1', 6, 0, 'GJ4', 'X', 1, 1, 1, 1, 1)"_s});
    // Drops the texts of the first delete, so that the count of two below covers this delete
    // alone.
    dialogs->clear();
    dialogs->answers = {true};
    list.DeleteQueried();
    QStringList texts = dialogs->texts();
    // One question before and one report after. All three quotations are kept, each for its own
    // reason: GJ2 is dispatched, GJ3 settled, and GJ4 named by the DD_ID of the temporary bill.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], u"是否要删除当前查询到的3条估价单?"_s);
    EXPECT_TRUE(texts[1].contains(u"3"_s)) << texts[1].toStdString();
    EXPECT_EQ(stored(), u"GJ2 GJ3 GJ4"_s);
    EXPECT_EQ(ids(list.CDS_QuotationsCX), u"GJ4 | GJ3 | GJ2"_s);

    // "No" deletes nothing; everything that is free goes with "删除所有的估价单".
    exec({u"DELETE FROM TempSheet"_s});
    dialogs->answers = {false};
    list.DeleteAll();
    EXPECT_EQ(stored(), u"GJ2 GJ3 GJ4"_s);
    // The refused attempt left its question in the record; without clearing, value(0) would read
    // that one and not the question of this second attempt.
    dialogs->clear();
    dialogs->answers = {true};
    list.DeleteAll();
    EXPECT_EQ(dialogs->texts().value(0), u"是否要删除所有的估价单?"_s);
    // With TempSheet empty GJ4 is free and goes. GJ2 and GJ3 stay because of their own states,
    // even when all quotations are to be deleted.
    EXPECT_EQ(stored(), u"GJ2 GJ3"_s);
    EXPECT_EQ(ids(list.CDS_QuotationsCX), u"GJ3 | GJ2"_s);
}

TEST_F(QuotationList, everyDeleteNeedsTheDeleteRight)
{
    TF_wx_QuotationsCX list;
    queryAll(list);
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    // Rights are numbered from 1 while the string is indexed from 0, hence the minus one.
    U_Public::Qx[4][repair::deleteQuotationRight - 1] = u'0';
    // One handler for each of the three deletes, since each is expected to open F_Popedom, which
    // is then dismissed.
    for (int i = 0; i < 3; ++i) {
        dialogs->onDialog([](QDialog &d) { d.reject(); });
    }
    // Yes is ready for every confirmation, so a delete that got past the right check would really
    // remove rows and show up in stored().
    dialogs->answers = {true, true, true};
    list.DeleteSelected();
    list.DeleteQueried();
    list.DeleteAll();
    U_Public::U_Name = admin;
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_Popedom"_s, u"F_Popedom"_s, u"F_Popedom"_s}));
    EXPECT_EQ(stored(), u"GJ1 GJ2 GJ3 GJ4"_s);
}

TEST_F(QuotationList, thePickerLeavesSettledQuotationsOutAndGivesTheChosenRow)
{
    struct Case
    {
        const char *why;
        bool newOnly;
        QString rows;
    };
    const Case cases[] = {
        {"every state but settled", false, u"GJ4 | GJ2 | GJ1"_s},
        {"open ones alone, for the quick repair order", true, u"GJ4 | GJ1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The picker is modal: openQuotationPicker returns only once the dialog is closed, so
        // whatever happens inside has to be queued first. The captured references stay valid
        // because the handler runs during that call.
        dialogs->onDialog([&](QDialog &d) {
            auto *list = d.findChild<TF_wx_QuotationsCX *>();
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->AdvComboBox_zt->isEnabled());
            EXPECT_FALSE(list->Button_Delete->isVisibleTo(list));
            EXPECT_TRUE(list->Button_Choose->isVisibleTo(list));
            queryAll(*list);
            EXPECT_EQ(ids(list->CDS_QuotationsCX), c.rows);
            if (!c.newOnly) {
                d.resize(1366, 768);
                test_support::screenshot(d, u"TF_wx_QuotationsCX_picker"_s);
            }
            // ids() has run the cursor to the end, so the wanted row has to be made current again
            // before the choose button reads it.
            ASSERT_TRUE(list->CDS_QuotationsCX.Locate({u"id"_s}, {u"GJ1"_s}));
            list->Button_Choose->click();
        });
        const std::optional<repair::ChosenQuotation> chosen = repair::openQuotationPicker(nullptr, c.newOnly);
        // Stops here when nothing was chosen, since the checks below dereference the optional.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, u"GJ1"_s);
        EXPECT_EQ(chosen->C_ID, u"K1"_s);
        EXPECT_EQ(chosen->CarNO, u"赣A123"_s);
        EXPECT_EQ(chosen->KhHyZt, 0);
    }

    // Leaving the picker gives nothing.
    dialogs->onDialog([](QDialog &d) { d.findChild<TF_wx_QuotationsCX *>()->Button_Close->click(); });
    EXPECT_FALSE(repair::openQuotationPicker(nullptr, false));
}

} // namespace
