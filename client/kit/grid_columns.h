// Grid columns and grids as declarations: a screen lists its columns by field, title and width
// and gets a DataGrid bound to its dataset; U_Public::SetDBGrid then gives it the uniform set-up.
#pragma once

#include "grids/dataset_model.h"

#include <QList>
#include <functional>

class ClientDataSet;
class QAbstractItemView;
class QMenu;
class QWidget;

namespace grids {
class DataGrid;
}

namespace kit {

// A text column, left-aligned.
grids::GridColumn textColumn(const QString &field, const QString &title, int width = 100);
// A flag shown as a check box (ticked for a value other than 0), "√" in exports and prints.
grids::GridColumn tickColumn(const QString &field, const QString &title, int width = 60);
// An amount with two decimals and its sum in the footer.
grids::GridColumn moneyColumn(const QString &field, const QString &title, int width = 80);
// A date shown as "yyyy-mm-dd".
grids::GridColumn dateColumn(const QString &field, const QString &title, int width = 80);
// A quantity, right-aligned, with its sum in the footer.
grids::GridColumn quantityColumn(const QString &field, const QString &title, int width = 70);
// A column of line buttons captioned `title`; grids::useButtonColumn gives it its action.
grids::GridColumn buttonColumn(const QString &title);

// The footers of a list's first columns: "记录数：" beside the count of rows.
grids::GridColumn labelled(grids::GridColumn c);
grids::GridColumn counted(grids::GridColumn c);
// "记录数：" and the count in one footer cell, for a list whose first column holds both.
grids::GridColumn countedWithCaption(grids::GridColumn c);
// The column, kept in the dataset but not shown.
grids::GridColumn hidden(grids::GridColumn c);
// The column without a footer: unit prices and discount rates are shown, not summed.
grids::GridColumn unsummed(grids::GridColumn c);

// A DataGrid named `objectName` showing `dataSet` through `columns`; `tag` chooses what SetDBGrid
// does with it (0 read-only list, 1 editable, 2 sorting only).
grids::DataGrid *grid(QWidget *parent, const QString &objectName, ClientDataSet *dataSet,
                      QList<grids::GridColumn> columns, int tag = 0);

// A right click on `view` pops `menu` up where the pointer is.
void popupMenuOn(QAbstractItemView *view, QMenu *menu);
// A right click on `view` fills a new menu through `fill` and runs it where the pointer is, so
// that what the menu enables is decided at the click.
void popupBuiltMenuOn(QAbstractItemView *view, std::function<void(QMenu &)> fill);

} // namespace kit
