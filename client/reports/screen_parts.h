// Controls the member, slow-mover and event-tracking screens share: the branch list with its ids,
// a search field with its hint, the "导出 / 打印 / 退出" row with the hints the screens show, and
// the "设置显示列 / 导出 / 打印" menu of a grid.
#pragma once

#include "kit/tool_buttons.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace grids {
class DataGrid;
}

namespace reports {

struct BranchList
{
    QComboBox *box = nullptr; // "所有分店" and the active branches
    QStringList ids;          // the branch id of each item after the first
    // The chosen branch id; empty for "所有分店".
    QString chosen() const;
};
BranchList branchList(QWidget *parent, const QString &objectName);

QLineEdit *searchField(QWidget *parent, const QString &objectName, const QString &hint, int width = 150);

// "导出", "打印" and "退出" (in that order unless `printFirst`), each hint "快捷键是：" + its key
// name; no key is bound, Esc closes through the screen's own key handling.
kit::ToolRow exportPrintQuit(QWidget &screen, std::function<void()> exportGrid, std::function<void()> printGrid,
                             bool printFirst, const QString &exportKey, const QString &printKey);

// The grid menu with "设置显示列", "打印" and "导出", printing titled `title()`.
void gridMenu(grids::DataGrid *grid, std::function<QString()> title);

} // namespace reports
