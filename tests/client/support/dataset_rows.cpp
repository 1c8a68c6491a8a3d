#include "dataset_rows.h"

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
