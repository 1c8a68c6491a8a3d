// What the line grids of the repair screens share: a number column, the list a quick search opens
// under its field, the whole-bill discount, and a value typed into a line's cell.
#pragma once

#include "grids/dataset_model.h"

#include <QString>
#include <functional>

class ClientDataSet;
class QWidget;

namespace grids {
class DataGrid;
}

namespace repair {

// A right-aligned number column shown by `format`.
grids::GridColumn numberColumn(const QString &field, const QString &title, int width, const QString &format,
                               grids::FooterKind footer = grids::FooterKind::None);
// The hidden panel holding `grid` with "选中" (and a double click) running `take` and "取消" hiding it.
QWidget *searchListPanel(QWidget *parent, grids::DataGrid *grid, std::function<void()> take);
// Every line gets `rate` rounded to four decimals and the total dj × sl × dzl in `totalField`.
void discountAll(ClientDataSet &lines, double rate, QStringView totalField);
// A price, rate, quantity or text (a remark, a warehouse typed in) typed into row `row` of a line grid: stored with the
// line's new total in `totalField`, or refused with its message (no number, a rate outside 0 to 1). True when the line
// changed.
// Moves a part grid's unit column to just after its brand column, as the settlement and the
// requisition show their part lines.
void putUnitAfterBrand(grids::DataGrid &grid);
bool applyTyped(ClientDataSet &lines, int row, const QString &field, const QString &typed, QStringView totalField);
// A Float column of the current row, or `fallback` when the row lacks it or holds null.
double numberOr(ClientDataSet &row, QStringView field, double fallback);

} // namespace repair
