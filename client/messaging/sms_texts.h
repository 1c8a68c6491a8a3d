// The texts of the SMS routines: what each gateway code means to the operator, the counter of the
// message fields, the characters the gateway cannot carry, and the template merge. No widgets.
#pragma once

#include "messaging/U_Record_sms.h"

#include <QString>
#include <optional>

namespace messaging {

// The result text of a send code; `unchanged` for a code that has none.
QString sendResultText(int code, const QString &unchanged);
// The status-pane line after a login attempt: the balance (points / 10, whole messages) on 0.
QString loginStatusText(int code, qint32 points);
// "您还可以输入" + (limit − trimmed length) + suffix; the number goes negative past the limit.
QString counterText(const QString &text, int limit, const QString &suffix);
// The send window's counter: 60 characters, "个字".
QString sendWindowCounter(const QString &text);

// The first character of "#", "%", "&", "[", "]" (in that order of search) that the text holds,
// and where it first stands.
struct IllegalCharacter
{
    QChar character;
    qsizetype position = 0;
};
std::optional<IllegalCharacter> findIllegalCharacter(const QString &text);
QString illegalCharacterText(QChar character);

// The word the gateway rejected: the text between the first "(" and the first ")" after it.
QString rejectedWord(const QString &errorText);

// The template of the record with its 24 placeholders filled in their fixed order; "<当前日期>" and
// "<当前时间>" take the two texts given.
QString mergeTemplate(const U_Record::Thyxx_SMS &values, const QString &dateText, const QString &timeText);
// A money value as a template shows it: shortest decimal form, no separators, no trailing zeros.
QString numberText(Currency value);

} // namespace messaging
