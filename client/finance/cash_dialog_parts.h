// What the entry dialogs (deposit, withdrawal, transfer, expense, income) share: their fields and
// button row, the amount read from its field, a date taken from a stored row, the combos of
// accounts and handlers, and Enter moving through the fields.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <functional>

class QComboBox;
class QDateEdit;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace finance {

QComboBox *namedCombo(QWidget *parent, const QString &objectName);
// The remark field AdvEdit2, at most 100 characters.
QLineEdit *remarkField(QWidget *parent);
// `combo` with the small "…" button SpeedButton1 (hint "费用设置") on its right, which runs `settings`.
QWidget *withSettingsButton(QWidget *parent, QComboBox *combo, QPushButton *&button, std::function<void()> settings);

struct EntryButtons
{
    QPushButton *save = nullptr; // Button1 "保存"
    QPushButton *exit = nullptr; // Button2 "退出", which cancels the dialog
};
// Lays out the dialog: `group` over the right-aligned "保存" and "退出", at `width` × `height`.
EntryButtons layOutEntryDialog(QDialog &dialog, QWidget *group, std::function<void()> save, int width, int height);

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
