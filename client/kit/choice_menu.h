// A submenu of exclusive, checkable choices, one per text: the state menus of the lists.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QObject;

namespace kit {

// Adds the submenu `caption` to `menu` with one checkable item per text, at most one checked at a
// time; item i holds data i and calls `chosen(i)` when triggered, as long as `context` lives. The
// submenu and its items are returned in order.
struct ChoiceMenu
{
    QMenu *menu = nullptr;
    QList<QAction *> items;
};
ChoiceMenu choiceSubmenu(QMenu *menu, const QString &caption, const QStringList &texts, QObject *context,
                         std::function<void(int)> chosen);

// Checks the item whose data is `value` and clears the others (all of them for a value none holds).
void checkChoice(const QList<QAction *> &items, int value);

} // namespace kit
