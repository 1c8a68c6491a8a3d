/*
 * Runs a background thread that, at a fixed pause, expires old bookings and pushes due reminders
 * for each account set. The mutex guards only the stop flag; the destructor raises it, wakes the
 * thread and joins it.
 */
#include "official_account_sweeper.h"

#include "db/transaction.h"
#include "errors.h"
#include "official_account/bookings.h"
#include "official_account/reminders.h"
#include "registry.h"

#include <cstdio>

OfficialAccountSweeper::OfficialAccountSweeper(Registry &registry, int intervalSeconds) : m_registry(registry)
{
    m_thread = std::thread([this, intervalSeconds] {
        std::unique_lock lock(m_mutex);
        // wait_for returns the flag: false after a full interval, which starts a sweep, and true
        // on stop, which ends the loop. The interval counts from the end of the previous sweep.
        while (!m_wake.wait_for(lock, std::chrono::seconds(intervalSeconds), [this] { return m_stop; })) {
            // Released during the sweep so the destructor can set the flag meanwhile; its join
            // then waits for that sweep to finish.
            lock.unlock();
            sweep(m_registry, QDateTime::currentDateTime());
            lock.lock();
        }
    });
}

OfficialAccountSweeper::~OfficialAccountSweeper()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void OfficialAccountSweeper::sweep(Registry &registry, const QDateTime &now)
{
    QList<AccountSet> sets;
    try {
        sets = registry.accountSets();
    } catch (const db::DbError &) {
        return;
    }
    for (const AccountSet &set : sets) {
        const db::DatabaseTarget target = registry.config().accountSetTarget(set.sName);
        try {
            {
                // The inner block ends this transaction before the reminders are pushed.
                db::Transaction tx(target, db::Access::Write);
                official_account::expireBookings(tx, now);
                tx.commit();
            }
            official_account::pushDueReminders(target, now);
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "Pelund_Wx_Server: the sweep of %s failed: %s\n", qUtf8Printable(set.sName),
                         qUtf8Printable(e.text().simplified()));
        } catch (const Refusal &) {
            // The account's secret does not open; its reminders wait for the settings to be saved again.
        }
    }
}
