// The commands beside a package's line grid in the package editor and the package sale: "添加",
// "修改" and "删除" as buttons Button3, Button4 and Button5 in a column and in the grid's menu, and a
// double click on a line changing it.
#pragma once

#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace grids {
class DataGrid;
}

namespace member_money {

struct PackageLineCommands
{
    QPushButton *add = nullptr;
    QPushButton *modify = nullptr;
    QPushButton *remove = nullptr;
    QVBoxLayout *column = nullptr; // the three buttons, then a stretch
};

// The buttons are made in `parent`, the menu belongs to `window`.
PackageLineCommands packageLineCommands(QWidget *window, QWidget *parent, grids::DataGrid *grid,
                                        const std::function<void()> &add, const std::function<void()> &modify,
                                        const std::function<void()> &remove);

} // namespace member_money
