// The birthday job: who is greeted on which day, what is marked, and the pace between messages.
#include "base/U_Public.h"
#include "messaging_fixture.h"
#include "shell/birthday_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <messaging/U_Public_sms.h>
#include <messaging/sms_queries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the birthday job with a chosen date in place of the current one, against the server's
// Member table and the simulated gateway. A test fills members, logs in or leaves the login out,
// and calls runJob, which wraps the job's select and mark steps to know when the run is over. The
// outcome is then read from three places: the year in SrSMS_ZT, the simulator's calls and the
// SMS_Record log. The leap day test needs no run and checks the selecting SQL alone.
class BirthdayJob : public MessagingTest
{
protected:
    void member(const QString &id, int birState, const QString &birthday, const QString &tel,
                const QString &greetedYear = {})
    {
        // The year goes in with its own quotes, so that an absent one becomes a bare NULL and not
        // the text 'NULL'. The balance is fixed at 88.5 because a greeting's text is compared with
        // it.
        exec({u"INSERT INTO Member (M_ID, M_Name, M_Tel, BirState, M_Birthday, M_Money, SrSMS_ZT) VALUES ('%1', "
              "'会员%1', '%2', %3, '%4', 88.5, %5)"_s.arg(id, tel)
                  .arg(birState)
                  .arg(birthday, greetedYear.isEmpty() ? u"NULL"_s : u"'%1'"_s.arg(greetedYear))});
    }
    QStringList selected(const QDate &day) { return column(messaging::birthdayMembersSql(day)); }

    // Runs the job for `day` and waits until it has been through every member it selected.
    void runJob(const QDate &day, std::chrono::milliseconds pause)
    {
        messaging::setBirthdayJobOptions({pause, [day] { return day; }});
        messaging::installBirthdayJob();
        core::BirthdayJob job = core::birthdayJob();
        // Minus one means the selection has not run yet, which keeps it apart from a selection of
        // zero members. The counters are shared with the wrapped steps, so they stay alive if the
        // job goes on after runJob has given up.
        auto selected = std::make_shared<std::atomic<int>>(-1);
        auto marked = std::make_shared<std::atomic<int>>(0);
        const auto select = job.selectMembers;
        const auto mark = job.mark;
        job.selectMembers = [select, selected] { return *selected = select(); };
        // Counting after the real step means that its database write is done once the wait ends. A
        // member whose message was refused must pass through here too, or the count would never
        // reach the selection.
        job.mark = [mark, marked](int i) {
            mark(i);
            ++*marked;
        };
        core::startBirthdayJob(job);
        QElapsedTimer waited;
        waited.start();
        // The loop keeps Qt's events running while it waits and gives up after 20 seconds. The
        // check below then fails, also when nothing was ever selected, since 0 differs from -1.
        while ((*selected < 0 || *marked < *selected) && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_EQ(*marked, *selected);
    }
    QString marks()
    {
        return column(u"SELECT M_ID || '=' || COALESCE(SrSMS_ZT, '-') FROM Member ORDER BY M_ID"_s).join(u' ');
    }
};

TEST_F(BirthdayJob, greetsOnceAYearMarksOnlyTakenMessagesAndKeepsThePace)
{
    const QDate today(2026, 6, 15);
    // This also switches the automatic login on and clears the simulator's records, so SMS_dl
    // below has an account to log in with.
    keepAccount(account, password);
    exec({u"UPDATE SMS_SYS SET hysr = 1, hysr_nr = '<会员姓名>生日快乐，卡内余额<卡内余额>元（<生日日期>）'"_s});
    U_Public::SMS_dl();
    member(u"A"_s, 0, u"06-15"_s, u"13800000001"_s, u"2025"_s);
    member(u"B"_s, 0, u"06-15"_s, u"13800000002"_s, u"2026"_s); // greeted already this year
    member(u"C"_s, 0, u"06-15"_s, u"   "_s);                    // no phone: skipped, not marked
    member(u"D"_s, 0, u"06-15"_s, u"13800000004"_s);            // refused by the gateway: tried again later
    member(u"E"_s, 0, u"06-16"_s, u"13800000005"_s);
    // The lunar date is worked out from the same day, so F has a birthday today by the other
    // calendar.
    member(u"F"_s, 1, messaging::lunarMonthDay(today), u"13800000006"_s);
    sim->refuseNumber(u"13800000004"_s);

    constexpr std::chrono::milliseconds pause{150};
    ASSERT_NO_FATAL_FAILURE(runJob(today, pause));
    EXPECT_EQ(marks(), u"A=2026 B=2026 C=- D=- E=- F=2026"_s);
    // Only accepted messages, those to A and F, count as sent; the refused one to D shows up among
    // the calls.
    ASSERT_EQ(sim->sent().size(), 2);
    EXPECT_EQ(sim->sent()[0].text, u"会员A生日快乐，卡内余额88.5元（公历06-15）"_s);
    EXPECT_EQ(sim->sent()[1].number, u"13800000006"_s);
    // The pace is measured on arrival at the gateway, so a refused message has to keep its
    // distance as well.
    QList<qint64> sendTimes;
    for (const sms_sim::Call &call : sim->calls()) {
        if (call.function == u"SkMultiSend"_s) {
            sendTimes << call.atMs;
        }
    }
    ASSERT_EQ(sendTimes.size(), 3); // A, D, F
    for (int i = 1; i < sendTimes.size(); ++i) {
        EXPECT_GE(sendTimes[i] - sendTimes[i - 1], pause.count()) << i;
    }
    EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record WHERE bz = '生日提醒'"_s), QStringList{u"3"_s});

    // the same day again: only the one whose message was refused is tried again
    ASSERT_NO_FATAL_FAILURE(runJob(today, pause));
    // Three records from the first run plus one for D make four; A and F now carry 2026 and are
    // left out.
    EXPECT_EQ(column(u"SELECT count(*) FROM SMS_Record"_s), QStringList{u"4"_s});
}

TEST_F(BirthdayJob, withoutAnAccountNobodyIsGreetedOrMarked)
{
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM SmsSecret"_s), QString());
    // The automatic login is on, so the missing account is what keeps SMS_dl from logging in.
    exec({u"UPDATE SMS_SYS SET hysr = 1, hysr_nr = '生日快乐', Auto_dl = 1"_s});
    U_Public::SMS_dl();
    ASSERT_TRUE(U_Public::SMS_Name.isEmpty());
    member(u"A"_s, 0, u"06-15"_s, u"13800000001"_s);
    ASSERT_NO_FATAL_FAILURE(runJob(QDate(2026, 6, 15), std::chrono::milliseconds(10)));
    EXPECT_EQ(marks(), u"A=-"_s);
    EXPECT_TRUE(sim->sent().isEmpty());
}

TEST_F(BirthdayJob, leapDaysAndLeapMonthsFindEachBirthdayOnce)
{
    member(u"s0228"_s, 0, u"02-28"_s, u"13800000001"_s);
    member(u"s0229"_s, 0, u"02-29"_s, u"13800000002"_s);
    member(u"s0301"_s, 0, u"03-01"_s, u"13800000003"_s);
    member(u"l0201"_s, 1, u"02-01"_s, u"13800000004"_s);
    member(u"empty"_s, 0, u""_s, u"13800000005"_s);
    // Each case lists the full result in order, so the member with an empty birthday must stay out
    // of all six.
    const struct
    {
        QDate day;
        QStringList members;
    } cases[] = {
        {QDate(2027, 2, 28), {u"s0228"_s, u"s0229"_s}}, // a common year: 29 February's on the 28th
        {QDate(2028, 2, 28), {u"s0228"_s}},
        {QDate(2028, 2, 29), {u"s0229"_s}},
        {QDate(2027, 3, 1), {u"s0301"_s}},
        {QDate(2023, 2, 20), {u"l0201"_s}}, // lunar 2-1
        {QDate(2023, 3, 22), {}},           // the leap second month's 1st: not again
    };
    for (const auto &c : cases) {
        EXPECT_EQ(selected(c.day), c.members) << c.day.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
