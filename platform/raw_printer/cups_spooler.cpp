/*
 * Sends raw bytes to a CUPS printer as a job with a single document. startJob() creates the job
 * and opens its document, then hands both to a CupsJob, which streams the data and closes the
 * document in finish(). Once the job exists, each failure path leads to its cancellation, either
 * on the spot or in the CupsJob destructor.
 */
#include "cups_spooler.h"

#include <cups/cups.h>

using namespace Qt::Literals::StringLiterals;

namespace platform::raw_printer {

namespace {

// libcups keeps only the latest error, so read it before the next CUPS call; that is why the
// failure paths set the text before they cancel.
QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

void setError(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
}

// Streams one document into a created job. Destroyed before finish(), it ends the request and
// cancels the job, so that a half-written receipt never prints.
class CupsJob final : public ByteSink
{
public:
    // Takes over a job whose document is already started. The connection is not owned, and the
    // default one belongs to the calling thread, so write, finish and destroy the sink on the
    // thread that started it.
    CupsJob(http_t *http, QByteArray printer, int jobId) : m_http(http), m_printer(std::move(printer)), m_jobId(jobId)
    {
    }
    ~CupsJob() override
    {
        // A failed write leaves m_finished false, so the job is cancelled here. After finish() has
        // sent the document's end there is nothing left to do, as a refused job was cancelled
        // there.
        if (!m_finished) {
            cupsFinishDocument(m_http, m_printer.constData());
            cupsCancelJob2(m_http, m_printer.constData(), m_jobId, 0);
        }
    }

    bool write(QByteArrayView bytes, QString *error) override
    {
        if (m_finished || m_failed) {
            setError(error, u"打印任务已中断，不能再写入"_s);
            return false;
        }
        // Nothing is sent for empty input: in chunked HTTP a zero-length chunk marks the end of
        // the body.
        if (bytes.isEmpty()) {
            return true;
        }
        if (cupsWriteRequestData(m_http, bytes.data(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
            m_failed = true;
            setError(error, u"向打印机“%1”发送数据失败：%2"_s.arg(QString::fromUtf8(m_printer), lastCupsError()));
            return false;
        }
        return true;
    }

    bool finish(QString *error) override
    {
        if (m_finished || m_failed) {
            setError(error, u"打印任务已中断"_s);
            return false;
        }
        // Set before the answer is known, so that the destructor does not end the same document
        // twice.
        m_finished = true;
        const ipp_status_t status = cupsFinishDocument(m_http, m_printer.constData());
        // The IPP success codes run up to this value, so success with a remark, such as ignored
        // attributes, still counts as accepted.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            setError(error, u"打印机“%1”未接受打印任务：%2"_s.arg(QString::fromUtf8(m_printer), lastCupsError()));
            cupsCancelJob2(m_http, m_printer.constData(), m_jobId, 0);
            return false;
        }
        return true;
    }

private:
    http_t *m_http;
    QByteArray m_printer;
    int m_jobId;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace

bool CupsSpooler::hasPrinter(const QString &printer, QString *error)
{
    if (printer.isEmpty()) {
        setError(error, u"未设置打印机"_s);
        return false;
    }
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest) {
        setError(error, u"找不到打印机“%1”：%2"_s.arg(printer, lastCupsError()));
        return false;
    }
    // The lookup returns an allocated copy, needed here only as proof that the printer exists.
    cupsFreeDests(1, dest);
    return true;
}

std::unique_ptr<ByteSink> CupsSpooler::startJob(const QString &printer, const QString &jobName, QString *error)
{
    // The default connection: libcups treats any other connection as one straight to a device.
    http_t *const http = CUPS_HTTP_DEFAULT;
    const QByteArray name = printer.toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int jobId = cupsCreateJob(http, name.constData(), title.constData(), 0, nullptr);
    if (jobId <= 0) {
        setError(error, u"打印机“%1”拒绝了打印任务：%2"_s.arg(printer, lastCupsError()));
        return nullptr;
    }
    // The final 1 marks this as the job's last document.
    if (cupsStartDocument(http, name.constData(), jobId, title.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        setError(error, u"打印机“%1”无法开始打印文档：%2"_s.arg(printer, lastCupsError()));
        // The job is already in the queue at this point and would stay there without a document.
        cupsCancelJob2(http, name.constData(), jobId, 0);
        return nullptr;
    }
    return std::make_unique<CupsJob>(http, name, jobId);
}

} // namespace platform::raw_printer
