/*
 * Defines the field lists of picked lines and bills, and moves picked lines between structs and a
 * ClientDataSet. A candidate row and the quantity dialog's entry become a PickedStockLine, which
 * is appended to the dataset as one posted record and can later be read back as a struct. An edit
 * of price or quantity in the dataset leaves the stored total stale until refreshTotals has run.
 * New and refreshed totals go through the same rounding function, which is what lets them be
 * compared exactly. Nothing is kept here between calls: the functions work on the dataset passed
 * in and on its cursor.
 */
#include "pickers/picked_lines.h"

#include <cmath>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

// This list is the common start of billLineFields and pickedStockLineFields, so a field inserted
// or moved here shifts the positions of the later fields in both.
QList<FieldDef> partLineFields()
{
    return {
        {u"P_ID"_s, FieldType::String, 50},
        {u"P_Name"_s, FieldType::String, 50},
        {u"T_P_Unit"_s, FieldType::String, 50},
        {u"T_P_Tm"_s, FieldType::String, 20},
        {u"dj"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},
        {u"zje"_s, FieldType::Float},
        {u"bz"_s, FieldType::String, 150},
        {u"dzl"_s, FieldType::Float},
        {u"P_Type"_s, FieldType::String, 50},
        {u"P_Brand"_s, FieldType::String, 50},
        {u"P_Address"_s, FieldType::String, 100},
    };
}

QList<FieldDef> settledHeaderFields(const QString &counterpartyField)
{
    return {
        {counterpartyField, FieldType::String, 20},
        {u"Ghs_Name"_s, FieldType::String, 200},
        {u"rq"_s, FieldType::String, 20},
        {u"ckmc"_s, FieldType::String, 50},
        {u"ygmc"_s, FieldType::String, 50},
        {u"fkfs"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 200},
        {u"U_name"_s, FieldType::String, 20},
        {u"Chain_ID"_s, FieldType::String, 20},
        {u"u_id"_s, FieldType::String, 20},
        {u"old_id"_s, FieldType::String, 20},
        {u"yfje"_s, FieldType::Float},
        {u"sfje"_s, FieldType::Float},
        {u"yhje"_s, FieldType::Float},
        {u"yfk"_s, FieldType::Float},
        {u"Print"_s, FieldType::Boolean},
        {u"DD_ID"_s, FieldType::String, 20},
        {u"zt"_s, FieldType::Integer},
        {u"InvoiceNO"_s, FieldType::String, 50},
    };
}

// The first fourteen fields, up to Kc_SP, match pickedStockLineFields. From the fifteenth on the
// two differ (T_Dj here, cx there), so values cannot be carried over by position beyond that
// point.
QList<FieldDef> billLineFields()
{
    return partLineFields() + QList<FieldDef>{
                                  {u"Useful_Life"_s, FieldType::String, 20},
                                  {u"Kc_SP"_s, FieldType::Integer},
                                  {u"T_Dj"_s, FieldType::Float},
                                  {u"T_Sl"_s, FieldType::Float},
                                  {u"P_Costing"_s, FieldType::String, 20},
                              };
}

QList<FieldDef> pickedStockLineFields()
{
    return partLineFields() + QList<FieldDef>{
                                  {u"Useful_Life"_s, FieldType::String, 20},
                                  {u"Kc_SP"_s, FieldType::Integer},
                                  {u"cx"_s, FieldType::String, 50},
                              };
}

double pickedLineTotal(double price, double quantity, double rate)
{
    // Scaling by 10000 turns the fourth decimal into the unit that std::round works on, with
    // halves going away from zero. If lineTotal gives 10.123456, then 101234.56 rounds to 101235
    // and the result is 10.1235.
    return std::round(master_data::lineTotal(price, quantity, rate) * 10000) / 10000;
}

// Reads whichever row the candidate's cursor is on, so the caller must have positioned it. The
// candidate query has to deliver the unit and barcode as P_Unit and P_Tm; they are stored later as
// T_P_Unit and T_P_Tm. usefulLife is not set and stays empty.
PickedStockLine pickedStockLine(ClientDataSet &candidate, const master_data::LineEntry &entry)
{
    PickedStockLine line;
    line.partId = candidate.FieldByName(u"P_ID").asString();
    line.partName = candidate.FieldByName(u"P_Name").asString();
    line.unit = candidate.FieldByName(u"P_Unit").asString();
    line.barcode = candidate.FieldByName(u"P_Tm").asString();
    line.price = entry.price.toDouble();
    line.quantity = entry.quantity;
    line.discountRate = entry.discountRate;
    line.total = pickedLineTotal(line.price, line.quantity, line.discountRate);
    line.remark = entry.remark;
    line.partSize = candidate.FieldByName(u"P_Type").asString();
    line.brand = candidate.FieldByName(u"P_Brand").asString();
    line.origin = candidate.FieldByName(u"P_Address").asString();
    line.notStockManaged = int(candidate.FieldByName(u"Kc_SP").asInteger());
    line.category = candidate.FieldByName(u"cx").asString();
    return line;
}

// The total is stored as it stands in `line`, without being recalculated. Nothing here looks for
// the same part among the existing records, so picking a part twice gives two lines.
void appendPickedStockLine(ClientDataSet &lines, const PickedStockLine &line)
{
    lines.Append();
    lines.FieldByName(u"P_ID").setString(line.partId);
    lines.FieldByName(u"P_Name").setString(line.partName);
    lines.FieldByName(u"T_P_Unit").setString(line.unit);
    lines.FieldByName(u"T_P_Tm").setString(line.barcode);
    lines.FieldByName(u"dj").setFloat(line.price);
    lines.FieldByName(u"sl").setFloat(line.quantity);
    lines.FieldByName(u"zje").setFloat(line.total);
    lines.FieldByName(u"bz").setString(line.remark);
    lines.FieldByName(u"dzl").setFloat(line.discountRate);
    lines.FieldByName(u"P_Type").setString(line.partSize);
    lines.FieldByName(u"P_Brand").setString(line.brand);
    lines.FieldByName(u"P_Address").setString(line.origin);
    lines.FieldByName(u"Useful_Life").setString(line.usefulLife);
    lines.FieldByName(u"Kc_SP").setInteger(line.notStockManaged);
    lines.FieldByName(u"cx").setString(line.category);
    lines.Post();
}

void refreshTotals(ClientDataSet &lines)
{
    if (lines.IsEmpty()) {
        return;
    }
    // The loop below moves the dataset's own cursor, so the record number is kept to put the
    // operator back on the same line at the end.
    const int current = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const double total = pickedLineTotal(lines.FieldByName(u"dj").asFloat(), lines.FieldByName(u"sl").asFloat(),
                                             lines.FieldByName(u"dzl").asFloat());
        // Exact comparison of doubles works because the stored total came from the same function:
        // unchanged inputs give the identical value, and the line is left without an Edit and
        // Post. With price 10, quantity 3 and rate 0.9 the total is 27; after the quantity is
        // changed to 4 the result is 36, so the line is rewritten.
        if (lines.FieldByName(u"zje").asFloat() != total) {
            lines.Edit();
            lines.FieldByName(u"zje").setFloat(total);
            lines.Post();
        }
    }
    lines.setRecNo(current);
}

// Returns totals as stored, so refreshTotals has to run first if a price or quantity was edited. A
// dataset that is not open yields an empty list.
QList<PickedStockLine> pickedStockLines(ClientDataSet &lines)
{
    QList<PickedStockLine> result;
    if (!lines.active()) {
        return result;
    }
    const int current = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        PickedStockLine line;
        line.partId = lines.FieldByName(u"P_ID").asString();
        // A record without a part code is left out of the result; `continue` still runs Next, so
        // the loop moves on.
        if (line.partId.isEmpty()) {
            continue;
        }
        line.partName = lines.FieldByName(u"P_Name").asString();
        line.unit = lines.FieldByName(u"T_P_Unit").asString();
        line.barcode = lines.FieldByName(u"T_P_Tm").asString();
        line.price = lines.FieldByName(u"dj").asFloat();
        line.quantity = lines.FieldByName(u"sl").asFloat();
        line.total = lines.FieldByName(u"zje").asFloat();
        line.remark = lines.FieldByName(u"bz").asString();
        line.discountRate = lines.FieldByName(u"dzl").asFloat();
        line.partSize = lines.FieldByName(u"P_Type").asString();
        line.brand = lines.FieldByName(u"P_Brand").asString();
        line.origin = lines.FieldByName(u"P_Address").asString();
        line.usefulLife = lines.FieldByName(u"Useful_Life").asString();
        line.notStockManaged = int(lines.FieldByName(u"Kc_SP").asInteger());
        line.category = lines.FieldByName(u"cx").asString();
        result << line;
    }
    // With no current record there is no position to restore, so the cursor is moved back only for
    // a positive record number.
    if (current > 0) {
        lines.setRecNo(current);
    }
    return result;
}

// The column names must stay in step with linePriceOptions, which reads the same four by name from
// the result.
QString linePricesSql(const QString &partId)
{
    return u"SELECT P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3, Lately_PurchasePrice FROM PartBasic "
           "WHERE P_ID = %1"_s.arg(sql::quoted(partId));
}

// Reads the current row of the opened linePricesSql result. All four options are returned in this
// order whatever their values, a zero price included.
QList<master_data::PriceOption> linePriceOptions(ClientDataSet &prices)
{
    return {
        {u"计划进价1"_s, prices.FieldByName(u"P_PurchasePrice1").asCurrency()},
        {u"计划进价2"_s, prices.FieldByName(u"P_PurchasePrice2").asCurrency()},
        {u"计划进价3"_s, prices.FieldByName(u"P_PurchasePrice3").asCurrency()},
        {u"最近进价"_s, prices.FieldByName(u"Lately_PurchasePrice").asCurrency()},
    };
}

} // namespace pickers
