/*
 * Builds the bill header and party queries for suppliers and customers. The two bill tables have
 * the same shape but different column names, so eventsSql fills one template from the Side that
 * sideOf returns, while partiesSql writes a separate statement for each side.
 */
#include "reports/event_tracking.h"

#include "reports/report_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

struct Side
{
    // The pointers refer to string literals, which live as long as the program, so a Side can be
    // returned and copied freely. sideOf fills the members by position, so their order matters.
    const char16_t *table, *partyId, *partyName, *due, *paid, *events, *extra;
};

Side sideOf(Counterparty side)
{
    if (side == Counterparty::Supplier) {
        return {u"PJ_RK", u"Provide_id", u"Provide_Name",
                u"YF_je", u"SF_je",      u"WHEN 1 THEN '采购进货' WHEN 2 THEN '采购退货' WHEN 3 THEN '我方付款'",
                u"1 = 1"};
    }
    return {u"PJ_CK",     u"C_id",  u"C_Name",
            u"YS_je",     u"SS_je", u"WHEN 1 THEN '销售出库' WHEN 2 THEN '销售退货' WHEN 3 THEN '客户付款'",
            u"KhHyZt = 0"};
}

} // namespace

QString eventsSql(Counterparty side, const EventFilter &f)
{
    const Side s = sideOf(side);
    const QString partyName = QString::fromUtf16(s.partyName);
    // The debt qk is due less paid, YH_je and yfk_je: 1000 - 600 - 50 - 100 leaves 250. All seven
    // values go in through one arg call, so a percent sign in an inserted value is not taken for a
    // placeholder.
    QString sql = u"SELECT id, Date_Time, %1, %2, W_Name, InvoiceNO, %3, %4, YH_je, yfk_je, "
                  "%3 - %4 - YH_je - yfk_je AS qk, Personnel_Name, Settlement, bz, Dj_zt, sm, "
                  "CASE Dj_zt %5 ELSE '' END AS sjlx FROM %6 WHERE %7 AND "_s.arg(
                      QString::fromUtf16(s.partyId), partyName, QString::fromUtf16(s.due), QString::fromUtf16(s.paid),
                      QString::fromUtf16(s.events), QString::fromUtf16(s.table), QString::fromUtf16(s.extra)) +
                  dayCondition(u"Date_Time"_s, f.days);
    // A kind outside 1 to 3 adds no condition and so lists every event.
    if (f.kind >= 1 && f.kind <= 3) {
        sql += u" AND Dj_zt = "_s + QString::number(f.kind);
    }
    // Trimming just decides whether a party was given; the comparison uses the name exactly as
    // passed, outer blanks included.
    if (!f.party.trimmed().isEmpty()) {
        sql += u" AND "_s + partyName + u" = "_s + sql::quoted(f.party);
    }
    return sql + u" ORDER BY Date_Time DESC, id DESC"_s;
}

namespace {

QString inCategories(const QString &column, const QStringList &codes)
{
    // No codes means no condition, since an empty IN list would not be valid in every SQL dialect.
    // The codes are quoted here, so callers pass them plain.
    if (codes.isEmpty()) {
        return {};
    }
    QStringList quoted;
    for (const QString &c : codes) {
        quoted << sql::quoted(c);
    }
    return u" AND "_s + column + u" IN ("_s + quoted.join(u", "_s) + u")"_s;
}

} // namespace

QString partiesSql(Counterparty side, const QString &search, const QStringList &categoryCodes)
{
    if (side == Counterparty::Supplier) {
        QString sql =
            u"SELECT Provide_id, Provide_Name, Provide_Linkman, Provide_Tel, Provide_Address, mr, Provide_Stop, "
            "Provide_BZ FROM ProvideBasic WHERE Provide_Stop = 0"_s;
        sql += containsAny({u"Provide_id"_s, u"Provide_Name"_s, u"Provide_NameShort"_s, u"Provide_Tel"_s},
                           search.trimmed());
        return sql + inCategories(u"P_Type"_s, categoryCodes) + u" ORDER BY Provide_id"_s;
    }
    QString sql = u"SELECT C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz FROM CustomerBasic "
                  "WHERE C_Stop = 0"_s;
    // A search of a single blank is not empty here, so it keeps customers with a blank in one of
    // the four columns; for suppliers the same input is trimmed away.
    if (!search.isEmpty()) {
        // The customer search keeps the blanks the operator typed.
        const QString pattern = sql::likeContains(search) + QString::fromLatin1(sql::likeEscape);
        // The pattern already carries the escape suffix, so each of the four LIKE conditions gets
        // its own.
        sql += u" AND (C_ID LIKE %1 OR C_Name LIKE %1 OR C_NameShort LIKE %1 OR C_Tel LIKE %1)"_s.arg(pattern);
    }
    return sql + inCategories(u"C_Type"_s, categoryCodes) + u" ORDER BY C_ID"_s;
}

} // namespace reports
