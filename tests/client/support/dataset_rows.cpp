#include "dataset_rows.h"

#include "base/U_Public.h"

#include <client_dataset.h>
#include <currency.h>

QStringList datasetRows(ClientDataSet &ds, const QStringList &fields)
{
    QStringList rows;
    if (!ds.active()) {
        return rows;
    }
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
