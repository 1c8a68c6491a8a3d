// Reports printed from one item list and named text variables, as the business report's detail
// prints through yybb_mr (a day) and yybb_my (a month).
#pragma once

#include <QList>
#include <QString>
#include <utility>

class ClientDataSet;

namespace U_Print {

// Loads the template of the report folder, binds `items` as RMDBDataSet1, sets the company and
// every variable, then previews. False when the template could not be loaded (already shown).
bool Print_Report(const QString &templateFile, const ClientDataSet &items,
                  const QList<std::pair<QString, QString>> &variables);

} // namespace U_Print
