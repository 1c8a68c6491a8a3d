// A fixed set of threads that run submitted jobs in order of arrival.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool
{
public:
    explicit WorkerPool(int threads);
    ~WorkerPool(); // stop()

    void submit(std::function<void()> job);
    // Lets the running jobs finish, drops those not yet started and joins the threads.
    void stop();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
