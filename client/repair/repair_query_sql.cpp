/*
 * Builds the SELECT statements of the repair query as plain strings and runs none of them. The
 * helpers at the top turn columns and texts into conditions; the public functions gather these in
 * a list, join them with AND and set them behind a fixed column list. Part lines come in two
 * halves, parts found in PartBasic and temporary parts carrying their own name. UNION ALL joins
 * the halves by position, so a column added to one half must be added to the other at the same
 * place.
 */
#include "repair/repair_query_sql.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The escape text must follow the pattern directly, as it belongs to the LIKE before it. It lets a
// % or _ in the user's text match only itself.
QString like(const QString &column, const QString &text)
{
    return column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
}

QString equals(const QString &column, const QString &text)
{
    return column + u" = "_s + sql::quoted(text);
}

// The outer parentheses hold the OR terms together, since callers join the result with AND, which
// binds tighter. The column list must not be empty, or the condition becomes a bare "()".
QString anyLike(const QStringList &columns, const QString &text)
{
    QStringList terms;
    for (const QString &c : columns) {
        terms << like(c, text);
    }
    return u"("_s + terms.join(u" OR "_s) + u")"_s;
}

// Cutting the value to ten characters makes both end days count in full. Compared whole,
// "2024-05-31 18:20" sorts after "2024-05-31", and the rows of the last day would be lost.
QString dayBetween(const QString &column, const QString &from, const QString &to)
{
    return u"substr("_s + column + u", 1, 10) BETWEEN "_s + sql::quoted(from) + u" AND "_s + sql::quoted(to);
}

// The ELSE also takes a null column, so a row without a kind reads as 客户.
QString partyType(const QString &column)
{
    return u"CASE WHEN "_s + column + u" = 1 THEN '会员' ELSE '客户' END AS khlx"_s;
}

// A text filter applies when its trimmed text is not empty.
bool set(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// PartyKind::All adds no condition, so the rows stay unrestricted by kind.
void addKind(QStringList &where, const QString &column, PartyKind kind)
{
    if (kind == PartyKind::Customer) {
        where << column + u" = 0"_s;
    } else if (kind == PartyKind::Member) {
        where << column + u" = 1"_s;
    }
}

// The list must hold at least one condition, or the text ends in a bare WHERE. The callers here
// start theirs with fixed conditions.
QString whereClause(const QStringList &where)
{
    return u" WHERE "_s + where.join(u" AND "_s);
}

// The amount still owed on a bill: YS_je 1000 less SS_je 600, YH_je 50 and yfk_je 100 leaves 250.
// billsSql uses the same text for the column qk and for the debts filter, so the two cannot drift
// apart.
const QString debt = u"(PJ_CK.YS_je - PJ_CK.SS_je - PJ_CK.YH_je - PJ_CK.yfk_je)"_s;

// The bill's branch, matched as the case-blind ids match. The ids compared as they are spelled
// come first: a bill nearly always spells its branch's id as the branch does, and PostgreSQL then
// skips lowering both ids, which it did for every bill and branch and which took a third of the
// query's time on a year of bills. SQLite no longer finds the branch by its index but reads the
// few branches for each bill, which costs it no more.
const QString sameBranch =
    u"(CAST(Chain.Chain_ID AS TEXT) = CAST(PJ_CK.Chain_ID AS TEXT) OR Chain.Chain_ID = PJ_CK.Chain_ID)"_s;

} // namespace

// Any other index gives All, including the -1 of a combo box with nothing selected.
PartyKind partyKindAt(int comboIndex)
{
    return comboIndex == 1 ? PartyKind::Customer : comboIndex == 2 ? PartyKind::Member : PartyKind::All;
}

QString billsSql(const BillQuery &q)
{
    QStringList where{u"PJ_CK.Dj_zt = 4"_s};
    if (set(q.party)) {
        where << equals(u"PJ_CK.C_Name"_s, q.party);
    }
    if (set(q.plate)) {
        where << like(u"PJ_CK.CarNO"_s, q.plate.trimmed());
    }
    // The id is matched with trimmed text, the other columns with the text as typed. anyLike
    // returns "(a OR b)"; mid(1) drops its opening parenthesis, so its closing one ends the group
    // opened here: "(id OR a OR b)".
    if (set(q.other)) {
        where << u"("_s + like(u"PJ_CK.id"_s, q.other.trimmed()) + u" OR "_s +
                     anyLike({u"PJ_CK.bz"_s, u"PJ_CK.Bxgs"_s, u"PJ_CK.cjh"_s, u"PJ_CK.Settlement"_s}, q.other).mid(1);
    }
    if (!q.handler.isEmpty()) {
        where << equals(u"PJ_CK.Personnel_Name"_s, q.handler);
    }
    if (!q.model.isEmpty()) {
        where << equals(u"PJ_CK.CType"_s, q.model);
    }
    if (!q.repairKind.isEmpty()) {
        where << equals(u"PJ_CK.wxlb"_s, q.repairKind);
    }
    // Amounts are kept to four decimals; rounding keeps a REAL remainder such as 1e-15 from
    // counting as a debt.
    if (q.debtsOnly) {
        where << u"ROUND("_s + debt + u", 4) <> 0"_s;
    } else {
        where << dayBetween(u"PJ_CK.Date_Time"_s, q.from, q.to);
    }
    addKind(where, u"PJ_CK.KhHyZt"_s, q.kind);
    // The LEFT JOIN keeps a bill whose branch is not found; its Chain_Name is then null.
    return u"SELECT PJ_CK.id, PJ_CK.Date_Time, PJ_CK.C_id, PJ_CK.C_Name, PJ_CK.W_Name, PJ_CK.InvoiceNO, PJ_CK.CType, "
           "PJ_CK.CarNO, PJ_CK.pj_je AS PJ_JE, PJ_CK.wx_je AS WX_JE, PJ_CK.Other_je, PJ_CK.lcs, PJ_CK.XS_CB, "
           "PJ_CK.ck_jrrq, PJ_CK.Next_Lc, PJ_CK.Tel, PJ_CK.wxlb, PJ_CK.YS_je, PJ_CK.SS_je, PJ_CK.YH_je, "_s +
           debt +
           u" AS qk, PJ_CK.yfk_je, PJ_CK.Personnel_Name, PJ_CK.Settlement, PJ_CK.bz, PJ_CK.Dj_zt, "
           "(PJ_CK.YS_je - PJ_CK.XS_CB - PJ_CK.YH_je) AS lr, PJ_CK.Begin_Date_Time, PJ_CK.End_Date_Time, PJ_CK.gzms, "
           "PJ_CK.fdjh, PJ_CK.cjh, PJ_CK.Bxgs, PJ_CK.Bxgs_Dsy, PJ_CK.KhHyZt, PJ_CK.Glf AS Glf_Je, "
           "PJ_CK.Sjje AS Sjje_Je, PJ_CK.Wx_Jdy, PJ_CK.HK_Date_Time, "_s +
           partyType(u"PJ_CK.KhHyZt"_s) + u", Chain.Chain_Name FROM PJ_CK LEFT JOIN Chain ON "_s + sameBranch +
           whereClause(where) + u" ORDER BY PJ_CK.Date_Time DESC"_s;
}

// ABS turns lines stored with a negative quantity positive: dj 50, sl -2 and dzl 0.9 show as sl 2
// and zje 90. The inner join leaves out a line whose P_ID has no row in RepairBasic.
QString billServiceLinesSql(const QString &id)
{
    return u"SELECT StockChange.P_ID, RepairBasic.R_Name, StockChange.dj, StockChange.dzl, ABS(StockChange.sl) AS sl, "
           "ABS(StockChange.dj * StockChange.sl * StockChange.dzl) AS zje, StockChange.bz FROM StockChange "
           "JOIN RepairBasic ON RepairBasic.R_ID = StockChange.P_ID WHERE StockChange.id = "_s +
           sql::quoted(id) + u" AND StockChange.wx_zt = 1 ORDER BY StockChange.Auto_ID"_s;
}

// wx_zt separates the two lists of a bill: 0 here, 1 in billServiceLinesSql.
QString billPartLinesSql(const QString &id)
{
    return partLinesUnionSql({u"StockChange.id = "_s + sql::quoted(id) + u" AND StockChange.wx_zt = 0"_s});
}

// The condition goes into both halves and is followed by AND there, so a condition with an OR at
// its top level needs parentheses of its own. It may name only StockChange, the one table both
// halves read.
QString partLinesUnionSql(const PartLinesOf &of)
{
    // Auto_ID is selected only when the outer ORDER BY needs it; otherwise the result has one
    // column less.
    const QString amounts = u"StockChange.dj, StockChange.dzl, ABS(StockChange.sl) AS sl, "
                            "ABS(StockChange.dj * StockChange.sl * StockChange.dzl) AS zje, StockChange.bz, "
                            "StockChange.W_Name AS w_name"_s +
                            (of.inEntryOrder ? u", StockChange.Auto_ID"_s : QString());
    // COALESCE counts a null TempSpxx_Kc_SP as a stocked part; a plain "<> 1" would drop the row
    // from both halves. The temporary half fills P_Type and P_Brand with '' to keep the columns
    // aligned.
    const QString lines =
        u"SELECT StockChange.P_ID, PartBasic.P_Name, PartBasic.P_Type, "_s + of.stockedUnit +
        u" AS T_P_Unit, PartBasic.P_Brand, StockChange.T_P_Tm, "_s + amounts +
        u" FROM StockChange JOIN PartBasic ON PartBasic.P_ID = StockChange.P_ID WHERE "_s + of.condition +
        u" AND COALESCE(StockChange.TempSpxx_Kc_SP, 0) <> 1 UNION ALL "
        "SELECT StockChange.P_ID, StockChange.TempSpxx_Spmc AS P_Name, '' AS P_Type, StockChange.T_P_Unit, "
        "'' AS P_Brand, StockChange.T_P_Tm, "_s +
        amounts + u" FROM StockChange WHERE "_s + of.condition + u" AND StockChange.TempSpxx_Kc_SP = 1"_s;
    // The sort has to wrap the whole union to mix stocked and temporary lines in entry order.
    // Without it the SQL promises no order at all.
    return of.inEntryOrder ? u"SELECT * FROM ("_s + lines + u") parts ORDER BY Auto_ID"_s : lines;
}

// The first three conditions always apply; the filters after them only narrow the result. Plate
// and model come from the bill in PJ_CK, the other filters from the line itself or from
// RepairBasic.
QString serviceLinesSql(const ServiceLineQuery &q)
{
    QStringList where{u"StockChange.wx_zt = 1"_s, u"StockChange.zt = 6"_s,
                      dayBetween(u"StockChange.Date_Time"_s, q.from, q.to)};
    if (!q.mechanic.isEmpty()) {
        where << like(u"StockChange.Personnel_Name_wx"_s, q.mechanic);
    }
    if (!q.model.isEmpty()) {
        where << equals(u"PJ_CK.CType"_s, q.model);
    }
    if (set(q.party)) {
        where << equals(u"StockChange.DW_Name"_s, q.party);
    }
    if (set(q.plate)) {
        where << like(u"PJ_CK.CarNO"_s, q.plate);
    }
    if (set(q.bill)) {
        where << like(u"StockChange.id"_s, q.bill);
    }
    if (set(q.item)) {
        where << anyLike({u"StockChange.P_ID"_s, u"RepairBasic.R_Name"_s, u"RepairBasic.R_NameShort"_s}, q.item);
    }
    addKind(where, u"StockChange.KhHyZt"_s, q.kind);
    // A line needs its bill and its RepairBasic row to appear, but not a branch. Unlike in
    // billServiceLinesSql, sl and ze keep their stored sign.
    return u"SELECT StockChange.id, StockChange.zt, StockChange.P_ID, StockChange.dj, StockChange.sl, "
           "(StockChange.dj * StockChange.sl * StockChange.dzl) AS ze, StockChange.Date_Time, StockChange.dzl, "
           "Chain.Chain_Name, StockChange.U_Name, StockChange.W_Name, StockChange.DW_ID, StockChange.DW_Name, "
           "StockChange.Personnel_Name, StockChange.Personnel_Name_wx, StockChange.bz, StockChange.Settlement, "
           "StockChange.wx_zt, PJ_CK.CarNO, PJ_CK.CType, RepairBasic.R_Name, StockChange.jrrq, "_s +
           partyType(u"StockChange.KhHyZt"_s) +
           u" FROM StockChange JOIN RepairBasic ON RepairBasic.R_ID = StockChange.P_ID "
           "JOIN PJ_CK ON PJ_CK.id = StockChange.id LEFT JOIN Chain ON Chain.Chain_ID = PJ_CK.Chain_ID"_s +
           whereClause(where) + u" ORDER BY StockChange.Date_Time DESC"_s;
}

namespace {

// The columns of one half of the parts list; `t` is the line table, `header` supplies plate and
// model.
struct PartHalf
{
    QString table;   // StockChange or lld
    QString plate;   // the plate column
    QString model;   // the model column
    QString entered; // the entry time column
    QString user;    // the operator column
    QString remark;  // the remark column or a blank
    QString joins;   // the tables after the line table
};

// Gives the same columns in the same order for either line table and either kind of part, which
// the union in partLinesSql relies on. cb is a unit cost in the table but a line cost in the
// result: dj 100, dzl 0.9, cb 60 and sl 2 give zje 180, cb 120 and lr 60.
QString partColumns(const PartHalf &h, bool temporary)
{
    const QString &t = h.table;
    // A temporary part has no PartBasic row joined, so its name comes from the line and the other
    // part columns are blank.
    const QString part = temporary
                             ? u"'' AS P_Unit, '' AS P_Type, '' AS P_Brand, "_s + t + u".TempSpxx_Spmc AS P_Name"_s
                             : u"PartBasic.P_Unit, PartBasic.P_Type, PartBasic.P_Brand, PartBasic.P_Name"_s;
    return t + u".id, "_s + t + u".Zt, "_s + t + u".Ztsm, "_s + t + u".P_ID, "_s + part + u", "_s + h.plate +
           u" AS CarNO, "_s + (temporary && t == u"lld"_s ? u"''"_s : h.model) + u" AS CType, ("_s + t + u".cb * "_s +
           t + u".sl) AS cb, "_s + h.entered + u" AS jrrq, "_s + t + u".dj AS Dj, "_s + t + u".sl, "_s + t +
           u".dzl, ("_s + t + u".dj * "_s + t + u".sl * "_s + t + u".dzl) AS zje, (("_s + t + u".dj * "_s + t +
           u".dzl - "_s + t + u".cb) * "_s + t + u".sl) AS lr, "_s + t + u".Date_Time, "_s + h.user +
           u" AS U_Name, "_s + t + u".W_Name, "_s + t + u".DW_Name, "_s + t + u".Personnel_Name, "_s +
           partyType(t + u".KhHyZt"_s) + u", "_s + h.remark + u" AS bz"_s;
}

// Builds one SELECT of the union. partLinesSql calls it twice with the same query and table, and
// the TempSpxx_Kc_SP condition puts each line in exactly one of the two results.
QString partHalf(const PartLineQuery &q, const PartHalf &h, bool temporary)
{
    const QString &t = h.table;
    QStringList where{t + u".wx_zt = 0"_s, dayBetween(t + u".Date_Time"_s, q.from, q.to)};
    where << (temporary ? t + u".TempSpxx_Kc_SP = 1"_s : u"COALESCE("_s + t + u".TempSpxx_Kc_SP, 0) <> 1"_s);
    if (q.drawnUnsettled) {
        where << t + u".Jszt = 0"_s;
    } else {
        where << t + u".Zt = 6"_s;
    }
    if (set(q.party)) {
        where << equals(t + u".DW_Name"_s, q.party);
    }
    if (set(q.plate)) {
        where << like(h.plate, q.plate);
    }
    if (set(q.bill)) {
        where << like(t + u".id"_s, q.bill);
    }
    if (set(q.part)) {
        where << (temporary ? anyLike({t + u".P_ID"_s, t + u".TempSpxx_Spmc"_s}, q.part)
                            : anyLike({t + u".P_ID"_s, u"PartBasic.P_Name"_s, u"PartBasic.P_NameShort"_s,
                                       u"PartBasic.P_Type"_s, u"PartBasic.P_Brand"_s},
                                      q.part));
    }
    if (!q.handler.isEmpty()) {
        where << equals(t + u".Personnel_Name"_s, q.handler);
    }
    // A temporary part is not filtered by model, so it stays in the list whatever model is chosen.
    if (!q.model.isEmpty() && !temporary) {
        where << equals(h.model, q.model);
    }
    // With no warehouse chosen, the list is limited to the listed ones. An empty list becomes '无',
    // because "IN ()" is not valid in PostgreSQL. listedWarehouses is inserted as SQL, so its
    // entries must already be quoted.
    if (!q.warehouse.isEmpty()) {
        where << equals(t + u".W_Name"_s, q.warehouse);
    } else {
        where << t + u".W_Name IN ("_s + (q.listedWarehouses.isEmpty() ? u"'无'"_s : q.listedWarehouses) + u")"_s;
    }
    addKind(where, t + u".KhHyZt"_s, q.kind);
    // The stocked half joins PartBasic first and then the tables in h.joins; the temporary half
    // takes h.joins alone. For a temporary part of lld that is empty, and the text runs straight
    // from "FROM lld" to WHERE.
    const QString from = temporary ? h.joins
                                   : u"PartBasic ON PartBasic.P_ID = "_s + t + u".P_ID"_s +
                                         (h.joins.isEmpty() ? QString() : u" "_s + h.joins);
    return u"SELECT "_s + partColumns(h, temporary) + u" FROM "_s + t +
           (from.isEmpty() ? QString() : u" "_s + (temporary ? from : u"JOIN "_s + from)) + whereClause(where);
}

} // namespace

// The members of PartHalf are filled by position, so both descriptions must follow the order of
// its fields. The outer SELECT sorts stocked and temporary lines together by Date_Time.
QString partLinesSql(const PartLineQuery &q)
{
    const PartHalf settled{u"StockChange"_s,
                           u"PJ_CK.CarNO"_s,
                           u"PJ_CK.CType"_s,
                           u"StockChange.jrrq"_s,
                           u"StockChange.U_Name"_s,
                           u"StockChange.bz"_s,
                           u"JOIN PJ_CK ON PJ_CK.id = StockChange.id"_s};
    // lld carries plate and model itself, so it needs no join to PJ_CK. It gives a blank remark to
    // keep the column bz in place.
    const PartHalf drawn{u"lld"_s, u"lld.Car_NO"_s, u"lld.CType"_s, u"lld.lld_jrrq"_s, u"lld.U_name"_s, u"''"_s, {}};
    const PartHalf &h = q.drawnUnsettled ? drawn : settled;
    return u"SELECT * FROM ("_s + partHalf(q, h, false) + u" UNION ALL "_s + partHalf(q, h, true) +
           u") AS parts ORDER BY Date_Time DESC"_s;
}

// Both halves are built in full, and the kind then decides whether one or both are used. The
// column half exists only for sorting and is left out of the outer SELECT.
QString counterpartiesSql(PartyKind kind, const QString &search)
{
    QString customers = u"SELECT 0 AS half, C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz "
                        "FROM CustomerBasic WHERE C_Stop = 0"_s;
    QString members = u"SELECT 1 AS half, M_ID AS id, M_Name AS mc, '会员' AS lx, M_Tel AS dh, M_Address AS dz "
                      "FROM Member WHERE M_State = 0"_s;
    if (!search.isEmpty()) {
        customers += u" AND "_s + anyLike({u"C_ID"_s, u"C_Name"_s, u"C_NameShort"_s, u"C_Tel"_s}, search);
        members += u" AND "_s + anyLike({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s}, search);
    }
    QString both = customers + u" UNION ALL "_s + members;
    if (kind == PartyKind::Customer) {
        both = customers;
    } else if (kind == PartyKind::Member) {
        both = members;
    }
    // Customers first, then members, each by id.
    return u"SELECT id, mc, lx, dh, dz FROM ("_s + both + u") AS parties ORDER BY half, id"_s;
}

// No condition names a branch, so the receipts of all branches appear. The amounts keep their
// stored sign, and zje is dj times sl without dzl.
QString purchaseRecordsSql(const QString &partId)
{
    return u"SELECT StockChange.id, StockChange.Zt, StockChange.Ztsm, StockChange.P_ID, PartBasic.P_Name, "
           "StockChange.T_P_Unit, StockChange.dj AS Dj, StockChange.sl, (StockChange.dj * StockChange.sl) AS zje, "
           "StockChange.Date_Time, StockChange.U_Name, StockChange.W_Name, StockChange.DW_Name, "
           "StockChange.Personnel_Name, StockChange.jrrq, PartBasic.P_Address, StockChange.Useful_Life, "
           "PartBasic.P_Type, PartBasic.P_Brand, StockChange.T_P_Tm, PartBasic.P_Sycx, Chain.Chain_Name "
           "FROM StockChange JOIN PartBasic ON PartBasic.P_ID = StockChange.P_ID "
           "LEFT JOIN Chain ON Chain.Chain_ID = StockChange.Chain_ID WHERE StockChange.Zt IN (2, 3) AND "
           "StockChange.P_ID = "_s +
           sql::quoted(partId) + u" ORDER BY StockChange.Date_Time DESC"_s;
}

} // namespace repair
