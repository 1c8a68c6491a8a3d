// Lenient reads of a dataset's current row, for rows whose columns differ between account sets
// and backends: a column the dataset lacks, an empty dataset and a null cell all read as the type's
// empty value. Columns are found without regard to case, so PostgreSQL's lower-case names match.
#pragma once

#include <QString>
#include <QStringView>
#include <currency.h>

class ClientDataSet;

namespace rows {

QString text(ClientDataSet &row, QStringView column);
qint64 integer(ClientDataSet &row, QStringView column);
double number(ClientDataSet &row, QStringView column);
Currency money(ClientDataSet &row, QStringView column);
bool flag(ClientDataSet &row, QStringView column);

} // namespace rows
