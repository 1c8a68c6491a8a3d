// The context menu of a settings list's grid: its entries in order, each running a handler.
#pragma once

#include <QAction>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

namespace settings {

using MenuEntry = std::pair<const char16_t *, std::function<void()>>;

inline void gridMenu(QWidget *grid, std::initializer_list<MenuEntry> entries)
{
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const MenuEntry &e : entries) {
        auto *action = new QAction(QString::fromUtf16(e.first), grid);
        QObject::connect(action, &QAction::triggered, grid, e.second);
        grid->addAction(action);
    }
}

} // namespace settings
