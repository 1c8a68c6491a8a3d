/*
 * Builds a whole compound document in memory around one stream. The sector counts are settled
 * first, since the FAT must also cover itself, and the positions follow from them: header, stream
 * data, mini FAT, directory, FAT, DIFAT. The buffer is then allocated once at its final size and
 * each part is written to its place. A stream under the cutoff is stored as the mini stream, which
 * belongs to the root entry and has its mini sectors chained by the mini FAT.
 */
#include "compound_file.h"

#include <QtEndian>

namespace spreadsheet {

namespace {

constexpr int sectorSize = 512;
constexpr int miniSectorSize = 64;
constexpr int miniStreamCutoff = 4096;
constexpr int entriesPerSector = sectorSize / 4;
constexpr int headerFatEntries = 109;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

int sectorsFor(qsizetype bytes, int unit)
{
    return int((bytes + unit - 1) / unit);
}

void putU16(char *at, quint16 v)
{
    qToLittleEndian(v, at);
}

void putU32(char *at, quint32 v)
{
    qToLittleEndian(v, at);
}

// Writes a chain first, first+1, ..., first+count-1 into a table of sector numbers.
void chain(std::vector<quint32> &table, int first, int count)
{
    for (int i = 0; i < count; ++i)
        table[size_t(first + i)] = i + 1 < count ? quint32(first + i + 1) : endOfChain;
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // The name field takes 31 UTF-16 units and a terminating zero, which the zero fill supplies;
    // longer names are cut. The stored length is in bytes and counts the terminator, so "Root
    // Entry" gives 22.
    QByteArray entry(128, '\0');
    char *e = entry.data();
    const int chars = std::min<int>(int(name.size()), 31);
    for (int i = 0; i < chars; ++i)
        putU16(e + 2 * i, name.at(i).unicode());
    putU16(e + 64, quint16(type == 0 ? 0 : (chars + 1) * 2));
    e[66] = char(type);
    e[67] = type == 0 ? 0 : 1; // black
    putU32(e + 68, noStream);
    putU32(e + 72, noStream);
    putU32(e + 76, child);
    putU32(e + 116, start);
    putU32(e + 120, size);
    return entry;
}

} // namespace

QByteArray compoundFileWithStream(const QString &streamName, const QByteArray &stream)
{
    const bool mini = stream.size() < miniStreamCutoff;
    const int miniSectors = mini ? sectorsFor(stream.size(), miniSectorSize) : 0;
    // A mini stream is padded to whole mini sectors: 100 bytes take 2 of them, so 128 bytes in one
    // sector.
    const qsizetype dataBytes = mini ? qsizetype(miniSectors) * miniSectorSize : stream.size();
    const int dataSectors = sectorsFor(dataBytes, sectorSize);
    const int miniFatSectors = mini && miniSectors > 0 ? sectorsFor(qsizetype(miniSectors) * 4, sectorSize) : 0;
    const int directorySectors = 1;

    // The FAT covers every sector, its own and the DIFAT's included.
    int fatSectors = 0;
    int difatSectors = 0;
    // Adding FAT sectors can itself call for more, so the counts are recomputed until they hold
    // still. A stream of 65536 bytes has 128 data sectors and 1 directory sector; 129 entries need
    // 2 FAT sectors, and the resulting 131 still fit in 2.
    for (;;) {
        const int total = dataSectors + miniFatSectors + directorySectors + fatSectors + difatSectors;
        const int needFat = sectorsFor(qsizetype(total) * 4, sectorSize);
        const int needDifat =
            needFat > headerFatEntries ? sectorsFor(needFat - headerFatEntries, entriesPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const int firstMiniFat = dataSectors;
    const int firstDirectory = firstMiniFat + miniFatSectors;
    const int firstFat = firstDirectory + directorySectors;
    const int firstDifat = firstFat + fatSectors;
    const int totalSectors = firstDifat + difatSectors;

    // Entries past the last sector of the file stay marked free.
    std::vector<quint32> fat(size_t(fatSectors) * entriesPerSector, freeSector);
    chain(fat, 0, dataSectors);
    chain(fat, firstMiniFat, miniFatSectors);
    chain(fat, firstDirectory, directorySectors);
    for (int i = 0; i < fatSectors; ++i)
        fat[size_t(firstFat + i)] = fatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[size_t(firstDifat + i)] = difatSector;

    QByteArray file(qsizetype(sectorSize) * (1 + totalSectors), '\0');
    char *h = file.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(h, signature, 8);
    putU16(h + 24, 0x003E); // minor version
    putU16(h + 26, 0x0003); // major version 3: 512-byte sectors
    putU16(h + 28, 0xFFFE); // little-endian
    putU16(h + 30, 9);      // sector shift
    putU16(h + 32, 6);      // mini sector shift
    putU32(h + 44, quint32(fatSectors));
    putU32(h + 48, quint32(firstDirectory));
    putU32(h + 56, miniStreamCutoff);
    putU32(h + 60, miniFatSectors > 0 ? quint32(firstMiniFat) : endOfChain);
    putU32(h + 64, quint32(miniFatSectors));
    putU32(h + 68, difatSectors > 0 ? quint32(firstDifat) : endOfChain);
    putU32(h + 72, quint32(difatSectors));
    for (int i = 0; i < headerFatEntries; ++i)
        putU32(h + 76 + 4 * i, i < fatSectors ? quint32(firstFat + i) : freeSector);

    // Sector 0 starts right after the header, at byte 512.
    auto sector = [&](int index) { return file.data() + qsizetype(sectorSize) * (1 + index); };

    memcpy(sector(0), stream.constData(), size_t(stream.size()));

    if (miniFatSectors > 0) {
        // This table counts mini sectors within the mini stream, not sectors of the file.
        std::vector<quint32> miniFat(size_t(miniFatSectors) * entriesPerSector, freeSector);
        chain(miniFat, 0, miniSectors);
        for (size_t i = 0; i < miniFat.size(); ++i)
            putU32(sector(firstMiniFat) + 4 * qsizetype(i), miniFat[i]);
    }

    QByteArray directory;
    // Child 1 is the index of the stream's entry below. The root's start and size describe the
    // mini stream, and stay empty when the stream has ordinary sectors of its own.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, mini && miniSectors > 0 ? 0 : endOfChain,
                                mini ? quint32(dataBytes) : 0);
    // The size is the exact byte count, not the padded one, so a reader knows where the stream
    // ends.
    directory += directoryEntry(streamName, 2, noStream, stream.isEmpty() ? endOfChain : 0, quint32(stream.size()));
    // Two unused entries fill up the directory sector: 4 times 128 is 512.
    directory += directoryEntry({}, 0, noStream, 0, 0);
    directory += directoryEntry({}, 0, noStream, 0, 0);
    memcpy(sector(firstDirectory), directory.constData(), size_t(directory.size()));

    for (size_t i = 0; i < fat.size(); ++i)
        putU32(sector(firstFat) + 4 * qsizetype(i), fat[i]);

    // FAT sectors beyond the header's 109 are listed in DIFAT sectors of 127 entries and a link.
    for (int d = 0; d < difatSectors; ++d) {
        char *s = sector(firstDifat + d);
        for (int i = 0; i < entriesPerSector - 1; ++i) {
            // The first DIFAT sector lists FAT sectors 109 to 235, and the second starts at 236.
            const int fatIndex = headerFatEntries + d * (entriesPerSector - 1) + i;
            putU32(s + 4 * i, fatIndex < fatSectors ? quint32(firstFat + fatIndex) : freeSector);
        }
        putU32(s + 4 * (entriesPerSector - 1), d + 1 < difatSectors ? quint32(firstDifat + d + 1) : endOfChain);
    }
    return file;
}

} // namespace spreadsheet
