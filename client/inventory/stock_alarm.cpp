/*
 * Finds parts whose stock lies outside their limits, changes those limits, and turns the alarm
 * rows into the lines and header of a bill. The "lx" text that alarmSql() puts in each row is what
 * alarmBillLines() later uses to decide whether a quantity is proposed.
 */
#include "inventory/stock_alarm.h"

#include "inventory/stock_bills.h"

#include <QDate>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

namespace {

// Stock is summed over all warehouses before it is compared, so the limits apply to the part as a
// whole. A part without any Stock row does not appear, because of the inner join.
QString alarmHalf(bool upper, const QString &search)
{
    QString sql = u"SELECT b.P_ID AS p_id, b.P_Name AS p_name, b.P_Unit, b.P_Type, b.P_Brand, b.P_Tm, t.sl, "
                  "b.P_StockUp, b.P_StockDown, %1 AS lx, b.Lately_PurchasePrice "
                  "FROM (SELECT P_ID, SUM(Part_SL) AS sl FROM Stock GROUP BY P_ID) t "
                  "JOIN PartBasic b ON b.P_ID = t.P_ID WHERE "_s.arg(sql::quoted(upper ? aboveUpper : belowLower));
    // A limit of 0 means no limit. The comparison is strict: with a lower limit of 10, stock 9
    // raises an alarm and stock 10 does not.
    sql += upper ? u"t.sl > b.P_StockUp AND b.P_StockUp <> 0"_s : u"t.sl < b.P_StockDown AND b.P_StockDown <> 0"_s;
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        sql += u" AND (b.P_ID LIKE %1 OR b.P_Name LIKE %1 OR b.P_NameShort LIKE %1 OR b.P_Tm LIKE %1)"_s.arg(like);
    }
    return sql;
}

} // namespace

QString alarmSql(AlarmKind kind, const QString &search)
{
    switch (kind) {
    case AlarmKind::Upper:
        return alarmHalf(true, search);
    case AlarmKind::Lower:
        return alarmHalf(false, search);
    case AlarmKind::All:
        break;
    }
    // Both halves select the same columns, as a union requires. They differ in "lx", so no row can
    // repeat and UNION ALL loses nothing.
    return alarmHalf(true, search) + u" UNION ALL "_s + alarmHalf(false, search);
}

QString limitUpdateSql(const QString &partId, bool upper, const QString &input)
{
    const std::optional<qint64> limit = sql::integerFromInput(input.trimmed());
    // Text that is not a whole number, or is negative, gives an empty statement, which the caller
    // must not run. 0 is accepted and switches the alarm off.
    if (!limit || *limit < 0) {
        return {};
    }
    return u"UPDATE PartBasic SET %1 = %2 WHERE P_ID = %3"_s.arg(upper ? u"P_StockUp"_s : u"P_StockDown"_s,
                                                                 sql::number(*limit), sql::quoted(partId));
}

DataPacket alarmBillLines(ClientDataSet &alarms, bool receipt)
{
    DataPacket lines(billLineFields());
    // The walk moves the dataset's own cursor, so the position is kept and put back at the end.
    const int current = alarms.RecNo();
    for (alarms.First(); !alarms.Eof(); alarms.Next()) {
        const QString kind = alarms.FieldByName(u"lx").asString();
        const double stock = alarms.FieldByName(u"sl").asFloat();
        double quantity = 0;
        // A receipt fills up to the lower limit: stock 3 with limit 10 gives 7. An issue takes off
        // the excess: stock 62 with limit 50 gives 12. Rows of the other kind still become lines,
        // with quantity 0.
        if (receipt && kind == belowLower) {
            quantity = alarms.FieldByName(u"P_StockDown").asFloat() - stock;
        } else if (!receipt && kind == aboveUpper) {
            quantity = stock - alarms.FieldByName(u"P_StockUp").asFloat();
        }
        const int row = lines.appendRow();
        // The column numbers are positions in billLineFields(), so a change of order there has to
        // be repeated here.
        lines.setText(row, 0, alarms.FieldByName(u"p_id").asString());
        lines.setText(row, 1, alarms.FieldByName(u"p_name").asString());
        lines.setText(row, 2, alarms.FieldByName(u"P_Unit").asString());
        lines.setText(row, 3, alarms.FieldByName(u"P_Tm").asString());
        lines.setNumber(row, 4, alarms.FieldByName(u"Lately_PurchasePrice").asFloat());
        lines.setNumber(row, 5, quantity);
        lines.setNumber(row, 6, 0);
        lines.setText(row, 7, QString());
        lines.setNumber(row, 8, 1);
        lines.setText(row, 9, alarms.FieldByName(u"P_Type").asString());
        lines.setText(row, 10, alarms.FieldByName(u"P_Brand").asString());
        lines.setText(row, 11, QString());
        lines.setText(row, 12, QString());
        lines.setInteger(row, 13, 0);
    }
    // Skipped when there was no current record to return to.
    if (current > 0) {
        alarms.setRecNo(current);
    }
    return lines;
}

DataPacket alarmBillHeader(const QDate &today, const QString &operatorName, const QString &operatorId,
                           const QString &branchId)
{
    DataPacket header({{u"Ghs_id"_s, FieldType::String, 20},
                       {u"Ghs_Name"_s, FieldType::String, 200},
                       {u"rq"_s, FieldType::String, 20},
                       {u"ckmc"_s, FieldType::String, 50},
                       {u"ygmc"_s, FieldType::String, 50},
                       {u"fkfs"_s, FieldType::String, 50},
                       {u"bz"_s, FieldType::String, 200},
                       {u"U_name"_s, FieldType::String, 20},
                       {u"Chain_ID"_s, FieldType::String, 20},
                       {u"u_id"_s, FieldType::String, 20},
                       {u"Print"_s, FieldType::Boolean, 0},
                       {u"DD_ID"_s, FieldType::String, 20},
                       {u"zt"_s, FieldType::Integer, 0},
                       {u"old_id"_s, FieldType::String, 20}});
    const int row = header.appendRow();
    // The numbers are positions in the field list above. Together with the lines below they set
    // all 14 columns, so none is left unassigned.
    for (int column : {0, 1, 3, 4, 5, 11, 13}) {
        header.setText(row, column, QString());
    }
    header.setText(row, 2, today.toString(u"yyyy-MM-dd"_s));
    header.setText(row, 6, u"报警生成单据"_s);
    header.setText(row, 7, operatorName);
    // Columns 7 to 9 take operator name, branch and operator id, which is not the order of the
    // parameters.
    header.setText(row, 8, branchId);
    header.setText(row, 9, operatorId);
    header.setBoolean(row, 10, false);
    header.setInteger(row, 12, 2);
    return header;
}

} // namespace inventory
