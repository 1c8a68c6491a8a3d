// The members' booking page that the server serves at WeChat_Url: a form offering the booking
// contents and the coming days' free times, and the answer to a booking sent from it. Everything a
// member or the shop typed is HTML-escaped on the way out.
#pragma once

#include "bookings.h"

#include <QByteArray>
#include <QUrlQuery>

namespace official_account {

struct BookingPage
{
    QString companyName;
    QString pass;           // the follower's booking pass; empty: the form is not offered
    QStringList contents;   // empty: the member types the content
    QList<QDateTime> times; // those with room left
    QString notice;         // a refusal or a confirmation shown above the form; empty for none
    bool booked = false;    // the notice confirms a booking
};

// The page in UTF-8.
QByteArray bookingPageHtml(const BookingPage &page);

// The times of `offered` that still have room under `rules` (every one when there is no limit).
QList<QDateTime> slotsWithRoom(db::SqlRunner &tx, const BookingRules &rules, const QList<QDateTime> &offered);

// Fields of a form or query string (application/x-www-form-urlencoded), "+" read as a space.
QUrlQuery formFields(const QByteArray &encoded);

// A booking from the page's form fields (application/x-www-form-urlencoded), without the
// follower, whom only the form's pass names. The slot is the form's "yyyy-mm-dd hh:mm"; an
// unreadable one stays invalid, which book() refuses.
BookingRequest bookingFromForm(const QByteArray &body);

} // namespace official_account
