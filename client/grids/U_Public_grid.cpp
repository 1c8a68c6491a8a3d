/*
 * Offers the operations that screens apply to their grids: set-up by Tag, choosing columns, export
 * and printing. Each function takes the grid it works on and keeps no state between calls. Export
 * and printing first check that the dataset is open and has rows, and the dialogs that open go
 * through core::dialogs().
 */
#include "grids/U_Public_grid.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/TF_SeTtitle.h"
#include "grids/data_grid.h"
#include "grids/grid_export.h"
#include "grids/grid_printer.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// The rights string group and position of "设置表格显示列".
constexpr int chooserRightGroup = 7;
constexpr int chooserRightPosition = 9;

// The order of the tests matters: each one guards the next, so a null grid or a grid without a
// dataset gives false.
bool hasRows(const grids::DataGrid *grid)
{
    return grid && grid->dataSet() && grid->dataSet()->active() && !grid->dataSet()->IsEmpty();
}

// Tag 0 makes a read-only list that selects whole rows and sorts by title, Tag 1 an entry grid
// that edits single cells and does not sort. Other values than 0, 1 and 2 get the look alone.
void setUpGrid(grids::DataGrid &grid)
{
    grid.applyUniformLook();
    switch (grid.Tag) {
    case 0:
        grid.setTitleSorting(true);
        grid.dataSetModel()->setEditable(false);
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setSelectionMode(QAbstractItemView::SingleSelection);
        grid.setTabKeyNavigation(true);
        break;
    case 1:
        grid.setTitleSorting(false);
        grid.dataSetModel()->setEditable(true);
        grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        grid.setSelectionBehavior(QAbstractItemView::SelectItems);
        grid.setSelectionMode(QAbstractItemView::SingleSelection);
        grid.setTabKeyNavigation(true);
        break;
    case 2:
        // Sorting; editing and selection stay as the screen designed them.
        grid.setTitleSorting(true);
        break;
    default:
        break;
    }
}

} // namespace

void SetDBGrid(QWidget *Sender)
{
    if (!Sender)
        return;
    // The search goes down through nested widgets too, so grids inside tabs or panels are set up
    // as well; Sender itself is not.
    for (grids::DataGrid *grid : Sender->findChildren<grids::DataGrid *>())
        setUpGrid(*grid);
}

void SeTtitle(grids::DataGrid *T_DBGridEh)
{
    if (!T_DBGridEh || !core::checkRight(chooserRightGroup, chooserRightPosition))
        return;
    TF_SeTtitle chooser;
    // Hidden columns are included, or they could never be ticked again. The list holds column
    // indexes in display order: with {2, 0, 1} the chooser's first entry is column 2, and the loop
    // after the dialog uses the same list to map the ticks back.
    const QList<int> order = T_DBGridEh->columnsInOrder(false);
    {
        // The block ends the wait cursor before the dialog opens.
        const core::WaitCursor wait;
        for (int column : order)
            chooser.addColumn(T_DBGridEh->columns().at(column).title, T_DBGridEh->columnVisible(column));
    }
    if (core::dialogs().exec(chooser) != QDialog::Accepted)
        return;
    for (qsizetype i = 0; i < order.size(); ++i)
        T_DBGridEh->setColumnVisible(order[i], chooser.isChecked(int(i)));
}

void SaveExcel(grids::DataGrid *sDBGridEh)
{
    if (!hasRows(sDBGridEh))
        return;
    const QString chosen =
        core::dialogs().saveFileName(QString(), QString(), u"Excel 97-2003 工作簿 (*.xls);;Excel 工作簿 (*.xlsx)"_s);
    // An empty name means that the operator cancelled.
    if (chosen.isEmpty())
        return;
    QString error;
    bool written;
    {
        // The scope covers just the export, so the messages below appear with the normal cursor.
        const core::WaitCursor wait;
        written = grids::exportGrid(*sDBGridEh, grids::exportFileName(chosen), &error);
    }
    if (!written) {
        core::dialogs().inform(error);
        return;
    }
    core::dialogs().plain(u"导出完成！"_s);
}

void PrintGrid(grids::DataGrid *pDBGridEh, const QString &Title)
{
    if (!hasRows(pDBGridEh))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Declared before the preview, and so destroyed after it, because the paint handler uses it by
    // reference.
    grids::GridPrinter gridPrinter(*pDBGridEh, Title);
    QPrintPreviewDialog preview(&printer, pDBGridEh->window());
    preview.setWindowTitle(Title);
    // The preview asks for painting again when its settings change and when the operator prints,
    // so the print time is taken anew on each run.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        gridPrinter.setPrintTime(QDateTime::currentDateTime());
        gridPrinter.print(*target);
    });
    core::dialogs().exec(preview);
}

} // namespace U_Public
