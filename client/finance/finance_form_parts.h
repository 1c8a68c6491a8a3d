// Controls the finance windows share: the date pickers with their preset button, the amount field
// with its key filter, and combos that remember the operator's last choice on this workstation.
#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

namespace finance {

// An amount field ("0.00") filtered by amountKeyAccepted.
QLineEdit *amountField(QWidget *parent, const QString &objectName);

// Chooses the entry with that text; none (index -1) when the combo has no such entry.
void chooseByName(QComboBox *combo, const QString &name);
// Chooses the entry remembered under SysSetup.ini [section] key, then remembers every change.
void rememberChoice(QComboBox *combo, const QString &section, const QString &key);

} // namespace finance
