// The text variables of the shift hand-over statement, from the one row of the shift figures.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace finance {

struct ShiftSpan
{
    QString from, to;     // the pickers' texts ("rq1", "rq2")
    QString operatorText; // the operator combo's text
};

// Each variable name of the statement with its text, amounts as "0.00". `figures` holds the row's
// amounts by field name in lower case (rk_je, ck_bs, yh_je, ...); a missing one counts as 0. The
// names keep the statement's own spellings ("期初建帐", "调拔入库").
QList<std::pair<QString, QString>> shiftStatementVariables(const ShiftSpan &span,
                                                           const QHash<QString, double> &figures);

} // namespace finance
