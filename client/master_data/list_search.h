// The search box of the lists: a row matches when any of the searched columns contains the text.
#pragma once

#include <QString>
#include <initializer_list>

namespace master_data {

// "(a LIKE '%text%' ESCAPE '\' OR b LIKE …)": the text is a literal, its LIKE wildcards escaped.
QString anyColumnContains(std::initializer_list<QStringView> columns, const QString &text);

} // namespace master_data
