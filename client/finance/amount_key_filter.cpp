/*
 * Each keystroke is judged from the text already in the field, before the character goes in.
 */
#include "finance/amount_key_filter.h"

namespace finance {

bool amountKeyAccepted(const QString &text, bool hasSelection, QChar key)
{
    if (key == backspaceKey || key == enterKey) {
        return true;
    }
    const bool isDigit = key >= u'0' && key <= u'9';
    if (!isDigit && key != u'.' && key != u'-') {
        return false;
    }
    // In "12.34" two characters follow the point (5 - 2 - 1 = 2), so without a selection any
    // further digit, point or sign is refused.
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 >= 2 && !hasSelection) {
        return false;
    }
    if (key == u'.') {
        return !text.isEmpty() && point < 0;
    }
    if (key == u'-') {
        return text.isEmpty() || hasSelection;
    }
    return true;
}

Currency typedMoney(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that does not parse and a value fromDouble() rejects both give zero, so callers cannot
    // tell them from a typed 0.
    return ok ? Currency::fromDouble(value).value_or(Currency()) : Currency();
}

} // namespace finance
