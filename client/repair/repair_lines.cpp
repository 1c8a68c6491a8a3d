/*
 * Declares the column layouts of the order's datasets and fills and inspects their rows. The
 * append functions take a plain struct, compute the total through lineTotal and post one complete
 * row, so a caller has no total to pass. Service lines and commission rows are tied by the number
 * in ID: nextLineKey picks it before the line is appended, and keyTaken tests one that came from
 * elsewhere. The functions that scan a dataset move its cursor and put it back before returning.
 */
#include "repair/repair_lines.h"

#include <QSet>
#include <client_dataset.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

// The position of an entry counts as much as its name, since the server reads the columns in this
// order. Dates travel as text of up to 20 characters. Glf and Sjje are Float, unlike the other
// amounts, which are Currency.
QList<FieldDef> headerFields()
{
    return {
        {u"Date_Time"_s, FieldType::String, 20},
        {u"Provide_id"_s, FieldType::String, 20},
        {u"Provide_Name"_s, FieldType::String, 100},
        {u"CarNO"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 250},
        {u"Personnel_Name"_s, FieldType::String, 50},
        {u"wxlb"_s, FieldType::String, 50},
        {u"u_id"_s, FieldType::String, 20},
        {u"U_Name"_s, FieldType::String, 50},
        {u"Quotations_ID"_s, FieldType::String, 20},
        {u"Temp_ID"_s, FieldType::String, 20},
        {u"fkfs"_s, FieldType::String, 50},
        {u"Car_Type"_s, FieldType::String, 100},
        {u"ckmc"_s, FieldType::String, 20},
        {u"Chain_ID"_s, FieldType::String, 50},
        {u"yfje"_s, FieldType::Currency},
        {u"sfje"_s, FieldType::Currency},
        {u"yhje"_s, FieldType::Currency},
        {u"yfk"_s, FieldType::Currency},
        {u"HK_Date_Time"_s, FieldType::String, 20},
        {u"Other_je"_s, FieldType::Currency},
        {u"Linkman"_s, FieldType::String, 50},
        {u"Tel"_s, FieldType::String, 50},
        {u"JC_Date_Time"_s, FieldType::String, 20},
        {u"pj_je"_s, FieldType::Currency},
        {u"wx_je"_s, FieldType::Currency},
        {u"Begin_Date_Time"_s, FieldType::String, 20},
        {u"End_Date_Time"_s, FieldType::String, 20},
        {u"yl"_s, FieldType::String, 20},
        {u"lcs"_s, FieldType::Integer},
        {u"sxr_Tel"_s, FieldType::String, 50},
        {u"gzms"_s, FieldType::String, 200},
        {u"fdjh"_s, FieldType::String, 50},
        {u"cjh"_s, FieldType::String, 50},
        {u"Next_by"_s, FieldType::String, 20},
        {u"old_id"_s, FieldType::String, 20},
        {u"KhHyZt"_s, FieldType::Integer},
        {u"CarType"_s, FieldType::String, 50},
        {u"Next_Lc"_s, FieldType::Integer},
        {u"Bxgs"_s, FieldType::String, 100},
        {u"Bxgs_Dsy"_s, FieldType::String, 50},
        {u"Glf"_s, FieldType::Float},
        {u"Sjje"_s, FieldType::Float},
        {u"Wx_Jdy"_s, FieldType::String, 50},
        {u"Car_Ys"_s, FieldType::String, 50},
        {u"Glf_Bl"_s, FieldType::Float},
        {u"Sjje_Bl"_s, FieldType::Float},
    };
}

// ID ties a line to its commission rows. ze holds the computed total of the line, and sl is a
// Float, so fractional quantities such as 1.5 are kept.
QList<FieldDef> serviceLineFields()
{
    return {
        {u"P_id"_s, FieldType::String, 50},
        {u"r_name"_s, FieldType::String, 100},
        {u"dj"_s, FieldType::Currency},
        {u"dzl"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},
        {u"ze"_s, FieldType::Currency},
        {u"bz"_s, FieldType::String, 200},
        {u"R_Expense"_s, FieldType::Currency},
        {u"R_FetchMoney"_s, FieldType::Currency},
        {u"R_BZ"_s, FieldType::String, 100},
        // Every name of the line's staff: the commission rows hold each of them, so the text is
        // never cut short of them.
        {u"Personnel_Name"_s, FieldType::Memo},
        {u"ID"_s, FieldType::Integer},
    };
}

// Part lines have no ID, because no commission rows hang on them. Their total is called zje, where
// a service line calls it ze. The columns from Ghs_id on describe the supplier side of a
// transferred part and are not filled by appendPartLine.
QList<FieldDef> partLineFields()
{
    return {
        {u"p_id"_s, FieldType::String, 50},
        {u"p_name"_s, FieldType::String, 100},
        {u"dj"_s, FieldType::Currency},
        {u"dzl"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},
        {u"zje"_s, FieldType::Currency},
        {u"bz"_s, FieldType::String, 200},
        {u"P_Unit"_s, FieldType::String, 50},
        {u"P_Import"_s, FieldType::Boolean},
        {u"p_type"_s, FieldType::String, 50},
        {u"W_Name"_s, FieldType::String, 50},
        {u"P_Brand"_s, FieldType::String, 50},
        {u"cx"_s, FieldType::String, 50},
        {u"cb"_s, FieldType::Currency},
        {u"Kc_SP"_s, FieldType::Integer},
        {u"Ghs_id"_s, FieldType::String, 20},
        {u"Ghs_Name"_s, FieldType::String, 200},
        {u"rkje"_s, FieldType::Float},
        {u"rkqk"_s, FieldType::Boolean},
        {u"rkfkfs"_s, FieldType::String, 50},
        {u"rksl"_s, FieldType::Float},
    };
}

// Several rows may carry the same ID, one for each person who served the line. R_Expense,
// R_FetchMoney and R_BZ have the same names and types as in the service line.
QList<FieldDef> commissionFields()
{
    return {
        {u"ygid"_s, FieldType::String, 50},    {u"ygmc"_s, FieldType::String, 50},
        {u"tcje"_s, FieldType::Currency},      {u"mcjm"_s, FieldType::String, 20},
        {u"bz"_s, FieldType::String, 50},      {u"ID"_s, FieldType::Integer},
        {u"R_Expense"_s, FieldType::Currency}, {u"R_FetchMoney"_s, FieldType::Currency},
        {u"R_BZ"_s, FieldType::String, 100},   {u"tczt"_s, FieldType::String, 20},
        {u"tcbl"_s, FieldType::Float},
    };
}

Currency lineTotal(Currency price, double quantity, double rate)
{
    // The money function takes the rate before the quantity, the reverse of this signature. Both
    // are double, so the compiler would not notice a swap. A price of 100, a quantity of 2 and a
    // rate of 0.9 give 180.
    return money::lineTotal(price, rate, quantity);
}

namespace {

// Returns 0 for a dataset without rows, and also when no key is above 0.
qint64 largestKey(ClientDataSet &rows)
{
    qint64 largest = 0;
    // The scan moves the dataset's own cursor, so the position is kept here and restored below;
    // otherwise the caller's current row would change.
    const int at = rows.RecNo();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        largest = std::max(largest, rows.FieldByName(u"ID").asInteger());
    }
    rows.setRecNo(at);
    return largest;
}

} // namespace

// Commission rows count too, so that a new line cannot pick up rows that still carry a higher key
// than any line. With line keys 3 and 7 and a commission key 9 the result is 10; with both
// datasets empty it is 1. Nothing is reserved: a second call before the new row is posted returns
// the same key.
qint64 nextLineKey(ClientDataSet &lines, ClientDataSet &commissions)
{
    return std::max(largestKey(lines), largestKey(commissions)) + 1;
}

// Looks at the lines alone, not at the commission rows, and stops at the first match.
bool keyTaken(ClientDataSet &lines, qint64 key)
{
    bool taken = false;
    const int at = lines.RecNo();
    // After a match Next still runs once before the condition is tested, so the cursor ends one
    // row further on. That does no harm, as the position is restored afterwards.
    for (lines.First(); !lines.Eof() && !taken; lines.Next()) {
        taken = lines.FieldByName(u"ID").asInteger() == key;
    }
    lines.setRecNo(at);
    return taken;
}

// Both limits are allowed: 0 and 1 pass, as does 0.85, while 1.2 and -0.1 are refused. The rate is
// a fraction, so a discount typed as 85 gets the first message.
QString rateRefusal(double rate)
{
    if (rate > 1) {
        return QString::fromUtf16(rateAboveOne);
    }
    if (rate < 0) {
        return QString::fromUtf16(rateBelowZero);
    }
    return {};
}

// The last name gets its semicolon too: A and B become "A;B;". An empty list gives an empty
// string.
QString staffList(const QStringList &names)
{
    QString list;
    for (const QString &name : names) {
        list += name + u';';
    }
    return list;
}

void appendPartLine(ClientDataSet &parts, const PartLine &l)
{
    parts.Append();
    parts.FieldByName(u"p_id").setString(l.partId);
    parts.FieldByName(u"p_name").setString(l.partName);
    parts.FieldByName(u"P_Unit").setString(l.unit);
    parts.FieldByName(u"p_type").setString(l.size);
    parts.FieldByName(u"P_Brand").setString(l.brand);
    parts.FieldByName(u"cx").setString(l.partClass);
    // Stays 0 unless the caller marks the line; 1 is the mark of a temporary part.
    parts.FieldByName(u"Kc_SP").setInteger(l.notStocked);
    parts.FieldByName(u"dj").setCurrency(l.price.rounded(4));
    parts.FieldByName(u"sl").setFloat(l.quantity);
    parts.FieldByName(u"dzl").setFloat(l.rate);
    // Computed here from the price, quantity and rate of the struct, so a new row's total cannot
    // come from a stale value of the caller.
    parts.FieldByName(u"zje").setCurrency(lineTotal(l.price, l.quantity, l.rate));
    parts.FieldByName(u"bz").setString(l.remark);
    parts.FieldByName(u"W_Name").setString(l.warehouse);
    parts.FieldByName(u"cb").setCurrency(l.cost);
    // The supplier and receipt columns and P_Import are still unset in the posted row. A
    // transferred part needs its Ghs_id written separately, or hasTransferredPart will not count
    // it.
    parts.Post();
}

// The key is stored as given, without a test for duplicates, and is 0 if the caller leaves it out.
// Take it from nextLineKey, or check it with keyTaken, before calling.
void appendServiceLine(ClientDataSet &services, const ServiceLine &l)
{
    services.Append();
    services.FieldByName(u"P_id").setString(l.itemId);
    services.FieldByName(u"r_name").setString(l.itemName);
    services.FieldByName(u"dj").setCurrency(l.price.rounded(4));
    services.FieldByName(u"sl").setFloat(l.quantity);
    services.FieldByName(u"dzl").setFloat(l.rate);
    services.FieldByName(u"ze").setCurrency(lineTotal(l.price, l.quantity, l.rate));
    services.FieldByName(u"bz").setString(l.remark);
    services.FieldByName(u"R_Expense").setCurrency(l.expense);
    services.FieldByName(u"R_FetchMoney").setCurrency(l.fetchMoney);
    services.FieldByName(u"R_BZ").setString(l.itemRemark);
    // Expected in the form staffList builds; the text is not checked against the commission rows,
    // which the caller adds under the same key.
    services.FieldByName(u"Personnel_Name").setString(l.staff);
    services.FieldByName(u"ID").setInteger(l.key);
    services.Post();
}

bool hasTransferredPart(ClientDataSet &parts)
{
    bool found = false;
    const int at = parts.RecNo();
    for (parts.First(); !parts.Eof() && !found; parts.Next()) {
        // A supplier id made only of spaces counts as none, so the line is not taken for a
        // transferred part.
        found = !parts.FieldByName(u"Ghs_id").asString().trimmed().isEmpty();
    }
    parts.setRecNo(at);
    return found;
}

} // namespace repair
