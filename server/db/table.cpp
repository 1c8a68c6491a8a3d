/*
 * Finds a table's column by name, ignoring case.
 */
#include "schema.h"

namespace db {

const Column *Table::column(QStringView name) const
{
    for (const Column &c : columns) {
        if (name.compare(c.name, Qt::CaseInsensitive) == 0) {
            // Points into `columns`, so it must not outlive the table.
            return &c;
        }
    }
    return nullptr;
}

} // namespace db
