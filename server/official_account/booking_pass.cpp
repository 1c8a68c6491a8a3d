#include "booking_pass.h"

#include "secret_box.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// Marks a sealed value as a booking pass, so that no other value the server seals is taken for one.
const QString passKind = u"booking-pass"_s;

} // namespace

QString issueBookingPass(const QString &sName, const QString &openId, qint64 now)
{
    return secret_box::seal(
        QStringList{passKind, sName.toLower(), QString::number(now + bookingPassSeconds), openId}.join(u'\n'));
}

std::optional<QString> bookingPassHolder(const QString &sName, const QString &pass, qint64 now)
{
    // open() hands back an unsealed text unchanged: only a sealed one can be a pass.
    if (!secret_box::isSealed(pass)) {
        return std::nullopt;
    }
    const std::optional<QString> opened = secret_box::open(pass);
    if (!opened) {
        return std::nullopt;
    }
    const QStringList parts = opened->split(u'\n');
    if (parts.size() != 4 || parts[0] != passKind || parts[1] != sName.toLower() || parts[3].isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 expires = parts[2].toLongLong(&ok);
    if (!ok || now >= expires) {
        return std::nullopt;
    }
    return parts[3];
}

} // namespace official_account
