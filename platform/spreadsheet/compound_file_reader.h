// Reading one stream out of a compound document (the container of .xls files), for the parts of a
// workbook stream that freexl does not hand out.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace spreadsheet {

// The bytes of the stream named `streamName` (compared without case) in the compound document
// `file`; nothing when the document is damaged or holds no such stream.
std::optional<QByteArray> compoundFileStream(const QByteArray &file, const QString &streamName);

} // namespace spreadsheet
