#include "finance/cash_dialog_parts.h"

#include "finance/amount_key_filter.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_dates.h"
#include "routines/conversion_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

class EnterMovesOn : public QObject
{
public:
    EnterMovesOn(QWidget *from, QWidget *to) : QObject(from), m_to(to) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        m_to->setFocus();
        return true;
    }

private:
    QWidget *m_to;
};

} // namespace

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
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        order[i]->installEventFilter(new EnterMovesOn(order[i], order[i + 1]));
    }
}

} // namespace finance
