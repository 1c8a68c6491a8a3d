/*
 * Stands in for a print queue by collecting raw jobs in a list. startJob checks the printer name
 * and the refuse switch, then hands out a sink that gathers bytes in its own SpooledJob. Only
 * finish appends that job to the spooler's list, so a sink dropped earlier leaves no trace there.
 */
#include "memory_spooler.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::raw_printer {

class MemorySpoolerJob final : public ByteSink
{
public:
    MemorySpoolerJob(MemorySpooler &spooler, SpooledJob job) : m_spooler(spooler), m_job(std::move(job)) {}

    bool write(QByteArrayView bytes, QString *error) override
    {
        if (m_done) {
            return fail(error, u"打印任务已结束"_s);
        }
        // A negative limit means no limit. With a limit of 10 and 8 bytes held, 2 more pass and 3
        // more fail.
        if (m_spooler.m_writeLimit >= 0 && m_job.bytes.size() + bytes.size() > m_spooler.m_writeLimit) {
            // A failed write ends the job, so a later finish fails too and the partial bytes are
            // not recorded.
            m_done = true;
            return fail(error, u"打印机“%1”写入失败"_s.arg(m_job.printer));
        }
        m_job.bytes.append(bytes);
        return true;
    }

    bool finish(QString *error) override
    {
        if (m_done) {
            return fail(error, u"打印任务已结束"_s);
        }
        m_done = true;
        m_spooler.m_jobs.append(m_job);
        return true;
    }

private:
    static bool fail(QString *error, const QString &text)
    {
        if (error) {
            *error = text;
        }
        return false;
    }

    MemorySpooler &m_spooler;
    SpooledJob m_job;
    bool m_done = false;
};

bool MemorySpooler::hasPrinter(const QString &printer, QString *error)
{
    if (m_printers.contains(printer)) {
        return true;
    }
    if (error) {
        *error = u"找不到打印机“%1”"_s.arg(printer);
    }
    return false;
}

std::unique_ptr<ByteSink> MemorySpooler::startJob(const QString &printer, const QString &jobName, QString *error)
{
    if (!hasPrinter(printer, error)) {
        return nullptr;
    }
    if (m_refuseJobs) {
        if (error) {
            *error = u"打印机“%1”拒绝了打印任务"_s.arg(printer);
        }
        return nullptr;
    }
    return std::make_unique<MemorySpoolerJob>(*this, SpooledJob{printer, jobName, {}});
}

} // namespace platform::raw_printer
