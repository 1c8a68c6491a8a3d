/*
 * Moves staff commissions between StaffShare lists and dataset rows, with the line key in the
 * rows' ID field as the only link to a service line. Keys must therefore be unique within a bill,
 * which freeLineKey() sees to when a line is read in.
 */
#include "repair/service_line.h"

#include "repair/repair_lines.h"

#include <QStringList>
#include <client_dataset.h>

namespace repair {

QString appendCommissions(ClientDataSet &c, qint64 key, const QList<StaffShare> &staff)
{
    QStringList names;
    for (const StaffShare &s : staff) {
        // A share without a staff id gets neither a row nor a place in the returned names.
        if (s.staffId.isEmpty()) {
            continue;
        }
        c.Append();
        c.FieldByName(u"ygid").setString(s.staffId);
        c.FieldByName(u"ygmc").setString(s.staffName);
        c.FieldByName(u"tcje").setCurrency(s.amount);
        c.FieldByName(u"mcjm").setString(s.code);
        c.FieldByName(u"bz").setString(s.remark);
        c.FieldByName(u"ID").setInteger(key);
        c.FieldByName(u"tczt").setString(s.kind);
        c.FieldByName(u"tcbl").setFloat(s.rate);
        c.Post();
        names << s.staffName;
    }
    return staffList(names);
}

QList<StaffShare> commissionsOf(ClientDataSet &c, qint64 key)
{
    QList<StaffShare> staff;
    // Scans the whole dataset and leaves its cursor at the end, so callers must not count on the
    // current row afterwards.
    for (c.First(); !c.Eof(); c.Next()) {
        if (c.FieldByName(u"ID").asInteger() != key) {
            continue;
        }
        StaffShare s;
        s.staffId = c.FieldByName(u"ygid").asString();
        s.staffName = c.FieldByName(u"ygmc").asString();
        s.code = c.FieldByName(u"mcjm").asString();
        s.remark = c.FieldByName(u"bz").asString();
        s.amount = c.FieldByName(u"tcje").asCurrency();
        s.kind = c.FieldByName(u"tczt").asString();
        s.rate = c.FieldByName(u"tcbl").asFloat();
        staff << s;
    }
    return staff;
}

qint64 freeLineKey(ClientDataSet &source, ClientDataSet &lines, ClientDataSet &commissions)
{
    // A source without an ID field counts as 0. If the stored ID is 7 and a line already holds 7,
    // the next key is used instead.
    const qint64 key = source.FindField(u"ID") ? source.FieldByName(u"ID").asInteger() : 0;
    if (key <= 0 || keyTaken(lines, key)) {
        return nextLineKey(lines, commissions);
    }
    return key;
}

} // namespace repair
