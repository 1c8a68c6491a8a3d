/*
 * Builds the two tabs of a points screen from a setup struct: controls are made, wired to the
 * given callbacks, laid out and handed back. The page owns the widgets, so the returned pointers
 * are borrowed and end with it. What a button or menu needs later is copied into its connection,
 * so the setup itself may be a temporary, while the dataset behind rows is passed on by pointer
 * and has to stay alive.
 */
#include "members/points_pages.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "members/query_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

// Both grids sort on a header click and are not edited.
constexpr int sortingOnly = 2;

// addTab appends, so the page index follows the order of the calls: the list page has to be added
// before the log page to be page 0. The grid's stretch of 1 gives it the spare height.
void addPage(QTabWidget &tabs, QWidget *page, QHBoxLayout *row, grids::DataGrid *grid, const QString &caption)
{
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(grid, 1);
    tabs.addTab(page, caption);
}

} // namespace

PointsList addPointsListPage(QTabWidget &tabs, const PointsListSetup &setup)
{
    PointsList made;
    auto *page = new QWidget(&tabs);
    // A copy, because the lambdas run long after the reference to setup may have ended.
    const auto change = setup.changePoints;
    const kit::ToolRow tools = kit::toolButtons(*page, {
                                                           {u"Button1", u"积分增加", {}, [change] { change(false); }},
                                                           {u"Button2", u"积分减少", {}, [change] { change(true); }},
                                                           {u"Button3", u"导出", {}, setup.exportRows},
                                                           {u"Button4", u"打印", {}, setup.printRows},
                                                           {u"Button5", u"退出", {}, setup.close},
                                                       });
    made.tools = tools.buttons;
    made.search = searchField(page, u"AdvEdit1"_s, setup.searchHint);
    made.query = queryButton(page, u"BitBtn1"_s);
    // The page as context ends the connection with the page. The callback has to be set, since
    // calling an empty std::function throws.
    QObject::connect(made.query, &QPushButton::clicked, page, setup.query);
    QObject::connect(made.search, &QLineEdit::returnPressed, page, setup.query);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(setup.searchLabel, page));
    filters->addWidget(made.search);
    // The one callback that may be empty. It runs at this point because widgets are added to the
    // row in call order.
    if (setup.moreFilters) {
        setup.moreFilters(*page, *filters);
    }
    filters->addWidget(made.query);
    filters->addLayout(tools.layout, 1);
    made.grid = kit::grid(page, u"DBGridEh1"_s, setup.rows, setup.columns, sortingOnly);
    auto *menu = new QMenu(page);
    menu->setObjectName(u"PopupMenu1"_s);
    if (setup.columnChooser) {
        // The lambda keeps the pointer itself; a reference to made would dangle once the function
        // returns.
        grids::DataGrid *grid = made.grid;
        menu->addAction(u"设置显示列"_s, page, [grid] { U_Public::SeTtitle(grid); });
    }
    menu->addAction(u"积分增加"_s, page, [change] { change(false); });
    menu->addAction(u"积分减少"_s, page, [change] { change(true); });
    menu->addAction(u"导出"_s, page, setup.exportRows);
    menu->addAction(u"打印"_s, page, setup.printRows);
    kit::popupMenuOn(made.grid, menu);
    addPage(tabs, page, filters, made.grid, setup.caption);
    return made;
}

PointsLog addPointsLogPage(QTabWidget &tabs, const PointsLogSetup &setup)
{
    PointsLog made;
    auto *page = new QWidget(&tabs);
    // Made first because dateRange takes it, but added to the row only after the search field.
    made.query = queryButton(page, u"BitBtn2"_s);
    QObject::connect(made.query, &QPushButton::clicked, page, setup.query);
    auto *row = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(page, row, made.query);
    made.from = dates.from;
    made.to = dates.to;
    made.search = searchField(page, u"AdvEdit2"_s, setup.searchHint);
    QObject::connect(made.search, &QLineEdit::returnPressed, page, setup.query);
    row->addWidget(new QLabel(setup.searchLabel, page));
    row->addWidget(made.search);
    row->addWidget(made.query);
    // The grid is made after the buttons; they reach it through this slot.
    auto grid = std::make_shared<grids::DataGrid *>(nullptr);
    const QString title = setup.printTitle;
    // Copies of the lambda share the slot and read it on the click, when it holds the grid; a
    // plain pointer copied here would stay null.
    const auto exportRows = [grid] { U_Public::SaveExcel(*grid); };
    const auto printRows = [grid, title] { U_Public::PrintGrid(*grid, title); };
    const kit::ToolRow tools = kit::toolButtons(*page, {
                                                           {u"Button6", u"导出", {}, exportRows},
                                                           {u"Button7", u"打印", {}, printRows},
                                                           {u"Button8", u"退出", {}, setup.close},
                                                       });
    row->addLayout(tools.layout, 1);
    made.grid = kit::grid(page, u"DBGridEh2"_s, setup.rows, setup.columns, sortingOnly);
    *grid = made.grid;
    // Here the flag decides on the whole menu, while on the list page it decides on one entry.
    if (setup.columnChooser) {
        auto *menu = new QMenu(page);
        menu->addAction(u"设置显示列"_s, page, [grid] { U_Public::SeTtitle(*grid); });
        menu->addAction(u"导出"_s, page, exportRows);
        menu->addAction(u"打印"_s, page, printRows);
        kit::popupMenuOn(made.grid, menu);
    }
    addPage(tabs, page, row, made.grid, setup.caption);
    return made;
}

} // namespace members
