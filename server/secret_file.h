// Passwords given to the program in files (never on the command line, where every user of the
// machine could read them in the process list).
#pragma once

#include <QString>
#include <optional>

// The first line of the file without its line end. Nothing and a text when the file cannot be
// read or the line is empty.
std::optional<QString> readSecretFile(const QString &path, QString *error);
