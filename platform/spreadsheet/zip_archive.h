// Reads members of a zip archive (the container of .xlsx files) with zlib, each inflated up to a
// limit the caller gives, so that a small crafted archive cannot take the memory. Stored and
// deflated members are read; encrypted ones and multi-disk archives are refused.
//
// The archive is read here rather than through a zip library: the spreadsheet writer's library
// links the system's minizip, and a second library exporting the same zip functions in one process
// makes either of them call the other's code.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

namespace spreadsheet {

class ZipArchive
{
public:
    // False with *error set when the file is no readable zip archive.
    bool open(const QString &path, QString *error);

    // The member named name (compared without regard to case). False with an empty *error when
    // there is no such member; false with *error set when it is larger than limit bytes once
    // inflated, damaged or encrypted.
    bool read(const QString &name, qint64 limit, QByteArray *bytes, QString *error) const;

private:
    struct Member
    {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 uncompressedSize = 0;
        quint64 localHeaderOffset = 0;
    };

    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    QHash<QString, Member> m_members; // by lower-case name
};

} // namespace spreadsheet
