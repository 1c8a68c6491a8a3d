// FileSink: writes a job's bytes to a file. A regular file is replaced only when the job finishes
// (written beside it and renamed); anything else that exists there, such as a printer's device
// node, is written directly.
#pragma once

#include "byte_sink.h"

#include <QFileDevice>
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
    explicit FileSink(std::unique_ptr<QFileDevice> file) : m_file(std::move(file)) {}
    QString failure(const QString &what) const;

    std::unique_ptr<QFileDevice> m_file;
    bool m_failed = false;
    bool m_finished = false;
};

} // namespace platform::raw_printer
