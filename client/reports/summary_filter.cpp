/*
 * Turns filter choices into SQL fragments that are either empty or start with " AND", so they can
 * be appended in any order after an existing condition. An empty single value lifts its
 * restriction, whereas an empty list of kinds or warehouses lets no line through.
 */
#include "reports/summary_filter.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString kindCondition(const QString &column, const QList<int> &kinds)
{
    // An empty list has to match nothing, and PostgreSQL rejects IN ().
    if (kinds.isEmpty()) {
        return u" AND 1 = 0"_s;
    }
    if (kinds.size() == 1) {
        return u" AND %1 = %2"_s.arg(column).arg(kinds.first());
    }
    QStringList numbers;
    for (int k : kinds) {
        numbers << QString::number(k);
    }
    return u" AND %1 IN (%2)"_s.arg(column, numbers.join(u", "_s));
}

namespace {

// The warehouses the filter lets through, quoted: the chosen one, else the operator's list.
QStringList warehouseNames(const SummaryFilter &f)
{
    if (!f.warehouse.isEmpty()) {
        return {sql::quoted(f.warehouse)};
    }
    QStringList names;
    for (const QString &w : f.warehouses) {
        names << sql::quoted(w);
    }
    return names;
}

} // namespace

QString warehouseCondition(const QString &column, const SummaryFilter &f)
{
    if (!f.warehouse.isEmpty()) {
        return equalsCondition(column, f.warehouse);
    }
    const QStringList names = warehouseNames(f);
    if (names.isEmpty()) {
        return u" AND 1 = 0"_s;
    }
    return u" AND %1 IN (%2)"_s.arg(column, names.join(u", "_s));
}

QString plainTextWarehouseCondition(const QString &column, const SummaryFilter &f)
{
    const QStringList names = warehouseNames(f);
    if (names.isEmpty()) {
        return u" AND 1 = 0"_s;
    }
    QStringList lowered;
    for (const QString &n : names) {
        lowered << u"lower(%1)"_s.arg(n);
    }
    // For a warehouse Main this tests the plain name against 'Main' and then its lower-case form
    // against lower('Main'). The database lowers both sides, so the same case rules apply to each.
    return u" AND (CAST(%1 AS TEXT) IN (%2) OR lower(CAST(%1 AS TEXT)) IN (%3))"_s.arg(column, names.join(u", "_s),
                                                                                       lowered.join(u", "_s));
}

QString equalsCondition(const QString &column, const QString &value)
{
    return value.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(value));
}

QString codesCondition(const QString &column, const QString &codes)
{
    // The codes are inserted unchanged and must already be quoted.
    return codes.isEmpty() ? QString() : u" AND %1 IN (%2)"_s.arg(column, codes);
}

QString placeConditions(const SummaryFilter &f)
{
    return warehouseCondition(u"s.W_Name"_s, f) + equalsCondition(u"s.Personnel_Name"_s, f.handler) +
           equalsCondition(u"s.DW_Name"_s, f.counterparty);
}

} // namespace reports
