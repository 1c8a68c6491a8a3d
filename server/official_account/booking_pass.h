// The pass that lets a follower book on the members' booking page: the follower's OpenID, the
// account set and an expiry, sealed with the server's key (secret_box), so that nobody but the
// server can make one and a booking can only be made for the follower it names. The server hands
// a pass out only on the page it shows to a follower it recognised (the platform's page
// authorisation code exchanged on the server), in the form's hidden field "pass".
#pragma once

#include <QString>
#include <optional>

namespace official_account {

// How long a pass opens the page: time to choose a slot and fill in the form.
constexpr qint64 bookingPassSeconds = 60 * 60;

// A pass for the follower on the set, valid for bookingPassSeconds from `now`.
QString issueBookingPass(const QString &sName, const QString &openId, qint64 now);
// The OpenID a pass was made for, when it is sealed by this server's key for this set and has not
// expired at `now`; nothing for anything else.
std::optional<QString> bookingPassHolder(const QString &sName, const QString &pass, qint64 now);

} // namespace official_account
