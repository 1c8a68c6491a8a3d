#include "archive_upload/archive_workers.h"

#include <QCoreApplication>
#include <QObject>
#include <list>
#include <thread>

namespace archive_upload {

namespace {

struct Worker
{
    std::shared_ptr<CancelHandle> cancel = std::make_shared<CancelHandle>();
    std::thread thread;
};

// Touched on the main thread only. A program that ends without quitting its event loop still
// stops its uploads before the threads are destroyed.
void stopAll(std::list<Worker> &running)
{
    for (Worker &worker : running) {
        worker.cancel->cancel();
    }
    for (Worker &worker : running) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
    running.clear();
}

struct Running
{
    std::list<Worker> list;
    ~Running() { stopAll(list); }
};

std::list<Worker> &workers()
{
    static Running running;
    return running.list;
}

void joinFinished(std::list<Worker>::iterator at)
{
    if (at->thread.joinable()) {
        at->thread.join();
    }
    workers().erase(at);
}

void stopOnQuit()
{
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { stopWorkers(); });
        connected = true;
    }
}

} // namespace

void startWorker(Routine routine, U_Public::TQcdzda record, const HttpOptions &options, UploadFinished finished)
{
    stopOnQuit();
    workers().emplace_back();
    const auto at = std::prev(workers().end());
    const std::shared_ptr<CancelHandle> cancel = at->cancel;
    at->thread = std::thread(
        [routine, record = std::move(record), options, cancel, at, finished = std::move(finished)]() mutable {
            QString failure;
            const bool accepted = runUpload(routine, std::move(record), options, cancel, &failure);
            QCoreApplication *app = QCoreApplication::instance();
            if (cancel->cancelled() || !app) {
                return; // stopWorkers joins this thread itself
            }
            // The list entry is the main thread's; it is removed there, after the thread has ended.
            QMetaObject::invokeMethod(
                app,
                [at, cancel, accepted, failure, finished = std::move(finished)] {
                    if (cancel->cancelled()) {
                        return;
                    }
                    joinFinished(at);
                    if (finished) {
                        finished(accepted, failure);
                    }
                },
                Qt::QueuedConnection);
        });
}

int runningWorkers()
{
    return int(workers().size());
}

void stopWorkers()
{
    stopAll(workers());
}

} // namespace archive_upload
