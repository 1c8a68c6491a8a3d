// The official-account work that runs without a caller: bookings past their time expire and due
// reminders are pushed, for every account set, on a thread of the server.
#pragma once

#include <QDateTime>
#include <condition_variable>
#include <mutex>
#include <thread>

class Registry;

// Sweeps once every `intervalSeconds` (the first time after the first interval) until it is
// destroyed.
class OfficialAccountSweeper
{
public:
    OfficialAccountSweeper(Registry &registry, int intervalSeconds);
    ~OfficialAccountSweeper();

    // One sweep over every set now; a set that fails is skipped until the next sweep.
    static void sweep(Registry &registry, const QDateTime &now);

private:
    Registry &m_registry;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
