/*
 * Reads single values from a dataset's current row, with an empty value in place of an error. Each
 * typed reader asks cell() for the field and converts it only when there is one, so the rules for
 * what counts as missing are kept in one place.
 */
#include "base/row_reader.h"

#include <client_dataset.h>

namespace rows {

namespace {

// Yields a field only when it holds a value; a closed dataset, no rows, an unknown column and a
// null all give nullopt.
std::optional<Field> cell(ClientDataSet &row, QStringView column)
{
    if (!row.active() || row.IsEmpty()) {
        return std::nullopt;
    }
    std::optional<Field> field = row.FindField(column);
    if (!field || field->isNull()) {
        return std::nullopt;
    }
    return field;
}

} // namespace

QString text(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = cell(row, column);
    return f ? f->asString() : QString();
}

qint64 integer(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = cell(row, column);
    return f ? f->asInteger() : 0;
}

double number(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = cell(row, column);
    return f ? f->asFloat() : 0.0;
}

Currency money(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = cell(row, column);
    return f ? f->asCurrency() : Currency();
}

bool flag(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = cell(row, column);
    return f && f->asBoolean();
}

} // namespace rows
