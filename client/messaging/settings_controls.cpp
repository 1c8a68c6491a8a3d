/*
 * Creates widgets owned by the parent passed in, plus a row layout without a parent that the
 * caller must install.
 */
#include "messaging/settings_controls.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace messaging::controls {

namespace {

constexpr int maxDays = 3650;
constexpr int dayFieldWidth = 50;

} // namespace

QLineEdit *field(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

QLineEdit *dayField(QWidget *parent, const QString &objectName)
{
    QLineEdit *edit = field(parent, objectName);
    edit->setValidator(new QIntValidator(0, maxDays, edit));
    edit->setText(u"0"_s);
    edit->setFixedWidth(dayFieldWidth);
    return edit;
}

int days(const QLineEdit *field)
{
    // The validator of dayField still lets the user empty the field; toInt then gives 0, the same
    // as the starting text.
    return field->text().trimmed().toInt();
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption, std::function<void()> run)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // In a dialog, an auto-default button could be pressed by Enter typed in a field.
    b->setAutoDefault(false);
    // With the parent as context, the connection ends when the parent is destroyed, so the handler
    // can't run after that.
    QObject::connect(b, &QPushButton::clicked, parent, std::move(run));
    return b;
}

QLabel *note(QWidget *parent, const QStringList &lines)
{
    auto *label = new QLabel(lines.join(u'\n'), parent);
    label->setStyleSheet(u"color: #0050a0;"_s);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

} // namespace messaging::controls
