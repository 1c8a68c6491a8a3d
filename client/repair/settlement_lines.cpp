/*
 * Turns the fetched rows of a vehicle's dispatches and requisitions into lines of a settlement,
 * and supplies the field lists its packets are created with. The two take functions walk their
 * source from First to Eof, fill a ServiceLine or PartLine from each row and pass it to the append
 * helpers, collecting document ids in order of first appearance. They add to the targets without
 * emptying them, so these must already be open with the fields written here; copyRows instead
 * recreates its target. All of them move the cursors of the data sets they are given.
 */
#include "repair/settlement_lines.h"

#include "repair/repair_lines.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// Trimming lets ids padded with blanks compare equal: "P1 " and "P1" count as one dispatch, and a
// commission still finds its line.
QString text(ClientDataSet &row, QStringView name)
{
    return row.FieldByName(name).asString().trimmed();
}

} // namespace

QList<FieldDef> settlementHeaderFields()
{
    QList<FieldDef> fields = headerFields();
    // Matched without regard to case, so a header field spelled "cartype" would be dropped as
    // well.
    fields.removeIf([](const FieldDef &f) { return f.name.compare(u"CarType"_s, Qt::CaseInsensitive) == 0; });
    fields.append({u"Pgd_IDs"_s, FieldType::String, 400});
    fields.append({u"Lld_IDs"_s, FieldType::String, 400});
    return fields;
}

QList<FieldDef> settledPartLineFields()
{
    return {
        {u"p_id"_s, FieldType::String, 50},   {u"p_name"_s, FieldType::String, 100},
        {u"dj"_s, FieldType::Currency},       {u"dzl"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},          {u"zje"_s, FieldType::Currency},
        {u"bz"_s, FieldType::String, 200},    {u"P_Unit"_s, FieldType::String, 50},
        {u"P_Import"_s, FieldType::Boolean},  {u"p_type"_s, FieldType::String, 50},
        {u"W_Name"_s, FieldType::String, 50}, {u"P_Brand"_s, FieldType::String, 50},
        {u"cx"_s, FieldType::String, 50},     {u"Kc_SP"_s, FieldType::Integer},
        {u"cb"_s, FieldType::Currency},
    };
}

QList<FieldDef> settlementPartFields()
{
    QList<FieldDef> fields = settledPartLineFields();
    // Added at the end, so the shared fields keep their order and the settled bill's list stays
    // untouched.
    fields.append({u"Lld_Auto_ID"_s, FieldType::Integer});
    return fields;
}

void copyRows(ClientDataSet &from, ClientDataSet &to, const QList<FieldDef> &fields)
{
    // The target is rebuilt before the first row is read, so `from` and `to` must be different
    // data sets. An empty source still leaves `to` open with its fields and no rows.
    to.createDataSet(fields);
    for (from.First(); !from.Eof(); from.Next()) {
        to.Append();
        for (const FieldDef &f : fields) {
            // A field the source lacks is skipped and stays as Append left it: copying a
            // fifteen-field part packet into settlementPartFields gives rows whose Lld_Auto_ID is
            // not set here.
            if (const std::optional<Field> source = from.FindField(f.name)) {
                to.FieldByName(f.name).setValue(source->value());
            }
        }
        to.Post();
    }
}

QStringList takeDispatchLines(ClientDataSet &dispatchLines, ClientDataSet &dispatchCommissions, ClientDataSet &services,
                              ClientDataSet &commissions)
{
    QStringList dispatches;
    for (dispatchLines.First(); !dispatchLines.Eof(); dispatchLines.Next()) {
        const QString dispatch = text(dispatchLines, u"Pgd_ID"_s);
        // The key from the database serves to find this line's commissions and is not written to
        // the bill.
        const qint64 storedKey = dispatchLines.FieldByName(u"ID").asInteger();
        if (!dispatches.contains(dispatch)) {
            dispatches << dispatch;
        }
        ServiceLine line;
        line.key = nextLineKey(services, commissions);
        line.itemId = text(dispatchLines, u"p_ID"_s);
        line.itemName = text(dispatchLines, u"R_Name"_s);
        line.remark = text(dispatchLines, u"bz"_s);
        line.price = dispatchLines.FieldByName(u"dj").asCurrency();
        line.quantity = dispatchLines.FieldByName(u"sl").asFloat();
        line.rate = dispatchLines.FieldByName(u"dzl").asFloat();
        line.expense = dispatchLines.FieldByName(u"R_Expense").asCurrency();
        line.fetchMoney = dispatchLines.FieldByName(u"R_FetchMoney").asCurrency();
        line.itemRemark = text(dispatchLines, u"R_BZ"_s);
        QStringList staff;
        // The commissions are scanned from the start for each line, so they need no particular
        // order; 10 lines and 30 commissions make 300 comparisons.
        for (dispatchCommissions.First(); !dispatchCommissions.Eof(); dispatchCommissions.Next()) {
            // Both parts must match: the id alone would also pick up the commissions of another
            // dispatch that uses the same line key.
            if (text(dispatchCommissions, u"Pgd_ID"_s) != dispatch ||
                dispatchCommissions.FieldByName(u"id").asInteger() != storedKey) {
                continue;
            }
            commissions.Append();
            commissions.FieldByName(u"ID").setInteger(line.key);
            for (const char16_t *name : {u"ygid", u"ygmc", u"bz", u"mcjm", u"R_BZ", u"tczt"}) {
                commissions.FieldByName(name).setString(text(dispatchCommissions, name));
            }
            for (const char16_t *name : {u"tcje", u"R_Expense", u"R_FetchMoney"}) {
                commissions.FieldByName(name).setCurrency(dispatchCommissions.FieldByName(name).asCurrency());
            }
            // tcbl becomes 0 whatever the source holds, while the amount tcje is carried over as
            // it stands.
            commissions.FieldByName(u"tcbl").setFloat(0);
            commissions.Post();
            staff << text(dispatchCommissions, u"ygmc"_s);
        }
        // Without a matching commission row, the staff text stored on the dispatch line itself is
        // used.
        line.staff = staff.isEmpty() ? text(dispatchLines, u"tcyg"_s) : staffList(staff);
        appendServiceLine(services, line);
    }
    return dispatches;
}

QStringList takeRequisitionLines(ClientDataSet &requisitionLines, ClientDataSet &parts)
{
    QStringList requisitions;
    for (requisitionLines.First(); !requisitionLines.Eof(); requisitionLines.Next()) {
        if (const QString id = text(requisitionLines, u"id"_s); !requisitions.contains(id)) {
            requisitions << id;
        }
        PartLine line;
        line.partId = text(requisitionLines, u"P_ID"_s);
        line.partName = text(requisitionLines, u"P_Name"_s);
        line.unit = text(requisitionLines, u"T_P_Unit"_s);
        line.size = text(requisitionLines, u"P_Type"_s);
        line.brand = text(requisitionLines, u"P_Brand"_s);
        line.partClass = text(requisitionLines, u"cx"_s);
        line.remark = text(requisitionLines, u"bz"_s);
        line.warehouse = text(requisitionLines, u"w_name"_s);
        line.price = requisitionLines.FieldByName(u"dj").asCurrency();
        line.quantity = requisitionLines.FieldByName(u"sl").asFloat();
        line.rate = requisitionLines.FieldByName(u"dzl").asFloat();
        line.cost = requisitionLines.FieldByName(u"cb").asCurrency();
        line.notStocked = int(requisitionLines.FieldByName(u"Kc_SP").asInteger());
        appendPartLine(parts, line);
        // PartLine is not given the requisition key, so the row is reopened to add it. This relies
        // on appendPartLine leaving the new row current, and on `parts` having been created with
        // settlementPartFields.
        parts.Edit();
        parts.FieldByName(u"Lld_Auto_ID").setInteger(requisitionLines.FieldByName(u"Auto_ID").asInteger());
        parts.Post();
    }
    return requisitions;
}

} // namespace repair
