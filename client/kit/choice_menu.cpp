/*
 * Builds a submenu of numbered choices and later moves its check mark to match a value, using the
 * number stored in each action.
 */
#include "kit/choice_menu.h"

#include <QActionGroup>
#include <QMenu>

namespace kit {

ChoiceMenu choiceSubmenu(QMenu *menu, const QString &caption, const QStringList &texts, QObject *context,
                         std::function<void(int)> chosen)
{
    ChoiceMenu choices{menu->addMenu(caption), {}};
    // An action group is exclusive by default, and as a child of the submenu it is deleted with
    // it.
    auto *group = new QActionGroup(choices.menu);
    for (int i = 0; i < texts.size(); ++i) {
        QAction *item = choices.menu->addAction(texts[i]);
        item->setData(i);
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, context, [chosen, i] { chosen(i); });
        choices.items << item;
    }
    return choices;
}

void checkChoice(const QList<QAction *> &items, int value)
{
    for (QAction *item : items) {
        // setChecked emits toggled but not triggered, so showing a state this way does not call
        // `chosen`.
        item->setChecked(item->data().toInt() == value);
    }
}

} // namespace kit
