/*
 * Builds the SQL text for the temporary bill list and for the lines of one bill; nothing is
 * executed here. The list folds TempSheet rows into one row per id, while both line queries share
 * lineFilter(), whose flag separates service lines (1) from part lines (0).
 */
#include "repair/repair_temp_bills.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

QString lineFilter(const QString &id, const QString &plate, int serviceFlag)
{
    // The four-argument arg() fills all placeholders in one pass, so a plate that happens to
    // contain "%1" is not substituted again.
    return u" WHERE t.zt = %1 AND t.id = %2 AND t.wx_zt = %3 AND t.CarNO = %4"_s.arg(
        sql::number(qint64(temporaryRepairKind)), sql::quoted(id), sql::number(qint64(serviceFlag)),
        sql::quoted(plate));
}

} // namespace

QString temporaryRepairBillsSql(const QString &from, const QString &to, const QString &search, bool showPosted)
{
    // MAX() only picks the header value repeated on a bill's rows; zje is a real sum. A line with
    // dj 50, sl -2 and dzl 0.9 adds 90. Comparing the first ten characters of Date_Time drops the
    // time of day, so bills from any hour of the last day are included.
    QString sql = u"SELECT t.id, MAX(t.Provide_id) AS Provide_id, MAX(t.Provide_Name) AS Provide_Name, "
                  "MAX(t.Date_Time) AS Date_Time, MAX(t.Personnel_Name) AS Personnel_Name, "
                  "MAX(t.Settlement) AS Settlement, MAX(t.U_Name) AS U_Name, MAX(t.JhRQ) AS JhRQ, "
                  "MAX(t.Temp_DateTime) AS Temp_DateTime, MAX(t.zt) AS zt, SUM(ABS(t.dj * t.sl * t.dzl)) AS zje, "
                  "MAX(t.yfje) AS yfje, MAX(t.SaveZT) AS SaveZT, "
                  "CASE WHEN MAX(t.SaveZT) = 1 THEN '√' ELSE '' END AS gzzt, MAX(t.dj_bz) AS dj_bz, "
                  "MAX(t.CarNO) AS CarNO, MAX(t.KhHyZt) AS KhHyZt FROM TempSheet t WHERE t.zt = "_s +
                  sql::number(qint64(temporaryRepairKind)) + u" AND substr(t.Date_Time, 1, 10) BETWEEN "_s +
                  sql::quoted(from) + u" AND "_s + sql::quoted(to);
    if (!search.isEmpty()) {
        QStringList terms;
        for (const QString column : {u"t.Provide_id"_s, u"t.Provide_Name"_s, u"t.dj_bz"_s, u"t.CarNO"_s}) {
            terms << column + u" LIKE "_s + sql::likeContains(search) + QString::fromLatin1(sql::likeEscape);
        }
        // The parentheses matter: AND binds tighter than OR, so without them the kind and date
        // conditions would restrict the first term only.
        sql += u" AND ("_s + terms.join(u" OR "_s) + u")"_s;
    }
    if (!showPosted) {
        sql += u" AND t.SaveZT = 0"_s;
    }
    return sql + u" GROUP BY t.id ORDER BY t.id"_s;
}

QString temporaryServiceLinesSql(const QString &id, const QString &plate)
{
    return u"SELECT t.P_ID, r.R_Name AS r_name, t.dj, t.dzl, ABS(t.sl) AS sl, ABS(t.dj * t.sl * t.dzl) AS zje, "
           "t.bz FROM TempSheet t JOIN RepairBasic r ON t.P_ID = r.R_ID"_s +
           lineFilter(id, plate, 1) + u" ORDER BY t.Auto_ID"_s;
}

QString temporaryPartLinesSql(const QString &id, const QString &plate)
{
    const QString amounts = u"t.dj, t.dzl, ABS(t.sl) AS sl, ABS(t.dj * t.sl * t.dzl) AS zje, t.bz, "
                            "t.W_Name AS w_name, t.Auto_ID AS line_no"_s;
    // UNION ALL matches columns by position, so both halves must list them in the same order. The
    // COALESCE counts a line with no flag as a catalogue part; the inner join leaves out such a
    // line when PartBasic lacks its P_ID.
    return u"SELECT 0 AS part_group, t.P_ID, p.P_Name, p.P_Type, p.P_Unit AS T_P_Unit, p.P_Brand, t.T_P_Tm, "_s +
           amounts + u" FROM TempSheet t JOIN PartBasic p ON p.P_ID = t.P_ID"_s + lineFilter(id, plate, 0) +
           u" AND COALESCE(t.TempSpxx_Kc_SP, 0) <> 1 UNION ALL SELECT 1 AS part_group, t.P_ID, "
           "t.TempSpxx_Spmc AS P_Name, '' AS P_Type, t.T_P_Unit, '' AS P_Brand, t.T_P_Tm, "_s +
           amounts + u" FROM TempSheet t"_s + lineFilter(id, plate, 0) +
           u" AND t.TempSpxx_Kc_SP = 1 ORDER BY part_group, line_no"_s;
}

} // namespace repair
