/*
 * Builds the small controls several report screens share and wires them to callbacks the screen
 * supplies. The widgets are handed back to the caller for placing in its layout, while gridMenu()
 * attaches to an existing grid and returns nothing.
 */
#include "reports/screen_parts.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_lookups.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString BranchList::chosen() const
{
    // The first item has no id, so box item 2 reads ids.at(1). Item 0 and no selection (-1) both
    // give a negative index and so an empty id.
    const int at = box->currentIndex() - 1;
    return at >= 0 && at < ids.size() ? ids.at(at) : QString();
}

BranchList branchList(QWidget *parent, const QString &objectName)
{
    BranchList b;
    b.box = new QComboBox(parent);
    b.box->setObjectName(objectName);
    b.box->setMinimumWidth(110);
    U_Public::Load_Chain(b.box, b.ids);
    // Inserted after the load, so `ids` gets no entry for it and stays one position behind the
    // box, as chosen() expects.
    b.box->insertItem(0, u"所有分店"_s);
    b.box->setCurrentIndex(0);
    return b;
}

QLineEdit *searchField(QWidget *parent, const QString &objectName, const QString &hint, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setToolTip(hint);
    edit->setMinimumWidth(width);
    return edit;
}

kit::ToolRow exportPrintQuit(QWidget &screen, std::function<void()> exportGrid, std::function<void()> printGrid,
                             bool printFirst, const QString &exportKey, const QString &printKey)
{
    QWidget *s = &screen;
    const std::function<void()> quit = [s] { s->close(); };
    kit::ToolRow row;
    if (printFirst) {
        row = kit::toolButtons(screen, {{u"Button1", u"打印", {}, printGrid},
                                        {u"Button2", u"导出", {}, exportGrid},
                                        {u"Button3", u"退出", {}, quit}});
    } else {
        row = kit::toolButtons(screen, {{u"Button1", u"导出", {}, exportGrid},
                                        {u"Button2", u"打印", {}, printGrid},
                                        {u"Button3", u"退出", {}, quit}});
    }
    // Positions 0 and 1 swap with `printFirst`, so each hint has to follow its button.
    row.buttons[printFirst ? 1 : 0]->setToolTip(u"快捷键是："_s + exportKey);
    row.buttons[printFirst ? 0 : 1]->setToolTip(u"快捷键是："_s + printKey);
    row.buttons[2]->setToolTip(u"快捷键是：Esc"_s);
    return row;
}

void gridMenu(grids::DataGrid *grid, std::function<QString()> title)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is the context object, so the connection ends with it. `title` is called when
    // printing is chosen, not now, and can reflect the filters of that moment.
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, title](const QPoint &at) {
        QMenu menu(grid);
        menu.addAction(u"设置显示列"_s, grid, [grid] { U_Public::SeTtitle(grid); });
        menu.addAction(u"打印"_s, grid, [grid, title] { U_Public::PrintGrid(grid, title()); });
        menu.addAction(u"导出"_s, grid, [grid] { U_Public::SaveExcel(grid); });
        // The position arrives in viewport coordinates, so it is mapped from the viewport rather
        // than from the grid.
        menu.exec(grid->viewport()->mapToGlobal(at));
    });
}

} // namespace reports
