/*
 * Keeps the counting list of a stocktaking consistent and turns it into queries and packets. Rows
 * come from stockSql or sheetLinesSql through appendCountingRow, and recordCount changes them
 * later; both set the differences through one helper. The zt flag, not the quantity, tells whether
 * a row has been counted, and postLines decides by it what is sent. countRefusal is the check to
 * run before openSheetHeader or postHeader, which copy their header untested.
 */
#include "inventory/stock_count.h"

#include "pickers/picked_lines.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

namespace {

// The operators allowed into a query. The comparison is inserted as plain SQL text, so numberTest
// replaces whatever is not listed here with "=".
const QStringList comparisons{u"="_s, u">"_s, u"<"_s, u"<>"_s, u">="_s, u"<="_s};

// Gives a condition that starts with AND, to be added to an existing WHERE, or an empty text when
// the test is off. Quantity > 5 adds " AND s.Part_SL > 5".
QString numberTest(const QString &column, const NumberTest &test)
{
    if (!test.on) {
        return {};
    }
    const QString op = comparisons.contains(test.comparison) ? test.comparison : u"="_s;
    return u" AND %1 %2 %3"_s.arg(column, op, sql::number(test.value));
}

// Needs the row in edit or append state with pdsl, kcsl and dj already set. Book quantity 10,
// count 7 and price 2.5 give yksl -3 and ykje -7.5; a surplus comes out positive.
void setDifference(ClientDataSet &list)
{
    const double difference = list.FieldByName(u"pdsl").asFloat() - list.FieldByName(u"kcsl").asFloat();
    list.FieldByName(u"yksl").setFloat(difference);
    list.FieldByName(u"ykje").setFloat(list.FieldByName(u"dj").asFloat() * difference);
}

} // namespace

QList<FieldDef> countingFields()
{
    return {
        {u"spid"_s, FieldType::String, 50}, {u"spmc"_s, FieldType::String, 100}, {u"dw"_s, FieldType::String, 50},
        {u"lx"_s, FieldType::String, 50},   {u"kcsl"_s, FieldType::Float},       {u"dj"_s, FieldType::Currency},
        {u"kcze"_s, FieldType::Currency},   {u"pdsl"_s, FieldType::Float},       {u"yksl"_s, FieldType::Float},
        {u"ykje"_s, FieldType::Currency},   {u"zt"_s, FieldType::Boolean},       {u"jm"_s, FieldType::String, 50},
        {u"tm"_s, FieldType::String, 50},   {u"gg"_s, FieldType::String, 50},    {u"xh"_s, FieldType::String, 50},
        {u"hjwz"_s, FieldType::String, 50},
    };
}

// The result has 16 characters, such as PD20240305090700, and so fits the 20 characters of pd_id
// in openSheetHeader.
QString newSheetNumber(const QDateTime &now)
{
    return u"PD"_s + now.toString(u"yyyyMMddHHmmss"_s);
}

// The difference is computed from the book quantity and not from the previous count, which is why
// counting a row again replaces the old result instead of adding to it.
void recordCount(ClientDataSet &list, double counted)
{
    list.Edit();
    list.FieldByName(u"pdsl").setFloat(counted);
    setDifference(list);
    list.FieldByName(u"zt").setBoolean(true);
    list.Post();
}

// Both source queries return the part columns under the same names, so one routine serves a new
// sheet and a reopened one. The count and its flag are parameters because stockSql has no such
// columns; for a saved sheet they are in PD_SL and zt.
void appendCountingRow(ClientDataSet &list, ClientDataSet &stock, double counted, bool isCounted)
{
    list.Append();
    list.FieldByName(u"spid").setString(stock.FieldByName(u"P_ID").asString());
    list.FieldByName(u"spmc").setString(stock.FieldByName(u"P_Name").asString());
    list.FieldByName(u"dw").setString(stock.FieldByName(u"P_Unit").asString());
    list.FieldByName(u"lx").setString(stock.FieldByName(u"NoteName").asString());
    // Stored in upper case because countingSearch compares this field with the upper case of the
    // typed text.
    list.FieldByName(u"jm").setString(stock.FieldByName(u"P_NameShort").asString().toUpper());
    list.FieldByName(u"tm").setString(stock.FieldByName(u"P_Tm").asString());
    list.FieldByName(u"kcsl").setFloat(stock.FieldByName(u"Part_SL").asFloat());
    list.FieldByName(u"dj").setCurrency(stock.FieldByName(u"Part_CB").asCurrency());
    list.FieldByName(u"gg").setString(stock.FieldByName(u"P_Type").asString());
    list.FieldByName(u"xh").setString(stock.FieldByName(u"P_Brand").asString());
    list.FieldByName(u"hjwz").setString(stock.FieldByName(u"hjwz").asString());
    list.FieldByName(u"pdsl").setFloat(counted);
    // Has to follow the writes to kcsl, dj and pdsl, since it reads them back from the row.
    setDifference(list);
    // Kept apart from the quantity because 0 is a valid count and must not look like a row still
    // to be counted.
    list.FieldByName(u"zt").setBoolean(isCounted);
    list.Post();
}

ClientDataSet::RowPredicate countingSearch(const QString &text)
{
    if (text.isEmpty()) {
        return {};
    }
    // The text is captured by value, as the predicate is used after this function has returned.
    return [text](const DataPacket &rows, int row) {
        const auto holds = [&](QStringView field, const QString &t) {
            return rows.text(row, rows.fieldIndex(field)).contains(t);
        };
        // Case matters in the first three fields: "ab" finds a jm of "AB12" but not a spid of
        // "AB12".
        return holds(u"spid", text) || holds(u"spmc", text) || holds(u"tm", text) || holds(u"jm", text.toUpper());
    };
}

QString stockSql(const QString &warehouse, const QString &classCode, const NumberTest &quantity, const NumberTest &cost,
                 const QString &code)
{
    QString sql =
        u"SELECT s.P_ID, p.P_Name, p.P_Unit, s.Part_SL, s.Part_CB, c.NoteName, p.P_NameShort, p.P_Tm, "
        "p.P_Brand, p.P_Type, p.hjwz FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID "
        "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE s.W_Name = %1"_s.arg(sql::quoted(warehouse));
    if (!classCode.isEmpty()) {
        sql += u" AND p.P_Specifications = "_s + sql::quoted(classCode);
    }
    if (!code.isEmpty()) {
        // Both places marked %1 receive the same quoted code. The brackets keep the OR from
        // undoing the warehouse and class conditions.
        sql += u" AND (s.P_ID = %1 OR p.P_Tm = %1)"_s.arg(sql::quoted(code));
    }
    return sql + numberTest(u"s.Part_SL"_s, quantity) + numberTest(u"s.Part_CB"_s, cost);
}

QString sheetLinesSql(const QString &sheetId)
{
    // Quantity and cost come from the sheet's own rows and not from Stock, so stock movements
    // since the save don't alter a reopened sheet. Names and shelf are read from PartBasic as they
    // are now. Sorting by id makes the row order repeatable.
    return u"SELECT d.P_ID, p.P_Name, p.P_Unit, c.NoteName, p.P_NameShort, p.P_Tm, d.Part_SL, d.Part_CB, d.PD_SL, "
           "d.zt, p.P_Brand, p.P_Type, p.hjwz FROM StockPD d JOIN PartBasic p ON p.P_ID = d.P_ID "
           "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE d.PD_ID = %1 ORDER BY d.id"_s.arg(
               sql::quoted(sheetId));
}

QString openSheetsSql(const OpenSheetFilter &f)
{
    // StockPD holds one row per counted part with the sheet's data repeated, so DISTINCT folds
    // them into one row as long as the five columns agree.
    QString sql = u"SELECT DISTINCT PD_ID, Date_Time, W_Name, U_Name, Personnel_Name FROM StockPD "
                  "WHERE PDZT = 0 AND Chain_ID = %1"_s.arg(sql::quoted(f.branchId));
    // The permitted list is inserted as ready SQL and must hold at least one quoted name, as an
    // empty list is not valid in every database. A chosen warehouse replaces the list and is not
    // checked against it.
    sql += f.warehouse.isEmpty() ? u" AND W_Name IN (%1)"_s.arg(f.permittedWarehouses)
                                 : u" AND W_Name = "_s + sql::quoted(f.warehouse);
    if (!f.operatorName.isEmpty()) {
        sql += u" AND U_Name = "_s + sql::quoted(f.operatorName);
    }
    if (f.byDate) {
        // Comparing the first ten characters takes in the whole last day: "2024-03-05 17:30" still
        // falls within a range ending on 2024-03-05.
        sql += u" AND substr(Date_Time, 1, 10) BETWEEN %1 AND %2"_s.arg(sql::quoted(f.from.toString(u"yyyy-MM-dd"_s)),
                                                                        sql::quoted(f.to.toString(u"yyyy-MM-dd"_s)));
    }
    return sql;
}

QString postedSheetsSql(const QDate &from, const QDate &to, const QString &warehouse, const QString &operatorName)
{
    // The differences are calculated in the query with the signs setDifference uses: book 10,
    // count 7 and cost 2.5 give yk_sl -3, yk_je -7.5 and Part_zje 25.
    QString sql = u"SELECT id, W_Name, P_ID, P_Name, Part_SL, Part_CB, PD_SL, PDZT, P_Unit, P_Type, Date_Time, U_Name, "
                  "PD_ID, Personnel_Name, PD_SL - Part_SL AS yk_sl, (PD_SL - Part_SL) * Part_CB AS yk_je, "
                  "Part_SL * Part_CB AS Part_zje FROM StockPD WHERE PDZT <> 0 "
                  "AND substr(Date_Time, 1, 10) BETWEEN %1 AND %2"_s.arg(sql::quoted(from.toString(u"yyyy-MM-dd"_s)),
                                                                         sql::quoted(to.toString(u"yyyy-MM-dd"_s)));
    if (!warehouse.isEmpty()) {
        sql += u" AND W_Name = "_s + sql::quoted(warehouse);
    }
    if (!operatorName.isEmpty()) {
        sql += u" AND U_Name = "_s + sql::quoted(operatorName);
    }
    return sql;
}

// The order matters to the user: without a warehouse or sheet number the answer is to start a
// sheet, so those come before the handler, the one refusal that moves the focus.
CountRefusal countRefusal(const QString &warehouse, const QString &sheetId, const QString &handler, int lineCount)
{
    if (warehouse.isEmpty()) {
        return {u"盘点仓库不能为空，请先新建盘点单！"_s};
    }
    if (sheetId.isEmpty()) {
        return {u"请先新建盘点单！"_s};
    }
    if (handler.isEmpty()) {
        return {u"请选择经办人！"_s, CountFocus::Handler};
    }
    if (lineCount == 0) {
        return {u"请选择要盘点的商品信息！"_s};
    }
    return {};
}

DataPacket openSheetHeader(const SheetHeader &h)
{
    DataPacket p({{u"rq"_s, FieldType::String, 20},
                  {u"w_name"_s, FieldType::String, 50},
                  {u"Personnel_Name"_s, FieldType::String, 50},
                  {u"U_name"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"PDZT"_s, FieldType::Integer},
                  {u"pd_id"_s, FieldType::String, 20}});
    const int row = p.appendRow();
    p.setText(row, 0, QString());
    p.setText(row, 1, h.warehouse);
    p.setText(row, 2, h.handler);
    p.setText(row, 3, h.operatorName);
    p.setText(row, 4, h.branchId);
    // Zero is the state openSheetsSql selects by, and postedSheetsSql leaves such rows out.
    p.setInteger(row, 5, 0);
    p.setText(row, 6, h.sheetId);
    return p;
}

// Fills the shared bill header by column number, in step with headerPacket, so a change in the
// order of settledHeaderFields affects both. Unlike there, the date carries no clock time and no
// twentieth field is appended.
DataPacket postHeader(const SheetHeader &h, const QDate &today)
{
    DataPacket p(pickers::settledHeaderFields(u"ghs_id"_s));
    const int row = p.appendRow();
    for (int column : {0, 1, 5, 10, 18}) {
        p.setText(row, column, QString());
    }
    p.setText(row, 2, today.toString(u"yyyy-MM-dd"_s));
    p.setText(row, 3, h.warehouse);
    p.setText(row, 4, h.handler);
    p.setText(row, 6, u"库存盘点"_s);
    p.setText(row, 7, h.operatorName);
    p.setText(row, 8, h.branchId);
    p.setText(row, 9, h.operatorId);
    for (int column : {11, 12, 13, 14}) {
        p.setNumber(row, column, 0);
    }
    p.setBoolean(row, 15, false);
    // Ties the posted bill to its counting sheet; headerPacket leaves this column unset.
    p.setText(row, 16, h.sheetId);
    return p;
}

DataPacket postLines(const ClientDataSet &list, bool uncountedAsZero)
{
    DataPacket lines({{u"P_ID"_s, FieldType::String, 50},
                      {u"kcsl"_s, FieldType::Float},
                      {u"dj"_s, FieldType::Currency},
                      {u"pdsl"_s, FieldType::Float},
                      {u"bz"_s, FieldType::String, 200},
                      {u"Kc_SP"_s, FieldType::Integer},
                      {u"kccb"_s, FieldType::Currency},
                      {u"dw"_s, FieldType::String, 50},
                      {u"dzl"_s, FieldType::Float}});
    const DataPacket &rows = list.packet(); // every row, whatever the search filter shows
    const int spid = rows.fieldIndex(u"spid"), kcsl = rows.fieldIndex(u"kcsl"), dj = rows.fieldIndex(u"dj"),
              pdsl = rows.fieldIndex(u"pdsl"), zt = rows.fieldIndex(u"zt"), dw = rows.fieldIndex(u"dw");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const bool counted = rows.boolean(r, zt);
        // Leaving the row out means the post carries nothing for this part, whereas sending it at
        // 0 declares its whole book quantity missing.
        if (!counted && !uncountedAsZero) {
            continue;
        }
        const int row = lines.appendRow();
        lines.setText(row, 0, rows.text(r, spid));
        lines.setNumber(row, 1, rows.number(r, kcsl));
        lines.setCurrency(row, 2, rows.currency(r, dj));
        // The flag decides, not the stored pdsl: an uncounted row with book quantity 4 goes out as
        // kcsl 4 and pdsl 0, whatever its pdsl holds.
        lines.setNumber(row, 3, counted ? rows.number(r, pdsl) : 0);
        lines.setText(row, 4, QString());
        lines.setInteger(row, 5, 0);
        // The same price fills both dj and kccb, since the counting list carries a single cost per
        // part.
        lines.setCurrency(row, 6, rows.currency(r, dj));
        lines.setText(row, 7, rows.text(r, dw));
        lines.setNumber(row, 8, 1);
    }
    return lines;
}

} // namespace inventory
