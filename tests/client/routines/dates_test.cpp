/*
 * Checks the date helpers: reading date texts, turning a preset number or menu position into a
 * period, and carrying a preset into two pickers and a query button. The period functions take
 * today as an argument, so month ends, leap years and week starts can be tested with fixed days.
 * Presets are plain numbers shared by the menu's action data, presetRange and Set_Select_Date, so
 * they have to agree on the numbering 0 to 7. The year presets are a separate list with its own
 * positions.
 */
#include "routines/U_Public_dates.h"
#include "routines/conversion_error.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ChangeDateTime, readsTheProgramsDateTexts)
{
    // Text without a time means midnight, months, days and hours may have one digit, and a
    // fraction counts as part of a second: ".5" is 500 milliseconds.
    const struct
    {
        QString text;
        QDateTime expected;
    } cases[] = {
        {u"2021-03-05 14:30:00"_s, QDateTime(QDate(2021, 3, 5), QTime(14, 30, 0))},
        {u"2021-03-05"_s, QDateTime(QDate(2021, 3, 5), QTime(0, 0))},
        {u"2021-3-5 9:05"_s, QDateTime(QDate(2021, 3, 5), QTime(9, 5))},
        {u"2024-02-29 23:59:59.5"_s, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 500))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(U_Public::ChangeDateTime(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(ChangeDateTime, refusesTextThatIsNoDate)
{
    // Besides wrong separators and order, these hold a day that does not exist (2021 is no leap
    // year), an hour past 23, and a valid date with a character left over, which must not be cut
    // off and accepted.
    const QString bad[] = {u""_s,           u"2021/03/05"_s, u"2021-02-29"_s, u"2021-03-05 25:00:00"_s,
                           u"05-03-2021"_s, u"2021-03-05x"_s};
    for (const QString &text : bad) {
        EXPECT_THROW(U_Public::ChangeDateTime(text), core::ConversionError) << text.toStdString();
    }
}

TEST(DatePresets, giveTheirPeriodForTheDayOfChoice)
{
    const struct
    {
        int zt;
        // Presets 1 and 2 are single past days, so both ends move: two days before 2026-01-01 is
        // 2025-12-30 for from and to. Preset 6 is the whole previous month whatever the day, so
        // March 31 gives February 1 to 28, or to 29 in 2024. Presets 3 and 5 end today and not at
        // the end of the week or month.
        QDate today, from, to;
    } cases[] = {
        {0, QDate(2026, 3, 18), QDate(2026, 3, 18), QDate(2026, 3, 18)},
        {1, QDate(2026, 3, 1), QDate(2026, 2, 28), QDate(2026, 2, 28)},
        {2, QDate(2026, 1, 1), QDate(2025, 12, 30), QDate(2025, 12, 30)},
        {3, QDate(2026, 3, 18), QDate(2026, 3, 16), QDate(2026, 3, 18)}, // Wednesday
        {3, QDate(2026, 3, 22), QDate(2026, 3, 16), QDate(2026, 3, 22)}, // Sunday: Monday six days before
        {3, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 16)}, // Monday
        {4, QDate(2026, 3, 16), QDate(2026, 3, 9), QDate(2026, 3, 15)},  // Monday: the whole week before
        {4, QDate(2026, 3, 22), QDate(2026, 3, 9), QDate(2026, 3, 15)},
        {5, QDate(2026, 3, 18), QDate(2026, 3, 1), QDate(2026, 3, 18)},
        {6, QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {6, QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {6, QDate(2026, 1, 15), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {7, QDate(2026, 3, 18), QDate(2000, 1, 1), QDate(2026, 3, 18)},
    };
    for (const auto &c : cases) {
        const auto range = U_Public::presetRange(c.zt, c.today);
        // Reading through an empty optional is undefined, so the test has to stop here if a known
        // preset gives no period.
        ASSERT_TRUE(range.has_value()) << c.zt;
        EXPECT_EQ(range->from, c.from) << c.zt << " on " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(range->to, c.to) << c.zt << " on " << c.today.toString(Qt::ISODate).toStdString();
    }
    // One below and one above the known numbers 0 to 7: both must give no period and not the
    // nearest one.
    EXPECT_FALSE(U_Public::presetRange(-1, QDate(2026, 3, 18)));
    EXPECT_FALSE(U_Public::presetRange(8, QDate(2026, 3, 18)));
}

TEST(YearPresets, eachPresetSetsBothDatesFromAFixedToday)
{
    const QDate today(2026, 12, 16); // a Wednesday
    struct Case
    {
        const char16_t *preset;
        QDate from, to;
    };
    const Case cases[] = {
        {u"今天", today, today},          {u"昨天", {2026, 12, 15}, {2026, 12, 15}},
        {u"本周", {2026, 12, 14}, today}, {u"本月", {2026, 12, 1}, today},
        {u"本年", {2026, 1, 1}, today},   {u"所有", {2000, 1, 1}, today},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.preset).toStdString());
        // Both sides become QString so that the texts are compared and not the pointers. The check
        // ties each position to its caption, so reordering yearPresets without its periods fails
        // here, and the order of the cases must follow that list.
        ASSERT_EQ(QString::fromUtf16(U_Public::yearPresets[index]), QString::fromUtf16(c.preset));
        const auto [from, to] = U_Public::yearPresetRange(index, today);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        ++index;
    }
    // Outside the menu's presets the period is today alone.
    EXPECT_EQ(U_Public::yearPresetRange(6, today).from, today);
    // Here an unknown position falls back to today, unlike presetRange, which returns nothing.
    EXPECT_EQ(U_Public::yearPresetRange(-1, today).to, today);
    // On a Monday and on New Year's Day the week and the year begin that day.
    EXPECT_EQ(U_Public::yearPresetRange(2, QDate(2026, 12, 14)).from, QDate(2026, 12, 14));
    EXPECT_EQ(U_Public::yearPresetRange(4, QDate(2027, 1, 1)).from, QDate(2027, 1, 1));
}

TEST(DatePresets, setThePickersAndRunTheQueryOnlyForAKnownPreset)
{
    // Qt needs a QApplication before a widget is built; this test relies on one being there
    // already.
    QDateTimeEdit from, to;
    QPushButton query(u"查询"_s);
    int queries = 0;
    QObject::connect(&query, &QPushButton::clicked, [&queries]() { ++queries; });
    // A date that neither call below would set, so a picker left alone can be told from one that
    // was written.
    const QDate before(2001, 2, 3);
    from.setDate(before);
    to.setDate(before);

    U_Public::Set_Select_Date(&from, &to, &query, 8);
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(from.date(), before);
    EXPECT_EQ(to.date(), before);

    U_Public::Set_Select_Date(&from, &to, &query, 7);
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(from.date(), QDate(2000, 1, 1));
    // Set_Select_Date takes no day of its own, so the end is compared with the clock and not with
    // a fixed date.
    EXPECT_EQ(to.date(), QDate::currentDate());
}

TEST(DatePresets, menuOffersTheEightEntriesInOrder)
{
    QWidget owner;
    int chosen = -1;
    QMenu *menu = U_Public::createDatePresetMenu(&owner, [&chosen](int zt) { chosen = zt; });
    QStringList captions;
    for (QAction *action : menu->actions()) {
        // Each caption is joined with the number in its action's data, so one string checks order,
        // separators and numbering together.
        captions << (action->isSeparator() ? u"|"_s : action->text() + QString::number(action->data().toInt()));
    }
    EXPECT_EQ(captions.join(u' '), u"今天0 昨天1 前天2 | 本周3 上周4 本月5 上月6 | 所有7"_s);
    // Separators count as actions: positions 0 to 2 are the days, 3 is a separator, 4 is 本周 and 5
    // is 上周, whose number is 4.
    menu->actions().at(5)->trigger();
    EXPECT_EQ(chosen, 4);
}
