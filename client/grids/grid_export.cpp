/*
 * Turns a DataGrid into spreadsheet rows and hands them to the writer that the file name calls
 * for. gridSheet takes titles, widths, column order and footer from the grid and the cell values
 * from the dataset behind its model; exportGrid passes the finished sheet on and returns the
 * writer's result. Numeric fields stay numbers so that a spreadsheet can calculate with them,
 * while other fields go out as the grid shows them.
 */
#include "grids/grid_export.h"

#include "grids/data_grid.h"
#include "grids/grid_footer.h"

#include <client_dataset.h>
#include <xls_writer.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

using spreadsheet::SheetCell;

bool numericField(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Currency;
}

// The variant's type picks the cell: a Currency, double or int becomes a number, anything else the
// shown text. A count with a label in front is already a string here, so it stays text. An invalid
// value gives an empty cell, which gridSheet uses to detect a blank footer.
SheetCell footerCell(const QVariant &value, const QString &shown)
{
    if (!value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return SheetCell::ofNumber(value.value<Currency>().toDouble());
    if (value.metaType() == QMetaType::fromType<double>() || value.metaType() == QMetaType::fromType<int>())
        return SheetCell::ofNumber(value.toDouble());
    return SheetCell::ofText(shown);
}

} // namespace

spreadsheet::SheetContents gridSheet(const DataGrid &grid)
{
    spreadsheet::SheetContents sheet;
    const DataSetModel &model = *grid.dataSetModel();
    const QList<int> columns = grid.columnsInOrder(true);
    const int rows = model.rowCount();

    sheet.rows.reserve(size_t(rows) + 2);
    std::vector<SheetCell> titles;
    for (int c : columns) {
        titles.push_back(SheetCell::ofText(grid.columns().at(c).title));
        // Pixels to characters of the default font, roughly seven pixels each.
        sheet.columnWidths.push_back(grid.columnWidth(c) / 7.0);
    }
    sheet.rows.push_back(std::move(titles));
    sheet.boldRows = 1;

    const ClientDataSet *ds = model.dataSet();
    std::vector<int> fields;
    std::vector<bool> numeric;
    for (int c : columns) {
        const int field = model.fieldIndex(c);
        fields.push_back(field);
        // A display format with "%" sends the column out as text, so the sheet shows what the grid
        // shows and not the bare stored number.
        numeric.push_back(field >= 0 && numericField(ds->fieldDefs().at(field).type) &&
                          grid.columns().at(c).displayFormat.indexOf(u'%') < 0);
    }
    for (int r = 0; r < rows; ++r) {
        // The packet is read by the stored row and displayText by the shown row r; mixing them up
        // would put values of different records on one line.
        const int stored = model.storedRow(r);
        std::vector<SheetCell> line;
        line.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int field = fields[size_t(i)];
            // A null or a column without a field still takes up a cell, which keeps later values
            // under their own titles.
            if (field < 0 || ds->packet().isNull(stored, field)) {
                line.emplace_back();
            } else if (numeric[size_t(i)]) {
                line.push_back(SheetCell::ofNumber(ds->packet().number(stored, field)));
            } else {
                line.push_back(SheetCell::ofText(model.displayText(r, columns[i])));
            }
        }
        sheet.rows.push_back(std::move(line));
    }

    if (grid.footerVisible()) {
        std::vector<SheetCell> footer;
        bool any = false;
        for (int c : columns) {
            footer.push_back(footerCell(grid.footer()->value(c), grid.footer()->text(c)));
            any = any || footer.back().kind != SheetCell::Kind::Empty;
        }
        if (any)
            sheet.rows.push_back(std::move(footer));
    }
    return sheet;
}

// "parts" becomes "parts.xls" and "parts.v2" becomes "parts.v2.xls". The .xlsx test is needed as
// well, since such a name does not end in ".xls".
QString exportFileName(const QString &chosen)
{
    if (chosen.endsWith(u".xls"_s, Qt::CaseInsensitive) || chosen.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return chosen;
    return chosen + u".xls"_s;
}

bool exportGrid(const DataGrid &grid, const QString &path, QString *error)
{
    const spreadsheet::SheetContents sheet = gridSheet(grid);
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return spreadsheet::writeXlsx(sheet, path, error);
    return spreadsheet::writeXls(sheet, path, error);
}

} // namespace grids
