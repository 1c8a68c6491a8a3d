/*
 * Composes the SQL for the sales pages, bill details and counterparty list, and reshapes the
 * category results for display. Each page query starts from its own fixed conditions and appends
 * commonFilters, then a text search over the columns that page has. Catalogue lines take their
 * part data from PartBasic, while temporary lines carry their own name, so several queries treat
 * the two apart by TempSpxx_Kc_SP. foldCategories runs after both category queries and turns their
 * rows per kind into one row per category. The in-lists of warehouses and categories are inserted
 * as they come, so callers must pass them already quoted.
 */
#include "sales/sales_query.h"

#include <cmath>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

// Tells commonFilters which table is behind alias "a" and whether PartBasic is joined as "b".
// Bills reads PJ_CK, the other two read StockChange, and only Lines may refer to "b".
enum class Source { Bills, Lines, TemporaryLines };

// The result starts with AND, so it can only follow an existing WHERE condition. The brackets keep
// the OR terms together; without them one matching column would override the other filters.
QString likeAny(const QStringList &columns, const QString &text)
{
    QStringList terms;
    for (const QString &column : columns) {
        terms << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    return u" AND ("_s + terms.join(u" OR "_s) + u")"_s;
}

// The filters every page shares, on PJ_CK (page 0) or StockChange, both as "a".
QString commonFilters(const SalesFilter &f, Source source)
{
    const bool bills = source == Source::Bills;
    QString sql;
    // Both ends are needed; with only one date set, no date filter is applied. Comparing the first
    // ten characters drops the time, so a bill made late on the last day still counts.
    if (!f.from.isEmpty() && !f.to.isEmpty()) {
        sql += u" AND substr(a.Date_Time, 1, 10) BETWEEN "_s + sql::quoted(f.from) + u" AND "_s + sql::quoted(f.to);
    }
    // A chosen id takes precedence over the typed name. The kind goes with it because a customer
    // and a member may hold the same id. Bills and stock lines name these columns differently,
    // hence the two spellings.
    if (!f.counterpartyId.isEmpty()) {
        sql += (bills ? u" AND a.C_id = "_s : u" AND a.DW_ID = "_s) + sql::quoted(f.counterpartyId) +
               u" AND a.KhHyZt = "_s + sql::number(qint64(f.chosenKind));
    } else if (!f.counterpartyName.isEmpty()) {
        sql += (bills ? u" AND a.C_Name = "_s : u" AND a.DW_Name = "_s) + sql::quoted(f.counterpartyName);
    }
    if (!f.branchId.isEmpty()) {
        sql += u" AND a.Chain_ID = "_s + sql::quoted(f.branchId);
    }
    if (!f.handler.isEmpty()) {
        sql += u" AND a.Personnel_Name = "_s + sql::quoted(f.handler);
    }
    // Any other value, such as the default -1, leaves both kinds in.
    if (f.counterpartyKind == 0 || f.counterpartyKind == 1) {
        sql += u" AND a.KhHyZt = "_s + sql::number(qint64(f.counterpartyKind));
    }
    if (!bills) {
        // listedWarehouses is built from quoted names (U_Public::Get_Selectck).
        sql += f.warehouse.isEmpty() ? u" AND a.W_Name IN ("_s + f.listedWarehouses + u")"_s
                                     : u" AND a.W_Name = "_s + sql::quoted(f.warehouse);
    }
    // Temporary lines are left out here because their query has no "b" to take a category from.
    if (source == Source::Lines && !f.categoryCodes.isEmpty()) {
        sql += u" AND b.P_Specifications IN ("_s + f.categoryCodes + u")"_s;
    }
    return sql;
}

QString partText(const SalesFilter &f, const QStringList &extra = {})
{
    // Empty text must return nothing at all: a LIKE on an empty search would still drop rows whose
    // columns are all NULL.
    if (f.text.isEmpty()) {
        return {};
    }
    return likeAny(QStringList{u"a.P_ID"_s, u"b.P_Name"_s, u"b.P_NameShort"_s, u"a.id"_s, u"b.P_Tm"_s} + extra, f.text);
}

QString temporaryText(const SalesFilter &f)
{
    // Searches the name stored on the line itself, since a temporary part has no catalogue row
    // joined to it.
    return f.text.isEmpty() ? QString() : likeAny({u"a.P_ID"_s, u"a.TempSpxx_Spmc"_s, u"a.id"_s}, f.text);
}

const QString counterpartyKindText = u"CASE WHEN a.KhHyZt = 1 THEN '会员' ELSE '客户' END AS khlx"_s;

} // namespace

QString salesBillsSql(const SalesFilter &f)
{
    // qk is what remains unpaid: with YS_je 100, SS_je 60, YH_je 10 and yfk_je 20 it is 10. lr
    // takes cost and YH_je off the same amount: with XS_CB 50 it is 40. The left join keeps bills
    // whose branch is not found, with an empty Chain_Name.
    QString sql = u"SELECT a.id, a.Date_Time, a.C_id, a.C_Name, a.W_Name, a.InvoiceNO, a.FK_xj AS FK_Xj, "
                  "a.FK_czk AS FK_Czk, a.FK_xyk AS FK_Xyk, a.FK_djq AS FK_Djq, a.u_name, a.ck_jrrq, a.XS_CB, "
                  "a.th_zt, a.YS_je, a.SS_je, a.YH_je, a.yfk_je, a.YS_je - a.SS_je - a.YH_je - a.yfk_je AS qk, "
                  "a.Personnel_Name, a.Settlement, a.bz, a.Dj_zt, a.YS_je - a.XS_CB - a.YH_je AS lr, "_s +
                  counterpartyKindText +
                  u", a.Kdmc, a.Kdje, a.Kddh, COALESCE(c.Chain_Name, '') AS Chain_Name "
                  "FROM PJ_CK a LEFT JOIN Chain c ON a.Chain_ID = c.Chain_ID WHERE a.Dj_zt IN (1, 2)"_s +
                  commonFilters(f, Source::Bills);
    if (!f.text.isEmpty()) {
        sql += likeAny({u"a.InvoiceNO"_s, u"a.id"_s, u"a.bz"_s}, f.text);
    }
    // The lowered bill number orders as the case-blind column does, as plain text.
    return sql + u" ORDER BY a.Date_Time DESC, lower(a.id) DESC"_s;
}

QString billLinesSql(const QString &id, bool isReturn)
{
    // Applied to the quantity and to the total built from it, so both change sign together: a
    // returned line of -2 at 15 with dzl 0.8 shows 2 and 24 rather than -2 and -24.
    const QString quantity = isReturn ? u"ABS(a.sl)"_s : u"a.sl"_s;
    // Shared by both halves of the UNION ALL, which must have the same columns in the same order.
    // A column added to one half needs a counterpart in the other, as the empty P_Address, P_Type
    // and P_Brand of temporary parts show.
    const QString shared = u"a.T_P_Unit, a.T_P_Tm, a.Useful_Life, %2, a.dj AS Dj, a.dzl, %1 AS sl, "
                           "a.dj * %1 * a.dzl AS zje, a.Date_Time, a.U_Name, a.W_Name, a.DW_Name, a.Personnel_Name, "
                           "a.Compare_ZW, a.bz, %3"_s;
    // The quoted number is joined on after arg has run, so a percent sign in it is never read as a
    // placeholder.
    const QString number = sql::quoted(id);
    return u"SELECT a.Auto_ID, a.id, a.zt AS Zt, a.ztsm AS Ztsm, a.P_ID, b.P_Name, "_s +
           shared.arg(quantity, u"b.P_Address"_s, u"b.P_Type, b.P_Brand"_s) +
           u" FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID WHERE a.id = "_s + number +
           u" AND a.TempSpxx_Kc_SP <> 1 UNION ALL "
           "SELECT a.Auto_ID, a.id, a.zt AS Zt, a.ztsm AS Ztsm, a.P_ID, a.TempSpxx_Spmc AS P_Name, "_s +
           shared.arg(quantity, u"'' AS P_Address"_s, u"'' AS P_Type, '' AS P_Brand"_s) +
           u" FROM StockChange a WHERE a.id = "_s + number + u" AND a.TempSpxx_Kc_SP = 1 ORDER BY Auto_ID"_s;
}

QString partSummarySql(const SalesFilter &f)
{
    // The lines are summed per code as its text, each sum naming one of its lines (line), then
    // per code as the case-blind column compares it, and only then named: the part's columns
    // follow from its code, and sorting every line on the case-blind columns of the part made
    // most of the query's time on PostgreSQL.
    return u"SELECT r.P_ID, b.P_Name, b.P_Type, b.P_Brand, COALESCE(c.NoteName, '') AS NoteName, b.P_Unit, "
           "SUM(g.xssl) AS xssl, SUM(g.xscb) AS xscb, SUM(g.xsje) AS xsje, SUM(g.lr) AS lr FROM (SELECT "
           "MIN(a.Auto_ID) AS line, SUM(a.sl) AS xssl, SUM(a.sl * a.cb) AS xscb, SUM(a.dj * a.sl * a.dzl) AS xsje, "
           "SUM((a.dj * a.dzl - a.cb) * a.sl) AS lr FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID "
           "WHERE a.zt IN (4, 5)"_s +
           commonFilters(f, Source::Lines) + partText(f) +
           u" GROUP BY CAST(a.P_ID AS TEXT)) g JOIN StockChange r ON r.Auto_ID = g.line "
           "JOIN PartBasic b ON b.P_ID = r.P_ID LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           "GROUP BY r.P_ID, b.P_Name, b.P_Type, c.NoteName, b.P_Unit, b.P_Brand ORDER BY r.P_ID"_s;
}

// Each line meets its part and branch on the lowered codes, which compare as the case-blind columns
// do: PostgreSQL's case-blind text lowers both sides of every comparison and hash, which cost more
// than reading the lines; SQLite finds the parts and branches by the indexes of their lowered codes.
QString lineJournalSql(const SalesFilter &f)
{
    // One column list serves both halves, so they stay aligned for the UNION ALL; %1 is the part
    // name and %2 the catalogue columns, blank for temporary parts. Profit per line is (dj × dzl −
    // cb) × sl: at 10 with dzl 0.9, cost 6 and quantity 2 it is 6, and a return with quantity -2
    // gives -6.
    const QString shared = u"a.id, a.zt AS Zt, a.ztsm AS Ztsm, a.P_ID, %1 AS P_Name, a.T_P_Unit, a.dzl, a.dj AS Dj, "
                           "a.sl, a.cb * a.sl AS zcb, a.dj * a.sl * a.dzl AS zje, (a.dj * a.dzl - a.cb) * a.sl AS lr, "
                           "a.Date_Time, a.U_Name, a.W_Name, a.DW_Name, a.Personnel_Name, a.bz, %2, "_s +
                           counterpartyKindText + u", COALESCE(c.Chain_Name, '') AS Chain_Name, a.Settlement"_s;
    const QString branch = u" LEFT JOIN Chain c ON lower(a.Chain_ID) = lower(c.Chain_ID)"_s;
    return u"SELECT "_s +
           shared.arg(u"b.P_Name"_s, u"b.P_Tm AS p_tm, b.P_Brand, b.P_Type AS p_type, b.P_Address, b.P_Sycx"_s) +
           u" FROM StockChange a JOIN PartBasic b ON lower(CAST(a.P_ID AS TEXT)) = "
           "lower(CAST(b.P_ID AS TEXT))"_s +
           branch + u" WHERE a.TempSpxx_Kc_SP = 0 AND a.zt IN (4, 5)"_s + commonFilters(f, Source::Lines) +
           partText(f, {u"b.P_Type"_s, u"b.P_Brand"_s}) + u" UNION ALL SELECT "_s +
           shared.arg(u"a.TempSpxx_Spmc"_s,
                      u"'' AS p_tm, '' AS P_Brand, '' AS p_type, '' AS P_Address, '' AS P_Sycx"_s) +
           u" FROM StockChange a"_s + branch + u" WHERE a.TempSpxx_Kc_SP = 1 AND a.zt IN (4, 5)"_s +
           commonFilters(f, Source::TemporaryLines) + temporaryText(f) + u" ORDER BY Date_Time DESC, id"_s;
}

QString categorySalesSql(const SalesFilter &f)
{
    // A category can come back as two rows, one for kind 4 and one for kind 5, which
    // foldCategories merges. Parts without a category gather under an empty splx.
    return u"SELECT COALESCE(c.NoteName, '') AS splx, a.zt, SUM(a.sl) AS sl, SUM(a.sl * a.dzl * a.dj) AS je "
           "FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID "
           "LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num "
           "WHERE a.zt IN (4, 5) AND a.TempSpxx_Kc_SP = 0"_s +
           commonFilters(f, Source::Lines) + partText(f) + u" GROUP BY c.NoteName, a.zt ORDER BY splx, a.zt"_s;
}

QString temporaryPartSalesSql(const SalesFilter &f)
{
    // ABS is taken per line before summing, so both kinds arrive as positive figures and
    // foldCategories can subtract one from the other.
    return u"SELECT a.zt, SUM(ABS(a.sl)) AS sl, SUM(ABS(a.sl) * a.dj * a.dzl) AS je FROM StockChange a "
           "WHERE a.zt IN (4, 5) AND a.TempSpxx_Kc_SP = 1"_s +
           commonFilters(f, Source::TemporaryLines) + temporaryText(f) + u" GROUP BY a.zt ORDER BY a.zt"_s;
}

QList<FieldDef> categoryFields()
{
    return {{u"splx"_s, FieldType::String, 50}, {u"xssl"_s, FieldType::Float},    {u"xsje"_s, FieldType::Currency},
            {u"thsl"_s, FieldType::Float},      {u"thje"_s, FieldType::Currency}, {u"zsl"_s, FieldType::Float},
            {u"zje"_s, FieldType::Currency}};
}

namespace {

constexpr int saleKind = 4;

struct CategorySums
{
    QString name;
    double sold = 0, returned = 0;
    Currency soldAmount, returnedAmount;
};

// An amount that cannot be converted to Currency counts as zero instead of stopping the page.
Currency moneyOf(double value)
{
    return Currency::fromDouble(value).value_or(Currency());
}

void appendCategory(ClientDataSet &out, const CategorySums &c)
{
    out.Append();
    out.FieldByName(u"splx").setString(c.name);
    out.FieldByName(u"xssl").setFloat(c.sold);
    out.FieldByName(u"xsje").setCurrency(c.soldAmount);
    out.FieldByName(u"thsl").setFloat(c.returned);
    out.FieldByName(u"thje").setCurrency(c.returnedAmount);
    // The returned figures are held as positive numbers, so the net is a plain difference.
    out.FieldByName(u"zsl").setFloat(c.sold - c.returned);
    out.FieldByName(u"zje").setCurrency(c.soldAmount - c.returnedAmount);
    out.Post();
}

} // namespace

// Merges the rows of each category by name. For example, rows of kind 4 with sl 5, je 100 and of
// kind 5 with sl -1, je -20 become xssl 5, xsje 100, thsl 1, thje 20, zsl 4 and zje 80. Both
// inputs are read from their first row to the end, which moves their cursors. Empty inputs give a
// dataset with fields but no rows.
void foldCategories(ClientDataSet &categoryRows, ClientDataSet &temporaryRows, ClientDataSet &byCategory)
{
    QList<CategorySums> categories;
    for (categoryRows.First(); !categoryRows.Eof(); categoryRows.Next()) {
        const QString name = categoryRows.FieldByName(u"splx").asString();
        auto it =
            std::find_if(categories.begin(), categories.end(), [&](const CategorySums &c) { return c.name == name; });
        if (it == categories.end()) {
            categories.append({name});
            // Appending may move the list's storage, so the old iterator is no longer valid and
            // must be taken anew.
            it = categories.end() - 1;
        }
        const double quantity = categoryRows.FieldByName(u"sl").asFloat();
        const double amount = categoryRows.FieldByName(u"je").asFloat();
        // Whatever is not kind 4 counts as a return; that holds because both queries admit only 4
        // and 5.
        if (categoryRows.FieldByName(u"zt").asInteger() == saleKind) {
            it->sold += quantity;
            it->soldAmount += moneyOf(amount);
        } else {
            it->returned += std::abs(quantity);
            it->returnedAmount += moneyOf(std::abs(amount));
        }
    }
    // Kept outside the list so that it always comes last and does not merge with a catalogue
    // category of the same name.
    CategorySums temporary{u"临时配件"_s};
    bool anyTemporary = false;
    for (temporaryRows.First(); !temporaryRows.Eof(); temporaryRows.Next()) {
        anyTemporary = true;
        const double quantity = std::abs(temporaryRows.FieldByName(u"sl").asFloat());
        const Currency amount = moneyOf(std::abs(temporaryRows.FieldByName(u"je").asFloat()));
        if (temporaryRows.FieldByName(u"zt").asInteger() == saleKind) {
            temporary.sold += quantity;
            temporary.soldAmount += amount;
        } else {
            temporary.returned += quantity;
            temporary.returnedAmount += amount;
        }
    }
    byCategory.createDataSet(categoryFields());
    for (const CategorySums &c : categories) {
        appendCategory(byCategory, c);
    }
    // Decided by whether a row was read, not by the sums, so temporary parts that total zero still
    // get their row.
    if (anyTemporary) {
        appendCategory(byCategory, temporary);
    }
    // Appending leaves the cursor on the last row; go back so that readers start at the top.
    byCategory.First();
}

// Kind 0 skips the members, kind 1 skips the customers, and other values join both, so there is at
// least one SELECT. The constant khzt records where a row came from and sorts customers ahead of
// members. The category limit touches customers only: with kind -1 and a category set, all
// matching members are still listed.
QString counterpartyListSql(int kind, const QString &search, const QString &customerCategories)
{
    QStringList parts;
    if (kind != 1) {
        QString customers = u"SELECT C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz, 0 AS khzt "
                            "FROM CustomerBasic WHERE C_Stop = 0"_s;
        if (!search.isEmpty()) {
            customers += likeAny({u"C_ID"_s, u"C_Name"_s, u"C_NameShort"_s, u"C_Tel"_s}, search);
        }
        if (!customerCategories.isEmpty()) {
            customers += u" AND C_Type IN ("_s + customerCategories + u")"_s;
        }
        parts << customers;
    }
    if (kind != 0) {
        QString members = u"SELECT M_ID AS id, M_Name AS mc, '会员' AS lx, M_Tel AS dh, M_Address AS dz, 1 AS khzt "
                          "FROM Member WHERE M_State = 0"_s;
        if (!search.isEmpty()) {
            members += likeAny({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s}, search);
        }
        parts << members;
    }
    return parts.join(u" UNION ALL "_s) + u" ORDER BY khzt, id"_s;
}

void fillSettledBill(ClientDataSet &packet, const SettledBill &bill)
{
    // The fields are created before the single row is appended, and Post completes it.
    packet.createDataSet({{u"id"_s, FieldType::String, 20},
                          {u"Dj_zt"_s, FieldType::Integer},
                          {u"W_Name"_s, FieldType::String, 50},
                          {u"u_name"_s, FieldType::String, 20},
                          {u"YF_je"_s, FieldType::Currency},
                          {u"bz"_s, FieldType::String, 200}});
    packet.Append();
    packet.FieldByName(u"id").setString(bill.id);
    packet.FieldByName(u"Dj_zt").setInteger(bill.kind);
    packet.FieldByName(u"W_Name").setString(bill.warehouse);
    packet.FieldByName(u"u_name").setString(bill.operatorName);
    packet.FieldByName(u"YF_je").setCurrency(bill.due);
    packet.FieldByName(u"bz").setString(bill.remark);
    packet.Post();
}

std::optional<QString> pickRefusal(int kind, int returned)
{
    // The kind is checked first, so a bill that is not a sale gets that message whatever its
    // returned state. No value means the bill may be picked.
    if (kind != 1) {
        return QString::fromUtf16(notASale);
    }
    if (returned == 1) {
        return QString::fromUtf16(alreadyReturned);
    }
    return std::nullopt;
}

} // namespace sales
