// RawSpooler: the printers of the machine as far as raw jobs are concerned. The receipt routines
// take one as a parameter, so that tests can put a fake in place of the print system.
#pragma once

#include "byte_sink.h"

#include <QString>
#include <memory>

namespace platform::raw_printer {

class RawSpooler
{
public:
    virtual ~RawSpooler() = default;

    // True when a printer of that name exists. Returns false and sets *error otherwise.
    virtual bool hasPrinter(const QString &printer, QString *error) = 0;
    // Starts one raw job (the bytes reach the printer unchanged) with the given job name. Returns
    // nullptr and sets *error when the printer refuses it. The job must not outlive the spooler.
    virtual std::unique_ptr<ByteSink> startJob(const QString &printer, const QString &jobName, QString *error) = 0;
};

} // namespace platform::raw_printer
