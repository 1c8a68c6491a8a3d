/*
 * Writes a print job to a path, choosing the file class by what is there. open() picks QSaveFile
 * for a regular or new file and QFile for anything else; write() treats both alike, and finish()
 * completes each in its own way. After a failed write or a first finish(), further calls are
 * refused.
 */
#include "file_sink.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace platform::raw_printer {

std::unique_ptr<FileSink> FileSink::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const bool direct = info.exists() && !info.isFile();
    std::unique_ptr<QFileDevice> file;
    if (direct) {
        file = std::make_unique<QFile>(path);
    } else {
        file = std::make_unique<QSaveFile>(path);
    }
    // The sink is built before the file is opened so that failure() can word an open error too.
    std::unique_ptr<FileSink> sink(new FileSink(std::move(file)));
    if (!sink->m_file->open(QIODevice::WriteOnly)) {
        if (error) {
            *error = sink->failure(u"无法打开"_s);
        }
        return nullptr;
    }
    return sink;
}

bool FileSink::write(QByteArrayView bytes, QString *error)
{
    if (m_finished || m_failed) {
        if (error) {
            *error = failure(m_finished ? u"已结束，不能再写入"_s : u"写入失败"_s);
        }
        return false;
    }
    // A short write counts as a failure, since the job would have a hole in it.
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
        if (error) {
            *error = failure(u"写入失败"_s);
        }
        return false;
    }
    return true;
}

bool FileSink::finish(QString *error)
{
    if (m_finished || m_failed) {
        if (error) {
            *error = failure(m_finished ? u"已结束"_s : u"写入失败"_s);
        }
        return false;
    }
    m_finished = true;
    bool done = false;
    // Only commit() puts the new content in place; a QSaveFile destroyed without it leaves the old
    // file as it was.
    if (auto *save = dynamic_cast<QSaveFile *>(m_file.get())) {
        done = save->commit();
    } else {
        // Flushing first brings out errors of bytes still held in the buffer.
        done = m_file->flush() && m_file->error() == QFileDevice::NoError;
        m_file->close();
    }
    if (!done && error) {
        *error = failure(u"保存失败"_s);
    }
    return done;
}

QString FileSink::failure(const QString &what) const
{
    return u"打印文件“%1”%2：%3"_s.arg(m_file->fileName(), what, m_file->errorString());
}

} // namespace platform::raw_printer
