// The SQL text of the sales order list, the sales and returns query and the receipt voucher run on
// fixed bills through Select_SQL, on both backends: one row per order, the four query pages with
// their sums, the lines of a return shown positive, counterparties told apart by id and kind, and
// the open bills of a receipt in a stable order; then the query screen and the receipt voucher
// offscreen over the same bills.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "sales/TF_SK_SKD.h"
#include "sales/TF_S_XS_TH.h"
#include "sales/receipt_allocation.h"
#include "sales/sales_orders.h"
#include "sales/sales_query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <screenshot.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two sales and a return of customer K1 "王五", and a sale of member M1 of the same name: filters
// (P1 and P2 in two categories, P3 returned only, one temporary part sold and returned).
const QStringList fixedBills{
    u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '滤清器'), "
    "('00000001', '00000003', '刹车片'), ('00000001', '00000004', '火花塞')"_s,
    u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_Specifications, P_Brand, P_Type) VALUES "
    "('P1', '机油滤清器', 'JYLQQ', '个', 'TM001', '00000002', '博世', 'W712'), "
    "('P2', '刹车片', 'SCP', '套', 'TM002', '00000003', '菲罗多', 'F1'), "
    "('P3', '火花塞', 'HHS', '个', 'TM003', '00000004', 'NGK', 'B7')"_s,
    u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop, C_Type, C_Money) VALUES "
    "('K1', '王五', 'WW', '13800000001', 0, '00000001', 0), ('K2', '李四', 'LS', '13900000002', 0, '00000001', 0)"_s,
    u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_State) VALUES ('M1', '王五', 'WW', '13700000003', 0)"_s,
    u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB, "
    "Personnel_Name, Chain_ID, th_zt, bz) VALUES "
    "('CK202612010001', 1, 'K1', '王五', 0, '2026-12-01 09:00:00', '总仓库', 100, 60, 0, 0, 66, '陈刚', '01', 1, ''), "
    "('XT202612020001', 2, 'K1', '王五', 0, '2026-12-02 10:00:00', '总仓库', -65, -65, 0, 0, -32, '陈刚', '01', 0, "
    "''), "
    "('CK202612030001', 1, 'M1', '王五', 1, '2026-12-03 11:00:00', '总仓库', 12, 12, 0, 0, 6, '刘洋', '01', 0, '')"_s,
    u"INSERT INTO StockChange (id, zt, ztsm, Date_Time, P_ID, sl, dj, dzl, cb, W_Name, DW_ID, DW_Name, KhHyZt, "
    "Personnel_Name, U_Name, Chain_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, T_P_Unit) VALUES "
    "('CK202612010001', 4, '销售出库', '2026-12-01 09:00:00', 'P1', 5, 10, 1, 6, '总仓库', 'K1', '王五', 0, '陈刚', "
    "'admin', '01', 0, '', '个'), "
    "('CK202612010001', 4, '销售出库', '2026-12-01 09:00:00', 'P2', 2, 20, 0.5, 8, '总仓库', 'K1', '王五', 0, '陈刚', "
    "'admin', '01', 0, '', '套'), "
    "('CK202612010001', 4, '销售出库', '2026-12-01 09:00:00', '临时配件', 1, 30, 1, 20, '总仓库', 'K1', '王五', 0, "
    "'陈刚', 'admin', '01', 1, '雨刮', '副'), "
    "('XT202612020001', 5, '销售退货', '2026-12-02 10:00:00', 'P1', -2, 10, 1, 6, '总仓库', 'K1', '王五', 0, '陈刚', "
    "'admin', '01', 0, '', '个'), "
    "('XT202612020001', 5, '销售退货', '2026-12-02 10:00:00', 'P3', -1, 15, 1, 0, '总仓库', 'K1', '王五', 0, '陈刚', "
    "'admin', '01', 0, '', '个'), "
    "('XT202612020001', 5, '销售退货', '2026-12-02 10:00:00', '临时配件', -1, 30, 1, 20, '总仓库', 'K1', '王五', 0, "
    "'陈刚', 'admin', '01', 1, '雨刮', '副'), "
    "('CK202612030001', 4, '销售出库', '2026-12-03 11:00:00', 'P1', 1, 12, 1, 6, '总仓库', 'M1', '王五', 1, '刘洋', 'admin', '01', 0, '', '个')"_s,
};

// Loads the fixed bills afresh for every test, so each can change or add rows without touching the
// next one. Most tests build a filter from december(), turn it into SQL with a function of the
// sales namespace and compare the result as text lines made by rows() and rowText(). The later
// tests open the query screen and the receipt voucher over the same tables.
class SalesQuerySql : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // Leaving the base set-up by a skip does not leave this one, so the state has to be asked
        // for before any table is touched.
        if (IsSkipped()) {
            return;
        }
        // The category 00000001 is kept because the fixed categories are inserted as its children.
        exec({u"DELETE FROM PJ_CK"_s, u"DELETE FROM StockChange"_s, u"DELETE FROM TempSheet"_s,
              u"DELETE FROM PartBasic"_s, u"DELETE FROM CustomerBasic"_s, u"DELETE FROM Member"_s,
              u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s});
        exec(fixedBills);
    }

    // Each row's fields joined by "|", numbers in their shortest form.
    QStringList rows(const QString &sql, const QStringList &fields)
    {
        ClientDataSet data;
        EXPECT_TRUE(U_Public::Select_SQL(sql, data)) << shownTexts();
        QStringList out;
        for (data.First(); !data.Eof(); data.Next()) {
            out << rowText(data, fields);
        }
        return out;
    }

    // Numbers pass through a double, so 42.50 and 42.5 read the same whichever backend delivers
    // them. QString::number keeps six significant digits, which the expected values must stay
    // within.
    static QString rowText(ClientDataSet &data, const QStringList &fields)
    {
        QStringList cells;
        for (const QString &f : fields) {
            const FieldType type = data.FieldByName(f).def().type;
            const bool number = type == FieldType::Float || type == FieldType::Currency || type == FieldType::Integer ||
                                type == FieldType::LargeInt;
            cells << (number ? QString::number(data.FieldByName(f).asFloat()) : data.FieldByName(f).asString());
        }
        return cells.join(u'|');
    }

    // The warehouse list is a piece of SQL with its quotes already in place. The fields left alone
    // do not narrow the result, so each test sets just what it wants to try.
    static sales::SalesFilter december()
    {
        sales::SalesFilter f;
        f.from = u"2026-12-01"_s;
        f.to = u"2026-12-31"_s;
        f.listedWarehouses = u"'总仓库'"_s;
        return f;
    }
};

TEST_F(SalesQuerySql, billsPageTellsACustomerFromAMemberOfTheSameName)
{
    struct Case
    {
        const char *name;
        std::function<void(sales::SalesFilter &)> set;
        QStringList ids;
    };
    // Bill dates carry a time, yet an end date of 2026-12-01 still finds the bill of 09:00 that
    // day. In the case with quotes the whole text is searched for as it stands; if its quote ended
    // the literal, the condition would let bills through.
    const Case cases[] = {
        {"all, newest first",
         [](sales::SalesFilter &) {},
         {u"CK202612030001"_s, u"XT202612020001"_s, u"CK202612010001"_s}},
        {"the customer chosen",
         [](sales::SalesFilter &f) { f.counterpartyId = u"K1"_s; },
         {u"XT202612020001"_s, u"CK202612010001"_s}},
        {"the member chosen",
         [](sales::SalesFilter &f) {
             f.counterpartyId = u"M1"_s;
             // An id alone does not say whether it means a customer or a member, so the kind is
             // set along with it; the member's bill has KhHyZt 1.
             f.chosenKind = 1;
         },
         {u"CK202612030001"_s}},
        {"a typed name finds both",
         [](sales::SalesFilter &f) { f.counterpartyName = u"王五"_s; },
         {u"CK202612030001"_s, u"XT202612020001"_s, u"CK202612010001"_s}},
        {"members only", [](sales::SalesFilter &f) { f.counterpartyKind = 1; }, {u"CK202612030001"_s}},
        {"handler", [](sales::SalesFilter &f) { f.handler = u"刘洋"_s; }, {u"CK202612030001"_s}},
        {"dates", [](sales::SalesFilter &f) { f.to = u"2026-12-01"_s; }, {u"CK202612010001"_s}},
        {"number text", [](sales::SalesFilter &f) { f.text = u"XT2026"_s; }, {u"XT202612020001"_s}},
        {"quote in the text", [](sales::SalesFilter &f) { f.text = u"x' OR '1'='1"_s; }, {}},
        {"other branch", [](sales::SalesFilter &f) { f.branchId = u"02"_s; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new filter, so no setting carries over to the next one.
        sales::SalesFilter f = december();
        c.set(f);
        EXPECT_EQ(rows(sales::salesBillsSql(f), {u"id"_s}), c.ids);
    }
    // The oldest bill is third in the list. Its debt is 100 - 60 = 40 and its profit 100 - 66 =
    // 34. value(2) gives an empty text if there are fewer rows, so the test fails without reading
    // past the end.
    EXPECT_EQ(rows(sales::salesBillsSql(december()), {u"id"_s, u"qk"_s, u"lr"_s, u"khlx"_s}).value(2),
              u"CK202612010001|40|34|客户"_s);
}

TEST_F(SalesQuerySql, aReturnsLinesTemporaryPartsIncludedShowPositive)
{
    // The lines are stored with negative quantities and the second argument turns them round: -2
    // at price 10 becomes 2 and 20. The temporary part has no row in PartBasic, so its name comes
    // from the bill line.
    EXPECT_EQ(rows(sales::billLinesSql(u"XT202612020001"_s, true), {u"P_ID"_s, u"P_Name"_s, u"sl"_s, u"zje"_s}),
              (QStringList{u"P1|机油滤清器|2|20"_s, u"P3|火花塞|1|15"_s, u"临时配件|雨刮|1|30"_s}));
    // The amount includes dzl: P2 has 2 * 20 * 0.5 = 20.
    EXPECT_EQ(rows(sales::billLinesSql(u"CK202612010001"_s, false), {u"P_Name"_s, u"sl"_s, u"zje"_s}),
              (QStringList{u"机油滤清器|5|50"_s, u"刹车片|2|20"_s, u"雨刮|1|30"_s}));
}

TEST_F(SalesQuerySql, partAndJournalPagesSumAsStored)
{
    // Returns are added with their sign. P1 has 5 - 2 + 1 = 4 pieces, a cost of 4 * 6 = 24, sales
    // of 50 - 20 + 12 = 42 and so a profit of 18. P3 was only returned and goes negative. The
    // temporary part does not appear on this page.
    EXPECT_EQ(
        rows(sales::partSummarySql(december()), {u"P_ID"_s, u"NoteName"_s, u"xssl"_s, u"xscb"_s, u"xsje"_s, u"lr"_s}),
        (QStringList{u"P1|滤清器|4|24|42|18"_s, u"P2|刹车片|2|16|20|4"_s, u"P3|火花塞|-1|0|-15|-15"_s}));
    sales::SalesFilter category = december();
    category.categoryCodes = u"'00000003'"_s;
    EXPECT_EQ(rows(sales::partSummarySql(category), {u"P_ID"_s}), QStringList{u"P2"_s});

    sales::SalesFilter temporary = december();
    // The search also reaches the name kept on the line itself, which is the only place where a
    // temporary part has one. The return gives back 30 of sales and 20 of cost, so its profit is
    // -10.
    temporary.text = u"雨刮"_s;
    EXPECT_EQ(rows(sales::lineJournalSql(temporary), {u"id"_s, u"P_Name"_s, u"sl"_s, u"zje"_s, u"lr"_s}),
              (QStringList{u"XT202612020001|雨刮|-1|-30|-10"_s, u"CK202612010001|雨刮|1|30|10"_s}));
    sales::SalesFilter brand = december();
    // This text is P2's brand, and neither its name nor its type contains it.
    brand.text = u"菲罗多"_s;
    EXPECT_EQ(rows(sales::lineJournalSql(brand), {u"P_ID"_s, u"p_type"_s, u"khlx"_s}), QStringList{u"P2|F1|客户"_s});
    // Three lines of the first sale, three of the return and one of the member's sale.
    EXPECT_EQ(rows(sales::lineJournalSql(december()), {u"id"_s}).size(), 7);

    // "所有仓库" with no warehouse in the combo: nothing on pages 1 to 3.
    sales::SalesFilter none = december();
    // No warehouse has this name, so the condition matches no line. A value is needed here because
    // an empty list in brackets is not valid in every SQL dialect.
    none.listedWarehouses = u"'无'"_s;
    EXPECT_TRUE(rows(sales::partSummarySql(none), {u"P_ID"_s}).isEmpty());
    EXPECT_TRUE(rows(sales::lineJournalSql(none), {u"id"_s}).isEmpty());
}

namespace {

// A result's fields as name, type and size, then its rows with the rows of one moment and bill
// (whose order neither sort fixes) in text order.
QStringList shownByMoment(const QString &sql)
{
    const std::unique_ptr<ClientDataSet> data = query::rows(sql);
    EXPECT_TRUE(data);
    if (!data) {
        return {};
    }
    const DataPacket &p = data->packet();
    QStringList fields, out;
    for (const FieldDef &f : p.fields()) {
        fields << u"%1 %2 %3"_s.arg(f.name).arg(int(f.type)).arg(f.size);
    }
    out << fields.join(u',');
    const int when = p.fieldIndex(u"Date_Time"), bill = p.fieldIndex(u"id");
    QStringList group;
    QString key;
    // Sorts and hands over the rows gathered so far. For an empty group it adds nothing, which
    // makes the call at the very first row harmless.
    const auto flush = [&] {
        group.sort();
        out << group;
        group.clear();
    };
    for (int r = 0; r < p.rowCount(); ++r) {
        // The number is put into lower case so that the grouping ignores case, like the sort it is
        // compared with.
        const QString k = p.text(r, when) + u'|' + p.text(r, bill).toLower();
        if (k != key) {
            flush();
            key = k;
        }
        QStringList cells;
        for (int c = 0; c < p.fieldCount(); ++c) {
            cells << p.text(r, c);
        }
        group << cells.join(u'|');
    }
    // Inside the loop a group is written out only when the next one begins, so the last group
    // needs this call.
    flush();
    return out;
}

} // namespace

// The bills of one moment, one number in lower case, which sorts after "XT…" only without case:
// the bills page shows the same fields, rows and order as when it sorted on the case-blind column.
TEST_F(SalesQuerySql, billsShowTheSameRowsInTheSameOrderAsWhenTheySortedOnTheBillColumn)
{
    // With one shared moment, only the number decides the order. By character code a descending
    // sort would put "ck" before "XT", because small letters have higher codes; without case "XT"
    // comes first.
    exec({u"UPDATE PJ_CK SET Date_Time = '2026-12-02 10:00:00'"_s,
          u"UPDATE PJ_CK SET id = lower(id) WHERE id = 'CK202612030001'"_s});
    const QString bills = sales::salesBillsSql(december());
    const QString sortedOnTheColumn = QString(bills).replace(u"lower(a.id) DESC"_s, u"a.id DESC"_s);
    // Makes sure the replacement found its text. Otherwise the comparison below would set the
    // query against itself and pass whatever the order.
    EXPECT_NE(sortedOnTheColumn, bills);
    EXPECT_EQ(shownByMoment(bills), shownByMoment(sortedOnTheColumn));
    // Among the two "ck" numbers the later one, 1203, comes before 1201 although their case
    // differs.
    EXPECT_EQ(rows(bills, {u"id"_s}), (QStringList{u"XT202612020001"_s, u"ck202612030001"_s, u"CK202612010001"_s}));
}

TEST_F(SalesQuerySql, categoryPageFoldsSalesAndReturnsWithTheTemporaryPartsLast)
{
    struct Case
    {
        const char *name;
        std::function<void(sales::SalesFilter &)> set;
        QStringList expected; // splx|xssl|xsje|thsl|thje|zsl|zje
    };
    // Sales and returns are both positive and the last two columns are their difference. For K1's
    // filters that is 5 sold for 50 less 2 returned for 20, leaving 3 for 30. A category with
    // returns only ends below zero, and the temporary part cancels out but keeps its row.
    const Case cases[] = {
        {"the customer",
         [](sales::SalesFilter &f) { f.counterpartyId = u"K1"_s; },
         {u"刹车片|2|20|0|0|2|20"_s, u"滤清器|5|50|2|20|3|30"_s, u"火花塞|0|0|1|15|-1|-15"_s,
          u"临时配件|1|30|1|30|0|0"_s}},
        {"the member",
         [](sales::SalesFilter &f) {
             f.counterpartyId = u"M1"_s;
             f.chosenKind = 1;
         },
         {u"滤清器|1|12|0|0|1|12"_s}},
        {"nothing", [](sales::SalesFilter &f) { f.from = u"2027-01-01"_s; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sales::SalesFilter f = december();
        c.set(f);
        ClientDataSet catalogue;
        ClientDataSet temporary;
        // Catalogue parts and temporary parts come from two queries, and foldCategories() makes
        // one list of them. Both must have succeeded before it is called, which is why a failure
        // ends the test here.
        ASSERT_TRUE(U_Public::Select_SQL(sales::categorySalesSql(f), catalogue)) << shownTexts();
        ASSERT_TRUE(U_Public::Select_SQL(sales::temporaryPartSalesSql(f), temporary)) << shownTexts();
        ClientDataSet folded;
        sales::foldCategories(catalogue, temporary, folded);
        QStringList out;
        for (folded.First(); !folded.Eof(); folded.Next()) {
            out << rowText(folded, {u"splx"_s, u"xssl"_s, u"xsje"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s});
        }
        // Categories come in the backend's text order; the temporary parts always close the list.
        if (!c.expected.isEmpty() && c.expected.last().startsWith(u"临时配件"_s)) {
            // last() may not be called on an empty list, so this has to end the test first.
            ASSERT_FALSE(out.isEmpty());
            EXPECT_EQ(out.last(), c.expected.last());
        }
        QStringList sortedOut = out;
        QStringList sortedExpected = c.expected;
        sortedOut.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedOut, sortedExpected);
    }
}

TEST_F(SalesQuerySql, counterpartyDropDownListsCustomersAndMembers)
{
    // A kind of -1 takes both customers and members; 0 means customers only and 1 members only, as
    // in KhHyZt.
    EXPECT_EQ(rows(sales::counterpartyListSql(-1, u"王"_s, {}), {u"id"_s, u"lx"_s, u"khzt"_s}),
              (QStringList{u"K1|客户|0"_s, u"M1|会员|1"_s}));
    // The text is also compared with the phone number; only K2's begins with 139.
    EXPECT_EQ(rows(sales::counterpartyListSql(0, u"139"_s, {}), {u"id"_s}), QStringList{u"K2"_s});
    EXPECT_EQ(rows(sales::counterpartyListSql(1, {}, {}), {u"id"_s}), QStringList{u"M1"_s});
    // The third argument limits customers by type. Both have type 00000001, so this list leaves
    // none.
    EXPECT_TRUE(rows(sales::counterpartyListSql(0, {}, u"'00000009'"_s), {u"id"_s}).isEmpty());
}

TEST_F(SalesQuerySql, orderListGivesOneRowPerOrderOverAllItsWarehouses)
{
    // The first order has three lines in two warehouses, one of them with quantity 0. The second
    // is already sold, and the last row has another zt, so it is no order and must not turn up in
    // any list below.
    exec(
        {u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Date_Time, Temp_DateTime, W_Name, Personnel_Name, "
         "Settlement, yfje, P_ID, T_P_Unit, dj, sl, dzl, bz) VALUES "
         "('XD202612050001', 44, 0, 'K1', '2026-12-05 09:00:00', '2026-12-05 09:00:00', '总仓库', '陈刚', '现金', 30, "
         "'P1', '个', 10, 2, 1, ''), "
         "('XD202612050001', 44, 0, 'K1', '2026-12-05 09:00:00', '2026-12-05 09:00:00', '二号仓', '陈刚', '现金', 30, "
         "'P2', '套', 20, 0, 1, ''), "
         "('XD202612050001', 44, 0, 'K1', '2026-12-05 09:00:00', '2026-12-05 09:00:00', '二号仓', '陈刚', '现金', 30, "
         "'P3', '个', 15, 3, 0.5, ''), "
         "('XD202612060001', 44, 1, 'K2', '2026-12-06 09:00:00', '2026-12-06 09:00:00', '总仓库', '陈刚', '', 0, 'P1', "
         "'个', 10, 1, 1, ''), "
         "('ZC202612060001', 4, 0, 'K2', '2026-12-06 09:00:00', '2026-12-06 09:00:00', '总仓库', '陈刚', '', 0, 'P1', '个', 10, 1, 1, '')"_s});
    const QStringList fields{u"id"_s, u"C_Name"_s, u"zsl"_s, u"zje"_s, u"yfje"_s, u"SaveZT"_s};
    // The quantities add up to 2 + 0 + 3 = 5 and the amounts to 20 + 0 + 15 * 3 * 0.5 = 42.5. The
    // deposit of 30 is repeated on each row but belongs to the order once, so it must not become
    // 90. The sold order is left out.
    EXPECT_EQ(rows(sales::orderListSql(u"2026-12-01"_s, u"2026-12-31"_s, {}, false), fields),
              QStringList{u"XD202612050001|王五|5|42.5|30|0"_s});
    // With the last argument true the sold order is listed as well.
    EXPECT_EQ(rows(sales::orderListSql(u"2026-12-01"_s, u"2026-12-31"_s, {}, true), {u"id"_s}),
              (QStringList{u"XD202612050001"_s, u"XD202612060001"_s}));
    EXPECT_EQ(rows(sales::orderListSql(u"2026-12-01"_s, u"2026-12-31"_s, u"13900"_s, true), {u"id"_s}),
              QStringList{u"XD202612060001"_s});
    // The open order lies before this start date and the other one is sold, so nothing remains.
    EXPECT_TRUE(rows(sales::orderListSql(u"2026-12-06"_s, u"2026-12-31"_s, {}, false), {u"id"_s}).isEmpty());

    EXPECT_EQ(rows(sales::orderListLinesSql(u"XD202612050001"_s), {u"W_Name"_s, u"P_ID"_s, u"zje"_s}),
              (QStringList{u"总仓库|P1|20"_s, u"二号仓|P2|0"_s, u"二号仓|P3|22.5"_s}));
    // A sale takes the lines with a quantity; the entry page takes them all.
    EXPECT_EQ(rows(sales::orderEntryLinesSql(u"XD202612050001"_s, true), {u"P_ID"_s, u"Cx"_s}),
              (QStringList{u"P1|滤清器"_s, u"P3|火花塞"_s}));
    // The line of P2 with quantity 0, missing from the list for a sale, is included here.
    EXPECT_EQ(rows(sales::orderEntryLinesSql(u"XD202612050001"_s, false), {u"P_ID"_s}).size(), 3);
    EXPECT_EQ(rows(sales::barcodePartSql(u"TM002"_s), {u"P_ID"_s, u"NoteName"_s}), QStringList{u"P2|刹车片"_s});
    // The beginning of a barcode is not enough, although TM002 starts with this text.
    EXPECT_TRUE(rows(sales::barcodePartSql(u"TM00"_s), {u"P_ID"_s}).isEmpty());
}

TEST_F(SalesQuerySql, receiptListsOpenBillsOldestFirstAndOpeningBalancesAmongThem)
{
    // The two bills of 08:00 on 12-09 are inserted in reverse so that only the sort by number can
    // put them right. The last bill has the same id K2 but KhHyZt 1, so it belongs to a member and
    // must not count for the customer.
    exec({u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, YS_je, SS_je, YH_je, yfk_je) VALUES "
          "('CK202612090002', 1, '', 'K2', '李四', 0, '2026-12-09 08:00:00', 80, 0, 0, 0), "
          "('CK202612090001', 1, '', 'K2', '李四', 0, '2026-12-09 08:00:00', 50, 0, 0, 0), "
          "('QC0001', 3, '期初建账', 'K2', '李四', 0, '2026-01-01 00:00:00', 100, 0, 0, 0), "
          "('SK202612100001', 3, '', 'K2', '李四', 0, '2026-12-10 08:00:00', 0, 40, 0, 0), "
          "('XD202612100001', 3, '销售订单定金', 'K2', '李四', 0, '2026-12-10 08:00:00', 0, 30, 0, 0), "
          "('CK202612110001', 1, '', 'K2', '李四', 0, '2026-12-11 08:00:00', 20, 20, 0, 0), "
          "('XT202612120001', 2, '', 'K2', '李四', 0, '2026-12-12 08:00:00', -15, 0, 0, 0), "
          "('CK202612130001', 1, '', 'K2', '李四', 1, '2026-12-13 08:00:00', 70, 0, 0, 0)"_s});
    // The receipt and the order deposit are no bills to be paid, and the bill of 20 is settled.
    // The opening balance shares Dj_zt 3 with those two and is told apart by its sm text. The
    // unpaid return stays in the list with a negative debt.
    EXPECT_EQ(rows(sales::openBillsSql(u"K2"_s), {u"id"_s, u"qk"_s}),
              (QStringList{u"QC0001|100"_s, u"CK202612090001|50"_s, u"CK202612090002|80"_s, u"XT202612120001|-15"_s}));
    // The totals take in the settled bill, the receipt and the deposit too: 80 + 50 + 100 + 20 -
    // 15 = 235 due and 40 + 30 + 20 = 90 paid, which leaves 145.
    EXPECT_EQ(rows(sales::customerTotalsSql(u"K2"_s), {u"ys"_s, u"ss"_s, u"qk"_s}), QStringList{u"235|90|145"_s});
}

TEST_F(SalesQuerySql, queryScreenFiltersByTheChosenCounterpartyAndPicksOnlyUnreturnedSales)
{
    TF_S_XS_TH screen;
    screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
    screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
    screen.BitBtn_cx->click();
    ASSERT_EQ(screen.CDS_XSTHD.RecordCount(), 3) << shownTexts();
    // After the query the newest bill is the current one, and the caption names it without any
    // click.
    EXPECT_EQ(screen.Label_djh->text(), u"单据号码：CK202612030001"_s);
    test_support::screenshot(screen, u"TF_S_XS_TH"_s);

    // A phone number finds one counterparty, which is taken at once: the customer, not the member
    // of the same name.
    screen.AdvEditBtn2->setText(u"13800000001"_s);
    emit screen.AdvEditBtn2->returnPressed();
    EXPECT_EQ(screen.AdvEditBtn2->text(), u"王五"_s);
    ASSERT_EQ(screen.CDS_XSTHD.RecordCount(), 2);
    // Locate() moves the data set to the return, and LoadBillLines() then reads the lines of
    // whichever bill is current, so the order of the two calls matters.
    ASSERT_TRUE(screen.CDS_XSTHD.Locate({u"id"_s}, {u"XT202612020001"_s}));
    screen.LoadBillLines();
    EXPECT_EQ(screen.CDS_XSTHD_mx.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(screen.CDS_XSTHD_mx.FieldByName(u"sl").asFloat(), 2);

    screen.PageControl1->setCurrentIndex(3);
    EXPECT_FALSE(screen.Button_Fjz->isEnabled());
    EXPECT_TRUE(screen.AdvComboBox_ck->isEnabled());
    screen.BitBtn_cx->click();
    // The customer chosen on the first page still applies here, so these are K1's three categories
    // and the temporary parts.
    EXPECT_EQ(screen.ClientDataSet1.RecordCount(), 4);
    test_support::screenshot(screen, u"TF_S_XS_TH_category"_s);
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn_cx->click();
    EXPECT_EQ(screen.CDS_XTHZ.RecordCount(), 3);
    // A category from the drop-down limits the page to its parts.
    dialogs->onDialog([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(u"RzTreeView1"_s);
        ASSERT_NE(tree, nullptr);
        const QList<QTreeWidgetItem *> found = tree->findItems(u"火花塞"_s, Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found[0]);
        d.accept();
    });
    screen.SpeedButton_lx->click();
    EXPECT_EQ(screen.AdvEditBtn1->text(), u"火花塞"_s);
    // The page has been queried again by the choice itself; the search button was not pressed.
    ASSERT_EQ(screen.CDS_XTHZ.RecordCount(), 1) << shownTexts();
    EXPECT_EQ(screen.CDS_XTHZ.FieldByName(u"P_ID").asString(), u"P3"_s);
    dialogs->onDialog([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(u"RzTreeView1"_s);
        // Choosing the root must include the categories under it, which is why the code of 火花塞 is
        // expected in SelectID and all three parts come back.
        tree->setCurrentItem(tree->topLevelItem(0));
        d.accept();
    });
    screen.SpeedButton_lx->click();
    EXPECT_TRUE(screen.SelectID.contains(u"'00000004'"_s)) << screen.SelectID.toStdString();
    EXPECT_EQ(screen.CDS_XTHZ.RecordCount(), 3);
    screen.ShowPartLines(); // the first part's lines on the journal page
    EXPECT_EQ(screen.PageControl1->currentIndex(), 2);
    EXPECT_EQ(screen.AdvEdit1->text(), u"P1"_s);
    // K1's sale and return of P1. The member's sale of the same part is still kept out by the
    // chosen customer.
    EXPECT_EQ(screen.CDS_XTLS.RecordCount(), 2);

    // Front-desk bills are refused before the deletion dialog.
    exec({u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, YS_je, SS_je, YH_je, yfk_je) VALUES "
          "('LS202612040001', 1, 'K1', '王五', 0, '2026-12-04 08:00:00', 10, 10, 0, 0)"_s});
    // This text narrows the page to the bill just added, so it is the current one when the delete
    // button is pressed.
    screen.AdvEdit1->setText(u"LS2026"_s);
    screen.PageControl1->setCurrentIndex(0);
    screen.BitBtn_cx->click();
    ASSERT_EQ(screen.CDS_XSTHD.RecordCount(), 1);
    // Dialogs have already run in this test, so only a change in their number shows whether the
    // deletion dialog was opened.
    const qsizetype dialogsRun = dialogs->executed.size();
    screen.Button_Delete->click();
    EXPECT_EQ(dialogs->executed.size(), dialogsRun);
    EXPECT_EQ(dialogs->shown.back().text, u"前台单据不能删除，请在前台端直接退货！"_s);
}

TEST_F(SalesQuerySql, queryPickerRefusesReturnsAndReturnedSales)
{
    TF_S_XS_TH screen(nullptr, 0);
    screen.setPickerMode();
    EXPECT_FALSE(screen.PageControl1->isTabVisible(1));
    // The screen is never shown in this test, so isVisible() would be false for every widget.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(screen.Button_Delete->isHidden());
    screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
    screen.BitBtn_cx->click();
    struct Case
    {
        QString id;
        QString refusal;
    };
    // The first sale carries th_zt 1, which marks it as returned. The last case expects no
    // message, and its bill is the one looked at after the loop.
    const Case cases[] = {{u"XT202612020001"_s, u"非销售单不能选中！"_s},
                          {u"CK202612010001"_s, u"该销售单已经做过退货，不能重复选择！"_s},
                          {u"CK202612030001"_s, QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        // Forgets the messages of the case before, so the joined text holds only what this click
        // has shown.
        dialogs->clear();
        ASSERT_TRUE(screen.CDS_XSTHD.Locate({u"id"_s}, {c.id}));
        screen.Button_Choose->click();
        EXPECT_EQ(dialogs->texts().join(u'|'), c.refusal);
    }
    ASSERT_TRUE(screen.chosenSale());
    // The choice hands over the member's id, although the name on the bill is the same as the
    // customer's.
    EXPECT_EQ(screen.chosenSale()->counterpartyId, u"M1"_s);
    EXPECT_EQ(screen.chosenSale()->handler, u"刘洋"_s);
}

TEST_F(SalesQuerySql, withoutTheCostRightTheCostAndProfitColumnsAreHidden)
{
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[3] = QString(40, u'1');
    // All rights but the one at position 29 are granted, so the hidden columns depend on this
    // right alone.
    U_Public::Qx[3][29] = u'0';
    TF_S_XS_TH screen;
    screen.show();
    // The name is restored before anything is checked. The columns must therefore have been hidden
    // while the screen was built or shown, and the second screen below opens with the
    // administrator's name.
    U_Public::U_Name = admin;
    // The numbers are column positions, so they have to be adapted here when a column is added or
    // moved in one of these grids.
    for (const auto &[grid, columns] : {std::pair{screen.DBGridEh1, QList<int>{14, 15}},
                                        {screen.DBGridEh3, QList<int>{7, 9}},
                                        {screen.DBGridEh4, QList<int>{16, 17}}}) {
        for (int column : columns) {
            EXPECT_TRUE(grid->isColumnHidden(column)) << grid->objectName().toStdString() << " " << column;
        }
    }
    // The counterpart: with the right in place the same columns are visible, so they are not
    // hidden for everyone.
    TF_S_XS_TH allowed;
    allowed.show();
    EXPECT_FALSE(allowed.DBGridEh1->isColumnHidden(14));
    EXPECT_FALSE(allowed.DBGridEh4->isColumnHidden(17));
}

TEST_F(SalesQuerySql, receiptSpreadsAnAmountOverTheOpenBillsAndTheServerBooksIt)
{
    // The three open bills add up to 100 + 50 + 80 = 230, and the customer's balance is set to the
    // same sum.
    exec({u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, YS_je, SS_je, YH_je, yfk_je) VALUES "
          "('CK202612090001', 1, '', 'K2', '李四', 0, '2026-12-09 08:00:00', 100, 0, 0, 0), "
          "('CK202612090002', 1, '', 'K2', '李四', 0, '2026-12-09 09:00:00', 50, 0, 0, 0), "
          "('CK202612090003', 1, '', 'K2', '李四', 0, '2026-12-09 10:00:00', 80, 0, 0, 0)"_s,
          u"UPDATE CustomerBasic SET C_Money = 230 WHERE C_ID = 'K2'"_s,
          u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0)"_s});
    TF_SK_SKD voucher;
    voucher.CheckBox1->setChecked(false);
    voucher.LoadCustomer(u"K2"_s);
    EXPECT_EQ(voucher.CDS_mx.RecordCount(), 3);
    EXPECT_EQ(voucher.AdvEdit_khqk->text(), u"230.00"_s);
    test_support::screenshot(voucher, u"TF_SK_SKD"_s);

    voucher.AdvComboBox_fkfs->setCurrentText(u"现金"_s);
    voucher.AdvComboBox_jbr->setCurrentText(u"陈刚"_s);
    voucher.Button_Save->click();
    EXPECT_EQ(dialogs->shown.back().text, u"请选择要收款的单据！"_s);
    // Row 1 is the second oldest bill, which has 50 open. The amounts 30 and 25 each fit, but
    // together they make 55, and the save must refuse that.
    voucher.tickBill(1, true);
    voucher.setBillAmounts(1, Currency::fromInteger(30), Currency::fromInteger(25));
    voucher.Button_Save->click();
    EXPECT_EQ(dialogs->shown.back().text, u"单据号[CK202612090002]的还款金额大于欠款金额，请重新输入！"_s);

    voucher.RadioButton1->click();
    // From here a total is entered instead of amounts per bill, and the figures typed for the
    // second bill above must no longer count.
    voucher.AdvEdit_fkje->setText(u"120"_s);
    voucher.AdvEdit_yhje2->setText(u"40"_s);
    dialogs->answers.push_back(true);
    voucher.Button_Save->click();
    // The confirmation is still the last message, so nothing was reported after it was accepted.
    EXPECT_EQ(
        dialogs->shown.back().text,
        u"请确认保存本次收款，保存后单据将不能修改？\r收款金额：120元    优惠金额：40\r付款方式：现金    经办人：陈刚"_s);
    EXPECT_EQ(voucher.result(), QDialog::Accepted) << shownTexts();
    // The filter on the number keeps other entries out of the result, including any that the
    // receipt itself adds.
    const std::optional<QStringList> paid =
        query::firstColumn(u"SELECT id || ':' || CAST(SS_je AS INTEGER) || '/' || CAST(YH_je AS INTEGER) FROM PJ_CK "
                           "WHERE id LIKE 'CK20261209%' ORDER BY id"_s);
    ASSERT_TRUE(paid);
    // The 120 pays the first bill in full and 20 of the second. The discount of 40 follows the
    // same order over what is left: 30 closes the second bill and 10 goes to the third.
    EXPECT_EQ(*paid, (QStringList{u"CK202612090001:100/0"_s, u"CK202612090002:20/30"_s, u"CK202612090003:0/10"_s}));
    const std::optional<QStringList> balance =
        query::firstColumn(u"SELECT CAST(C_Money AS INTEGER) FROM CustomerBasic WHERE C_ID = 'K2'"_s);
    ASSERT_TRUE(balance);
    // Payment and discount both reduce the debt: 230 - 120 - 40 = 70.
    EXPECT_EQ(balance->value(0), u"70"_s);
}

TEST_F(SalesQuerySql, receiptPrepaymentClearsTheTicks)
{
    TF_SK_SKD voucher;
    exec({u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, YS_je, SS_je, YH_je, yfk_je) VALUES "
          "('CK202612090001', 1, '', 'K2', '李四', 0, '2026-12-09 08:00:00', 100, 0, 0, 0)"_s});
    // The bills are read at this call, so it is enough that the bill was inserted after the
    // voucher was created.
    voucher.LoadCustomer(u"K2"_s);
    voucher.tickBill(0, true);
    EXPECT_TRUE(voucher.CDS_mx.FieldByName(u"fk_zt").asBoolean());
    // A prepayment belongs to no bill. Switching to it takes back the tick and the amount on the
    // line and opens the prepayment field in place of the payment field.
    voucher.RadioButton3->click();
    EXPECT_FALSE(voucher.CDS_mx.FieldByName(u"fk_zt").asBoolean());
    EXPECT_EQ(voucher.CDS_mx.FieldByName(u"hkje").asCurrency(), Currency());
    EXPECT_TRUE(voucher.AdvEdit_yfje->isEnabled());
    EXPECT_FALSE(voucher.AdvEdit_fkje->isEnabled());
}

} // namespace
