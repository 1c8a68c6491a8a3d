// Small building blocks the sales query screens share: a date picker, a named button and the
// query row of dates with their presets.
#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace sales {

QDateEdit *dateEdit(QWidget *parent, const QString &name, QDate date);
QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption);

// "查询日期：" from "至" to, and the "更多查询" button whose presets set both dates and click
// `query`.
QHBoxLayout *dateRangeRow(QWidget *parent, QDateEdit *from, QDateEdit *to, QPushButton *query);

} // namespace sales
