#include "shell/birthday_job.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace core {

namespace {

BirthdayJob &installed()
{
    static BirthdayJob job;
    return job;
}

// Runs the step on the main thread and waits for it. False when the step failed.
template <typename Step> bool onMainThread(Step step)
{
    bool done = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            try {
                step();
                done = true;
            } catch (...) {
                // the job shows nothing of its own; the worker stops after a failed step
            }
        },
        Qt::BlockingQueuedConnection);
    return done;
}

} // namespace

void setBirthdayJob(BirthdayJob job)
{
    installed() = std::move(job);
}

const BirthdayJob &birthdayJob()
{
    return installed();
}

void startBirthdayJob(const BirthdayJob &job)
{
    if (!job.selectMembers || !job.send || !job.mark || !qApp) {
        return;
    }
    QThread *worker = QThread::create([job] {
        int members = 0;
        if (!onMainThread([&] { members = job.selectMembers(); })) {
            return;
        }
        for (int member = 0; member < members; ++member) {
            if (!onMainThread([&] { job.send(member); })) {
                return;
            }
            QThread::msleep(static_cast<unsigned long>(job.pause.count()));
            if (!onMainThread([&] { job.mark(member); })) {
                return;
            }
        }
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace core
