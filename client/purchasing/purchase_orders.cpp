/*
 * Builds the reads for the order list and for one order's lines. TempSheet holds a row per order
 * line with the header values repeated on it, so the list groups the lines back into orders while
 * the second query reads them singly.
 */
#include "purchasing/purchase_orders.h"

#include <QStringList>
#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

QString orderListSql(const QString &from, const QString &to, const QString &filter, bool withReceived)
{
    // Shared by SELECT and GROUP BY, so a column added here stays valid in both. Lines of one
    // order that differ in any of these values would show as separate rows.
    const QString header = u"t.id, t.W_Name, t.Provide_id, p.Provide_Name, t.Date_Time, t.Personnel_Name, "
                           "t.Settlement, t.U_Name, t.JhRQ, t.Temp_DateTime, t.yfje, t.SaveZT, p.Provide_Linkman, "
                           "p.Provide_Tel, p.Provide_Address, p.Provide_Money, t.dj_bz"_s;
    QString sql = u"SELECT "_s + header +
                  u", SUM(t.dj * t.sl * t.dzl) AS zje, SUM(t.sl) AS zsl FROM TempSheet t "
                  "JOIN ProvideBasic p ON t.Provide_id = p.Provide_id WHERE t.zt = %1 "
                  "AND substr(CAST(t.Date_Time AS TEXT), 1, 10) BETWEEN %2 AND %3"_s.arg(
                      QString::number(int(bills::TempSheetKind::PurchaseOrder)), sql::quoted(from), sql::quoted(to));
    const QString text = filter.trimmed();
    if (!text.isEmpty()) {
        QStringList parts;
        for (const QString column :
             {u"t.Provide_id"_s, u"p.Provide_Name"_s, u"p.Provide_NameShort"_s, u"p.Provide_Tel"_s}) {
            parts << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        }
        // Without the parentheses the ORs would let rows past the kind and date conditions.
        sql += u" AND ("_s + parts.join(u" OR "_s) + u")"_s;
    }
    if (!withReceived) {
        sql += u" AND t.SaveZT = "_s + QString::number(bills::tempSheetOpen);
    }
    return sql + u" GROUP BY "_s + header + u" ORDER BY t.id"_s;
}

QString orderLinesSql(const QString &id)
{
    return u"SELECT t.P_ID, p.P_Name, p.P_Type, p.P_Unit, p.P_Brand, p.P_Tm, t.dj, t.sl, t.dj * t.sl AS zje, t.bz "
           "FROM TempSheet t JOIN PartBasic p ON t.P_ID = p.P_ID WHERE t.id = "_s +
           sql::quoted(id) + u" ORDER BY t.Auto_ID"_s;
}

} // namespace purchasing
