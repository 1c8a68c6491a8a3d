/*
 * Runs submitted jobs on worker threads, with the queues, the turns, the idle list and the stop
 * flag all guarded by one mutex. A submitted job enters its key's queue, offerTurn lists the key,
 * wakeOne hands the turn to a parked worker, and work takes the job, runs it unlocked and gives
 * the key's slot back. Stopping sets the flag and empties the queues under that mutex, but joins
 * outside it, because a finishing worker must lock it once more to see the flag.
 */
#include "worker_pool.h"

WorkerPool::WorkerPool(int threads, int perKey) : m_perKey(perKey > 0 ? perKey : threads)
{
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::submit(const std::string &key, std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        // After stop the job is dropped without notice to the caller.
        if (m_stopping) {
            return;
        }
        Queue &queue = m_queues[key];
        queue.jobs.push_back(std::move(job));
        offerTurn(key, queue);
        wakeOne();
    }
}

void WorkerPool::wakeOne()
{
    if (m_turns.empty() || m_idle.empty()) {
        return;
    }
    Idle *worker = m_idle.back();
    m_idle.pop_back();
    // The flag tells a real hand-over from a spurious wake-up.
    worker->woken = true;
    worker->wake.notify_one();
}

void WorkerPool::offerTurn(const std::string &key, Queue &queue)
{
    // With a bound of 2 and three jobs for one key, the third gets no turn until a running one
    // ends and work offers the key again.
    if (!queue.inTurn && !queue.jobs.empty() && queue.running < m_perKey) {
        queue.inTurn = true;
        m_turns.push_back(key);
    }
}

void WorkerPool::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queues.clear();
        m_turns.clear();
        for (Idle *worker : m_idle) {
            worker->woken = true;
            worker->wake.notify_one();
        }
        m_idle.clear();
    }
    for (std::thread &t : m_threads) {
        if (t.joinable()) {
            t.join();
        }
    }
}

void WorkerPool::work()
{
    Idle self;
    while (true) {
        std::function<void()> job;
        std::string key;
        {
            std::unique_lock lock(m_mutex);
            // A busy worker may take the turn before the woken one gets the lock, which then parks
            // again.
            while (!m_stopping && m_turns.empty()) {
                self.woken = false;
                m_idle.push_back(&self);
                self.wake.wait(lock, [&self] { return self.woken; });
            }
            if (m_stopping) {
                return;
            }
            key = std::move(m_turns.front());
            m_turns.pop_front();
            Queue &queue = m_queues[key];
            queue.inTurn = false;
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
            ++queue.running;
            offerTurn(key, queue); // behind every other key that waits
            wakeOne();             // for the turns still waiting
        }
        job();
        job = nullptr; // what the job held goes before the next one is taken
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
            Queue &queue = m_queues[key];
            --queue.running;
            // Idle keys are erased, or the map would keep an entry for every key ever seen.
            if (queue.running == 0 && queue.jobs.empty()) {
                m_queues.erase(key);
            } else {
                offerTurn(key, queue); // this worker takes it next, or another one already woken
            }
        }
    }
}
