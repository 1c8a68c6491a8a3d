/*
 * Collects a receipt in memory and hands it to the spooler in one go. The calls must run open,
 * begin, writes, end; begin or write out of turn sets m_misused, and end then refuses the job.
 * Text passes through encode, which also gathers the characters it could not convert.
 */
#include "printing/receipt_job.h"

#include "raw_printer/gbk.h"
#include "raw_printer/raw_printer.h"

using namespace Qt::Literals::StringLiterals;

namespace receipt {

bool ReceiptJob::open(const QString &printer, QString *error)
{
    if (!m_spooler.hasPrinter(printer, error)) {
        return false;
    }
    m_printer = printer;
    m_state = State::Open;
    return true;
}

void ReceiptJob::begin()
{
    if (m_state != State::Open) {
        m_misused = true;
        return;
    }
    m_state = State::Started;
}

void ReceiptJob::write(QByteArrayView bytes)
{
    if (m_state != State::Started) {
        m_misused = true;
        return;
    }
    m_bytes.append(bytes);
}

QByteArray ReceiptJob::encode(QStringView text)
{
    platform::raw_printer::GbkText gbk = platform::raw_printer::toGbk(text);
    const QString &found = gbk.unencodable;
    for (qsizetype i = 0; i < found.size();) {
        // A surrogate pair is taken as two units, so a character outside the basic plane is
        // compared and listed whole.
        const qsizetype length = found[i].isHighSurrogate() && i + 1 < found.size() ? 2 : 1;
        const QStringView character = QStringView(found).mid(i, length);
        if (!m_unencodable.contains(character)) {
            m_unencodable += character;
        }
        i += length;
    }
    return std::move(gbk.bytes);
}

void ReceiptJob::writeText(QStringView text)
{
    write(encode(text));
}

void ReceiptJob::addNotice(const QString &notice)
{
    // Every copy repeats the pictures; one notice per cause is enough.
    if (!m_notices.contains(notice)) {
        m_notices.append(notice);
    }
}

void ReceiptJob::writeLine(QStringView text)
{
    writeText(text);
    write("\n");
}

bool ReceiptJob::end(QString *error)
{
    const bool wasStarted = m_state == State::Started;
    // The state changes before anything can fail, so a second end() finds wasStarted false and
    // sends nothing.
    m_state = State::Ended;
    if (!wasStarted || m_misused) {
        if (error) {
            *error = u"打印任务未正确开始"_s;
        }
        return false;
    }
    const std::unique_ptr<platform::raw_printer::ByteSink> job =
        m_spooler.startJob(m_printer, QString::fromUtf16(platform::raw_printer::receiptJobName), error);
    if (!job) {
        return false;
    }
    // finish runs just when write succeeded; both report through the same error.
    return job->write(m_bytes, error) && job->finish(error);
}

} // namespace receipt
