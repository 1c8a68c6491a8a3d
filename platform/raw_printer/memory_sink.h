// MemorySink: collects a job's bytes in memory (tests, and composing a job before it is sent).
#pragma once

#include "byte_sink.h"

#include <QByteArray>

namespace platform::raw_printer {

class MemorySink final : public ByteSink
{
public:
    bool write(QByteArrayView bytes, QString *error) override;
    bool finish(QString *error) override;

    const QByteArray &bytes() const { return m_bytes; }
    bool isFinished() const { return m_finished; }

private:
    QByteArray m_bytes;
    bool m_finished = false;
};

} // namespace platform::raw_printer
