// The filter strip of the query screens: "查询日期：" from "至" to with the "更多查询" presets that
// set both dates and click the query button, and the filter lists whose change reruns the query.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kit {

// A date field "yyyy-mm-dd" with its calendar, set to `date`.
QDateEdit *dateField(QWidget *parent, const QString &objectName, QDate date = QDate::currentDate());
// The small button beside two dates (hint "更多查询") whose menu sets both dates by a preset and
// clicks `query`.
QPushButton *datePresetButton(QWidget *parent, QDateEdit *from, QDateEdit *to, QAbstractButton *query);

struct DateRange
{
    QDateEdit *from = nullptr;      // DateTimePicker1: the first day of this month
    QDateEdit *to = nullptr;        // DateTimePicker2: today
    QPushButton *presets = nullptr; // BitBtn_More
};
// Adds the two dates and the preset button to `row`; the presets click `query`.
DateRange dateRange(QWidget *parent, QHBoxLayout *row, QPushButton *query,
                    const QString &caption = QStringLiteral("查询日期："));

// A list named `name` holding `first` and then `items`, first item current; choosing an item
// (not setting one by code) calls `changed`.
QComboBox *filterList(QWidget *parent, const QString &name, const QString &first, const QStringList &items,
                      std::function<void()> changed);
// The same list with its items from a loader that fills a combo box (U_Public::Load_Ygxx,
// Load_Chain, …); `first` goes before them.
QComboBox *loadedFilterList(QWidget *parent, const QString &name, const QString &first,
                            const std::function<void(QComboBox *)> &load, std::function<void()> changed);

} // namespace kit
