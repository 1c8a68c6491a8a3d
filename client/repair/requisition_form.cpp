/*
 * Defines the field lists of the requisition's two packets, the SQL that finds the open
 * requisition or quotation of a plate, and the marking of new lines. The line layout is derived
 * from partLineFields(), so a change there carries over to this packet as well.
 */
#include "repair/requisition_form.h"

#include "repair/repair_lines.h"
#include "repair/repair_queries.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

QList<FieldDef> requisitionHeaderFields()
{
    return {
        {u"Date_Time"_s, FieldType::String, 20},     {u"Provide_id"_s, FieldType::String, 20},
        {u"Provide_Name"_s, FieldType::String, 100}, {u"CarNO"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 100},           {u"Personnel_Name"_s, FieldType::String, 50},
        {u"wxlb"_s, FieldType::String, 50},          {u"u_id"_s, FieldType::String, 20},
        {u"U_Name"_s, FieldType::String, 50},        {u"Quotations_ID"_s, FieldType::String, 20},
        {u"Temp_ID"_s, FieldType::String, 20},       {u"Car_Type"_s, FieldType::String, 100},
        {u"ckmc"_s, FieldType::String, 20},          {u"Chain_ID"_s, FieldType::String, 50},
        {u"pj_je"_s, FieldType::Currency},           {u"fdjh"_s, FieldType::String, 50},
        {u"cjh"_s, FieldType::String, 50},           {u"old_id"_s, FieldType::String, 20},
        {u"KhHyZt"_s, FieldType::Integer},
    };
}

QList<FieldDef> requisitionLineFields()
{
    QList<FieldDef> fields;
    for (const FieldDef &f : partLineFields()) {
        // Copying field by field keeps the shared order for everything except the adjustments
        // below.
        if (f.name != u"P_Import"_s) {
            fields.append(f);
        }
    }
    // Packet order: NewPj follows Kc_SP, W_Name comes before p_type.
    const auto at = [&fields](const QString &name) {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) {
                return i;
            }
        }
        return -1;
    };
    // move() leaves the field at the target's old index. With p_type at 3 and W_Name at 7, W_Name
    // lands at 3 and p_type slides to 4. Both names must exist, because at() gives -1 for a
    // missing one and move() needs valid indexes.
    fields.move(at(u"W_Name"_s), at(u"p_type"_s));
    // The position is looked up after the move, which may have shifted Kc_SP.
    fields.insert(at(u"Kc_SP"_s) + 1, {u"NewPj"_s, FieldType::Boolean});
    return fields;
}

QString unsettledRequisitionSql(const QString &plate)
{
    // lld repeats the header on each line, so LIMIT 1 is enough to read it; the lowest Auto_ID
    // wins when several requisitions are open.
    return u"SELECT id, Personnel_Name, Car_NO AS CarNO, fdjh, cjh, CType AS CarType, bz FROM lld "
           "WHERE Jszt = 0 AND %1 ORDER BY Auto_ID LIMIT 1"_s.arg(samePlate(u"Car_NO"_s, plate));
}

QString requisitionQuotationSql(const QString &plate)
{
    return u"SELECT id, C_Type AS CarType, Begin_Date_Time, End_Date_Time, yl, lcs, sxr_Tel, gzms, fdjh, cjh, "
           "wxlb, CarNO, bz, Other_je, Personnel_Name FROM Quotations WHERE XS_ZT IN (0, 1, 2) AND %1 "
           "ORDER BY Auto_ID LIMIT 1"_s.arg(samePlate(u"CarNO"_s, plate));
}

void markNewLines(ClientDataSet &lines)
{
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // Testing for null rather than false keeps the quotation lines' explicit false. A second
        // run changes nothing, since marked lines are no longer null. The cursor ends past the
        // last line.
        if (lines.FieldByName(u"NewPj"_s).isNull() && lines.FieldByName(u"Kc_SP"_s).asInteger() != 1) {
            lines.Edit();
            lines.FieldByName(u"NewPj"_s).setValue(true);
            lines.Post();
        }
    }
}

} // namespace repair
