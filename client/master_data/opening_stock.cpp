/*
 * Builds the SQL and the entry packet for opening stock and computes the amounts of its entry
 * dialog. The functions share no state: one query lists the parts of a warehouse, another counts
 * the movements that rule an entry out, and openingPacket turns a finished entry into a single
 * row. Texts reach the SQL through sql::quoted or the search helper.
 */
#include "master_data/opening_stock.h"

#include "master_data/list_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString openingListSql(const QString &warehouse, const QString &search)
{
    // The warehouse is tested in the join and not in WHERE, so a part without stock there still
    // appears, with quantity, cost and total null.
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_Unit, p.P_Tm, p.P_Type, p.P_Brand, p.P_Specifications, s.Part_SL, "
                  "s.Part_CB, c.NoteName AS cx, p.P_Sycx, s.Part_SL * s.Part_CB AS Part_ZJE FROM PartBasic p "
                  "LEFT JOIN Stock s ON s.P_ID = p.P_ID AND s.W_Name = %1 "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications "
                  "WHERE p.P_StopUse = 0 AND p.Kc_SP = 0"_s.arg(sql::quoted(warehouse));
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        // Appended after arg has run, so a "%1" typed as search text is not taken for a
        // placeholder.
        sql += u" AND "_s + anyColumnContains({u"p.P_ID", u"p.P_Name", u"p.P_NameShort", u"p.P_Tm", u"p.P_Sycx"}, text);
    }
    return sql + u" ORDER BY p.P_ID"_s;
}

QString otherMovementsSql(const QString &partId, const QString &warehouse)
{
    return u"SELECT COUNT(*) AS n FROM StockChange WHERE P_ID = %1 AND W_Name = %2 AND zt <> 1"_s.arg(
        sql::quoted(partId), sql::quoted(warehouse));
}

DataPacket openingPacket(const OpeningEntry &entry)
{
    DataPacket p({{u"W_Name"_s, FieldType::String, 50},
                  {u"P_id"_s, FieldType::String, 50},
                  {u"Part_CB"_s, FieldType::Float},
                  {u"Part_Sl"_s, FieldType::Float},
                  {u"u_name"_s, FieldType::String, 50},
                  {u"P_unit"_s, FieldType::String, 20},
                  {u"P_tm"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Useful_Life"_s, FieldType::String, 20}});
    // The row is filled by position, so the indexes below must follow the field list above.
    const int r = p.appendRow();
    p.setText(r, 0, entry.warehouse);
    p.setText(r, 1, entry.partId);
    p.setNumber(r, 2, entry.unitCost);
    p.setNumber(r, 3, entry.quantity);
    p.setText(r, 4, entry.operatorName);
    p.setText(r, 5, entry.unit);
    p.setText(r, 6, entry.barcode);
    p.setText(r, 7, entry.branchId);
    p.setText(r, 8, QString());
    return p;
}

double openingTotal(double quantity, double unitCost)
{
    return quantity * unitCost;
}

// A total of 100 for 4 pieces gives a cost of 25. Quantity 0 gives 0 instead of a division by
// zero.
double openingCost(double total, double quantity)
{
    return quantity == 0 ? 0 : total / quantity;
}

} // namespace master_data
