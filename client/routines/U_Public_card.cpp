/*
 * A card number is read in two stages: readCardNumber picks the reader call that fits the
 * configured card type, and Read_IC puts the result into an edit field. The settings are read from
 * the INI file again on each Read_IC call, so a changed setting takes effect at the next card.
 * Failures travel back as nullopt or false, with a reason if the caller asked for one.
 */
#include "routines/U_Public_card.h"

#include "card_reader.h"
#include "routines/ic_settings.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {
namespace {

constexpr int contactCard = 0;     // "4442卡"
constexpr int contactlessCard = 1; // "M1卡"

// Lets each failure branch set the optional message and return in one statement; error may be
// null.
std::optional<QString> refuse(QString *error, const QString &why)
{
    if (error) {
        *error = why;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> readCardNumber(const core::IcSettings &settings, platform::card_reader::CardReader &reader,
                                      QString *error)
{
    if (!settings.ICzt) {
        return refuse(error, u"读卡器未启用"_s);
    }
    // A local message is always passed to the reader, so error may be null here too and is written
    // only on failure.
    QString why;
    QString number;
    if (settings.IClx == contactCard) {
        number = reader.Read_4442(&why);
    } else if (settings.IClx == contactlessCard) {
        number = reader.Read_M1(&why);
    } else {
        return refuse(error, u"未知的卡类型：%1"_s.arg(settings.IClx));
    }
    // An empty number is what counts as failure; the reader's own reason wins over the general
    // text.
    if (number.isEmpty()) {
        return refuse(error, why.isEmpty() ? u"没有读到卡号"_s : why);
    }
    return number;
}

bool Read_IC(QLineEdit *R_Edit, const QString &sysSetupIniPath, platform::card_reader::CardReader &reader,
             QString *error)
{
    const std::optional<QString> number = readCardNumber(core::readIcSettings(sysSetupIniPath), reader, error);
    if (!number) {
        return false;
    }
    R_Edit->setText(*number);
    // With the text selected, the next typed entry replaces this number.
    R_Edit->selectAll();
    return true;
}

bool Read_IC(QLineEdit *R_Edit, const QString &sysSetupIniPath)
{
    return Read_IC(R_Edit, sysSetupIniPath, platform::card_reader::currentReader());
}

} // namespace U_Public
