#include "reports/member_consumption.h"

#include "reports/report_sql.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// Lines without a member are left out on the id's plain text: for the empty text the same test as
// the case-blind one, without PostgreSQL's citext lowering both sides of it on every line.
QString memberLines(const MemberConsumptionFilter &f)
{
    return u"s.KhHyZt = 1 AND CAST(s.DW_ID AS TEXT) <> '' AND "_s + dayCondition(u"s.Date_Time"_s, f.days) +
           containsAny({u"s.DW_ID"_s, u"s.DW_Name"_s, u"s.Car_NO"_s, u"s.InvoiceNO"_s}, f.member);
}

} // namespace

QString memberLinesSql(const MemberConsumptionFilter &f)
{
    const QString columns = u"s.id, s.P_ID, %1 AS P_Name, %2 AS T_P_Unit, s.DW_ID, s.DW_Name, s.dj AS Dj, s.sl, "
                            "s.dzl, s.dj * s.sl * s.dzl AS zje, s.dj * s.dzl AS zhj, s.Date_Time, s.InvoiceNO, "
                            "c.Chain_Name, s.Car_NO"_s;
    // A temporary part has no part row: it shows under the name its line carries.
    const QString parts =
        u"SELECT "_s +
        columns.arg(u"CASE WHEN s.TempSpxx_Kc_SP = 1 THEN s.TempSpxx_Spmc ELSE p.P_Name END"_s, u"s.T_P_Unit"_s) +
        u" FROM StockChange s LEFT JOIN PartBasic p ON p.P_ID = s.P_ID LEFT JOIN Chain c ON c.Chain_ID = s.Chain_ID "
        "WHERE s.wx_zt = 0 AND "_s +
        memberLines(f) +
        containsAny({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"s.id"_s, u"p.P_TM"_s, u"s.TempSpxx_Spmc"_s},
                    f.goods);
    const QString services =
        u"SELECT "_s + columns.arg(u"r.R_Name"_s, u"''"_s) +
        u" FROM StockChange s JOIN RepairBasic r ON r.R_ID = s.P_ID LEFT JOIN Chain c ON c.Chain_ID = s.Chain_ID "
        "WHERE s.wx_zt = 1 AND "_s +
        memberLines(f) + containsAny({u"s.P_ID"_s, u"r.R_Name"_s, u"r.R_NameShort"_s, u"s.id"_s}, f.goods);
    // Sorted on the lowered bill number within a moment, the order of the bill number's case-blind
    // comparison (see memberTotalsSql).
    return u"SELECT id, P_ID, P_Name, T_P_Unit, DW_ID, DW_Name, Dj, sl, dzl, zje, zhj, Date_Time, InvoiceNO, "
           "Chain_Name, Car_NO FROM ("_s +
           parts + u" UNION ALL "_s + services + u") u ORDER BY Date_Time DESC, lower(id) DESC"_s;
}

// The totals group on the lowered member id and name, which puts together exactly the lines that
// their case-blind columns did, and sort on the lowered id, the order of the id's case-blind
// comparison: PostgreSQL's citext lowers both sides of every comparison, which made the sort of
// the grouping most of the query's time. A group shows one of its lines' spellings.
QString memberTotalsSql(const MemberConsumptionFilter &f)
{
    return u"SELECT MIN(CAST(s.DW_ID AS TEXT)) AS DW_ID, MIN(CAST(s.DW_Name AS TEXT)) AS DW_Name, SUM(s.sl) AS xssl, "
           "SUM(s.sl * s.dj * s.dzl) AS xsje, SUM(s.cb * s.sl) AS xscb, SUM((s.dj * s.dzl - s.cb) * s.sl) AS lr "
           "FROM StockChange s WHERE "_s +
           memberLines(f) + u" GROUP BY lower(s.DW_ID), lower(s.DW_Name) ORDER BY lower(s.DW_ID), lower(s.DW_Name)"_s;
}

} // namespace reports
