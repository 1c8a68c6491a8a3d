/*
 * Builds the widgets that the entry dialogs share and fills them. A dialog puts its fields in a
 * group widget and passes that to layOutEntryDialog(), which installs the layout and wires the
 * buttons. The helpers keep no state, and the widgets they create belong to their Qt parents.
 * Enter is kept for moving through the fields, so no button made here is auto-default.
 */
#include "finance/cash_dialog_parts.h"

#include "finance/amount_key_filter.h"
#include "kit/enter_key.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_dates.h"
#include "routines/conversion_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace finance {

QComboBox *namedCombo(QWidget *parent, const QString &objectName)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    return combo;
}

QLineEdit *remarkField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(u"AdvEdit2"_s);
    field->setMaxLength(100);
    return field;
}

// `button` is an output that the caller receives. Adding `combo` to the row moves it under the
// returned widget, so the form must place that widget and not the combo.
QWidget *withSettingsButton(QWidget *parent, QComboBox *combo, QPushButton *&button, std::function<void()> settings)
{
    button = new QPushButton(u"…"_s, parent);
    button->setObjectName(u"SpeedButton1"_s);
    button->setToolTip(u"费用设置"_s);
    button->setFixedWidth(28);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(settings));
    auto *field = new QWidget(parent);
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo, 1);
    row->addWidget(button);
    return field;
}

EntryButtons layOutEntryDialog(QDialog &dialog, QWidget *group, std::function<void()> save, int width, int height)
{
    EntryButtons b;
    b.save = new QPushButton(u"保存"_s, &dialog);
    b.save->setObjectName(u"Button1"_s);
    b.exit = new QPushButton(u"退出"_s, &dialog);
    b.exit->setObjectName(u"Button2"_s);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : {b.save, b.exit}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // A click only runs `save`; closing the dialog afterwards is left to that function, whereas
    // the exit button rejects at once.
    QObject::connect(b.save, &QPushButton::clicked, &dialog, std::move(save));
    QObject::connect(b.exit, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(group);
    layout->addLayout(row);
    dialog.resize(width, height);
    return b;
}

Currency typedAmount(const QLineEdit *field)
{
    return typedMoney(field->text());
}

QString amountText(Currency amount)
{
    return amount.toString(2);
}

void setStoredDate(QDateEdit *field, const QString &text)
{
    try {
        // The text is converted before setDate() runs, so a failed conversion leaves the field
        // untouched. Any time of day is dropped.
        field->setDate(U_Public::ChangeDateTime(text).date());
    } catch (const core::ConversionError &) {
        // the dialog keeps its own date
    }
}

void fillAccounts(QComboBox *combo)
{
    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(combo, onAccount, 0);
}

void fillHandlers(QComboBox *combo)
{
    U_Public::Load_Ygxx(combo, 0, U_Public::Setup_ygxx);
}

void enterMovesOn(const QList<QWidget *> &order)
{
    // The last field gets no handler: with three fields, Enter goes from 0 to 1 and from 1 to 2.
    // An empty list or a single field connects nothing.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i + 1];
        kit::onEnter(order[i], [next] { next->setFocus(); });
    }
}

} // namespace finance
