/*
 * Builds the SQL text for the list of temporary bills and for the lines of one bill; nothing is
 * run here. temporaryListSql turns the opener's choice into kinds, describes each counterparty
 * table in a Counterparty and lets partSql write one SELECT for it. The purchase side needs one
 * such part, while the sales side joins a customer part and a member part with UNION ALL, so both
 * must yield the same columns in the same order. Dates, ids and search text enter the SQL through
 * the sql:: helpers.
 */
#include "sales/temporary_bill_list.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

constexpr int purchaseRights = 2;
constexpr int salesRights = 3;
constexpr int purchaseDeleteRight = 24;
constexpr int salesDeleteRight = 34;

// Two columns give "(x LIKE … OR y LIKE …)". The brackets matter because the result is appended to
// a chain of ANDs, which bind tighter than OR. The column list must not be empty, or the text
// would be "()".
QString likeAny(const QStringList &columns, const QString &text)
{
    QStringList terms;
    for (const QString &column : columns) {
        terms << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    return u"("_s + terms.join(u" OR "_s) + u")"_s;
}

// {2, 3} becomes "2, 3" for an IN list. An empty list would make invalid SQL, which
// temporaryListSql prevents by returning early.
QString kindList(const QList<int> &kinds)
{
    QStringList numbers;
    for (int kind : kinds) {
        numbers << sql::number(qint64(kind));
    }
    return numbers.join(u", "_s);
}

// One part of the list: the TempSheet rows of one counterparty table, one row per bill (every
// other header column is the same on each of its rows). Constant columns stay out of MAX, which
// PostgreSQL cannot type.
struct Counterparty
{
    QString join;     // "JOIN ProvideBasic b ON a.Provide_id = b.Provide_id"
    QString name;     // MAX(b.Provide_Name)
    QString contact;  // MAX(b.Provide_Linkman) or ''
    QString phone;    // MAX(b.Provide_Tel)
    QString address;  // MAX(b.Provide_Address)
    QString balance;  // MAX(b.Provide_Money) or 0
    QString kindTest; // " AND a.KhHyZt = 0", or empty
    // Plain columns, not MAX(...), because they are tested in WHERE, before the grouping.
    QStringList searched;
    // Must hold exactly four names in this order, since partSql reads them by index.
    QStringList aliases; // contact, phone, address, balance as the list names them
};

// The filters work on single TempSheet rows before the grouping. They test header and counterparty
// columns, which are the same on each row of a bill, so a bill is kept or dropped as a whole and
// its sums are never partial.
QString partSql(const Counterparty &c, const QList<int> &kinds, const QString &from, const QString &to,
                const QString &search, bool showPosted)
{
    // Only this literal goes through arg(); the conditions are appended afterwards, so a percent
    // sign in the search text is not taken for a place marker. ABS is applied per line: dj 10, sl
    // -2, dzl 0.8 and dj 5, sl -1, dzl 1 give zje 16 + 5 = 21 and zsl 3.
    QString sql =
        u"SELECT a.id, MAX(a.Provide_id) AS Provide_id, %1 AS Provide_Name, MAX(a.Date_Time) AS Date_Time, "
        "MAX(a.Personnel_Name) AS Personnel_Name, MAX(a.Settlement) AS Settlement, MAX(a.U_Name) AS U_Name, "
        "MAX(a.JhRQ) AS JhRQ, MAX(a.Temp_DateTime) AS Temp_DateTime, MAX(a.zt) AS zt, "
        "SUM(ABS(a.dj * a.sl * a.dzl)) AS zje, SUM(ABS(a.sl)) AS zsl, MAX(a.yfje) AS yfje, "
        "MAX(a.SaveZT) AS SaveZT, %2 AS %6, %3 AS %7, %4 AS %8, %5 AS %9, MAX(a.dj_bz) AS dj_bz, "
        "MAX(a.KhHyZt) AS KhHyZt, CASE MAX(a.zt) WHEN 2 THEN '采购入库' WHEN 3 THEN '采购退货' "
        "WHEN 4 THEN '配件销售' ELSE '销售退货' END AS ztsm FROM TempSheet a "_s.arg(
            c.name, c.contact, c.phone, c.address, c.balance, c.aliases[0], c.aliases[1], c.aliases[2], c.aliases[3]) +
        c.join + u" WHERE a.zt IN ("_s + kindList(kinds) + u")"_s + c.kindTest +
        u" AND substr(a.Date_Time, 1, 10) BETWEEN "_s + sql::quoted(from) + u" AND "_s + sql::quoted(to);
    if (!search.isEmpty()) {
        sql += u" AND "_s + likeAny(c.searched, search);
    }
    if (!showPosted) {
        sql += u" AND a.SaveZT = 0"_s;
    }
    return sql + u" GROUP BY a.id"_s;
}

} // namespace

// 6 gives {2, 3} and 7 gives {4, 5}. The empty list is the signal for an unknown value.
QList<int> listedKinds(int zt)
{
    switch (zt) {
    case 2:
    case 3:
    case 4:
    case 5:
        return {zt};
    case int(TemporaryListing::PurchaseSide):
        return {2, 3};
    case int(TemporaryListing::SalesSide):
        return {4, 5};
    default:
        return {};
    }
}

bool isPurchaseSide(int zt)
{
    return zt == 2 || zt == 3 || zt == int(TemporaryListing::PurchaseSide);
}

QString temporaryListSql(int zt, const QString &from, const QString &to, const QString &search, bool showPosted)
{
    const QList<int> kinds = listedKinds(zt);
    // An empty text means there is no query to run.
    if (kinds.isEmpty()) {
        return {};
    }
    if (isPurchaseSide(zt)) {
        const QStringList aliases{u"Provide_Linkman"_s, u"Provide_Tel"_s, u"Provide_Address"_s, u"Provide_Money"_s};
        // The LEFT JOIN keeps a bill whose supplier record is gone, with null supplier columns; it
        // can still be found by its Provide_id. The two sales parts use a plain JOIN and list only
        // bills whose customer or member exists.
        const Counterparty supplier{
            u"LEFT JOIN ProvideBasic b ON a.Provide_id = b.Provide_id"_s,
            u"MAX(b.Provide_Name)"_s,
            u"MAX(b.Provide_Linkman)"_s,
            u"MAX(b.Provide_Tel)"_s,
            u"MAX(b.Provide_Address)"_s,
            u"MAX(b.Provide_Money)"_s,
            {},
            {u"a.Provide_id"_s, u"b.Provide_Name"_s, u"b.Provide_NameShort"_s, u"b.Provide_Tel"_s},
            aliases};
        return partSql(supplier, kinds, from, to, search, showPosted) + u" ORDER BY Date_Time, id"_s;
    }
    const QStringList aliases{u"c_Linkman"_s, u"c_Tel"_s, u"c_Address"_s, u"c_Money"_s};
    // The KhHyZt test decides which table the id belongs to. Without it, an id present in both
    // tables would list the bill twice.
    const Counterparty customer{u"JOIN CustomerBasic b ON a.Provide_id = b.C_ID"_s,
                                u"MAX(b.C_Name)"_s,
                                u"MAX(b.C_Linkman)"_s,
                                u"MAX(b.C_Tel)"_s,
                                u"MAX(b.C_Address)"_s,
                                u"MAX(b.C_Money)"_s,
                                u" AND a.KhHyZt = 0"_s,
                                {u"a.Provide_id"_s, u"b.C_Name"_s, u"b.C_NameShort"_s, u"b.C_Tel"_s},
                                aliases};
    // The contact and the balance are filled with '' and 0, so that this part has as many columns
    // as the customers' part.
    const Counterparty member{u"JOIN Member b ON a.Provide_id = b.M_ID"_s,
                              u"MAX(b.M_Name)"_s,
                              u"''"_s,
                              u"MAX(b.M_Tel)"_s,
                              u"MAX(b.M_Address)"_s,
                              u"0"_s,
                              u" AND a.KhHyZt = 1"_s,
                              {u"a.Provide_id"_s, u"b.M_Name"_s, u"b.M_NameShort"_s, u"b.M_Tel"_s, u"b.M_CarNo"_s},
                              aliases};
    // The ORDER BY applies to the whole union, and KhHyZt 0 before 1 is what puts customers ahead
    // of members.
    return partSql(customer, kinds, from, to, search, showPosted) + u" UNION ALL "_s +
           partSql(member, kinds, from, to, search, showPosted) + u" ORDER BY KhHyZt, Date_Time, id"_s;
}

QString temporaryListLinesSql(const QString &id)
{
    const QString bill = sql::quoted(id);
    // COALESCE counts a null flag as a stocked line; a bare "<> 1" is not true for null, and the
    // line would be missing from both halves. ORDER BY 1 sorts the whole union by Auto_ID,
    // whichever half a line comes from.
    return u"SELECT a.Auto_ID, a.W_Name AS w_name, a.P_ID, b.P_Name, b.P_Type, a.T_P_Unit, b.P_Brand, a.T_P_Tm, "
           "a.dj, a.dzl, ABS(a.sl) AS sl, ABS(a.dj * a.sl * a.dzl) AS zje, a.bz FROM TempSheet a "
           "JOIN PartBasic b ON a.P_ID = b.P_ID WHERE a.id = %1 AND COALESCE(a.TempSpxx_Kc_SP, 0) <> 1 "
           "UNION ALL "
           "SELECT a.Auto_ID, a.W_Name AS w_name, a.P_ID, a.TempSpxx_Spmc AS P_Name, '' AS P_Type, a.T_P_Unit, "
           "'' AS P_Brand, a.T_P_Tm, a.dj, a.dzl, ABS(a.sl) AS sl, ABS(a.dj * a.sl * a.dzl) AS zje, a.bz "
           "FROM TempSheet a WHERE a.id = %1 AND a.TempSpxx_Kc_SP = 1 ORDER BY 1"_s.arg(bill);
}

ListRight deleteRightOf(int kind)
{
    if (kind == 2 || kind == 3) {
        return {purchaseRights, purchaseDeleteRight};
    }
    // Any kind other than 2 and 3 ends up here, unknown ones included.
    return {salesRights, salesDeleteRight};
}

} // namespace sales
