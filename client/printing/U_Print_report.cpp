/*
 * Runs one report through a single TemplatePrint: rows are bound first, then the company and the
 * caller's pairs in list order, and a failed load returns before any of it.
 */
#include "printing/U_Print_report.h"

#include "printing/U_Print_detail.h"

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

bool Print_Report(const QString &templateFile, const ClientDataSet &items,
                  const QList<std::pair<QString, QString>> &variables)
{
    detail::TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, items);
    p.company();
    for (const auto &[name, value] : variables) {
        p.set(name, value);
    }
    return p.finishPreview();
}

} // namespace U_Print
