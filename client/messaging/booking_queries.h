// What the booking screens compute without a window: the booking states and their texts, the four
// window times of the booking rules with their fallback, and the SQL text of the booking list.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

namespace messaging {

// Hyyyjl.zt 0 to 3, in the order of the state list and of the grid menu's "预约状态" items.
const QStringList &bookingStateTexts();

// The morning and afternoon windows as the rules window shows them: the four stored "hh:mm" texts,
// or 08:00, 12:00, 14:00 and 18:00 all four when any of them cannot be read as a time.
std::array<QTime, 4> bookingWindows(const QStringList &stored);

struct BookingFilter
{
    QDate from, to;
    int state = -1; // -1: every state, else the zt
    QString plate;  // trimmed; empty: every plate
};
// Every column of Hyyyjl and the state text ztsm, for bookings whose day lies in the range, of the
// state and with a plate containing the text; oldest first.
QString bookingListSql(const BookingFilter &filter);

} // namespace messaging
