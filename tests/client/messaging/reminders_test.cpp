// The start-up reminder pop-ups: each kind's window, with the windows that cross New Year.
#include "base/U_Public.h"
#include "lookups/U_Public_settings.h"
#include "messaging_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <messaging/U_Public_popups.h>
#include <messaging/sms_queries.h>
#include <notices/notices.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Polls `done` while keeping the event loop running, for at most about `ms` milliseconds. The
// final call to `done` gives the result, so a condition that turns true in the last pass still
// counts.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // `processEvents` leaves deferred deletions pending when it is called outside a running
        // event loop, so they are delivered here. Without this a closed notice would not go away
        // while a test waits for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Runs the reminders for a chosen day and reads back the notices they open. Tests insert rows
// through the helpers, may change the day counts in the `U_Public` globals, and then call
// `shownOn`, which returns the notices by title.
class Reminders : public MessagingTest
{
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, so it has to be
        // asked for here before the tables are touched.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        exec({u"DELETE FROM CustomerBasic"_s, u"DELETE FROM C_CarBasic"_s, u"DELETE FROM PJ_CK"_s});
        closeNotices();
        // Each kind looks five days ahead unless a test sets another number after this set-up.
        U_Public::MemberBirthday_Remind = 5;
        U_Public::MemberMaturity_Remind = 5;
        U_Public::MemberReturn_Remind = 5;
        U_Public::MemberNursing_Remind = 5;
        U_Public::by_Remind = 5;
        U_Public::Khqk_Remind = 5;
    }
    void TearDown() override
    {
        closeNotices();
        MessagingTest::TearDown();
    }
    static void closeNotices()
    {
        for (platform::notices::Notice *n : platform::notices::openNotices()) {
            n->close();
        }
        // Lets closed notices be destroyed now, so that they cannot be mistaken for notices of the
        // next call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // title: text of every notice shown for `day`.
    QMap<QString, QString> shownOn(const QDate &day)
    {
        // Notices of an earlier call are closed first, so one test can ask for several days. The
        // map is keyed by title: two notices with the same title would leave just the later text.
        closeNotices();
        messaging::showReminders(day);
        QMap<QString, QString> shown;
        for (platform::notices::Notice *n : platform::notices::openNotices()) {
            shown[n->title()] = n->text();
        }
        return shown;
    }
    void member(const QString &id, int birState, const QString &birthday, const QString &endDate = {})
    {
        // The first `arg` fills both places of %1, so id m1 gets the name 会员m1. A `birState` of 0
        // is reported as a 公历 date and 1 as a 农历 date.
        exec({u"INSERT INTO Member (M_ID, M_Name, BirState, M_Birthday, End_Data) VALUES ('%1', '会员%1', %2, '%3', "
              "'%4')"_s.arg(id)
                  .arg(birState)
                  .arg(birthday, endDate)});
    }
    void customer(const QString &id, const QString &birthday)
    {
        exec({u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Birthday) VALUES ('%1', '客户%1', '%2')"_s.arg(id,
                                                                                                          birthday)});
    }
};

// With five days ahead, 2026-12-30 covers 12-30 to 01-04, both ends included. Stored birthdays
// have no year, so 01-02 has to be matched against the next year.
TEST_F(Reminders, birthdayWindowsCrossNewYearInBothCalendars)
{
    member(u"m1"_s, 0, u"01-02"_s);
    member(u"m2"_s, 0, u"01-05"_s); // one day past the window
    member(u"m3"_s, 0, u"12-30"_s); // today
    member(u"m4"_s, 0, u"12-29"_s); // yesterday
    customer(u"c1"_s, u"12-31"_s);
    EXPECT_EQ(shownOn(QDate(2026, 12, 30)).value(u"生日提醒"_s),
              u"会员:会员m1 公历01-02过生日\r会员:会员m3 公历12-30过生日\r客户:客户c1 12-31过生日\r"_s);

    // the lunar year ends on 2027-02-05
    const QDate beforeLunarNewYear(2027, 2, 4);
    exec({u"DELETE FROM Member"_s, u"DELETE FROM CustomerBasic"_s});
    // Three days on is 2027-02-07, already in the new lunar year and inside the window, which ends
    // on 02-09. Seven days on is 02-11 and falls outside.
    member(u"l1"_s, 1, messaging::lunarMonthDay(beforeLunarNewYear.addDays(3)));
    member(u"l2"_s, 1, messaging::lunarMonthDay(beforeLunarNewYear.addDays(7)));
    EXPECT_EQ(shownOn(beforeLunarNewYear).value(u"生日提醒"_s),
              u"会员:会员l1 农历%1过生日\r"_s.arg(messaging::lunarMonthDay(beforeLunarNewYear.addDays(3))));
}

TEST_F(Reminders, withNoDaysAheadOnlyTodaysBirthdaysAndNothingElseShows)
{
    // A birthday window of 0 still includes today, while the card window begins tomorrow and is
    // therefore empty at 0.
    U_Public::MemberBirthday_Remind = 0;
    U_Public::MemberMaturity_Remind = 0;
    member(u"m1"_s, 0, u"06-15"_s, u"2026-06-15"_s); // a card ending today is not listed
    member(u"m2"_s, 0, u"06-16"_s);
    const QMap<QString, QString> shown = shownOn(QDate(2026, 6, 15));
    // Comparing the keys also shows that a kind with nothing to report opens no notice.
    EXPECT_EQ(shown.keys(), QStringList{u"生日提醒"_s});
    EXPECT_EQ(shown.value(u"生日提醒"_s), u"会员:会员m1 公历06-15过生日\r"_s);
}

// These kinds leave today out: with five days ahead from 2026-12-30 they cover 12-31 to
// 2027-01-04. Rows dated 12-30 check the near end, and 粤A1's inspection on 01-04 the far end.
TEST_F(Reminders, vehiclesCardsAndDebtsFromTomorrowOn)
{
    customer(u"c1"_s, u""_s);
    member(u"m1"_s, 0, u""_s, u"2027-01-02"_s);
    member(u"m2"_s, 0, u""_s, u"2026-12-30"_s);
    exec({
        // insurance recurs every year: its month and day count
        u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, InsuranceDate, CensorDate) VALUES ('粤A1', 'c1', '', "
        "'2020-01-03', '2027-01-04 00:00:00')"_s,
        u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, InsuranceDate, CensorDate) VALUES ('粤A2', '', 'm1', "
        "'2020-12-30', '2026-12-30')"_s,
        // nobody on file owns this one
        u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, InsuranceDate, CensorDate) VALUES ('粤A3', 'gone', '', "
        "'2020-12-31', '2027-01-01')"_s,
        u"INSERT INTO PJ_CK (id, Dj_zt, C_id, CarNO, next_by, YS_je, SS_je, YH_je, yfk_je, HK_Date_Time) VALUES "
        "('WX1', 4, 'c1', '粤A1', '2027-01-01', 100, 40, 5, 5, '2027-01-02')"_s,
        u"INSERT INTO PJ_CK (id, Dj_zt, C_id, CarNO, next_by, YS_je, SS_je, YH_je, yfk_je, HK_Date_Time) VALUES "
        "('CK1', 1, 'c1', '', '2027-01-01', 100, 99.9, 0.1, 0, '2027-01-02')"_s,
        u"INSERT INTO PJ_CK (id, Dj_zt, C_id, CarNO, next_by, YS_je, SS_je, YH_je, yfk_je, HK_Date_Time) VALUES "
        "('CK2', 1, 'c1', '', '', 30.5, 0, 0, 0, '2027-01-09')"_s,
    });
    const QMap<QString, QString> shown = shownOn(QDate(2026, 12, 30));
    EXPECT_EQ(shown.value(u"到期提醒"_s), u"会员:会员m1 2027-01-02到期\r"_s);
    EXPECT_EQ(shown.value(u"保险到期"_s), u"粤A1 01-03保险到期\r"_s);
    EXPECT_EQ(shown.value(u"年审到期"_s), u"粤A1 2027-01-04 00:00:00年审到期\r"_s);
    // CK1 has the same `next_by` as WX1, but it has no plate and another `Dj_zt`, and it is not
    // listed.
    EXPECT_EQ(shown.value(u"保养提醒"_s), u"粤A1 2027-01-01保养提醒\r"_s);
    // a debt of exactly 0 (100 − 99.9 − 0.1) is not listed, nor one due after the window
    EXPECT_EQ(shown.value(u"客户欠款提醒"_s), u"客户c1 欠款：50 还款日期：2027-01-02\r"_s);
    // Five titles, so there is no birthday notice: the members and the customer here have empty
    // birthdays.
    EXPECT_EQ(shown.keys().size(), 5);
}

TEST_F(Reminders, noticesCascadeAndTimeOut)
{
    // Notices delete themselves when their time is up. `QPointer` turns null then, so the
    // condition below never reads a destroyed window.
    QPointer<platform::notices::Notice> first = platform::notices::show(u"生日提醒"_s, u"a\r"_s, 1500);
    QPointer<platform::notices::Notice> second = platform::notices::show(u"到期提醒"_s, u"b\r"_s, 1500);
    EXPECT_EQ(first->size(), QSize(200, 100));
    // slid in, the second above the first
    EXPECT_TRUE(
        waitFor([&] { return first && second && second->pos().y() + second->height() <= first->pos().y(); }, 1000));
    // The first wait of 1000 ms is shorter than the notices' 1500 ms, so both can be compared
    // while open; this one is long enough for both to expire.
    EXPECT_TRUE(waitFor([] { return platform::notices::openNotices().isEmpty(); }, 3000));
}

} // namespace
