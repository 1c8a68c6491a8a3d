/*
 * Runs SQL text through one shared path, rows(), and narrows its result for the other two readers.
 * The dataset belongs to the caller, and a null or nullopt result has to be tested before use.
 */
#include "base/query.h"

#include "base/U_Public.h"

#include <client_dataset.h>

namespace query {

std::unique_ptr<ClientDataSet> rows(const QString &sql)
{
    auto cds = std::make_unique<ClientDataSet>();
    if (!U_Public::Select_SQL(sql, *cds)) {
        return nullptr;
    }
    return cds;
}

std::unique_ptr<ClientDataSet> firstRow(const QString &sql)
{
    auto cds = rows(sql);
    if (!cds || cds->IsEmpty() || cds->fieldCount() == 0) {
        return nullptr;
    }
    cds->First();
    return cds;
}

std::optional<QStringList> firstColumn(const QString &sql)
{
    const auto cds = rows(sql);
    if (!cds) {
        return std::nullopt;
    }
    QStringList values;
    values.reserve(cds->RecordCount());
    // Without a column there is no field 0 to read; the query still succeeded, so the list is
    // empty, not nullopt.
    if (cds->fieldCount() == 0) {
        return values;
    }
    for (cds->First(); !cds->Eof(); cds->Next()) {
        values << cds->fieldAt(0).asString();
    }
    return values;
}

} // namespace query
