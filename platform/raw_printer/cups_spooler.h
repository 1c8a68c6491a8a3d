// CupsSpooler: raw jobs through the CUPS scheduler (libcups). A job is created, one document of
// format application/vnd.cups-raw is streamed into it, and the scheduler's answer to every step is
// checked; a failure comes back as an error text and the job is cancelled.
#pragma once

#include "raw_spooler.h"

namespace platform::raw_printer {

class CupsSpooler final : public RawSpooler
{
public:
    // Talks to the scheduler the user's CUPS settings name (cupsSetServer, CUPS_SERVER,
    // client.conf; by default the local one), over libcups' connection of the calling thread.
    CupsSpooler() = default;

    bool hasPrinter(const QString &printer, QString *error) override;
    std::unique_ptr<ByteSink> startJob(const QString &printer, const QString &jobName, QString *error) override;
};

} // namespace platform::raw_printer
