// FileSink: writes a job's bytes to a file. A regular file is replaced only when the job finishes
// (written beside it and renamed); a device node, such as a printer port, is written directly.
#pragma once

#include "byte_sink.h"

#include <QSaveFile>
#include <memory>

namespace platform::raw_printer {

class FileSink final : public ByteSink
{
public:
    // Opens path for writing. Returns nullptr and sets *error when it cannot be opened.
    static std::unique_ptr<FileSink> open(const QString &path, QString *error);

    bool write(QByteArrayView bytes, QString *error) override;
    bool finish(QString *error) override;

private:
    explicit FileSink(const QString &path) : m_file(path) {}
    QString failure(const QString &what) const;

    QSaveFile m_file;
    bool m_failed = false;
    bool m_finished = false;
};

} // namespace platform::raw_printer
