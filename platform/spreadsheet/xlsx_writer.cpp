/*
 * Writes one sheet's contents to an .xlsx file through libxlsxwriter. The row and column counts
 * are checked before any file is made. The workbook is then built under a temporary name in the
 * target's folder, with column widths first and cells after them, row by row. The first library
 * error stops the loops, and the temporary file takes the target's name only after the workbook
 * has closed without error.
 */
#include "xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

// Longer cell text is cut to this many UTF-16 units, because the library rejects longer strings
// and that error would stop the whole export.
constexpr int maxCellChars = 32767;

QString writerError(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

} // namespace

bool writeXlsx(const SheetContents &sheet, const QString &path, QString *error)
{
    if (sheet.rows.size() > size_t(xlsxMaxRows)) {
        *error = u"工作表最多只能保存 %1 行。"_s.arg(xlsxMaxRows);
        return false;
    }
    for (const auto &row : sheet.rows) {
        if (row.size() > size_t(xlsxMaxColumns)) {
            *error = u"工作表最多只能保存 %1 列。"_s.arg(xlsxMaxColumns);
            return false;
        }
    }

    // Written beside the target and renamed at the end, so that a failure leaves an existing file
    // as it was.
    const QString partial = path + u".part"_s;
    const QByteArray partialName = QFile::encodeName(partial);
    // Rows are written in order, so the library may stream them to disk instead of keeping all.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(partialName.constData(), &options);
    if (!book) {
        *error = u"无法创建文件 %1"_s.arg(path);
        return false;
    }
    // Excel allows 31 characters in a sheet name, so a longer one is cut.
    const QByteArray sheetName = (sheet.name.isEmpty() ? u"Sheet1"_s : sheet.name.left(31)).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(book, sheetName.constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    lxw_error failure = LXW_NO_ERROR;
    for (size_t c = 0; c < sheet.columnWidths.size() && failure == LXW_NO_ERROR; ++c) {
        // A width of 0 or less keeps the default column width; 300 is written as 255, the widest
        // Excel accepts.
        if (sheet.columnWidths[c] > 0)
            failure =
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(255.0, sheet.columnWidths[c]), nullptr);
    }
    for (size_t r = 0; r < sheet.rows.size() && failure == LXW_NO_ERROR; ++r) {
        lxw_format *format = int(r) < sheet.boldRows ? bold : nullptr;
        const auto &row = sheet.rows[r];
        for (size_t c = 0; c < row.size() && failure == LXW_NO_ERROR; ++c) {
            const SheetCell &cell = row[c];
            if (cell.kind == SheetCell::Kind::Text) {
                const QByteArray utf8 = cell.text.left(maxCellChars).toUtf8();
                failure = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), format);
            } else if (cell.kind == SheetCell::Kind::Number) {
                failure = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.number, format);
            }
        }
    }
    // Closing also frees the workbook, so it runs after a failed write too. The earlier error is
    // kept, being nearer the cause.
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        QFile::remove(partial);
        *error = u"无法写入文件 %1：%2"_s.arg(path, writerError(failure));
        return false;
    }
    // QFile::rename does not replace an existing file, so the target is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        *error = u"无法写入文件 %1"_s.arg(path);
        return false;
    }
    return true;
}

} // namespace spreadsheet
