// What the deposit and the transfer dialog share: the amount read from its field, a date taken
// from a stored row, the combos of accounts and handlers, and Enter moving through the fields.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace finance {

// The amount typed; an empty field counts as 0.
Currency typedAmount(const QLineEdit *field);
QString amountText(Currency amount);
// Sets the date from a stored "yyyy-mm-dd[ hh:nn:ss]" text; a text that does not read leaves it.
void setStoredDate(QDateEdit *field, const QString &text);
void fillAccounts(QComboBox *combo);
void fillHandlers(QComboBox *combo);
// Enter in one field moves the focus to the next of the list.
void enterMovesOn(const QList<QWidget *> &order);

} // namespace finance
