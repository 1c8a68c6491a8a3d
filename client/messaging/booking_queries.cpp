/*
 * Supplies the fixed state texts, the window times and the list query that booking screens need,
 * without touching a window or running SQL. The state texts feed the query, so the grid and the
 * state list share one wording.
 */
#include "messaging/booking_queries.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

const QStringList &bookingStateTexts()
{
    // The position in the list is the stored zt, so reordering the texts would relabel existing
    // bookings.
    static const QStringList texts{u"已预约"_s, u"已完工"_s, u"已取消"_s, u"已过期"_s};
    return texts;
}

std::array<QTime, 4> bookingWindows(const QStringList &stored)
{
    std::array<QTime, 4> times;
    for (int i = 0; i < 4; ++i) {
        // value(i) gives an empty string past the end, so a list of three texts also falls back to
        // all four defaults.
        times[std::size_t(i)] = QTime::fromString(stored.value(i).trimmed(), u"H:mm"_s);
        if (!times[std::size_t(i)].isValid()) {
            return {QTime(8, 0), QTime(12, 0), QTime(14, 0), QTime(18, 0)};
        }
    }
    return times;
}

QString bookingListSql(const BookingFilter &filter)
{
    QString stateText = u"CASE zt"_s;
    for (int i = 0; i < bookingStateTexts().size(); ++i) {
        stateText += u" WHEN %1 THEN %2"_s.arg(i).arg(sql::quoted(bookingStateTexts()[i]));
    }
    stateText += u" ELSE '' END"_s;
    // Only the first ten characters are compared; otherwise a booking with a time on the last day
    // would sort after the bare end date and drop out.
    QString sql = u"SELECT id, cphm, lxdh, zt, %1 AS ztsm, yynr, yyrq1, yyrqbz, bz, OpenID FROM Hyyyjl "
                  "WHERE substr(yyrq1, 1, 10) BETWEEN %2 AND %3"_s.arg(
                      stateText, sql::quoted(filter.from.toString(u"yyyy-MM-dd"_s)),
                      sql::quoted(filter.to.toString(u"yyyy-MM-dd"_s)));
    if (filter.state >= 0) {
        sql += u" AND zt = %1"_s.arg(filter.state);
    }
    if (!filter.plate.isEmpty()) {
        // The escape clause must follow its LIKE pattern directly, hence it is appended before any
        // further text.
        sql += u" AND cphm LIKE %1"_s.arg(sql::likeContains(filter.plate)) + QString::fromLatin1(sql::likeEscape);
    }
    return sql + u" ORDER BY yyrq1, id"_s;
}

} // namespace messaging
