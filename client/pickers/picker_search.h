// The search box of a picker: the typed text matched anywhere in any of the listed columns.
#pragma once

#include <QString>
#include <QStringList>

namespace pickers {

// " AND (a LIKE '%x%' ESCAPE '\' OR b LIKE …)", or empty when the text is blank. The text enters
// the SQL only as an escaped LIKE literal.
QString anyColumnContains(const QStringList &columns, const QString &text);

} // namespace pickers
