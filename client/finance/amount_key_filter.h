// The key filter of the money entry dialogs' amount fields: digits, one ".", a leading "-" and at
// most two decimals, typed character by character.
#pragma once

#include <QChar>
#include <QString>
#include <currency.h>

namespace finance {

inline constexpr QChar backspaceKey = u'\b';
inline constexpr QChar enterKey = u'\r';

// Whether `key` typed into an amount field holding `text` is taken. Enter (which moves on) and
// Backspace are always taken; with text selected, the typed character replaces it, so neither the
// sign rule nor the two-decimals rule holds it back.
bool amountKeyAccepted(const QString &text, bool hasSelection, QChar key);

// The amount the field holds: "12." is 12, and an empty field or one holding only "-" or "." is 0.
Currency typedMoney(const QString &text);

} // namespace finance
