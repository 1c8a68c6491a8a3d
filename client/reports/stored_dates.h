// Dates as the tables store them, read without trusting their form: "yyyy-mm-dd hh:mm:ss", a bare
// day, one-digit fields, a "T" or milliseconds. What cannot be read gives nullopt, never an error.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace reports {

std::optional<QDateTime> readStoredMoment(const QString &text);

} // namespace reports
