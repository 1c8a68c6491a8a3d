/*
 * Writes the SQL for looking into stock movements: ledger rows with their in and out figures, a
 * combined list of ledger and requisition rows, and a search over three kinds of counterparty.
 * Nothing is run here; each function returns a query's text. The helpers return pieces that begin
 * with " AND ", so a query must already have its WHERE before they are appended. The two kind
 * lists pair a caption with such a piece, and a filter's kind number is a position in the list
 * belonging to its query.
 */
#include "inventory/stock_movement_detail.h"

#include <QStringList>
#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using bills::LedgerKind;

namespace inventory {

namespace {

// One kind is tested with =, several with IN. The column zt stands without a table name, so the
// piece fits the joined ledger query as well as the outer query around the union.
QString kindIs(std::initializer_list<LedgerKind> kinds)
{
    return kinds.size() == 1 ? u" AND zt = "_s + bills::kindsSql(kinds)
                             : u" AND zt IN ("_s + bills::kindsSql(kinds) + u')';
}

QString like(const QString &column, const QString &text)
{
    return column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
}

// The days from `from` to `to` of a "yyyy-mm-dd hh:mm:ss" column, written as a range of the whole
// text (from the first day on, before the day after the last) so that the column's index serves
// it; without two dates the first ten characters are compared as before.
QString dayRange(const QString &column, const QDate &from, const QDate &to)
{
    // From 2024-03-01 to 2024-03-31 becomes >= '2024-03-01' and < '2024-04-01', so a row of
    // '2024-03-31 23:59:59' is still inside. Both dates must be valid, as the upper bound is
    // calculated from the last day.
    if (from.isValid() && to.isValid()) {
        return u" AND %1 >= %2 AND %1 < %3"_s.arg(column, sql::quoted(from.toString(u"yyyy-MM-dd"_s)),
                                                  sql::quoted(to.addDays(1).toString(u"yyyy-MM-dd"_s)));
    }
    // BETWEEN includes both its ends, so the last day is given as it is, not moved on by one.
    return u" AND substr(%1, 1, 10) BETWEEN %2 AND %3"_s.arg(column, sql::quoted(from.toString(u"yyyy-MM-dd"_s)),
                                                             sql::quoted(to.toString(u"yyyy-MM-dd"_s)));
}

// An empty warehouse means the permitted ones. That list goes into IN (...) as it stands, so it
// must arrive as finished, comma-separated SQL literals, while a single warehouse name is quoted
// here.
QString warehouseTest(const QString &column, const QString &warehouse, const QString &permitted)
{
    return warehouse.isEmpty() ? u" AND %1 IN (%2)"_s.arg(column, permitted)
                               : u" AND %1 = %2"_s.arg(column, sql::quoted(warehouse));
}

// The filters both halves of the movement list apply to their own table.
QString listTests(const MovementListFilter &f, const QString &table)
{
    QString sql = dayRange(table + u".Date_Time"_s, f.from, f.to);
    if (!f.counterparty.isEmpty()) {
        sql += u" AND DW_Name = "_s + sql::quoted(f.counterparty);
    }
    // The search text is matched against the row's own columns and the part's names, so both
    // halves must join PartBasic under that name.
    if (!f.search.isEmpty()) {
        QStringList any;
        for (const QString &column : {table + u".id"_s, table + u".InvoiceNO"_s, table + u".P_ID"_s,
                                      u"PartBasic.P_Name"_s, u"PartBasic.P_NameShort"_s}) {
            any << like(column, f.search);
        }
        // The brackets are needed because AND binds tighter than OR: without them a match on one
        // column would get past the date, warehouse and other tests.
        sql += u" AND ("_s + any.join(u" OR "_s) + u')';
    }
    sql += warehouseTest(table + u".W_Name"_s, f.warehouse, f.permittedWarehouses);
    if (!f.handler.isEmpty()) {
        sql += u" AND %1.Personnel_Name = %2"_s.arg(table, sql::quoted(f.handler));
    }
    if (!f.branchId.isEmpty()) {
        sql += u" AND %1.Chain_ID = %2"_s.arg(table, sql::quoted(f.branchId));
    }
    return sql;
}

} // namespace

// The position is the number a filter carries: 4 is 销售单 here but 进货退货单 in movementListKinds.
// Inserting an entry shifts the numbers after it. The first entry has no condition.
const QList<MovementKind> &partMovementKinds()
{
    static const QList<MovementKind> kinds{
        {u"所有单据"_s, {}},
        {u"期初建账"_s, kindIs({LedgerKind::OpeningStock})},
        {u"进货单"_s, kindIs({LedgerKind::PurchaseReceipt})},
        {u"进货退货单"_s, kindIs({LedgerKind::PurchaseReturn})},
        {u"销售单"_s, kindIs({LedgerKind::Sale})},
        {u"销售退货单"_s, kindIs({LedgerKind::SalesReturn})},
        {u"调拔单"_s, kindIs({LedgerKind::TransferOut, LedgerKind::TransferIn})},
        {u"报损单"_s, kindIs({LedgerKind::Loss})},
        {u"报溢单"_s, kindIs({LedgerKind::Surplus})},
        {u"领料单"_s, kindIs({LedgerKind::SplitOut})},
        {u"维修销售"_s, kindIs({LedgerKind::RepairSale})},
        {u"美容销售"_s, kindIs({LedgerKind::CarCareSale})},
    };
    return kinds;
}

const QList<MovementKind> &movementListKinds()
{
    // Tested outside the union of movementListSql, so both of its halves have to keep a wx_zt
    // column. It is declared before the list, which uses it while being built.
    static const QString partLine = u" AND wx_zt = 0"_s;
    static const QList<MovementKind> kinds{
        {u"所有单据"_s, {}},
        {u"所有入库"_s,
         kindIs({LedgerKind::PurchaseReceipt, LedgerKind::SalesReturn, LedgerKind::Surplus, LedgerKind::TransferIn})},
        {u"所有出库"_s, kindIs({LedgerKind::PurchaseReturn, LedgerKind::Sale, LedgerKind::TransferOut, LedgerKind::Loss,
                                LedgerKind::RepairSale, LedgerKind::CarCareSale, LedgerKind::SplitOut}) +
                            partLine},
        {u"进货单"_s, kindIs({LedgerKind::PurchaseReceipt})},
        {u"进货退货单"_s, kindIs({LedgerKind::PurchaseReturn})},
        {u"销售单"_s, kindIs({LedgerKind::Sale})},
        {u"销售退货单"_s, kindIs({LedgerKind::SalesReturn})},
        {u"调拔单"_s, kindIs({LedgerKind::TransferOut, LedgerKind::TransferIn})},
        {u"报损单"_s, kindIs({LedgerKind::Loss})},
        {u"报溢单"_s, kindIs({LedgerKind::Surplus})},
        {u"维修销售"_s, kindIs({LedgerKind::RepairSale}) + partLine},
        {u"美容销售"_s, kindIs({LedgerKind::CarCareSale}) + partLine},
        {u"领料单"_s, kindIs({LedgerKind::SplitOut})},
    };
    return kinds;
}

QString partMovementSql(const PartMovementFilter &f)
{
    const QString in =
        bills::kindsSql({LedgerKind::OpeningStock, LedgerKind::PurchaseReceipt, LedgerKind::SalesReturn,
                         LedgerKind::TransferIn, LedgerKind::Surplus, LedgerKind::SplitIn, LedgerKind::BundleIn});
    const QString sale = bills::kindsSql({LedgerKind::Sale});
    const QString out =
        bills::kindsSql({LedgerKind::PurchaseReturn, LedgerKind::RepairSale, LedgerKind::TransferOut, LedgerKind::Loss,
                         LedgerKind::SplitOut, LedgerKind::BundleOut, LedgerKind::CarCareSale});
    // Incoming kinds count by absolute quantity: a SalesReturn stored as -2 gives rsl 2 and csl 0.
    const QString rsl = u"CASE WHEN zt IN (%1) THEN ABS(sl) ELSE 0 END"_s.arg(in);
    // A Sale keeps its sign, so one stored as -2 gives csl -2, while a Loss of -3 gives 3. A kind
    // in none of the lists gives 0 on both sides.
    const QString csl = u"CASE WHEN zt IN (%1) THEN sl WHEN zt IN (%2) THEN ABS(sl) ELSE 0 END"_s.arg(sale, out);
    // zje takes the absolute quantity, but rzje and czje follow rsl and csl: a Sale with sl -2, dj
    // 10 and dzl 0.9 has zje 18 and czje -18.
    QString sql =
        u"SELECT id, zt, ztsm, StockChange.P_ID, P_Name AS p_name, dj * dzl AS sj, KC_sl, cb AS Cb, "
        "Date_Time, PartBasic.P_Unit AS T_P_Unit, U_Name, W_Name, Personnel_Name, Settlement, bz, "
        "dj * ABS(sl) * dzl AS zje, %1 AS rsl, %2 AS csl, dj * dzl AS rsj, dj * dzl AS csj, "
        "(%1) * dj * dzl AS rzje, (%2) * dj * dzl AS czje, KC_sl * cb AS cbzje "
        "FROM StockChange JOIN PartBasic ON StockChange.P_ID = PartBasic.P_ID WHERE wx_zt = 0"_s.arg(rsl, csl);
    sql += dayRange(u"Date_Time"_s, f.from, f.to);
    sql += warehouseTest(u"W_Name"_s, f.warehouse, f.permittedWarehouses);
    const QList<MovementKind> &kinds = partMovementKinds();
    // Number 0 and numbers outside the list add no condition, so rows of every kind come back.
    if (f.kind > 0 && f.kind < kinds.size()) {
        sql += kinds[f.kind].condition;
    }
    if (!f.partId.isEmpty()) {
        sql += u" AND StockChange.P_ID = "_s + sql::quoted(f.partId);
    }
    // Rows follow Auto_ID, not Date_Time, even where the dates run in another order.
    return sql + u" ORDER BY Auto_ID"_s;
}

// The ledger half treats a NULL LldYjzt as 0, since a plain <> 1 would drop those rows. In both
// halves cb is the line's cost, not the unit cost: 3 pieces at 5 give 15.
QString movementListSql(const MovementListFilter &f)
{
    // Settled requisitions (LldYjzt 1) are left out of the ledger half: their lld rows show them.
    QString stock = u"SELECT id, zt, ztsm, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz, wx_zt, "
                    "StockChange.P_ID AS P_ID, P_Name, P_Unit, P_Type, P_Brand, ABS(sl) AS sl, dj, ABS(sl) * cb AS cb, "
                    "Car_NO, dj * ABS(sl) * dzl AS zje FROM StockChange JOIN PartBasic ON "
                    "StockChange.P_ID = PartBasic.P_ID WHERE wx_zt = 0 AND COALESCE(LldYjzt, 0) <> 1"_s +
                    listTests(f, u"StockChange"_s);
    // UNION ALL pairs columns by position, so this list must keep the order of the ledger half;
    // constants fill Settlement and wx_zt.
    QString taken = u"SELECT id, Zt AS zt, Ztsm AS ztsm, Date_Time, U_name AS U_Name, W_Name, DW_Name, Personnel_Name, "
                    "'' AS Settlement, bz, 0 AS wx_zt, lld.P_ID AS P_ID, P_Name, P_Unit, P_Type, P_Brand, "
                    "ABS(sl) AS sl, dj, ABS(sl) * cb AS cb, Car_NO, dj * ABS(sl) * dzl AS zje FROM lld JOIN PartBasic "
                    "ON lld.P_ID = PartBasic.P_ID WHERE 0 = 0"_s +
                    listTests(f, u"lld"_s);
    // Both halves go in with one arg call, which replaces in a single pass. With chained calls, a
    // %2 inside a search pattern of the first half would be taken for a place marker.
    QString sql = u"SELECT * FROM (%1 UNION ALL %2) t WHERE 0 = 0"_s.arg(stock, taken);
    const QList<MovementKind> &kinds = movementListKinds();
    if (f.kind > 0 && f.kind < kinds.size()) {
        // The condition applies to the union's result, so it may name only columns that both
        // halves select.
        sql += kinds[f.kind].condition;
    }
    return sql + u" ORDER BY Date_Time DESC"_s;
}

QString counterpartySql(const QString &search)
{
    // Appends the search to one SELECT, which must end in its WHERE conditions. The columns are
    // the table's own names, because WHERE cannot see aliases such as mc. An empty search leaves
    // the SELECT unchanged.
    const auto part = [&search](const QString &select, const QStringList &columns) {
        if (search.isEmpty()) {
            return select;
        }
        QStringList any;
        for (const QString &column : columns) {
            any << like(column, search);
        }
        return select + u" AND ("_s + any.join(u" OR "_s) + u')';
    };
    // Each table is searched before the union, and lx tells which one a row came from. UNION ALL
    // merges no duplicates, and no order is set.
    return part(
               u"SELECT Provide_id AS id, Provide_name AS mc, '供货商' AS lx, Provide_Tel AS dh, Provide_Address AS dz "
               "FROM ProvideBasic WHERE Provide_Stop = 0"_s,
               {u"Provide_id"_s, u"Provide_name"_s, u"Provide_NameShort"_s, u"Provide_Tel"_s}) +
           u" UNION ALL "_s +
           part(u"SELECT C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz FROM CustomerBasic "
                "WHERE C_Stop = 0"_s,
                {u"C_ID"_s, u"C_Name"_s, u"C_NameShort"_s, u"C_Tel"_s}) +
           u" UNION ALL "_s +
           part(u"SELECT M_ID AS id, M_Name AS mc, '会员' AS lx, M_Tel AS dh, m_Address AS dz FROM Member "
                "WHERE M_State = 0"_s,
                {u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s});
}

} // namespace inventory
