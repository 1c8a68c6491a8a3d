// Prints one member of a zip file to standard output. The .xlsx tests read their files back through
// this separate program: QuaZip and libxlsxwriter's minizip export the same zip symbols, and in one
// process the writer would call QuaZip's incompatible versions.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <quazip/quazipfile.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip_member_dump ZIP MEMBER\n");
        return 2;
    }
    QuaZipFile file(QFile::decodeName(argv[1]), QString::fromUtf8(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}
