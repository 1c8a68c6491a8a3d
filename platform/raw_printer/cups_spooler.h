// CupsSpooler: raw jobs through the CUPS scheduler (libcups). A job is created, one document of
// format application/vnd.cups-raw is streamed into it, and the scheduler's answer to every step is
// checked; a failure comes back as an error text and the job is cancelled.
#pragma once

#include "raw_spooler.h"

typedef struct _http_s http_t;

namespace platform::raw_printer {

class CupsSpooler final : public RawSpooler
{
public:
    // server: "host:port" of the scheduler; empty means the user's default (CUPS_SERVER,
    // client.conf, the local scheduler).
    explicit CupsSpooler(QString server = {});
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler &) = delete;
    CupsSpooler &operator=(const CupsSpooler &) = delete;

    bool hasPrinter(const QString &printer, QString *error) override;
    std::unique_ptr<ByteSink> startJob(const QString &printer, const QString &jobName, QString *error) override;

private:
    // The connection to use, opened on first use; nullptr (with *error) when it cannot be opened.
    bool connection(http_t **http, QString *error);

    QString m_server;
    http_t *m_http = nullptr;
};

} // namespace platform::raw_printer
