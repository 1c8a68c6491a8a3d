// Controls the finance windows share: the period filter of the list windows, the key hints of their
// button rows, the amount field with its key filter, and combos that remember the operator's last
// choice on this workstation.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace finance {

struct PeriodFilter
{
    QDateEdit *from = nullptr;      // DateTimePicker1: the first day of this month
    QDateEdit *to = nullptr;        // DateTimePicker2: today
    QPushButton *presets = nullptr; // BitBtn_More
    QComboBox *list = nullptr;      // AdvComboBox1
    QPushButton *query = nullptr;   // BitBtn1 "查询"
    QHBoxLayout *row = nullptr;
};
// "查询日期：" from … "至" … with the presets, then `listLabel` with the list, then "查询".
PeriodFilter periodFilter(QWidget *parent, const QString &listLabel);

// Each button's hint names its key ("快捷键是：F2"), in order; Enter presses none of them.
void hintKeys(const QList<QPushButton *> &buttons, const QStringList &keys);

// An amount field ("0.00") filtered by amountKeyAccepted.
QLineEdit *amountField(QWidget *parent, const QString &objectName);

// Chooses the entry with that text; none (index -1) when the combo has no such entry.
void chooseByName(QComboBox *combo, const QString &name);
// Chooses the entry remembered under SysSetup.ini [section] key, then remembers every change.
void rememberChoice(QComboBox *combo, const QString &section, const QString &key);

} // namespace finance
