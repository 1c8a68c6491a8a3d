/*
 * Loads the first worksheet of an .xls file into a LoadedSheet in two passes over the same file.
 * In the first, freexl opens it and its cells are turned into text row by row. In the second, the
 * raw bytes are read again and the formula results found in the workbook stream fill cells that
 * are still empty. Failures in the first pass end the read with a message, while a second pass
 * that cannot open the file or find a stream changes nothing and the read still succeeds.
 */
#include "xls_reader.h"

#include "cell_text.h"
#include "compound_file_reader.h"
#include "xls_formula_results.h"

#include <QFile>
#include <freexl.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

struct FreexlClose
{
    void operator()(const void *handle) const { freexl_close(handle); }
};
using FreexlHandle = std::unique_ptr<const void, FreexlClose>;

QString freexlError(int code)
{
    switch (code) {
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        // Password-protected .xlsx files are compound documents without a workbook stream.
        return u"文件中没有工作簿，可能已加密"_s;
    case FREEXL_INSUFFICIENT_MEMORY:
        return u"内存不足，无法读取文件"_s;
    case FREEXL_FILE_NOT_FOUND:
        return u"文件不存在或无法打开"_s;
    default:
        return u"文件已损坏或不是有效的电子表格文件（错误码 %1）"_s.arg(code);
    }
}

// freexl hands dates and times over as text already, so they share the branch of the strings. A
// null text pointer and the cell types not listed give an empty string.
QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return {};
    }
}

} // namespace

bool readXlsFirstSheet(const QString &path, LoadedSheet *sheet, QString *error)
{
    const void *raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    // Takes ownership before the result is checked, so each return below closes the handle;
    // unique_ptr skips the deleter when it is null.
    FreexlHandle handle(raw);
    if (opened != FREEXL_OK) {
        *error = freexlError(opened);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *error = u"文件已加密，无法读取"_s;
        return false;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        *error = u"文件中没有工作表"_s;
        return false;
    }
    // The dimension and cell calls below work on the active worksheet, so this selection has to
    // come first.
    const int selected = freexl_select_active_worksheet(raw, 0);
    if (selected != FREEXL_OK) {
        *error = freexlError(selected);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    const int measured = freexl_worksheet_dimensions(raw, &rows, &columns);
    if (measured != FREEXL_OK) {
        *error = freexlError(measured);
        return false;
    }
    // Rows beyond the limit are dropped without an error.
    const unsigned int keptRows = std::min<unsigned int>(rows, LoadedSheet::maxRows);
    for (unsigned int row = 0; row < keptRows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(raw, row, column, &value) == FREEXL_OK)
                sheet->setCell(int(row) + 1, int(column) + 1, cellText(value));
        }
    }
    // freexl leaves formula cells empty; their saved results come from the workbook stream itself.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        std::optional<QByteArray> workbook = compoundFileStream(bytes, u"Workbook"_s);
        if (!workbook)
            workbook = compoundFileStream(bytes, u"Book"_s);
        if (workbook) {
            for (const FormulaResult &cell : xlsFormulaResults(*workbook)) {
                // Results count rows from 1, so row 10 still belongs to 10 kept rows. Text that
                // freexl did deliver wins over the saved result.
                if (cell.row <= int(keptRows) && sheet->cell(cell.row, cell.column).isEmpty())
                    sheet->setCell(cell.row, cell.column, cell.text);
            }
        }
    }
    return true;
}

} // namespace spreadsheet
