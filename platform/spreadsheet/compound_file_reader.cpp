// The document is a file system of fixed-size sectors: the sector allocation table (FAT) chains a
// stream's sectors, the directory names the streams, and streams below the cutoff live in 64-byte
// mini sectors inside the root entry's stream, chained by the mini FAT. Every index read from the
// file is checked against the file's size, and every chain is cut at the number of sectors there
// are, so a damaged file ends in nothing rather than in a loop or a read past the end.
#include "compound_file_reader.h"

#include <QtEndian>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr int headerSize = 512;
constexpr int headerDifatEntries = 109;
constexpr int directoryEntrySize = 128;
constexpr quint8 streamEntry = 2;

// Parses the header and the FAT in open(), which must return true before stream() is called,
// because it sets the sector sizes and the table stream() follows. The file's bytes are held by
// reference and must outlive the object.
class Document
{
public:
    explicit Document(const QByteArray &file) : m_file(file) {}

    bool open()
    {
        // The header reads through u16, which checks no bounds, rely on this.
        if (m_file.size() < headerSize)
            return false;
        const int sectorShift = u16(0x1E);
        const int miniShift = u16(0x20);
        // Sectors may run from 128 bytes to 64 KB; a mini sector has at least 4 bytes and is
        // smaller than a sector. The limits also keep the shifts below within an int.
        if (sectorShift < 7 || sectorShift > 16 || miniShift < 2 || miniShift >= sectorShift)
            return false;
        m_sectorSize = 1 << sectorShift;
        m_miniSectorSize = 1 << miniShift;
        m_miniCutoff = u32(0x38);
        // Rounded up, so a last sector cut short still counts: a 700-byte file has 1 sector. u32
        // and chain deal with its missing bytes.
        m_sectorCount = quint32((m_file.size() - headerSize + m_sectorSize - 1) / m_sectorSize);
        std::vector<quint32> fatSectors;
        for (int i = 0; i < headerDifatEntries; ++i)
            fatSectors.push_back(u32(0x4C + 4 * i));
        quint32 difat = u32(0x44);
        const int perDifatSector = m_sectorSize / 4 - 1;
        // Free and end markers lie above the sector count and end the walk; the hop limit ends it
        // when the links form a circle.
        for (quint32 hops = 0; difat < m_sectorCount && hops < m_sectorCount; ++hops) {
            const qsizetype at = sectorOffset(difat);
            for (int i = 0; i < perDifatSector; ++i)
                fatSectors.push_back(u32(at + 4 * i));
            difat = u32(at + 4 * perDifatSector);
        }
        for (quint32 sector : fatSectors) {
            if (sector >= m_sectorCount)
                continue;
            const qsizetype at = sectorOffset(sector);
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(at + 4 * i));
        }
        return !m_fat.empty();
    }

    std::optional<QByteArray> stream(const QString &name)
    {
        const std::optional<QByteArray> directory = chain(m_fat, u32(0x30), m_sectorSize, sectorReader());
        if (!directory || directory->size() < directoryEntrySize)
            return std::nullopt;
        const auto entry = [&](int index, int offset) {
            return directory->constData() + index * directoryEntrySize + offset;
        };
        const int entries = int(directory->size() / directoryEntrySize);
        // Entry 0 is the root, used here just for the start sector of the mini stream. The others
        // are scanned in stored order, without following the tree links.
        for (int i = 1; i < entries; ++i) {
            const int nameBytes = qFromLittleEndian<quint16>(entry(i, 64));
            // The length is in bytes with the terminating zero, so "Book" has 10. The limits keep
            // the character count from going negative and the name within its 64-byte field.
            if (quint8(*entry(i, 66)) != streamEntry || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString entryName =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(entry(i, 0)), nameBytes / 2 - 1);
            if (entryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = qFromLittleEndian<quint32>(entry(i, 116));
            const quint32 size = qFromLittleEndian<quint32>(entry(i, 120));
            std::optional<QByteArray> bytes;
            if (size < m_miniCutoff) {
                bytes = miniStream(qFromLittleEndian<quint32>(entry(0, 116)), start);
            } else {
                bytes = chain(m_fat, start, m_sectorSize, sectorReader());
            }
            // A chain yields whole sectors, so with 512-byte sectors a 5000-byte stream arrives as
            // 5120 bytes and is cut to size; fewer bytes than declared count as damage.
            if (!bytes || bytes->size() < qsizetype(size))
                return std::nullopt;
            bytes->truncate(size);
            return bytes;
        }
        return std::nullopt;
    }

private:
    using Reader = std::function<QByteArray(quint32)>;

    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_file.constData() + at); }
    quint32 u32(qsizetype at) const
    {
        // A read past the end gives the end marker, so a table sector cut short ends chains there.
        return at + 4 <= m_file.size() ? qFromLittleEndian<quint32>(m_file.constData() + at) : endOfChain;
    }
    qsizetype sectorOffset(quint32 sector) const { return headerSize + qsizetype(sector) * m_sectorSize; }

    Reader sectorReader() const
    {
        return [this](quint32 sector) {
            return sector < m_sectorCount ? m_file.mid(sectorOffset(sector), m_sectorSize) : QByteArray();
        };
    }

    // The sectors of the chain from `start`, each read by `read`; nothing for a chain that leaves
    // the table, loops or reads past the file.
    static std::optional<QByteArray> chain(const std::vector<quint32> &table, quint32 start, int sectorSize,
                                           const Reader &read)
    {
        // A start at the end marker gives an empty result, not a failure, which is what an empty
        // stream needs.
        QByteArray bytes;
        quint32 sector = start;
        for (size_t hops = 0; sector != endOfChain; ++hops) {
            // A chain without repeats has no more links than the table has entries, so going
            // beyond that count means a loop.
            if (sector >= table.size() || hops >= table.size())
                return std::nullopt;
            const QByteArray piece = read(sector);
            if (piece.size() != sectorSize)
                return std::nullopt;
            bytes += piece;
            sector = table[sector];
        }
        return bytes;
    }

    std::optional<QByteArray> miniStream(quint32 rootStart, quint32 start)
    {
        // Two chains of ordinary sectors are joined first: the mini FAT, from its start in the
        // header, and the container, from the root entry. The stream's own chain then picks mini
        // sectors out of the container.
        const std::optional<QByteArray> miniFatBytes = chain(m_fat, u32(0x3C), m_sectorSize, sectorReader());
        const std::optional<QByteArray> container = chain(m_fat, rootStart, m_sectorSize, sectorReader());
        if (!miniFatBytes || !container)
            return std::nullopt;
        std::vector<quint32> miniFat;
        for (qsizetype at = 0; at + 4 <= miniFatBytes->size(); at += 4)
            miniFat.push_back(qFromLittleEndian<quint32>(miniFatBytes->constData() + at));
        const QByteArray &mini = *container;
        const int size = m_miniSectorSize;
        // A mini sector past the container's end comes back short, which makes chain fail.
        return chain(miniFat, start, size,
                     [&mini, size](quint32 sector) { return mini.mid(qsizetype(sector) * size, size); });
    }

    const QByteArray &m_file;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    quint32 m_sectorCount = 0;
    std::vector<quint32> m_fat;
};

} // namespace

std::optional<QByteArray> compoundFileStream(const QByteArray &file, const QString &streamName)
{
    Document document(file);
    if (!document.open())
        return std::nullopt;
    return document.stream(streamName);
}

} // namespace spreadsheet
