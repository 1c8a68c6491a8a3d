/*
 * Picks the .xlsx or .xls reader by the file's first bytes and returns the sheet it fills, or
 * nothing when the file can't be opened, matches neither signature or its reader fails.
 */
#include "spreadsheet_reader.h"

#include "xls_reader.h"
#include "xlsx_reader.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

std::optional<LoadedSheet> readFirstSheet(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"无法打开文件 %1：%2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    // A shorter file yields fewer bytes; the ZIP test needs the first 4, the compound test all 8.
    const QByteArray signature = file.read(8);
    file.close();

    static const QByteArray zipSignature("PK\x03\x04", 4);
    static const QByteArray compoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    LoadedSheet sheet;
    bool read = false;
    if (signature.startsWith(zipSignature)) {
        read = readXlsxFirstSheet(path, &sheet, error);
    } else if (signature == compoundSignature) {
        read = readXlsFirstSheet(path, &sheet, error);
    } else {
        *error = u"不是电子表格文件（.xls 或 .xlsx）"_s;
    }
    if (!read)
        return std::nullopt;
    return sheet;
}

} // namespace spreadsheet
