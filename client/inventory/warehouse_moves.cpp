/*
 * Composes the SQL text, the entry checks and the one-row packet for moving stock between two
 * warehouses. Each function turns its arguments into a value, keeps no state and runs no query
 * itself. movePacket does not repeat the checks of moveRefusal, so these have to be made before a
 * packet is built.
 */
#include "inventory/warehouse_moves.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

QString movesSql(const QDate &from, const QDate &to, const QString &source, const QString &target,
                 const QString &handler)
{
    // Cutting Date_Time to its first ten characters keeps moves made late on the last day:
    // "2024-03-31 18:20" is compared as "2024-03-31". Year-first text also sorts in date order,
    // which BETWEEN relies on here.
    QString sql = u"SELECT Date_Time, W_Name1, W_Name2, Kcsl, Kcje, jbr, bz, U_Name FROM Stock_Yk "
                  "WHERE substr(Date_Time, 1, 10) BETWEEN %1 AND %2"_s.arg(sql::quoted(from.toString(u"yyyy-MM-dd"_s)),
                                                                           sql::quoted(to.toString(u"yyyy-MM-dd"_s)));
    // An empty text counts as no filter too, just like the first entry of the box.
    if (!source.isEmpty() && source != allWarehouses) {
        sql += u" AND W_Name1 = "_s + sql::quoted(source);
    }
    if (!target.isEmpty() && target != allWarehouses) {
        sql += u" AND W_Name2 = "_s + sql::quoted(target);
    }
    if (!handler.isEmpty() && handler != allHandlers) {
        sql += u" AND jbr = "_s + sql::quoted(handler);
    }
    return sql;
}

QString sourceTotalsSql(const QString &warehouse)
{
    // SUM over no rows yields NULL, hence COALESCE. Value is multiplied per row before adding: 10
    // at 2.5 and 4 at 5 give 14 and 45.
    return u"SELECT COALESCE(SUM(Part_SL), 0) AS Kcsl, COALESCE(SUM(Part_SL * Part_CB), 0) AS Kcje FROM Stock "
           "WHERE W_Name = %1"_s.arg(sql::quoted(warehouse));
}

MoveRefusal moveRefusal(const QString &source, const QString &target, const QString &handler)
{
    if (source.isEmpty()) {
        return {u"移出仓库不能为空！"_s, MoveFocus::Source};
    }
    if (target.isEmpty()) {
        return {u"移入仓库不能为空！"_s, MoveFocus::Target};
    }
    if (handler.isEmpty()) {
        return {u"经办人不能为空！"_s, MoveFocus::Handler};
    }
    // Compared last, so two empty boxes are reported as a missing source and not as equal
    // warehouses.
    if (source == target) {
        return {u"移出仓库和移入仓库不能相同！"_s, MoveFocus::Target};
    }
    return {};
}

DataPacket movePacket(const MoveRequest &move)
{
    DataPacket packet({{u"W_Name1"_s, FieldType::String, 50},
                       {u"W_Name2"_s, FieldType::String, 50},
                       {u"jbr"_s, FieldType::String, 50},
                       {u"bz"_s, FieldType::String, 100},
                       {u"U_Name"_s, FieldType::String, 50},
                       {u"Kcsl"_s, FieldType::Currency, 0},
                       {u"Kcje"_s, FieldType::Currency, 0}});
    // The setters below address columns by position, so their numbers must follow the field order
    // above.
    const int row = packet.appendRow();
    packet.setText(row, 0, move.source);
    packet.setText(row, 1, move.target);
    packet.setText(row, 2, move.handler);
    packet.setText(row, 3, move.remark);
    packet.setText(row, 4, move.operatorName);
    packet.setCurrency(row, 5, Currency::fromDouble(move.quantity).value_or(Currency()));
    packet.setCurrency(row, 6, Currency::fromDouble(move.value).value_or(Currency()));
    return packet;
}

} // namespace inventory
