// The sales and returns query "销售及退货查询" without its widgets: the SQL text of its four pages,
// the lines of a bill and the counterparty drop-down, the folding of the category rows, and the
// packet of a reverse settlement or deletion.
#pragma once

#include <QString>
#include <client_dataset.h>
#include <currency.h>
#include <optional>

namespace sales {

// The filters of the four pages; an empty field does not filter.
struct SalesFilter
{
    QString from, to;          // "yyyy-mm-dd", inclusive, against the first ten characters of Date_Time
    QString text;              // "单据号/配件："
    QString branchId;          // Chain_ID
    QString handler;           // Personnel_Name
    int counterpartyKind = -1; // KhHyZt: 0 customers, 1 members, -1 both
    // The counterparty chosen in the drop-down: by id and kind, so that a customer and a member of
    // the same name are told apart. Without a choice, `counterpartyName` filters by the name typed.
    QString counterpartyId;
    int chosenKind = 0;
    QString counterpartyName;
    QString warehouse;        // pages 1 to 3; empty: one of `listedWarehouses`
    QString listedWarehouses; // the warehouses of the combo as an SQL in-list, U_Public::Get_Selectck
    QString categoryCodes;    // pages 1 to 3, catalogue lines: quoted codes joined by ","
};

// Page 0: the sales and return bills, newest first, with debt qk, profit lr and khlx.
QString salesBillsSql(const SalesFilter &filter);
// The lines of one bill, catalogue parts and temporary parts; a return's quantities and totals as
// positive numbers.
QString billLinesSql(const QString &id, bool isReturn);
// Page 1: sums per catalogue part, quantities as stored (returns negative).
QString partSummarySql(const SalesFilter &filter);
// Page 2: every sale and return line, catalogue and temporary parts, as stored.
QString lineJournalSql(const SalesFilter &filter);
// Page 3, first query: per category and kind (4, 5) of the catalogue lines, sl = Σ sl and
// je = Σ sl × dzl × dj.
QString categorySalesSql(const SalesFilter &filter);
// Page 3, second query: the temporary-part lines per kind, sl = Σ |sl| and je = Σ |sl| × dj × dzl.
QString temporaryPartSalesSql(const SalesFilter &filter);

// The fields of ClientDataSet1: splx, xssl, xsje, thsl, thje, zsl, zje.
QList<FieldDef> categoryFields();
// Fills `byCategory` from the two page-3 queries: one row per category in the order first met,
// sales and returns side by side with the net values, then one row "临时配件" when temporary parts
// were sold or returned.
void foldCategories(ClientDataSet &categoryRows, ClientDataSet &temporaryRows, ClientDataSet &byCategory);

// The drop-down list: active customers (kind 0) and members (kind 1) as id, mc, lx, dh, dz, khzt;
// `kind` -1 lists both. `search` looks in the id, name, short code and phone; `customerCategories`
// limits the customers to those codes (quoted, comma-separated).
QString counterpartyListSql(int kind, const QString &search, const QString &customerCategories);

// The packet CDS_Fjz of "反结账" and "删除单据".
struct SettledBill
{
    QString id;
    int kind = 1; // Dj_zt
    QString warehouse;
    QString operatorName;
    Currency due;   // YS_je
    QString remark; // "反结账", or the reason of a deletion
};
void fillSettledBill(ClientDataSet &packet, const SettledBill &bill);

// "选中" of the picker: the refusal of a bill that may not be returned against, or nothing.
std::optional<QString> pickRefusal(int kind, int returned);

inline constexpr char16_t reverseDone[] = u"反结账单据完成，删除记录可以在临时单据查询中查找！";
inline constexpr char16_t deleteDone[] = u"删除单据完成！";
inline constexpr char16_t frontDeskBill[] = u"前台单据不能删除，请在前台端直接退货！";
inline constexpr char16_t notASale[] = u"非销售单不能选中！";
inline constexpr char16_t alreadyReturned[] = u"该销售单已经做过退货，不能重复选择！";

} // namespace sales
