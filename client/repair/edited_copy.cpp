/*
 * Opens the print copy of a settled bill from the saved copy or from the bill itself, and turns it
 * into lines, packets and footer amounts. The line queries name their columns alike for both
 * sources, so the append functions read either result without knowing its origin and work out the
 * totals themselves. The fill functions go the other way and pack a header and the edited lines.
 * The footer rules form a chain: charges or a bill rate set the discount, the discount sets the
 * paid amount, and that sets the debt. The datasets and amounts belong to the caller; nothing is
 * remembered here between calls.
 */
#include "repair/edited_copy.h"

#include "repair/repair_lines.h"
#include "repair/settlement_lines.h"

#include <client_dataset.h>
#include <cmath>
#include <sql_literal.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace repair::edited_copy {

namespace {

// These two go into wx_zt of the line packet. They must stay equal to the literals 1 and 0 in the
// where clauses of serviceLinesSql and partLinesSql, or lines would be read back as the wrong
// kind.
constexpr int serviceLine = 1;
constexpr int partLine = 0;

// A field that the query did not select reads as empty text, so rows from queries with fewer
// columns can be passed in.
QString textOf(ClientDataSet &rows, const QString &field)
{
    return rows.FindField(field) ? rows.FieldByName(field).asString() : QString();
}

// Follows the same rule as textOf: a column that is not there counts as 0.
double numberOf(ClientDataSet &rows, const QString &field)
{
    return rows.FindField(field) ? rows.FieldByName(field).asFloat() : 0;
}

// A number that does not convert to Currency becomes a zero price, so the line is still added.
Currency priceOf(ClientDataSet &rows)
{
    return Currency::fromDouble(numberOf(rows, u"dj"_s)).value_or(Currency());
}

double quantityOf(ClientDataSet &rows)
{
    // Quantities are brought to four decimals: 1.23456 becomes 12345.6, is rounded to 12346 and
    // gives 1.2346. This drops floating-point remainders before the line total is worked out.
    return std::round(numberOf(rows, u"sl"_s) * 10000) / 10000;
}

bool markOf(ClientDataSet &rows)
{
    return numberOf(rows, u"Temp_Zt"_s) != 0;
}

Currency absolute(Currency amount)
{
    return amount.units() < 0 ? -amount : amount;
}

} // namespace

QList<FieldDef> serviceFields()
{
    QList<FieldDef> fields = serviceLineFields();
    // Temp_Zt is added at the end so that the shared field list keeps its own order.
    // appendServiceRows and fillLinePacket both need this field.
    fields.append({u"Temp_Zt"_s, FieldType::Boolean});
    return fields;
}

QList<FieldDef> partFields()
{
    QList<FieldDef> fields = settledPartLineFields();
    fields.append({u"Temp_Zt"_s, FieldType::Boolean});
    return fields;
}

QString copyHeaderSql(const QString &id)
{
    return u"select Date_Time, Personnel_Name, Settlement, Qt_je, YH_je, bz from PJ_CK_Temp where id = "_s +
           sql::quoted(id);
}

// The texts picked by fromCopy are fixed SQL fragments; the bill id is the one outside value and
// goes through sql::quoted. The settled bill gets a literal 0 under the name Temp_Zt, so its lines
// open unmarked.
QString serviceLinesSql(const QString &id, bool fromCopy)
{
    const QString table = fromCopy ? u"StockChange_Temp"_s : u"StockChange"_s;
    const QString mark = fromCopy ? u"a.Temp_Zt"_s : u"0"_s;
    // The copy keeps no staff; its lines print the staff of the settled bill's line of that item.
    const QString staff = fromCopy ? u"COALESCE((select max(s.Personnel_Name_wx) from StockChange s where s.id = a.id "
                                     "and s.wx_zt = 1 and s.P_ID = a.P_ID), '')"_s
                                   : u"COALESCE(a.Personnel_Name_wx, '')"_s;
    // The left join keeps a line whose item is no longer in RepairBasic and gives it an empty
    // name. Ordering by Auto_ID makes the line order repeatable between openings.
    return u"select a.P_ID, COALESCE(r.R_Name, '') as R_Name, a.dj, a.dzl, abs(a.sl) as sl, a.bz, "_s + staff +
           u" as Personnel_Name, "_s + mark + u" as Temp_Zt from "_s + table +
           u" a left join RepairBasic r on a.P_ID = r.R_ID where a.id = "_s + sql::quoted(id) +
           u" and a.wx_zt = 1 order by a.Auto_ID"_s;
}

// Two selects are joined: stocked parts, whose texts come from PartBasic, and temporary parts,
// whose name is stored on the line itself. A union matches columns by position, so a column added
// to one half must be added at the same place in the other.
QString partLinesSql(const QString &id, bool fromCopy)
{
    const QString table = fromCopy ? u"StockChange_Temp"_s : u"StockChange"_s;
    const QString mark = fromCopy ? u"a.Temp_Zt"_s : u"0"_s;
    const QString temporaryUnit = fromCopy ? u"''"_s : u"a.T_P_Unit"_s;
    // For the settled bill the unit on the line steps in when PartBasic has none; for the copy the
    // fallback is empty text.
    const QString stockedUnit = fromCopy ? u"COALESCE(b.P_Unit, '')"_s : u"COALESCE(b.P_Unit, a.T_P_Unit)"_s;
    const QString number = sql::quoted(id);
    const QString amounts = u"a.dj, a.dzl, abs(a.sl) as sl, a.bz, a.W_Name as w_name, "_s;
    // Auto_ID is selected in both halves because the final order by sorts the combined result and
    // can name just its columns. It mixes stocked and temporary parts back into one sequence
    // instead of listing one kind after the other.
    return u"select a.P_ID, COALESCE(b.P_Name, '') as P_Name, COALESCE(b.P_Type, '') as P_Type, "_s + stockedUnit +
           u" as P_Unit, COALESCE(b.P_Brand, '') as P_Brand, "_s + amounts + u"0 as Kc_SP, "_s + mark +
           u" as Temp_Zt, a.Auto_ID from "_s + table + u" a left join PartBasic b on a.P_ID = b.P_ID where a.id = "_s +
           number +
           u" and a.wx_zt = 0 and a.TempSpxx_Kc_SP <> 1 union all select a.P_ID, a.TempSpxx_Spmc as P_Name, "_s +
           u"'' as P_Type, "_s + temporaryUnit + u" as P_Unit, '' as P_Brand, "_s + amounts + u"1 as Kc_SP, "_s + mark +
           u" as Temp_Zt, a.Auto_ID from "_s + table + u" a where a.id = "_s + number +
           u" and a.wx_zt = 0 and a.TempSpxx_Kc_SP = 1 order by Auto_ID"_s;
}

// KhHyZt decides where the party is looked up: 0 reads CustomerBasic, any other value reads
// Member. Both branches rename address and balance to C_Address and C_Money, so the reader of the
// row needs no second case. If the party has no record, the left join still returns the bill, with
// an empty address and 0.
QString printPartySql(const QString &id, int KhHyZt)
{
    const QString common = u"a.yl, a.lcs, a.fdjh, a.sxr_Tel, a.Next_by, a.Next_Lc, a.KhHyZt, a.yfk_je, a.Bxgs, "
                           "a.Bxgs_Dsy, a.Linkman"_s;
    if (KhHyZt == 0) {
        return u"select COALESCE(b.C_Address, '') as C_Address, COALESCE(b.C_Money, 0) as C_Money, "_s + common +
               u" from PJ_CK a left join CustomerBasic b on a.C_id = b.C_ID where a.id = "_s + sql::quoted(id);
    }
    return u"select COALESCE(m.M_Address, '') as C_Address, COALESCE(m.M_Money, 0) as C_Money, "_s + common +
           u" from PJ_CK a left join Member m on a.C_id = m.M_ID where a.id = "_s + sql::quoted(id);
}

// Adds to what services already holds, so a caller that reloads must empty it first. The dataset
// has to be open with the fields of serviceFields.
void appendServiceRows(ClientDataSet &rows, ClientDataSet &services)
{
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Price and rounded quantity are taken once and used both for the stored fields and for
        // lineTotal, so the total agrees with the numbers shown beside it.
        const Currency price = priceOf(rows);
        const double quantity = quantityOf(rows);
        const double rate = numberOf(rows, u"dzl"_s);
        services.Append();
        services.FieldByName(u"P_id").setString(textOf(rows, u"P_ID"_s));
        services.FieldByName(u"r_name").setString(textOf(rows, u"R_Name"_s));
        services.FieldByName(u"dj").setCurrency(price);
        services.FieldByName(u"sl").setFloat(quantity);
        services.FieldByName(u"dzl").setFloat(rate);
        services.FieldByName(u"ze").setCurrency(lineTotal(price, quantity, rate));
        services.FieldByName(u"bz").setString(textOf(rows, u"bz"_s).trimmed());
        services.FieldByName(u"Personnel_Name").setString(textOf(rows, u"Personnel_Name"_s));
        services.FieldByName(u"Temp_Zt").setBoolean(markOf(rows));
        services.Post();
    }
}

// Works like appendServiceRows, with the fields of partFields; existing lines are likewise kept.
void appendPartRows(ClientDataSet &rows, ClientDataSet &parts)
{
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const Currency price = priceOf(rows);
        const double quantity = quantityOf(rows);
        const double rate = numberOf(rows, u"dzl"_s);
        parts.Append();
        parts.FieldByName(u"p_id").setString(textOf(rows, u"P_ID"_s));
        parts.FieldByName(u"p_name").setString(textOf(rows, u"P_Name"_s));
        parts.FieldByName(u"p_type").setString(textOf(rows, u"P_Type"_s));
        parts.FieldByName(u"P_Unit").setString(textOf(rows, u"P_Unit"_s));
        parts.FieldByName(u"P_Brand").setString(textOf(rows, u"P_Brand"_s));
        parts.FieldByName(u"dj").setCurrency(price);
        parts.FieldByName(u"sl").setFloat(quantity);
        parts.FieldByName(u"dzl").setFloat(rate);
        // The queries already drop the sign of the quantity; absolute() also covers a negative
        // price or rate, so a total of -20 is stored as 20.
        parts.FieldByName(u"zje").setCurrency(absolute(lineTotal(price, quantity, rate)));
        parts.FieldByName(u"bz").setString(textOf(rows, u"bz"_s));
        parts.FieldByName(u"W_Name").setString(textOf(rows, u"w_name"_s));
        // The part queries have no columns for cx and cb, so both get fixed empty values.
        parts.FieldByName(u"cx").setString(QString());
        // The query's marker, 1 for a temporary part and 0 for a stocked one, is kept on the line
        // because fillLinePacket sends it on.
        parts.FieldByName(u"Kc_SP").setInteger(int(numberOf(rows, u"Kc_SP"_s)));
        parts.FieldByName(u"cb").setCurrency(Currency());
        parts.FieldByName(u"Temp_Zt").setBoolean(markOf(rows));
        parts.Post();
    }
}

// Creates the field list first and then posts exactly one row, so CDS_Dj can be passed in without
// any structure. The amounts are copied as given; nothing checks here that they add up.
void fillHeaderPacket(ClientDataSet &CDS_Dj, const CopyHeader &h)
{
    CDS_Dj.createDataSet({
        {u"id"_s, FieldType::String, 20},
        {u"Date_Time"_s, FieldType::String, 20},
        {u"C_id"_s, FieldType::String, 20},
        {u"C_Name"_s, FieldType::String, 100},
        {u"CarNO"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 250},
        {u"Personnel_Name"_s, FieldType::String, 50},
        {u"U_Name"_s, FieldType::String, 50},
        {u"Settlement"_s, FieldType::String, 50},
        {u"Chain_ID"_s, FieldType::String, 50},
        {u"YS_je"_s, FieldType::Currency},
        {u"SS_je"_s, FieldType::Currency},
        {u"YH_je"_s, FieldType::Currency},
        {u"Qt_je"_s, FieldType::Currency},
    });
    CDS_Dj.Append();
    // The names in this table must match the fields created above, since FieldByName looks them up
    // as text. A new text field needs an entry in both places.
    const QList<std::pair<const char16_t *, QString>> texts = {
        {u"id", h.id},
        {u"Date_Time", h.Date_Time},
        {u"C_id", h.C_id},
        {u"C_Name", h.C_Name},
        {u"CarNO", h.CarNO},
        {u"bz", h.bz},
        {u"Personnel_Name", h.Personnel_Name},
        {u"U_Name", h.U_Name},
        {u"Settlement", h.Settlement},
        {u"Chain_ID", h.Chain_ID},
    };
    for (const auto &[field, value] : texts) {
        CDS_Dj.FieldByName(QString::fromUtf16(field)).setString(value);
    }
    CDS_Dj.FieldByName(u"YS_je").setCurrency(h.YS_je);
    CDS_Dj.FieldByName(u"SS_je").setCurrency(h.SS_je);
    CDS_Dj.FieldByName(u"YH_je").setCurrency(h.YH_je);
    CDS_Dj.FieldByName(u"Qt_je").setCurrency(h.Qt_je);
    CDS_Dj.Post();
}

// Walks both datasets with their own cursors and leaves each at its end, so a caller that shows
// them in a grid must put the current row back itself.
void fillLinePacket(ClientDataSet &Cds_Mx, ClientDataSet &services, ClientDataSet &parts)
{
    Cds_Mx.createDataSet({
        {u"P_ID"_s, FieldType::String, 50},
        {u"Dj"_s, FieldType::Float},
        {u"Sl"_s, FieldType::Float},
        {u"dzl"_s, FieldType::Float},
        // As wide as a warehouse name may be: a narrower field would get the copy of a line from a
        // long-named warehouse refused.
        {u"W_Name"_s, FieldType::String, 50},
        {u"P_Name"_s, FieldType::String, lineTextWidth},
        {u"Temp_Zt"_s, FieldType::Boolean},
        {u"TempSpxx_Kc_SP"_s, FieldType::Integer},
        {u"wx_zt"_s, FieldType::Integer},
        {u"bz"_s, FieldType::String, lineTextWidth},
    });
    // One routine serves both kinds of line because the datasets differ in the names of the code
    // and name fields, while dj, sl, dzl, bz and Temp_Zt are called the same in both.
    auto append = [&Cds_Mx](ClientDataSet &from, const QString &id, const QString &name, const QString &warehouse,
                            int temporaryPart, int kind) {
        Cds_Mx.Append();
        Cds_Mx.FieldByName(u"P_ID").setString(from.FieldByName(id).asString());
        Cds_Mx.FieldByName(u"Dj").setFloat(from.FieldByName(u"dj").asCurrency().toDouble());
        Cds_Mx.FieldByName(u"Sl").setFloat(from.FieldByName(u"sl").asFloat());
        Cds_Mx.FieldByName(u"dzl").setFloat(from.FieldByName(u"dzl").asFloat());
        Cds_Mx.FieldByName(u"W_Name").setString(warehouse);
        // The cut matches the width of the field created above: a name of 60 characters keeps its
        // first 50.
        Cds_Mx.FieldByName(u"P_Name").setString(from.FieldByName(name).asString().left(lineTextWidth));
        Cds_Mx.FieldByName(u"Temp_Zt").setBoolean(from.FieldByName(u"Temp_Zt").asBoolean());
        Cds_Mx.FieldByName(u"TempSpxx_Kc_SP").setInteger(temporaryPart);
        Cds_Mx.FieldByName(u"wx_zt").setInteger(kind);
        Cds_Mx.FieldByName(u"bz").setString(from.FieldByName(u"bz").asString().left(lineTextWidth));
        Cds_Mx.Post();
    };
    for (services.First(); !services.Eof(); services.Next()) {
        // A service line has no warehouse and cannot be a temporary part, hence the empty text and
        // the 0.
        append(services, u"P_id"_s, u"r_name"_s, QString(), 0, serviceLine);
    }
    for (parts.First(); !parts.Eof(); parts.Next()) {
        append(parts, u"p_id"_s, u"p_name"_s, parts.FieldByName(u"W_Name").asString(),
               int(parts.FieldByName(u"Kc_SP").asInteger()), partLine);
    }
}

// Takes the discount off the total and treats the rest as paid. With a total of 100 and a discount
// of 10, paid becomes 90 and the debt 100 - 90 - 10 = 0. A paid amount typed earlier is replaced.
void setDiscount(CopyAmounts &a, Currency discount)
{
    a.discount = discount;
    a.paid = a.total - a.discount;
    setPaid(a, a.paid);
}

// The total must be set before setDiscount runs, because paid and debt are derived from it. For 60
// + 30 + 10 with a discount of 10 the total is 100 and paid is 90.
void setCharges(CopyAmounts &a, Currency parts, Currency labour, Currency other)
{
    a.parts = parts;
    a.labour = labour;
    a.other = other;
    a.total = parts + labour + other;
    // The discount stays in force when the lines change, so the debt is not shown negative.
    setDiscount(a, a.discount);
}

// The end of the chain: it changes nothing but paid and debt, so a part payment leaves the
// discount alone. Total 100, discount 10 and paid 50 leave a debt of 40.
void setPaid(CopyAmounts &a, Currency paid)
{
    a.paid = paid;
    a.debt = a.total - a.paid - a.discount;
}

// The rate is the share that is kept: 0.9 on a total of 100 keeps 90 and gives a discount of 10.
// The discount is then held as an amount, so when setCharges later raises the total to 200 it is
// still 10.
void setBillRate(CopyAmounts &a, double rate)
{
    a.billRate = rate;
    // If the product does not convert to Currency, the whole total is kept and the discount
    // becomes 0.
    const Currency kept = Currency::fromDouble(rate * a.total.toDouble()).value_or(a.total);
    setDiscount(a, a.total - kept);
}

} // namespace repair::edited_copy
