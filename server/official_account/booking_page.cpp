/*
 * Builds the booking page as HTML and turns the form it posts back into a BookingRequest. The
 * names and the time format written into the form are the ones bookingFromForm reads, so both
 * sides must change together. slotsWithRoom narrows the offered times before they are shown; that
 * is a display filter, and book() counts again when the booking is written.
 */
#include "booking_page.h"

#include "db/database.h"

#include <QMap>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// Serves three ends: the option values, the parsing of the posted slot and the keys that match
// stored bookings to offered times.
const QString slotFormat = u"yyyy-MM-dd HH:mm"_s;

QString esc(const QString &text)
{
    // Escapes <, >, & and the double quote but not the single quote, so attributes filled with it
    // must stay in double quotes.
    return text.toHtmlEscaped();
}

QString option(const QString &value, const QString &caption)
{
    return u"<option value=\"%1\">%2</option>"_s.arg(esc(value), esc(caption));
}

QString contentField(const QStringList &contents)
{
    if (contents.isEmpty()) {
        // The limit of 200 equals contentWidth in bookings.cpp, which is checked again on the
        // server.
        return u"<input name=\"yynr\" maxlength=\"200\" required>"_s;
    }
    QString html = u"<select name=\"yynr\">"_s;
    for (const QString &c : contents) {
        html += option(c, c);
    }
    return html + u"</select>"_s;
}

QString slotField(const QList<QDateTime> &times)
{
    QString html = u"<select name=\"yyrq\">"_s;
    for (const QDateTime &t : times) {
        html += option(t.toString(slotFormat), t.toString(slotFormat));
    }
    return html + u"</select>"_s;
}

} // namespace

QByteArray bookingPageHtml(const BookingPage &page)
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                   "<title>会员预约</title></head><body>\n<h1>%1会员预约</h1>\n"_s.arg(esc(page.companyName));
    if (!page.notice.isEmpty()) {
        html += u"<p class=\"%1\">%2</p>\n"_s.arg(page.booked ? u"ok"_s : u"refused"_s, esc(page.notice));
    }
    // Without a pass there is nobody to book for, and the notice says how to open the page.
    if (!page.pass.isEmpty() && page.times.isEmpty()) {
        html += u"<p>近期没有可以预约的时间段</p>\n"_s;
    } else if (!page.pass.isEmpty()) {
        // The three values go in through one arg() call, which replaces the markers in a single
        // pass; chained calls would also replace a "%2" that happens to stand inside a content or
        // pass.
        html += u"<form method=\"post\">\n<input type=\"hidden\" name=\"pass\" value=\"%1\">\n"
                "<p>车牌号码：<input name=\"cphm\" maxlength=\"50\" required></p>\n"
                "<p>联系电话：<input name=\"lxdh\" maxlength=\"50\"></p>\n"
                "<p>预约内容：%2</p>\n<p>预约时间：%3</p>\n"
                "<p>备注：<input name=\"bz\" maxlength=\"200\"></p>\n"
                "<p><button type=\"submit\">预约</button></p>\n</form>\n"_s.arg(
                    esc(page.pass), contentField(page.contents), slotField(page.times));
    }
    html += u"</body></html>\n"_s;
    return html.toUtf8();
}

QList<QDateTime> slotsWithRoom(db::SqlRunner &tx, const BookingRules &rules, const QList<QDateTime> &offered)
{
    if (rules.perSlot <= 0 || offered.isEmpty()) {
        return offered;
    }
    QMap<QString, int> held;
    // The first offered time serves as the lower bound, so the list must be in ascending order or
    // earlier bookings would be missed.
    QSqlQuery q = tx.exec(u"SELECT yyrq1, count(*) FROM Hyyyjl WHERE zt IN (0, 1) AND yyrq1 >= ? GROUP BY yyrq1"_s,
                          {offered.first().toString(u"yyyy-MM-dd HH:mm:ss"_s)});
    while (q.next()) {
        // Cuts the seconds so that the key fits slotFormat: a time ending in 09:30:00 becomes one
        // ending in 09:30.
        held.insert(q.value(0).toString().left(16), q.value(1).toInt());
    }
    QList<QDateTime> free;
    for (const QDateTime &t : offered) {
        // A time without bookings is absent from the map and reads as 0. With perSlot 2, a slot
        // holding 1 stays and one holding 2 is dropped.
        if (held.value(t.toString(slotFormat)) < rules.perSlot) {
            free << t;
        }
    }
    return free;
}

QUrlQuery formFields(const QByteArray &encoded)
{
    // Form encoding writes a space as "+", which QUrlQuery leaves as it is.
    QByteArray spaced = encoded;
    // Has to happen before decoding, while a typed plus is still "%2B": "A+B%2BC" becomes
    // "A%20B%2BC" and decodes to "A B+C".
    spaced.replace("+", "%20");
    return QUrlQuery(QString::fromUtf8(spaced));
}

BookingRequest bookingFromForm(const QByteArray &body)
{
    const QUrlQuery form = formFields(body);
    const auto field = [&](const QString &name) { return form.queryItemValue(name, QUrl::FullyDecoded); };
    // openId stays empty here, and book() refuses the request until the caller has set it.
    BookingRequest r;
    r.plate = field(u"cphm"_s);
    r.phone = field(u"lxdh"_s);
    r.content = field(u"yynr"_s);
    // Trimmed here because book() trims the plate, phone and content but takes the remark as it
    // is.
    r.remark = field(u"bz"_s).trimmed();
    r.slot = QDateTime::fromString(field(u"yyrq"_s).trimmed(), slotFormat);
    return r;
}

} // namespace official_account
