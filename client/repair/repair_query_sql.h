// The SQL text of the repair query workbench: settled repair bills with their debts and their
// lines, the settled service lines, the part lines settled or drawn but not yet settled, the quick
// customer and member picker and the purchase records of a part. Outside text enters only as
// quoted literals or escaped LIKE patterns; every date is "yyyy-mm-dd" and compares with the first
// ten characters of the row's date.
#pragma once

#include <QString>

namespace repair {

// The counterparty kind of the "客户类型：" lists: all, customers (KhHyZt 0), members (KhHyZt 1).
enum class PartyKind {
    All,
    Customer,
    Member,
};
PartyKind partyKindAt(int comboIndex);

// A filter left empty applies no condition; names and models compare exactly.
struct BillQuery
{
    QString from, to; // ignored when debtsOnly
    bool debtsOnly = false;
    QString party;      // C_Name equals
    QString plate;      // CarNO contains (trimmed)
    QString other;      // id contains (trimmed), or bz, Bxgs, cjh or Settlement contains
    QString handler;    // Personnel_Name equals
    QString model;      // CType equals
    QString repairKind; // wxlb equals
    PartyKind kind = PartyKind::All;
};
QString billsSql(const BillQuery &q);
// The service lines and the part lines (stocked, then temporary) of one bill, as absolute values.
QString billServiceLinesSql(const QString &id);
QString billPartLinesSql(const QString &id);
// The part lines of the StockChange rows that meet `condition` (on StockChange): the stocked parts
// named from PartBasic, then the temporary parts by their own texts, as absolute values.
struct PartLinesOf
{
    QString condition;
    QString stockedUnit = QStringLiteral("StockChange.T_P_Unit"); // the T_P_Unit of a stocked part
    bool inEntryOrder = false; // the lines as they were entered, each with its Auto_ID
};
QString partLinesUnionSql(const PartLinesOf &lines);

struct ServiceLineQuery
{
    QString from, to;
    QString mechanic; // Personnel_Name_wx contains: a line lists every mechanic who served it
    QString model;
    QString party; // DW_Name equals
    QString plate; // contains
    QString bill;  // the line's bill number contains
    QString item;  // code, name or short code contains
    PartyKind kind = PartyKind::All;
};
QString serviceLinesSql(const ServiceLineQuery &q);

struct PartLineQuery
{
    QString from, to;
    bool drawnUnsettled = false; // requisition lines not yet settled instead of settled bill lines
    QString handler;
    QString model; // CType equals, stocked parts only: a temporary part never drops out by model
    QString party;
    QString plate;
    QString bill;
    QString part;             // code, name, short code, size or brand (temporary: code or name) contains
    QString warehouse;        // W_Name equals; empty: one of `listedWarehouses`
    QString listedWarehouses; // the operator's warehouses as an SQL in-list (U_Public::Get_Selectck)
    PartyKind kind = PartyKind::All;
};
QString partLinesSql(const PartLineQuery &q);

// The usable customers and members (or one kind) as id, mc, lx, dh, dz; `search` (empty: all) in
// id, name, short code or phone.
QString counterpartiesSql(PartyKind kind, const QString &search);

// The purchase receipts and returns of one part at every branch, newest first.
QString purchaseRecordsSql(const QString &partId);

} // namespace repair
