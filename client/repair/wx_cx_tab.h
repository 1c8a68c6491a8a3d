// One page of the repair query workbench ("维修查询"). The window owns the toolbar, the date-preset
// menu and the layout memory; each page owns its filter bar, its grids and its queries, and tells
// the window what those shared pieces act on.
#pragma once

#include <QList>
#include <QWidget>

class QDateEdit;
class QLayout;
class QPushButton;
namespace grids {
class DataGrid;
}

namespace repair {

class WxCxTab : public QWidget
{
public:
    using QWidget::QWidget;

    // The grid that "导出" and "打印" of the toolbar act on.
    virtual grids::DataGrid *mainGrid() const = 0;
    // The range that the date presets set, and the "查询" button they press.
    virtual QDateEdit *fromDate() const = 0;
    virtual QDateEdit *toDate() const = 0;
    virtual QPushButton *queryButton() const = 0;
    // The "更多查询" button that drops the shared preset menu below the filter bar.
    virtual QPushButton *morePresetsButton() const = 0;
    // Grids that show the service-line page's context menu instead of a menu of their own.
    virtual QList<grids::DataGrid *> gridsWithServiceLineMenu() const { return {}; }
    // The page's grids whose layout Grid.ini keeps under the window's own section.
    virtual QList<grids::DataGrid *> rememberedGrids() const = 0;

protected:
    // Lays the page out: the filter bar over `top` and `bottom`, which share the height evenly.
    void layOutSplit(QLayout *filter, QWidget *top, QWidget *bottom);
};

} // namespace repair
