/*
 * Runs one job through a spooler from printer check to finish, stopping at the first step that
 * fails.
 */
#include "raw_printer.h"

#include "cups_spooler.h"

namespace platform::raw_printer {

bool sendRaw(RawSpooler &spooler, const QString &printer, const QByteArray &bytes, QString *error,
             const QString &jobName)
{
    if (!spooler.hasPrinter(printer, error)) {
        return false;
    }
    const std::unique_ptr<ByteSink> job = spooler.startJob(printer, jobName, error);
    if (!job) {
        return false;
    }
    // finish runs only after a successful write; otherwise the job is destroyed unfinished.
    return job->write(bytes, error) && job->finish(error);
}

bool sendRaw(const QString &queue, const QByteArray &bytes, QString *error)
{
    CupsSpooler cups;
    return sendRaw(cups, queue, bytes, error);
}

} // namespace platform::raw_printer
