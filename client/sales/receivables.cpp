#include "sales/receivables.h"

#include "ledger/ledger_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

const ledger::LedgerSide receivableSide{u"PJ_CK"_s, u"C_id"_s, u"C_Name"_s,       u"YS"_s,
                                        u"SS"_s,    u"KHFk"_s, u"CustomerBasic"_s};

QString dateRange(const QString &column, const ReceivablesFilter &f)
{
    return ledger::inDates(column, f.from, f.to);
}

using ledger::equalTo;

// The codes arrive as quoted literals, each after a comma; only the leading comma goes.
QString ofTypes(const QString &column, const QString &codes)
{
    return codes.isEmpty() ? QString() : u" AND %1 IN (%2)"_s.arg(column, codes.mid(1));
}

// The customer and handler filters on a header r.
QString headerFilters(const ReceivablesFilter &f)
{
    return equalTo(u"r.C_Name"_s, f.customer.trimmed()) + equalTo(u"r.Personnel_Name"_s, f.handler);
}

// Headers of customers still on the customer list (members and unknown parties left out), with
// the customer, handler and type filters that every tab applies.
QString customerHeaders(const ReceivablesFilter &f)
{
    return u"PJ_CK r JOIN CustomerBasic k ON k.C_ID = r.C_id WHERE r.KhHyZt = 0"_s + headerFilters(f) +
           ofTypes(u"k.C_Type"_s, f.customerTypes);
}

QString headerColumns()
{
    return ledger::headerColumns(receivableSide) + u", r.HK_Date_Time, r.ck_jrrq"_s;
}

// The statement's movement lines: sales, returns and the part lines of repair bills (wx_zt 0, named
// from the parts) and the service lines of repair bills (wx_zt 1, named from the services), read in
// one pass over the lines with every filter of the bar. Each line meets at most one name: the codes
// are unique in both tables and the line's wx_zt picks the table.
//
// The list reads nearly every line of the period, so it is fastest read from the table in its own
// order. The first condition, true of every line (the counterparty's name is never null), names a
// column that no index of the ledger by day holds: SQLite otherwise walks such an index because the
// kind and date conditions can be tested in it, and fetches every line it passes by its row on its
// own, a third more than reading the table.
QString statementLines(const ReceivablesFilter &f)
{
    return u"SELECT c.Auto_ID, c.id, c.zt AS Zt, c.ztsm AS Ztsm, c.P_ID, "
           "CASE WHEN c.wx_zt = 1 THEN s.R_Name ELSE b.P_Name END AS P_Name, c.T_P_Unit, c.dzl, c.dj AS Dj, c.sl, "
           "c.dj * c.sl * c.dzl AS zje, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.jrrq, c.KhHyZt, "
           "c.Personnel_Name, c.Compare_ZW, c.DW_ID, c.ys FROM StockChange c "
           "LEFT JOIN PartBasic b ON c.wx_zt = 0 AND b.P_ID = c.P_ID "
           "LEFT JOIN RepairBasic s ON c.wx_zt = 1 AND s.R_ID = c.P_ID "
           "LEFT JOIN CustomerBasic k ON k.C_ID = c.DW_ID AND c.KhHyZt = 0 "
           "WHERE c.DW_Name >= '' AND (c.wx_zt = 0 AND c.zt IN (4, 5, 6, 46) OR c.wx_zt = 1 AND c.zt IN (6, 46))"_s +
           dateRange(u"c.Date_Time"_s, f) + equalTo(u"c.DW_Name"_s, f.customer.trimmed()) +
           equalTo(u"c.Personnel_Name"_s, f.handler) + ofTypes(u"k.C_Type"_s, f.customerTypes);
}

} // namespace

// Per customer on the list (members and unknown parties left out), name and kind.
QString receivablesSummarySql(const ReceivablesFilter &f)
{
    return ledger::summarySql(receivableSide, u"KhHyZt"_s,
                              u"PJ_CK r WHERE r.KhHyZt = 0"_s + headerFilters(f) +
                                  (f.allTime ? QString() : dateRange(u"r.Date_Time"_s, f)),
                              ofTypes(u"k.C_Type"_s, f.customerTypes));
}

// Limited to receivableSide' headers like the summary row above it, so that a member who shares the
// customer's number adds nothing to the detail.
QString receivablesDetailSql(const QString &customerId, const ReceivablesFilter &f)
{
    return ledger::partyHeadersSql(receivableSide, headerColumns(), customerId,
                                   u" AND r.KhHyZt = 0"_s + (f.allTime ? QString() : dateRange(u"r.Date_Time"_s, f)));
}

QString receivablesLedgerSql(const ReceivablesFilter &f)
{
    const QString range =
        f.owingOnly ? u" AND %1 > 0"_s.arg(ledger::debt(receivableSide)) : dateRange(u"r.Date_Time"_s, f);
    return u"SELECT %1, r.KhHyZt FROM %2%3 ORDER BY r.Date_Time DESC"_s.arg(headerColumns(), customerHeaders(f), range);
}

QString receivableBillsSql(const ReceivablesFilter &f)
{
    return u"SELECT r.* FROM %1%2 ORDER BY r.Date_Time DESC"_s.arg(customerHeaders(f), dateRange(u"r.Date_Time"_s, f));
}

QString receivablesStatementSql(const ReceivablesFilter &f)
{
    // The date is sorted as an expression, so that SQLite reads the lines in one pass and sorts
    // them: walking the date index backwards fetched every line by its row on its own and took twice
    // the reading of the lines. The column is never null, so the order is the column's.
    return statementLines(f) + u" ORDER BY COALESCE(c.Date_Time, '') DESC, c.Auto_ID"_s;
}

QString billServiceLinesSql(const QString &billId)
{
    return u"SELECT c.P_ID AS P_id, b.R_Name AS r_name, c.dj, c.dzl, ABS(c.sl) AS sl, "
           "ABS(c.dj * c.sl * c.dzl) AS zje, c.bz FROM StockChange c JOIN RepairBasic b ON b.R_ID = c.P_ID "
           "WHERE c.id = %1 AND c.wx_zt = 1 ORDER BY c.Auto_ID"_s.arg(sql::quoted(billId));
}

QString billPartLinesSql(const QString &billId)
{
    const QString bill = sql::quoted(billId);
    return u"SELECT * FROM (SELECT 0 AS line_group, c.Auto_ID, c.W_Name AS w_name, c.P_ID, p.P_Name, p.P_Type, "
           "p.P_Unit AS T_P_Unit, p.P_Brand, c.T_P_Tm, c.dj, c.dzl, ABS(c.sl) AS sl, "
           "ABS(c.dj * c.sl * c.dzl) AS zje, c.bz FROM StockChange c JOIN PartBasic p ON p.P_ID = c.P_ID "
           "WHERE c.id = %1 AND c.wx_zt = 0 AND COALESCE(c.TempSpxx_Kc_SP, 0) <> 1 "
           "UNION ALL SELECT 1 AS line_group, c.Auto_ID, c.W_Name AS w_name, c.P_ID, c.TempSpxx_Spmc AS P_Name, "
           "'' AS P_Type, c.T_P_Unit, '' AS P_Brand, c.T_P_Tm, c.dj, c.dzl, ABS(c.sl) AS sl, "
           "ABS(c.dj * c.sl * c.dzl) AS zje, c.bz FROM StockChange c "
           "WHERE c.id = %1 AND c.wx_zt = 0 AND c.TempSpxx_Kc_SP = 1) s ORDER BY s.line_group, s.Auto_ID"_s.arg(bill);
}

QString receiptHistorySql(const QString &billId)
{
    return ledger::paymentsOfBillSql(receivableSide, billId);
}

QString receivableCustomersSql(const QString &search, const QString &categories)
{
    QString sql = u"SELECT C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz "
                  "FROM CustomerBasic WHERE C_Stop = 0"_s;
    if (!search.isEmpty()) {
        QStringList any;
        for (const char16_t *column : {u"C_ID", u"C_Name", u"C_NameShort", u"C_Tel", u"CarNO"}) {
            any << QString::fromUtf16(column) + u" LIKE "_s + sql::likeContains(search) +
                       QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + any.join(u" OR "_s) + u")"_s;
    }
    return sql + ofTypes(u"C_Type"_s, categories) + u" ORDER BY C_ID"_s;
}

QString receivablesDetailHeading(const QString &customerName, const ReceivablesFilter &f)
{
    return ledger::detailHeading(customerName, f.allTime, f.from, f.to);
}

BillPreview previewOfHeader(int Dj_zt)
{
    switch (Dj_zt) {
    case 1:
        return BillPreview::Sale;
    case 2:
        return BillPreview::SalesReturn;
    case 3:
        return BillPreview::Receipt;
    case 4:
        return BillPreview::Repair;
    default:
        return BillPreview::None;
    }
}

BillPreview previewOfLine(int zt)
{
    switch (zt) {
    case 4:
        return BillPreview::Sale;
    case 5:
        return BillPreview::SalesReturn;
    case 6:
        return BillPreview::Repair;
    default:
        return BillPreview::None;
    }
}

BillPreview previewOfReceipt(int zt)
{
    return zt >= 1 && zt <= 3 ? previewOfHeader(zt) : BillPreview::None;
}

QString receiptDeletionRefusal(int Dj_zt, const QString &sm)
{
    constexpr int receiptKind = 3;
    if (Dj_zt != receiptKind) {
        return u"非收款单不能删除，请选择收款单！"_s;
    }
    if (sm == u"期初建账"_s) {
        return u"期初建账的单据不能删除！"_s;
    }
    return {};
}

} // namespace sales
