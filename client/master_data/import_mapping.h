// What the imports from a spreadsheet share: the mapping row that takes no column.
#pragma once

#include <QString>

namespace master_data {

// The text of a mapping row that no spreadsheet column feeds.
inline const QString unmapped = QStringLiteral("无");

} // namespace master_data
