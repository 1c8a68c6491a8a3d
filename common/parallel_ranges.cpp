// The helper pool. Everything a task shares with the helpers (its next unclaimed piece, its count of
// finished pieces, its first exception) is guarded by the pool's one mutex: a task has a handful of
// pieces of milliseconds each, so the lock is taken a few times a task and costs nothing beside them.
// The pool is never destroyed: its helpers wait for work until the process ends, and a task on a
// caller's stack is never touched after its last piece has been counted as finished.
#include "parallel_ranges.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace parallel_ranges {

namespace {

// Beyond four threads the pieces of one packet gain little: they share the memory bandwidth, and
// a server answering several large queries at once would only have them compete.
constexpr int workerLimit = 4;

struct Task
{
    const std::function<void(int)> *piece = nullptr;
    int count = 0;
    int next = 0;     // the next piece nobody has claimed
    int finished = 0; // pieces whose call has returned
    std::exception_ptr error;
};

class Pool
{
public:
    void run(Task &task)
    {
        std::unique_lock lock(m_mutex);
        startHelpers();
        m_queue.push_back(&task);
        m_wake.notify_all();
        // The caller takes pieces of its own task until none is left, then waits for the helpers'.
        while (task.next < task.count) {
            runClaimed(task, claim(task), lock);
        }
        m_finished.wait(lock, [&task] { return task.finished == task.count; });
    }

private:
    // A helper the system refuses to start is tried again by the next task; meanwhile the callers
    // and the helpers there are take every piece.
    void startHelpers()
    {
        const int wanted = maxWorkers() - 1;
        try {
            for (; m_helpers < wanted; ++m_helpers) {
                std::thread([this] { helperLoop(); }).detach();
            }
        } catch (const std::system_error &) {
        }
    }

    void helperLoop()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            Task &task = *m_queue.front();
            runClaimed(task, claim(task), lock);
        }
    }

    // Takes the task's next piece; the task leaves the queue with its last one. The task must be
    // in the queue (it has an unclaimed piece); the lock must be held.
    int claim(Task &task)
    {
        const int piece = task.next++;
        if (task.next == task.count) {
            m_queue.erase(std::find(m_queue.begin(), m_queue.end(), &task));
        }
        return piece;
    }

    // Runs a claimed piece without the lock and counts it as finished with the lock held again.
    void runClaimed(Task &task, int piece, std::unique_lock<std::mutex> &lock)
    {
        lock.unlock();
        std::exception_ptr error;
        try {
            (*task.piece)(piece);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !task.error) {
            task.error = error;
        }
        if (++task.finished == task.count) {
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;     // a task was queued
    std::condition_variable m_finished; // a task's last piece has returned
    std::deque<Task *> m_queue;         // tasks with pieces nobody has claimed, oldest first
    int m_helpers = 0;
};

Pool &pool()
{
    static Pool *const instance = new Pool; // never destroyed: see the top of the file
    return *instance;
}

} // namespace

int maxWorkers()
{
    // The cores this process may run on, which a CPU set or affinity mask makes fewer than the
    // machine's.
    static const int workers = [] {
        int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            cores = CPU_COUNT(&allowed);
        }
#endif
        return std::clamp(cores, 1, workerLimit);
    }();
    return workers;
}

void run(int count, const std::function<void(int)> &piece)
{
    Task task;
    task.piece = &piece;
    task.count = count;
    if (count > 1 && maxWorkers() > 1) {
        pool().run(task);
    } else {
        for (int i = 0; i < count; ++i) {
            try {
                piece(i);
            } catch (...) {
                if (!task.error) {
                    task.error = std::current_exception();
                }
            }
        }
    }
    if (task.error) {
        std::rethrow_exception(task.error);
    }
}

} // namespace parallel_ranges
