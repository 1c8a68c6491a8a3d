/*
 * Carries one upload from the credentials check to the log line. runUpload creates an Upload,
 * whose run logs in when the dialect needs a token, then reads the bill's lines, posts the record
 * and logs the outcome. The steps report through m_failure: the first one to fail sets it and ends
 * the sequence, and empty means success. Database work goes through runOnMainThread, while the
 * requests stay on the calling thread. takeUploadRecord prepares the record beforehand.
 */
#include "archive_upload/archive_upload.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QThread>
#include <client_dataset.h>
#include <condition_variable>

using namespace Qt::Literals::StringLiterals;

namespace archive_upload {

namespace {

// How often a routine waiting for the main thread looks whether its upload was cancelled.
constexpr std::chrono::milliseconds cancelPoll{50};

// Shared by the waiting routine and the queued call, each through its own shared_ptr, because the
// queued call may come up after the routine has given up. `mutex` guards both flags.
struct MainThreadJob
{
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    bool abandoned = false;
};

const QList<QPair<QByteArray, QByteArray>> oneStepHeaders{{"Content-Encoding", "utf-8"}};

// The failure text of an exchange whose answer is unusable; empty when `answer` holds a readable
// object.
QString exchangeFault(const HttpReply &reply, const std::optional<Answer> &answer)
{
    // The fault comes before the status, because a request without an answer leaves status at 0
    // and would otherwise be logged as HTTP status 0.
    if (!reply.fault.isEmpty()) {
        return reply.fault;
    }
    if (reply.status < 200 || reply.status > 299) {
        return u"电子档案服务返回HTTP状态"_s + QString::number(reply.status);
    }
    if (!answer) {
        return u"电子档案服务的应答不是JSON对象"_s;
    }
    if (!answer->code) {
        return u"电子档案服务的应答缺少code"_s;
    }
    return {};
}

// Good for one run: m_failure is not reset, and the login writes its token into m_record.
class Upload
{
public:
    Upload(Routine routine, U_Public::TQcdzda record, const HttpOptions &options,
           const std::shared_ptr<CancelHandle> &cancel)
        : m_dialect(dialectOf(routine)), m_record(std::move(record)), m_http(options, cancel), m_cancel(cancel)
    {
    }

    // Missing credentials end either dialect before any query or request. Failures are logged as
    // well as successes, but on a worker a cancelled upload logs nothing, since runOnMainThread
    // then gives up. The lambda may hold `line` by reference because the call does not return
    // while it can still run.
    bool run(QString *failure)
    {
        if (m_record.companycode.isEmpty() || m_record.companypassword.isEmpty()) {
            m_failure = failure::missingCredentials;
        } else if (m_dialect == Dialect::OneStep) {
            sendRecord(Dialect::OneStep);
        } else if (logIn()) {
            sendRecord(Dialect::Token);
        }
        const QString line = logLine(m_record.costlistcode, m_failure);
        runOnMainThread([&line] { U_Public::InsertLog(line); }, *m_cancel);
        if (failure) {
            *failure = m_failure;
        }
        return m_failure.isEmpty();
    }

private:
    bool logIn()
    {
        // The password travels only where nobody between can read it.
        if (!HttpPoster::isHttps(m_record.method2)) {
            m_failure = failure::loginPrefix + u"登录地址不是https，维修企业登录密码不能明文发送"_s;
            return false;
        }
        const HttpReply reply = m_http.post(m_record.method2, loginRequest(m_record), {});
        const std::optional<Answer> answer = readAnswer(reply.body);
        // An empty fault means that `answer` and its code are there, which the dereferences below
        // rely on.
        if (const QString fault = exchangeFault(reply, answer); !fault.isEmpty()) {
            m_failure = failure::loginPrefix + fault;
            return false;
        }
        if (!answer->accepted()) {
            m_failure = failure::loginPrefix + answer->status;
            return false;
        }
        if (!answer->accessToken) {
            m_failure = failure::loginPrefix + u"电子档案服务的应答缺少access_token"_s;
            return false;
        }
        // tokenRecordRequest reads the token from here, so the login has to come before
        // sendRecord.
        m_record.access_token = *answer->accessToken;
        return true;
    }

    void sendRecord(Dialect dialect)
    {
        // Stays unset when the query fails or the upload is cancelled first; a bill without lines
        // gives a set but empty list and is still sent.
        std::optional<QList<BillLine>> lines;
        const QString sql = billLinesSql(m_record.costlistcode, dialect);
        runOnMainThread(
            [&] {
                // The dataset lives and dies on the main thread; only the plain lines reach the
                // worker.
                ClientDataSet rows;
                if (U_Public::Select_SQL(sql, rows)) {
                    lines = readBillLines(rows);
                }
            },
            *m_cancel);
        if (!lines) {
            m_failure = failure::recordPrefix + u"读取维修单明细失败"_s;
            return;
        }
        const QByteArray body =
            dialect == Dialect::OneStep ? oneStepRecordRequest(m_record, *lines) : tokenRecordRequest(m_record, *lines);
        const HttpReply reply = m_http.post(m_record.method3, body,
                                            dialect == Dialect::OneStep ? oneStepHeaders : decltype(oneStepHeaders){});
        const std::optional<Answer> answer = readAnswer(reply.body);
        if (const QString fault = exchangeFault(reply, answer); !fault.isEmpty()) {
            m_failure = failure::recordPrefix + fault;
            return;
        }
        if (!answer->accepted()) {
            m_failure = failure::recordPrefix + answer->status;
        }
    }

    Dialect m_dialect;
    U_Public::TQcdzda m_record;
    HttpPoster m_http;
    std::shared_ptr<CancelHandle> m_cancel;
    QString m_failure;
};

} // namespace

bool runOnMainThread(const std::function<void()> &work, const CancelHandle &cancel)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        return false; // the program is past its end: no main thread to hand the work to
    }
    // Waiting here for a queued call would block the very event loop that has to deliver it.
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    auto job = std::make_shared<MainThreadJob>();
    // `work` is captured by reference, so this function may return only once `ran` or `abandoned`
    // is set; `job` is captured by value and outlives it.
    QMetaObject::invokeMethod(
        app,
        [job, &work] {
            std::unique_lock lock(job->mutex);
            if (job->abandoned) {
                return; // the waiting routine is gone, and `work` with it
            }
            // Released so that a long query does not block the waiting routine on the mutex.
            lock.unlock();
            work();
            lock.lock();
            job->ran = true;
            job->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(job->mutex);
    while (!job->ran) {
        // A cancel comes from the main thread, so it never falls while the work is running there.
        if (cancel.cancelled()) {
            job->abandoned = true;
            return false;
        }
        // The wait releases the mutex, which the queued call needs to start and to report; the
        // loop checks `ran` again after every wake-up.
        job->done.wait_for(lock, cancelPoll);
    }
    return true;
}

// Token and password are cleared first, so nothing left in the running record is used. If the
// server call fails the password stays empty, and run ends with missingCredentials.
U_Public::TQcdzda takeUploadRecord()
{
    U_Public::TQcdzda record = U_Public::Qcdzda;
    record.access_token.clear();
    record.companypassword.clear();
    if (!record.Qy) {
        return record;
    }
    QString password;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_ArchivePassword(U_Public::Client_Database, U_Public::Result_Str, password);
        })) {
        record.companypassword = password;
    }
    return record;
}

bool runUpload(Routine routine, U_Public::TQcdzda record, const HttpOptions &options,
               const std::shared_ptr<CancelHandle> &cancel, QString *failure)
{
    // A switched-off upload sends and logs nothing and leaves `failure` untouched.
    if (!record.Qy) {
        return true;
    }
    return Upload(routine, std::move(record), options, cancel).run(failure);
}

} // namespace archive_upload
