// A query's result in the shapes the screens read it: all rows, the first row, the first column.
// Each runs the SQL text through U_Public::Select_SQL, so a failed call has already told the
// operator why; these only say that nothing came back.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ClientDataSet;

namespace query {

// The rows of a query, or nullptr when it failed.
std::unique_ptr<ClientDataSet> rows(const QString &sql);
// The first row of a query with the cursor on it, or nullptr when it failed, found no row or
// returned no column.
std::unique_ptr<ClientDataSet> firstRow(const QString &sql);
// The first column of every row as text, in the server's order; nullopt when the query failed.
std::optional<QStringList> firstColumn(const QString &sql);

} // namespace query
