// Esc on a screen does what the screen says it does: a screen whose exit button ("退出(Esc)", or a
// hint "快捷键是：Esc") or key list ("F2-添加 … Esc-退出") names Esc leaves through that button, with
// whatever the button asks first, or closes when only its key list names Esc.
#pragma once

class QAbstractButton;
class QWidget;

namespace kit {

// The screen's exit button: the first shown and enabled button whose caption or hint names Esc;
// nullptr when there is none.
QAbstractButton *escapeButton(QWidget &screen);
// True when a button (shown or not) or a label of the screen names Esc.
bool namesEscape(QWidget &screen);
// Esc as the screen names it: clicks its exit button, or closes the screen when no shown button
// names Esc. False, and nothing done, when the screen names no Esc.
bool leaveOnEscape(QWidget &screen);

} // namespace kit
