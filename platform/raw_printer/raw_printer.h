// The raw printer layer in one call: send bytes to a printer of the print system as one raw job.
#pragma once

#include "raw_spooler.h"

#include <QByteArray>

namespace platform::raw_printer {

// The job name the receipt printers' jobs carry in the print queue.
inline constexpr char16_t receiptJobName[] = u"POS_Print";

// Sends bytes as one raw job named jobName. Returns false and sets *error when the printer is
// unknown or the spooler refuses any step; the job is then cancelled.
bool sendRaw(RawSpooler &spooler, const QString &printer, const QByteArray &bytes, QString *error,
             const QString &jobName = QString::fromUtf16(receiptJobName));
// The same through the machine's CUPS scheduler.
bool sendRaw(const QString &queue, const QByteArray &bytes, QString *error);

} // namespace platform::raw_printer
