/*
 * Builds the controls that the finance windows have in common and wires their behaviour in one
 * place. The builders create each control under the caller's parent widget and hand back plain
 * pointers, so Qt's parent ownership deletes them with the window. Amount fields carry an event
 * filter that puts each typed character to amountKeyAccepted before the line edit sees it.
 * Remembered combos restore their text from SysSetup.ini first and write to it on later changes,
 * so a combo must be filled before it is handed to rememberChoice.
 */
#include "finance/finance_form_parts.h"

#include "base/client_settings.h"
#include "finance/amount_key_filter.h"
#include "kit/query_bar.h"
#include "routines/U_Public_dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

// The filter is a child of the field it watches, so it lives exactly as long as the field and
// nobody has to delete it.
class AmountKeys : public QObject
{
public:
    explicit AmountKeys(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        QChar typed;
        if (key->key() == Qt::Key_Backspace) {
            typed = backspaceKey;
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            typed = enterKey;
        } else if (key->text().size() == 1 && key->text().at(0).isPrint()) {
            typed = key->text().at(0);
        } else {
            return false; // moving keys, Delete and shortcuts are not typed characters
        }
        // Returning true swallows the key, hence the negation: an accepted character goes on to
        // the line edit, a refused one stops here.
        return !amountKeyAccepted(m_field->text(), m_field->hasSelectedText(), typed);
    }

private:
    QLineEdit *m_field;
};

} // namespace

PeriodFilter periodFilter(QWidget *parent, const QString &listLabel)
{
    PeriodFilter f;
    f.row = new QHBoxLayout;
    f.query = new QPushButton(u"查询"_s, parent);
    f.query->setObjectName(u"BitBtn1"_s);
    // In a dialog a push button is auto-default, so Enter in a field could otherwise press it.
    f.query->setAutoDefault(false);
    const kit::DateRange dates = kit::dateRange(parent, f.row, f.query);
    f.from = dates.from;
    f.to = dates.to;
    f.presets = dates.presets;
    f.list = new QComboBox(parent);
    f.list->setObjectName(u"AdvComboBox1"_s);
    f.list->setMinimumWidth(140);
    f.row->addWidget(new QLabel(listLabel, parent));
    f.row->addWidget(f.list);
    f.row->addWidget(f.query);
    f.row->addStretch();
    return f;
}

void hintKeys(const QList<QPushButton *> &buttons, const QStringList &keys)
{
    // Stops at the shorter list, so a button without a key keeps its settings.
    for (qsizetype i = 0; i < buttons.size() && i < keys.size(); ++i) {
        buttons[i]->setAutoDefault(false);
        buttons[i]->setToolTip(u"快捷键是："_s + keys[i]);
    }
}

QLineEdit *amountField(QWidget *parent, const QString &objectName)
{
    auto *field = new QLineEdit(u"0.00"_s, parent);
    field->setObjectName(objectName);
    field->setAlignment(Qt::AlignRight);
    field->installEventFilter(new AmountKeys(field));
    return field;
}

void chooseByName(QComboBox *combo, const QString &name)
{
    combo->setCurrentIndex(combo->findText(name));
}

void rememberChoice(QComboBox *combo, const QString &section, const QString &key)
{
    // Restoring before connecting keeps the restored text, or an empty one when the entry is gone,
    // from being written straight back.
    chooseByName(combo, core::IniFile(u"SysSetup.ini"_s).readString(section, key));
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [section, key](const QString &text) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, key, text);
    });
}

} // namespace finance
