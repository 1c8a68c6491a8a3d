// Reading a member card on the counter's reader into a screen's card-number or search field.
#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace core {
struct IcSettings;
}
namespace platform::card_reader {
class CardReader;
}

namespace U_Public {

// Reads a card with the reader and card type of Sys_Setup.ini [IC] (at sysSetupIniPath) into R_Edit
// and selects its text. Returns false and leaves R_Edit as it was when the reader is off ([IC] ICzt),
// the card type is neither 0 (4442) nor 1 (M1), or no number was read; *error (when given) then
// says why, for a screen that wants to tell the operator. The caller runs its search after true.
bool Read_IC(QLineEdit *R_Edit, const QString &sysSetupIniPath, platform::card_reader::CardReader &reader,
             QString *error = nullptr);
// Read_IC with the program's installed reader.
bool Read_IC(QLineEdit *R_Edit, const QString &sysSetupIniPath);

// The card number for these settings, or nullopt with *error as above.
std::optional<QString> readCardNumber(const core::IcSettings &settings, platform::card_reader::CardReader &reader,
                                      QString *error);

} // namespace U_Public
