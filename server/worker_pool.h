// A fixed set of threads that run submitted jobs. Jobs are queued by key (the client's address) and
// the keys take turns, so that one client's backlog does not delay the others' jobs; one key runs at
// most `perKey` jobs at once, which keeps workers free for everyone else however many requests one
// client sends.
//
// The worker that went idle last takes the next job: a lone client's calls keep landing on one
// thread, whose database connections, kept statements and caches (and PostgreSQL's backend behind
// them) are warm, instead of going round every thread of the pool in turn.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class WorkerPool
{
public:
    // `perKey` 0: no bound but the number of threads.
    explicit WorkerPool(int threads, int perKey = 0);
    ~WorkerPool(); // stop()

    void submit(const std::string &key, std::function<void()> job);
    // Lets the running jobs finish, drops those not yet started and joins the threads.
    void stop();

private:
    struct Queue
    {
        std::deque<std::function<void()>> jobs;
        int running = 0;
        bool inTurn = false; // listed in m_turns
    };
    // A worker waiting for a job.
    struct Idle
    {
        std::condition_variable wake;
        bool woken = false;
    };
    void work();
    // Hands the next turn to the worker that went idle last (m_mutex held).
    void wakeOne();
    // Puts the key in line for a worker when it has a job waiting and room to run it.
    void offerTurn(const std::string &key, Queue &queue);

    const int m_perKey;
    std::mutex m_mutex;
    std::vector<Idle *> m_idle; // the one that went idle last at the back
    std::unordered_map<std::string, Queue> m_queues;
    std::deque<std::string> m_turns;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
