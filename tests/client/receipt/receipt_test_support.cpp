/*
 * Builds the input files of the receipt tests and turns byte streams back into something that can
 * be compared or read. Fixtures go from commented hex text to bytes, and a mismatch is reduced to
 * a short window around the first difference. In the other direction, printer commands are
 * stripped from a stream before the rest is decoded from GBK and split into lines. Most problems
 * are recorded with ADD_FAILURE, which does not stop the caller, so a test runs on with an empty
 * or partial result.
 */
#include "receipt_test_support.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <iconv.h>

using namespace Qt::Literals::StringLiterals;

namespace receipt_test {

QByteArray readHexFixture(const QString &name)
{
    QFile file(QStringLiteral(RECEIPT_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read fixture " << file.fileName().toStdString();
        return {};
    }
    QByteArray bytes;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0) {
            line.truncate(hash);
        }
        for (const QByteArray &pair : line.simplified().split(' ')) {
            // A blank or comment-only line still yields one empty piece from split.
            if (pair.isEmpty()) {
                continue;
            }
            bool ok = false;
            const int value = pair.toInt(&ok, 16);
            // The length check matters because a longer number would parse and then lose its upper
            // bits in the cast to char.
            if (!ok || pair.size() != 2) {
                ADD_FAILURE() << "bad hex byte '" << pair.toStdString() << "' in " << name.toStdString();
                return {};
            }
            bytes.append(char(value));
        }
    }
    return bytes;
}

std::string describeDifference(const QByteArray &expected, const QByteArray &actual)
{
    // If one stream is the beginning of the other, this stops at the shorter length.
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    // Shows up to 8 matching bytes first: a difference at byte 20 prints bytes 12 to 35 of both
    // streams.
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    return QStringLiteral("streams differ at byte %1 (expected %2 bytes, got %3)\n  expected from %4: %5\n  actual   "
                          "from %4: %6")
        .arg(at)
        .arg(expected.size())
        .arg(actual.size())
        .arg(from)
        .arg(QString::fromLatin1(expected.mid(from, 24).toHex(' ')),
             QString::fromLatin1(actual.mid(from, 24).toHex(' ')))
        .toStdString();
}

QString fromGbk(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no CP936";
        return {};
    }
    QByteArray input = bytes;
    // One GBK byte becomes at most three bytes of UTF-8, so the output cannot run out of room.
    QByteArray output(bytes.size() * 3 + 4, '\0');
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    // iconv leaves the input pointer at the byte it could not convert, which gives the offset; the
    // text before it is still returned.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1)) {
        ADD_FAILURE() << "not valid GBK at byte " << (in - input.data());
    }
    iconv_close(cd);
    output.truncate(out - output.data());
    return QString::fromUtf8(output);
}

QStringList textLines(const QByteArray &stream)
{
    QByteArray text;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        if (stream[i] == '\x1B' && i + 1 < stream.size()) {
            const char command = stream[i + 1];
            // Moves to the command's last byte, and the loop's own increment then steps past it.
            // Parameters must not reach the decoder as text.
            i += command == 'p' ? 4 : 2; // ESC p m t1 t2, ESC ! n
            continue;
        }
        text.append(stream[i]);
    }
    QStringList lines = fromGbk(text).split(u'\n');
    // Only one empty piece is removed, so blank lines fed at the end of a receipt still count.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // after the last line feed
    }
    return lines;
}

QString writeIni(const QTemporaryDir &dir, const QString &name, const QString &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }
    file.write(contents.toUtf8());
    // The file is closed, and so flushed, when QFile goes out of scope here, so the caller can
    // read it at once.
    return path;
}

QString writeBmp(const QTemporaryDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "BMP")) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
    return path;
}

} // namespace receipt_test
