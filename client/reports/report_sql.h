// Pieces of SQL text the report queries share: contains-matches over several columns and the
// branch condition, with every outside text as an escaped literal.
#pragma once

#include <QString>
#include <QStringList>

namespace reports {

// " AND (a LIKE '%x%' ESCAPE '\' OR b LIKE …)" for the trimmed text; empty when the text is blank.
QString containsAny(const QStringList &columns, const QString &text);
// " AND column = 'id'"; empty when no branch is chosen.
QString branchCondition(const QString &column, const QString &chainId);

} // namespace reports
