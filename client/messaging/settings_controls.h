// The small controls the official-account settings window builds its groups from: a named field,
// a named button wired to its handler, a note of blue lines, a row of buttons.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace messaging::controls {

QLineEdit *field(QWidget *parent, const QString &objectName);
// A whole number of days from 0 to ten years, "0" at start.
QLineEdit *dayField(QWidget *parent, const QString &objectName);
int days(const QLineEdit *field);
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption, std::function<void()> run);
QLabel *note(QWidget *parent, const QStringList &lines);
// The buttons from the left, then a stretch.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

} // namespace messaging::controls
