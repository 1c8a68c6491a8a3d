/*
 * Finds out from captions, hints and labels whether a screen names Esc, and leaves the screen
 * accordingly. leaveOnEscape prefers a usable button and falls back to closing.
 */
#include "kit/escape_key.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

bool namesEsc(const QString &text)
{
    // The word boundaries accept "退出(Esc)" but not "Escape". The pattern is static so that it is
    // compiled once.
    static const QRegularExpression esc(u"\\bEsc\\b"_s);
    return text.contains(esc);
}

bool buttonNamesEsc(const QAbstractButton &button)
{
    return namesEsc(button.text()) || namesEsc(button.toolTip());
}

} // namespace

QAbstractButton *escapeButton(QWidget &screen)
{
    for (QAbstractButton *button : screen.findChildren<QAbstractButton *>()) {
        // isVisibleTo asks about visibility relative to the screen, so a button on a hidden page
        // inside it is passed over.
        if (button->isVisibleTo(&screen) && button->isEnabled() && buttonNamesEsc(*button)) {
            return button;
        }
    }
    return nullptr;
}

bool namesEscape(QWidget &screen)
{
    for (const QAbstractButton *button : screen.findChildren<QAbstractButton *>()) {
        if (buttonNamesEsc(*button)) {
            return true;
        }
    }
    for (const QLabel *label : screen.findChildren<QLabel *>()) {
        if (namesEsc(label->text())) {
            return true;
        }
    }
    return false;
}

bool leaveOnEscape(QWidget &screen)
{
    if (QAbstractButton *exit = escapeButton(screen)) {
        exit->click();
        return true;
    }
    // Reached without a usable button, so one that names Esc but is hidden or disabled also leads
    // to close().
    if (namesEscape(screen)) {
        screen.close();
        return true;
    }
    return false;
}

} // namespace kit
