/*
 * Creates the add, modify and remove buttons for a line grid and wires the same three callbacks to
 * the buttons, the grid's popup menu and its double click. The caller gets the button pointers and
 * an unattached column layout, which it has to place in a layout of its own.
 */
#include "member_money/package_line_commands.h"

#include "grids/data_grid.h"
#include "kit/grid_columns.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

PackageLineCommands packageLineCommands(QWidget *window, QWidget *parent, grids::DataGrid *grid,
                                        const std::function<void()> &add, const std::function<void()> &modify,
                                        const std::function<void()> &remove)
{
    PackageLineCommands commands;
    commands.column = new QVBoxLayout;
    // Each entry pairs the address of a result member with its caption, so the loop fills the
    // struct directly. The array order also fixes the object names: counting from 3 gives Button3,
    // Button4 and Button5.
    const std::pair<QPushButton **, QString> buttons[] = {
        {&commands.add, u"添加"_s}, {&commands.modify, u"修改"_s}, {&commands.remove, u"删除"_s}};
    int n = 3;
    for (const auto &[button, caption] : buttons) {
        *button = new QPushButton(caption, parent);
        (*button)->setObjectName(u"Button%1"_s.arg(n++));
        (*button)->setAutoDefault(false);
        commands.column->addWidget(*button);
    }
    commands.column->addStretch();
    // The window is the context object of these connections, so they end when it is destroyed and
    // no callback runs on a dead window.
    QObject::connect(commands.add, &QPushButton::clicked, window, add);
    QObject::connect(commands.modify, &QPushButton::clicked, window, modify);
    QObject::connect(commands.remove, &QPushButton::clicked, window, remove);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, window, modify);
    auto *menu = new QMenu(window);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"添加"_s, window, add);
    menu->addAction(u"修改"_s, window, modify);
    menu->addAction(u"删除"_s, window, remove);
    kit::popupMenuOn(grid, menu);
    return commands;
}

} // namespace member_money
