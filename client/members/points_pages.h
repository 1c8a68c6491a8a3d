// The two pages of the points screens (the members' and the customers'): a list with its filters,
// tool buttons and menu to raise or lower points by hand, and the log of the changes between two
// dates. The screen gives the captions, columns and actions and keeps the controls it is handed.
#pragma once

#include "grids/dataset_model.h"

#include <QList>
#include <QString>
#include <functional>

class ClientDataSet;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace grids {
class DataGrid;
}

namespace members {

struct PointsListSetup
{
    QString caption;     // the tab
    QString searchLabel; // before AdvEdit1
    QString searchHint;  // AdvEdit1's hint, none when empty
    ClientDataSet *rows = nullptr;
    QList<grids::GridColumn> columns;
    std::function<void()> query; // BitBtn1 and Enter in AdvEdit1
    std::function<void(bool lowering)> changePoints;
    std::function<void()> exportRows;
    std::function<void()> printRows;
    std::function<void()> close;
    // More filters, laid out between AdvEdit1 and BitBtn1.
    std::function<void(QWidget &page, QHBoxLayout &filters)> moreFilters;
    bool columnChooser = false; // "设置显示列" leads the menu
};

struct PointsList
{
    QLineEdit *search = nullptr;     // AdvEdit1
    QPushButton *query = nullptr;    // BitBtn1
    grids::DataGrid *grid = nullptr; // DBGridEh1
    QList<QPushButton *> tools;      // Button1 to Button5
};

// Page 0 on `tabs`: Button1 to Button5 (积分增加, 积分减少, 导出, 打印, 退出), the filter row and
// DBGridEh1 over `rows` with the menu PopupMenu1.
PointsList addPointsListPage(QTabWidget &tabs, const PointsListSetup &setup);

struct PointsLogSetup
{
    QString caption;     // the tab
    QString searchLabel; // before AdvEdit2
    QString searchHint;  // AdvEdit2's hint, none when empty
    QString printTitle;
    ClientDataSet *rows = nullptr;
    QList<grids::GridColumn> columns;
    std::function<void()> query; // BitBtn2 and Enter in AdvEdit2
    std::function<void()> close;
    bool columnChooser = false; // DBGridEh2 gets a menu: 设置显示列, 导出, 打印
};

struct PointsLog
{
    QDateEdit *from = nullptr;       // DateTimePicker1
    QDateEdit *to = nullptr;         // DateTimePicker2
    QLineEdit *search = nullptr;     // AdvEdit2
    QPushButton *query = nullptr;    // BitBtn2
    grids::DataGrid *grid = nullptr; // DBGridEh2
};

// Page 1 on `tabs`: the date range, AdvEdit2, BitBtn2, Button6 to Button8 (导出, 打印, 退出) and
// DBGridEh2 over `rows`.
PointsLog addPointsLogPage(QTabWidget &tabs, const PointsLogSetup &setup);

} // namespace members
