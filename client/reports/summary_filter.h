// The filter panel of the summary and period reports as SQL conditions: the days, the line kinds,
// the warehouse, the handler, the counterparty, the part text and the part category. Every value
// enters the text as an escaped literal.
#pragma once

#include "reports/staff_sales.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

struct SummaryFilter
{
    DayRange days;
    QList<int> kinds;       // the line kinds of the chosen bill kind
    QString warehouse;      // empty: any of `warehouses`
    QStringList warehouses; // the operator's warehouses; none means no line matches
    QString handler;        // empty: every handler
    QString counterparty;   // whole DW_Name; empty: every one
    QString partText;       // contains-match; blank: no condition
    QString categoryCodes;  // quoted codes joined by ","; empty: every category
};

// " AND column IN (4, 5)" or " AND column = 2" for one kind.
QString kindCondition(const QString &column, const QList<int> &kinds);
// " AND W_Name = 'x'" for a chosen warehouse, " AND W_Name IN ('a', 'b')" for the operator's
// list, and a condition no line meets when that list is empty.
QString warehouseCondition(const QString &column, const SummaryFilter &f);
// The same lines as warehouseCondition on a case-blind column, told on the name's plain text first
// and lowered only for a line that does not match so: PostgreSQL's citext lowered the line's name
// and every listed one for each line read. SQLite's cast keeps the column's NOCASE, so there the
// first test is already the whole one.
QString plainTextWarehouseCondition(const QString &column, const SummaryFilter &f);
// " AND column = 'x'", or empty for an empty value.
QString equalsCondition(const QString &column, const QString &value);
// " AND column IN (codes)", or empty without codes.
QString codesCondition(const QString &column, const QString &codes);
// The warehouse, handler and counterparty conditions together, on the line table read as `s`.
QString placeConditions(const SummaryFilter &f);

} // namespace reports
