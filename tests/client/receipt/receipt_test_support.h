// Helpers of the receipt tests: hex fixtures, GBK decoding of a stream, pictures and INI files on disk.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace receipt_test {

// Reads tests/client/receipt/fixtures/<name>: hex byte pairs separated by blanks; "#" starts a
// comment that runs to the end of the line. Fails the calling test when the file is unreadable.
QByteArray readHexFixture(const QString &name);

// Where two streams first differ, with some context, for a failure message.
std::string describeDifference(const QByteArray &expected, const QByteArray &actual);

// Code page 936 back to text (for checking what the printer would show).
QString fromGbk(const QByteArray &bytes);

// The text lines of a stream without printer commands: splits at line feeds and drops the
// ESC sequences the receipts send (ESC p, ESC !). Only for streams without pictures.
QStringList textLines(const QByteArray &stream);

// Writes an INI file into dir and returns its path.
QString writeIni(const QTemporaryDir &dir, const QString &name, const QString &contents);

// Saves image as a BMP file under dir and returns its path.
QString writeBmp(const QTemporaryDir &dir, const QString &name, const QImage &image);

} // namespace receipt_test

#define EXPECT_SAME_BYTES(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << receipt_test::describeDifference((expected), (actual))
