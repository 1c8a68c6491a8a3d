// The tables and columns an account set must have, written down from the design catalogue
// independently of the table definitions in server/db/schema/, so that a table or column left out
// of a migration shows up as a failing test rather than as an SQL error on some screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace schema_test {

struct ExpectedTable
{
    QString name;
    QStringList columns;
};

// Every table of the catalogue with every column it names.
QList<ExpectedTable> catalogueTables();

// Tables of our own that the catalogue does not list (password hashes of operators and member
// cards, bill-number counters).
QList<ExpectedTable> ownTables();

} // namespace schema_test
