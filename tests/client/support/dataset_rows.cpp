/*
 * Turns datasets and packets into lines of text that tests can compare as strings. listing runs a
 * query and puts the field names above the lines of datasetRows; packetListing puts names, types
 * and sizes above those of packetRows. Numbers are written differently on the two paths, so their
 * lines are not interchangeable.
 */
#include "dataset_rows.h"

#include "base/U_Public.h"

#include <client_dataset.h>
#include <currency.h>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;

QStringList datasetRows(ClientDataSet &ds, const QStringList &fields)
{
    QStringList rows;
    // A closed dataset gives the same empty list as one without rows.
    if (!ds.active()) {
        return rows;
    }
    // The walk moves the dataset's own cursor and leaves it at the end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (const QString &f : fields) {
            const Field field = ds.FieldByName(f);
            cells << (field.def().type == FieldType::String || field.def().type == FieldType::Memo
                          ? field.asString()
                          : Currency::fromDouble(field.asFloat())->toWire());
        }
        rows << cells.join(u' ');
    }
    return rows;
}

QStringList packetRows(const DataPacket &p)
{
    QStringList lines;
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < p.fieldCount(); ++c) {
            const FieldType type = p.fields()[c].type;
            const bool figure = type != FieldType::String && type != FieldType::Memo;
            // "-" keeps a null apart from an empty text; 2.5 becomes 2.5000.
            cells << (p.isNull(r, c) ? u"-"_s : figure ? QString::number(p.number(r, c), 'f', 4) : p.text(r, c));
        }
        lines << cells.join(u'|');
    }
    return lines;
}

QStringList packetListing(const DataPacket &p)
{
    QStringList fields;
    for (const FieldDef &f : p.fields()) {
        fields << u"%1 %2 %3"_s.arg(f.name).arg(int(f.type)).arg(f.size);
    }
    return QStringList{fields.join(u',')} + packetRows(p);
}

std::string listing(const QString &sql)
{
    ClientDataSet ds;
    if (!U_Public::Select_SQL(sql, ds)) {
        return "the query failed";
    }
    QStringList names;
    for (const FieldDef &f : ds.fieldDefs()) {
        names << f.name;
    }
    return (QStringList{names.join(u' ')} + datasetRows(ds, names)).join(u'\n').toStdString();
}
