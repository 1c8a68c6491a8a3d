// MemorySpooler: a print system in memory for tests. It knows the printers it was given, keeps every
// finished job, and can be told to refuse jobs or writes so that failure paths can be exercised.
#pragma once

#include "raw_spooler.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace platform::raw_printer {

struct SpooledJob
{
    QString printer;
    QString jobName;
    QByteArray bytes;
};

class MemorySpooler final : public RawSpooler
{
public:
    explicit MemorySpooler(QStringList printers) : m_printers(std::move(printers)) {}

    bool hasPrinter(const QString &printer, QString *error) override;
    std::unique_ptr<ByteSink> startJob(const QString &printer, const QString &jobName, QString *error) override;

    // Jobs that were finished, in order. Unfinished or failed jobs never appear here.
    const QList<SpooledJob> &jobs() const { return m_jobs; }

    // Failure switches: refuse the next jobs, or refuse writes once a job holds more than n bytes.
    void setRefuseJobs(bool refuse) { m_refuseJobs = refuse; }
    void setWriteLimit(qsizetype bytes) { m_writeLimit = bytes; }

private:
    friend class MemorySpoolerJob;

    QStringList m_printers;
    QList<SpooledJob> m_jobs;
    bool m_refuseJobs = false;
    qsizetype m_writeLimit = -1;
};

} // namespace platform::raw_printer
