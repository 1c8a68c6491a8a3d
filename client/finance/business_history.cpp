// The business history's SQL; see business_history.h.
#include "finance/business_history.h"

#include "finance/keyed_rows.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

struct Kind
{
    const char16_t *caption;
    const char16_t *condition; // on the derived table; empty for every bill
};

constexpr Kind kinds[] = {
    {u"所有单据", u""},
    {u"进货单", u"h.zt = 2"},
    {u"进货退货单", u"h.zt = 3"},
    {u"销售单", u"h.zt = 4"},
    {u"销售退货单", u"h.zt = 5"},
    {u"调拔单", u"h.zt IN (7, 8)"},
    {u"报损单", u"h.zt = 9"},
    {u"报溢单", u"h.zt = 10"},
    {u"维修项目", u"h.zt = 6 AND h.wx_zt = 1"},
    {u"维修销售", u"h.zt = 6 AND h.wx_zt = 0"},
    {u"美容项目", u"h.zt = 46 AND h.wx_zt = 1"},
    {u"美容销售", u"h.zt = 46 AND h.wx_zt = 0"},
};

constexpr auto lineColumns = u"s.id, s.zt, s.ztsm, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.Personnel_Name, "
                             "s.Settlement";

// The conditions every one of the three selects carries. The dates are a range of the column
// itself, so that the index on StockChange.Date_Time serves them.
QString lineConditions(const BusinessHistoryFilter &f)
{
    QString where = u" WHERE s.Date_Time >= %1 AND s.Date_Time < %2"_s.arg(
        sql::quoted(f.from.toString(u"yyyy-MM-dd"_s)), sql::quoted(f.to.addDays(1).toString(u"yyyy-MM-dd"_s)));
    if (!f.counterparty.isEmpty()) {
        where += u" AND s.DW_Name = "_s + sql::quoted(f.counterparty);
    }
    if (!f.number.isEmpty()) {
        where += u" AND (s.id LIKE %1%2 OR s.InvoiceNO LIKE %1%2)"_s.arg(sql::likeContains(f.number),
                                                                         QString::fromLatin1(sql::likeEscape));
    }
    QStringList names;
    for (const QString &w : f.warehouses) {
        names << sql::quoted(w);
    }
    if (names.isEmpty()) {
        where += u" AND 1 = 0"_s;
    } else if (f.allWarehouses) {
        // The service items of repair and car-care bills move no stock and carry no warehouse.
        where += u" AND (s.W_Name IN (%1) OR COALESCE(s.W_Name, '') = '')"_s.arg(names.join(u", "_s));
    } else {
        where += u" AND s.W_Name IN (%1)"_s.arg(names.join(u", "_s));
    }
    if (!f.handler.isEmpty()) {
        where += u" AND s.Personnel_Name = "_s + sql::quoted(f.handler);
    }
    if (!f.branchId.isEmpty()) {
        where += u" AND s.Chain_ID = "_s + sql::quoted(f.branchId);
    }
    return where;
}

} // namespace

QStringList businessHistoryKinds()
{
    QStringList captions;
    for (const Kind &k : kinds) {
        captions << QString::fromUtf16(k.caption);
    }
    return captions;
}

QString businessHistorySql(const BusinessHistoryFilter &f)
{
    // The lines of the period are grouped once, on their columns cast to text: PostgreSQL then
    // compares them plainly, where sorting every line on the case-blind citext made most of the
    // query's time (SQLite keeps the column's collation through the cast). Each such group names
    // one of its lines (a), whose columns the listed row shows; the groups are grouped again on
    // those columns as declared, so that the rows are those of grouping every line by them, and
    // only then joined to their bills. The named lines are fetched once (m), for the three sides to
    // share: each side fetching them on its own read the ledger three times over.
    QStringList plain;
    for (const QString &c : {u"id"_s, u"ztsm"_s, u"Date_Time"_s, u"U_Name"_s, u"W_Name"_s, u"DW_Name"_s,
                             u"Personnel_Name"_s, u"Settlement"_s, u"bz"_s}) {
        plain << u"CAST(s.%1 AS TEXT)"_s.arg(c);
    }
    const QString groups = u"WITH l AS MATERIALIZED (SELECT MIN(s.Auto_ID) AS a, SUM(s.dj * abs(s.sl)) AS je "
                           "FROM StockChange s"_s +
                           lineConditions(f) + u" GROUP BY "_s + plain.join(u", "_s) + u", s.zt, s.wx_zt), "_s;
    const QString lines = QString::fromUtf16(lineColumns);
    const QString named = u"m AS MATERIALIZED (SELECT "_s + lines +
                          u", s.bz, s.wx_zt, l.je, l.a FROM l JOIN StockChange s ON s.Auto_ID = l.a) "_s;
    const QString grouped = u" FROM m s"_s;
    const QString sales = u"SELECT "_s + lines +
                          u", b.bz, b.YS_je AS ys, b.SS_je AS ss, b.YH_je AS yh_je, b.yfk_je, "
                          "b.YS_je - b.SS_je - b.YH_je - b.yfk_je AS qkje, s.wx_zt, MIN(s.a) AS first_line"_s +
                          grouped + u" JOIN PJ_CK b ON b.id = s.id GROUP BY "_s + lines +
                          u", b.bz, b.YS_je, b.SS_je, b.YH_je, b.yfk_je, s.wx_zt"_s;
    const QString purchases = u"SELECT "_s + lines +
                              u", b.bz, b.YF_je AS ys, b.SF_je AS ss, b.YH_je AS yh_je, b.yfk_je, "
                              "b.YF_je - b.SF_je - b.YH_je - b.yfk_je AS qkje, s.wx_zt, MIN(s.a) AS first_line"_s +
                              grouped + u" JOIN PJ_RK b ON b.id = s.id GROUP BY "_s + lines +
                              u", b.bz, b.YF_je, b.SF_je, b.YH_je, b.yfk_je, s.wx_zt"_s;
    const QString stockBills = u"SELECT "_s + lines +
                               u", s.bz, SUM(s.je) AS ys, SUM(s.je) AS ss, 0.0 AS yh_je, 0.0 AS yfk_je, 0.0 AS qkje, "
                               "s.wx_zt, MIN(s.a) AS first_line"_s +
                               grouped + u" WHERE s.zt BETWEEN 7 AND 14 GROUP BY "_s + lines + u", s.bz, s.wx_zt"_s;
    QString filtered =
        u"SELECT * FROM ("_s + sales + u" UNION ALL "_s + purchases + u" UNION ALL "_s + stockBills + u") h"_s;
    const int kind = f.kind >= 0 && f.kind < int(std::size(kinds)) ? f.kind : 0;
    if (const QString condition = QString::fromUtf16(kinds[kind].condition); !condition.isEmpty()) {
        filtered += u" WHERE "_s + condition;
    }
    // The rows come by date and bill, the bill number sorted as its lower case text: the order and
    // the bills of the case-blind column, each text lowered once where the column lowered both sides
    // of every comparison. Rows of one bill, moment and kind (lines from two warehouses, or of two
    // remarks) come in the order their first lines were written, so that the same row keeps the
    // amounts on every run (keepEachBillsAmountsOnItsFirstRow): a window numbering each bill's rows
    // in SQL sorted them all once more, by bill.
    const QString bill = u"lower(CAST(g.id AS TEXT))"_s;
    return groups + named +
           u"SELECT g.id, g.zt, g.ztsm, g.Date_Time, g.U_Name, g.W_Name, g.DW_Name, g.Personnel_Name, g.Settlement, "
           "g.bz, g.ys, g.ss, g.yh_je, g.yfk_je, g.qkje, g.wx_zt, "_s +
           bill + u" AS bill FROM ("_s + filtered + u") g ORDER BY g.Date_Time, "_s + bill +
           u", g.zt, g.wx_zt, g.first_line"_s;
}

void keepEachBillsAmountsOnItsFirstRow(DataPacket &rows)
{
    const int bill = rows.fieldIndex(u"bill");
    QList<int> amounts;
    for (const QStringView a : {u"ys", u"ss", u"yh_je", u"yfk_je", u"qkje"}) {
        amounts << rows.fieldIndex(a);
    }
    if (bill < 0 || amounts.contains(-1)) {
        throw PacketError(u"业务查询结果缺少 bill 或金额列"_s);
    }
    walkRowsByKey<bool>(rows, bill, [&](int row, bool &listed) {
        if (!listed) {
            listed = true;
            return;
        }
        for (const int a : amounts) {
            rows.setNumber(row, a, 0.0);
        }
    });
}

QString counterpartySql(const QString &search)
{
    auto matching = [&search](const QStringList &columns) {
        if (search.isEmpty()) {
            return QString();
        }
        QStringList any;
        for (const QString &c : columns) {
            any << c + u" LIKE "_s + sql::likeContains(search) + QString::fromLatin1(sql::likeEscape);
        }
        return u" AND ("_s + any.join(u" OR "_s) + u')';
    };
    return u"SELECT Provide_id AS id, Provide_Name AS mc, '供货商' AS lx, Provide_Tel AS dh, Provide_Address AS dz, "
           "1 AS px FROM ProvideBasic WHERE Provide_Stop = 0"_s +
           matching({u"Provide_id"_s, u"Provide_Name"_s, u"Provide_NameShort"_s, u"Provide_Tel"_s}) +
           u" UNION ALL SELECT C_ID, C_Name, '客户', C_Tel, C_Address, 2 FROM CustomerBasic WHERE C_Stop = 0"_s +
           matching({u"C_ID"_s, u"C_Name"_s, u"C_NameShort"_s, u"C_Tel"_s}) +
           u" UNION ALL SELECT M_ID, M_Name, '会员', M_Tel, M_Address, 3 FROM Member WHERE M_State = 0"_s +
           matching({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s}) + u" ORDER BY px, id"_s;
}

} // namespace finance
