/*
 * Gives access to the members of a zip archive by name. open() maps the whole file into memory,
 * finds the end record, and walks the central directory into a hash of members; no data is
 * inflated yet. read() looks a member up there, follows its offset to the local header, and copies
 * or inflates the bytes behind it, so it needs a successful open() first. Its result counts only
 * when it returns true, after the size and the checksum have been checked. Both methods work on
 * the same mapping, which belongs to m_file and lasts no longer than that object.
 */
#include "zip_archive.h"

#include <QtEndian>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint32 directoryEntrySignature = 0x02014b50;
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint16 zip64ExtraId = 0x0001;

// Zip fields are little-endian and may lie at odd addresses; qFromLittleEndian reads from an
// unaligned pointer on any host.
quint16 u16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}
quint64 u64(const uchar *p)
{
    return qFromLittleEndian<quint64>(p);
}

QString damaged()
{
    return u"文件已损坏或不是有效的电子表格文件（压缩包目录错误）"_s;
}

QString tooLarge(const QString &name, qint64 limit)
{
    return u"文件过大：%1 超过 %2 MB"_s.arg(name).arg(limit / (1024 * 1024));
}

} // namespace

bool ZipArchive::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *error = u"无法打开文件 %1：%2"_s.arg(path, m_file.errorString());
        return false;
    }
    m_size = m_file.size();
    // An empty file cannot be mapped, so it takes the same path as a failed mapping.
    m_data = m_size > 0 ? m_file.map(0, m_size) : nullptr;
    if (!m_data) {
        *error = damaged();
        return false;
    }
    // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
    qint64 end = -1;
    // The search runs backwards from the last place the record can start. In a 100-byte file
    // without a comment it is found at once at offset 78; a file under 22 bytes makes the start
    // negative, the loop never runs, and the file is refused.
    for (qint64 at = m_size - 22; at >= 0 && at >= m_size - 22 - 65535; --at) {
        if (u32(m_data + at) == endOfDirectorySignature) {
            end = at;
            break;
        }
    }
    if (end < 0) {
        *error = damaged();
        return false;
    }
    const quint64 entries = u16(m_data + end + 10);
    quint64 at = u32(m_data + end + 16);
    for (quint64 i = 0; i < entries; ++i) {
        // An entry has 46 fixed bytes, which must lie inside the file before its signature and
        // lengths are read.
        if (at + 46 > quint64(m_size) || u32(m_data + at) != directoryEntrySignature) {
            *error = damaged();
            return false;
        }
        const uchar *entry = m_data + at;
        Member member;
        member.flags = u16(entry + 8);
        member.method = u16(entry + 10);
        member.crc = u32(entry + 16);
        member.compressedSize = u32(entry + 20);
        member.uncompressedSize = u32(entry + 24);
        member.localHeaderOffset = u32(entry + 42);
        const quint64 nameLength = u16(entry + 28);
        const quint64 extraLength = u16(entry + 30);
        const quint64 commentLength = u16(entry + 32);
        // The three variable parts follow the fixed ones. With a 19-byte name, no extra field and
        // no comment, the next entry begins 65 bytes after this one.
        const quint64 next = at + 46 + nameLength + extraLength + commentLength;
        if (next > quint64(m_size)) {
            *error = damaged();
            return false;
        }
        // Sizes and offsets that do not fit 32 bits are in the zip64 extra field, in this order.
        const uchar *extra = entry + 46 + nameLength;
        for (quint64 e = 0; e + 4 <= extraLength;) {
            const quint16 id = u16(extra + e);
            const quint64 length = u16(extra + e + 2);
            if (e + 4 + length > extraLength)
                break;
            if (id == zip64ExtraId) {
                const uchar *field = extra + e + 4;
                quint64 used = 0;
                // A zip64 value is present only for a field holding 0xFFFFFFFF, so the position
                // moves on only when one is taken. If just the uncompressed size is marked, the
                // first 8 bytes are that size and the other two fields keep their 32-bit values.
                auto take = [&](quint64 *value) {
                    if (*value == 0xFFFFFFFF && used + 8 <= length) {
                        *value = u64(field + used);
                        used += 8;
                    }
                };
                take(&member.uncompressedSize);
                take(&member.compressedSize);
                take(&member.localHeaderOffset);
            }
            e += 4 + length;
        }
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(entry + 46), nameLength);
        // Keys are lower-cased here and in read(), so both sides must change together. Of two
        // entries whose names differ only in case, the later one replaces the earlier.
        m_members.insert(name.toLower(), member);
        at = next;
    }
    return true;
}

bool ZipArchive::read(const QString &name, qint64 limit, QByteArray *bytes, QString *error) const
{
    error->clear();
    const auto found = m_members.constFind(name.toLower());
    if (found == m_members.constEnd())
        return false;
    const Member &member = *found;
    if (member.flags & 1) {
        *error = u"文件已加密，无法读取"_s;
        return false;
    }
    // Refuses early on the declared size, which also bounds the reserve made before inflating.
    if (member.uncompressedSize > quint64(limit)) {
        *error = tooLarge(name, limit);
        return false;
    }
    const quint64 local = member.localHeaderOffset;
    if (local + 30 > quint64(m_size) || u32(m_data + local) != localHeaderSignature) {
        *error = damaged();
        return false;
    }
    // The local header carries its own name and extra lengths, which may differ from those in the
    // directory, so the data's start is computed from these.
    const quint64 start = local + 30 + u16(m_data + local + 26) + u16(m_data + local + 28);
    // The start is compared first, so the subtraction cannot go below zero.
    if (start > quint64(m_size) || member.compressedSize > quint64(m_size) - start) {
        *error = u"文件已损坏：%1 不完整"_s.arg(name);
        return false;
    }
    const uchar *compressed = m_data + start;
    if (member.method == 0) {
        *bytes = QByteArray(reinterpret_cast<const char *>(compressed), qsizetype(member.compressedSize));
    } else if (member.method == 8) {
        z_stream stream{};
        // Negative window bits select raw deflate data, as zip members carry no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            *error = u"内存不足，无法读取文件"_s;
            return false;
        }
        bytes->clear();
        bytes->reserve(qsizetype(member.uncompressedSize) + 1);
        // The size in the directory may lie; inflate no further than the limit whatever it says.
        constexpr qsizetype chunk = 1 << 16;
        stream.next_in = const_cast<Bytef *>(compressed);
        stream.avail_in = uInt(std::min<quint64>(member.compressedSize, UINT_MAX));
        int result = Z_OK;
        while (result == Z_OK) {
            // Checked before each chunk, so the contents never pass the limit by more than one
            // chunk of 65536 bytes. An excess in the last chunk is caught after the loop.
            if (bytes->size() > limit) {
                inflateEnd(&stream);
                *error = tooLarge(name, limit);
                return false;
            }
            const qsizetype used = bytes->size();
            if (bytes->capacity() < used + chunk)
                bytes->reserve(std::max(bytes->capacity() * 2, used + chunk));
            bytes->resize(used + chunk);
            stream.next_out = reinterpret_cast<Bytef *>(bytes->data() + used);
            stream.avail_out = uInt(chunk);
            result = inflate(&stream, Z_NO_FLUSH);
            // Trims the buffer to what inflate really produced, so that the next round appends
            // directly behind it.
            bytes->resize(used + chunk - qsizetype(stream.avail_out));
            if (result == Z_BUF_ERROR && stream.avail_out != 0)
                break; // input ran out before the end of the stream
            if (result == Z_BUF_ERROR)
                result = Z_OK;
        }
        inflateEnd(&stream);
        if (result != Z_STREAM_END) {
            *error = u"文件已损坏：%1 无法解压"_s.arg(name);
            return false;
        }
    } else {
        *error = u"文件已损坏或使用了不支持的压缩方式（%1）"_s.arg(member.method);
        return false;
    }
    if (bytes->size() > limit) {
        *error = tooLarge(name, limit);
        return false;
    }
    if (crc32(0, reinterpret_cast<const Bytef *>(bytes->constData()), uInt(bytes->size())) != member.crc) {
        *error = u"文件已损坏：%1 校验错误"_s.arg(name);
        return false;
    }
    return true;
}

} // namespace spreadsheet
