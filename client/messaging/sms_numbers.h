// Phone-number lists of the SMS centre: which numbers bulk collection takes, the check of a typed
// list, the separators of an imported text file, the count line, and the SQL of the centre's
// queries. No widgets.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace messaging {

// Bulk collection takes a trimmed number that begins with "1" and has exactly 11 characters.
bool collectable(const QString &phone);
// The numbers that bulk collection takes from the phones, in order, duplicates kept.
QStringList collectNumbers(const QStringList &phones);

// The first line of the list that is not a phone number, with its line index; nothing when every
// line passes. A line passes when, trimmed, it is empty, or has 11 or 12 characters, begins with
// "1" or "0" and holds only digits (a letter would be refused by the gateway).
struct BadNumber
{
    int line = 0;
    QString text;
};
std::optional<BadNumber> findBadNumber(const QString &list);
QString badNumberText(const QString &line);

// "共有" + number of lines + "个电话" (empty lines count; an empty list has none).
QString numberCountText(const QString &list);
int lineCount(const QString &list);

// An imported text with every occurrence of the separator turned into a line break (CR LF); an
// empty separator leaves the text as it is.
QString splitBySeparator(const QString &text, const QString &separator);

// The SMS centre's queries.
QString memberQuerySql(const QString &search, const QString &memberType);
QString customerQuerySql(const QString &search, const QStringList &categoryCodes);
QString sendLogSql(const QDate &from, const QDate &to, const QString &search);

} // namespace messaging
