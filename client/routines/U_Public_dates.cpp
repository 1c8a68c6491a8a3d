/*
 * Date texts are parsed strictly, and preset numbers are turned into inclusive from/to ranges. The
 * range functions take today as an argument and read no clock; Set_Select_Date supplies the
 * current date and starts the query. The menu only reports the chosen number, so its items must
 * stay in step with the cases of presetRange.
 */
#include "routines/U_Public_dates.h"

#include "routines/conversion_error.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QMenu>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

QDateTime ChangeDateTime(const QString &sTime)
{
    // The pattern checks only the shape; a text such as "2023-02-30" or a time of "25:00" matches
    // and is refused by the validity test below.
    static const QRegularExpression form(
        u"^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*$"_s);
    const QRegularExpressionMatch m = form.match(sTime);
    const auto fail = [&sTime]() { return core::ConversionError(u"'%1' is not a valid date and time"_s.arg(sTime)); };
    if (!m.hasMatch()) {
        throw fail();
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        // The digits after the point are a fraction, so they are padded on the right: ".5" becomes
        // "500", that is 500 ms and not 5.
        const int msec = m.hasCaptured(7) ? m.captured(7).leftJustified(3, u'0').toInt() : 0;
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    }
    if (!date.isValid() || !time.isValid()) {
        throw fail();
    }
    return QDateTime(date, time);
}

std::optional<DateRange> presetRange(int zt, QDate today)
{
    // On a Wednesday (day 3) this adds 1 - 3 = -2 days; on a Sunday (day 7) it goes back 6, so the
    // week ends with Sunday.
    const QDate monday = today.addDays(1 - today.dayOfWeek()); // Qt counts Monday as day 1
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (zt) {
    case 0:
        return DateRange{today, today};
    case 1:
        return DateRange{today.addDays(-1), today.addDays(-1)};
    case 2:
        return DateRange{today.addDays(-2), today.addDays(-2)};
    case 3:
        return DateRange{monday, today};
    case 4:
        // The full previous week, Monday to Sunday.
        return DateRange{monday.addDays(-7), monday.addDays(-1)};
    case 5:
        return DateRange{firstOfMonth, today};
    case 6:
        // The full previous month, found without knowing its length: for 2024-03-15 it gives
        // 2024-02-01 to 2024-02-29. In January it goes back to December of the year before.
        return DateRange{firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case 7:
        // "All" is a range with a fixed early start, so records dated before 2000 fall outside it.
        return DateRange{QDate(2000, 1, 1), today};
    default:
        return std::nullopt;
    }
}

// The numbers differ from those of presetRange: 3 is this month here but this week there, so an
// index must not be passed to the other function. Index 0 is served by the default branch.
DateRange yearPresetRange(int index, QDate today)
{
    switch (index) {
    case 1:
        return {today.addDays(-1), today.addDays(-1)};
    case 2:
        return {today.addDays(1 - today.dayOfWeek()), today}; // Qt counts Monday as day 1
    case 3:
        return {QDate(today.year(), today.month(), 1), today};
    case 4:
        return {QDate(today.year(), 1, 1), today};
    case 5:
        return {QDate(2000, 1, 1), today};
    default:
        return {today, today};
    }
}

void Set_Select_Date(QDateTimeEdit *ds1, QDateTimeEdit *ds2, QAbstractButton *Bit, int zt)
{
    const std::optional<DateRange> range = presetRange(zt, QDate::currentDate());
    if (!range) {
        return;
    }
    // Only the date parts change; the times in the pickers stay. Both must be set before the
    // click, which runs the query's handlers at once.
    ds1->setDate(range->from);
    ds2->setDate(range->to);
    Bit->click();
}

QMenu *createDatePresetMenu(QWidget *parent, std::function<void(int zt)> onChoose)
{
    auto *menu = new QMenu(parent);
    const auto add = [&](const QString &caption, int zt) {
        QAction *action = menu->addAction(caption);
        action->setData(zt);
        // The handler outlives this call, so it holds its own copies of onChoose and zt; with the
        // menu as context the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [onChoose, zt]() { onChoose(zt); });
    };
    add(u"今天"_s, 0);
    add(u"昨天"_s, 1);
    add(u"前天"_s, 2);
    menu->addSeparator();
    add(u"本周"_s, 3);
    add(u"上周"_s, 4);
    add(u"本月"_s, 5);
    add(u"上月"_s, 6);
    menu->addSeparator();
    add(u"所有"_s, 7);
    return menu;
}

} // namespace U_Public
