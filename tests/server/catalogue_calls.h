// What the tests that call every method of the catalogue share: a call of a method with plain
// values of the right kinds, where its Result_Str comes back, and a digest of the demo set's tables
// to tell whether a call changed anything.
#pragma once

#include "db/database_target.h"
#include "method_catalogue.h"

#include <QJsonArray>
#include <QStringList>
#include <map>

// The demo set's name for Client_Database, "" for every other text, 0, false, "0", a fixed date
// and null for a variant.
QJsonValue plainValue(const catalogue::Parameter &p, int ordinal);
QJsonArray plainParameters(const catalogue::Method &m);

// Where Result_Str comes back in a reply's result array (the var parameters in order), or -1.
int returnedResultStr(const catalogue::Method &m);

// Every table's rows, hashed in a stable order, by table name; the log tables are left out, since
// a refusal may rightly be logged.
std::map<QString, QByteArray> tableDigest(const db::DatabaseTarget &target);
// The tables whose digest differs, or that one of the two lacks.
QStringList changedTables(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after);
