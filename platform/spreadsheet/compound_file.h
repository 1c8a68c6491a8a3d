// A compound document (the container of .xls files) holding one stream: version 3, 512-byte
// sectors; a stream below 4096 bytes goes into the mini stream as readers expect.
#pragma once

#include <QByteArray>
#include <QString>

namespace spreadsheet {

QByteArray compoundFileWithStream(const QString &streamName, const QByteArray &stream);

} // namespace spreadsheet
