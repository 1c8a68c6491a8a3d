// ReceiptJob: the open printer of the raw receipt routines. The blocks of U_Print append to the job's
// stream; U_Print::Print_End hands the whole stream to the spooler as one raw job. Composing first
// and sending once means that a job failing part-way prints nothing rather than half a receipt, and
// that every failure of the spooler reaches the caller instead of being lost.
#pragma once

#include "raw_printer/raw_spooler.h"

#include <QByteArray>
#include <QStringList>

namespace receipt {

class ReceiptJob
{
public:
    explicit ReceiptJob(platform::raw_printer::RawSpooler &spooler) : m_spooler(spooler) {}

    // Opens the printer by name. Returns false and sets *error when the spooler does not know it.
    bool open(const QString &printer, QString *error);
    // Starts the document. Writes before begin() or after end() are a programmer error and spoil
    // the job (end() then fails).
    void begin();
    void write(QByteArrayView bytes);
    // Text in code page 936 for this job; characters it cannot encode become "?" and are
    // collected in unencodable().
    QByteArray encode(QStringView text);
    // Writes encode(text).
    void writeText(QStringView text);
    // writeText followed by a line feed.
    void writeLine(QStringView text);
    // Something the operator should hear about that does not stop the receipt (a skipped picture).
    void addNotice(const QString &notice);
    // Sends the stream as one raw job "POS_Print". Returns false and sets *error when any step
    // failed; nothing is printed then.
    bool end(QString *error);

    const QString &printer() const { return m_printer; }
    const QByteArray &bytes() const { return m_bytes; }
    const QString &unencodable() const { return m_unencodable; }
    const QStringList &notices() const { return m_notices; }

private:
    enum class State { Closed, Open, Started, Ended };

    platform::raw_printer::RawSpooler &m_spooler;
    QString m_printer;
    QByteArray m_bytes;
    QString m_unencodable;
    QStringList m_notices;
    State m_state = State::Closed;
    bool m_misused = false;
};

// What became of a receipt; the caller decides what the operator is shown.
enum class ReceiptOutcome {
    Printed,
    NoPrinter,          // no printer configured; nothing was attempted
    PrinterUnavailable, // the configured printer cannot be opened
    Failed,             // the spooler refused the job
};

struct ReceiptResult
{
    ReceiptOutcome outcome = ReceiptOutcome::Failed;
    QString error;
    QString unencodable; // characters printed as "?"
    QStringList notices; // pictures left out, with the reason
};

} // namespace receipt
