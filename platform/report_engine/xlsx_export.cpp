/*
 * Rebuilds a table from placed texts and writes it as an xlsx workbook with a sheet per page.
 * Column edges come from the texts of all pages, so the sheets share one set of columns, while
 * rows are worked out page by page. exportXlsx and sheetCells both take their cells from cellsOf
 * with these columns, so they see the same grid.
 */
#include "xlsx_export.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// Texts whose edges differ by less than this share a row or a column.
constexpr double gridToleranceMm = 1.0;

// Keeps the first edge of each group and measures distance from that edge, not from the previous
// one: 10.0, 10.8 and 11.5 give 10.0 and 11.5. The single pass depends on the sorting.
std::vector<double> clusterEdges(std::vector<double> edges)
{
    std::sort(edges.begin(), edges.end());
    std::vector<double> clusters;
    for (double e : edges) {
        if (clusters.empty() || e - clusters.back() > gridToleranceMm)
            clusters.push_back(e);
    }
    return clusters;
}

// Picks the last cluster that lies at most the tolerance beyond the edge: with clusters at 10 and
// 50, 50.4 gets index 1. Zero is the floor when no cluster qualifies.
int clusterIndex(const std::vector<double> &clusters, double edge)
{
    const auto it = std::upper_bound(clusters.begin(), clusters.end(), edge + gridToleranceMm);
    return int(std::max<std::ptrdiff_t>(0, (it - clusters.begin()) - 1));
}

std::vector<double> columnEdges(const PageList &pages)
{
    std::vector<double> edges;
    for (const Page &page : pages.pages) {
        for (const Primitive &p : page.items) {
            if (p.kind == Primitive::Kind::Text && !p.text.isEmpty())
                edges.push_back(p.rect.left());
        }
    }
    return clusterEdges(std::move(edges));
}

std::vector<SheetCell> cellsOf(const Page &page, const std::vector<double> &columns)
{
    std::vector<double> tops;
    for (const Primitive &p : page.items) {
        if (p.kind == Primitive::Kind::Text && !p.text.isEmpty())
            tops.push_back(p.rect.top());
    }
    const std::vector<double> rows = clusterEdges(tops);
    std::map<std::pair<int, int>, QString> grid;
    for (const Primitive &p : page.items) {
        if (p.kind != Primitive::Kind::Text || p.text.isEmpty())
            continue;
        // Texts that land in the same cell are joined with a space, in the order of the page's
        // items.
        QString &cell = grid[{clusterIndex(rows, p.rect.top()), clusterIndex(columns, p.rect.left())}];
        const QString text = QString(p.text).remove(u'\n');
        cell = cell.isEmpty() ? text : cell + u' ' + text;
    }
    std::vector<SheetCell> cells;
    cells.reserve(grid.size());
    for (const auto &[key, text] : grid)
        cells.push_back({key.first, key.second, text});
    return cells;
}

bool isPlainNumber(const QString &text)
{
    // No leading zeros, so that part codes like "00012" stay text.
    static const QRegularExpression number(uR"(^-?(0|[1-9]\d{0,13})(\.\d{1,4})?$)"_s);
    return number.match(text).hasMatch();
}

} // namespace

std::vector<SheetCell> sheetCells(const PageList &pages, size_t pageIndex)
{
    if (pageIndex >= pages.pages.size())
        return {};
    return cellsOf(pages.pages[pageIndex], columnEdges(pages));
}

bool exportXlsx(const PageList &pages, const QString &path, QString *error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook) {
        if (error)
            *error = u"无法创建电子表格文件：%1"_s.arg(path);
        return false;
    }
    const std::vector<double> columns = columnEdges(pages);
    for (size_t i = 0; i < pages.pages.size(); ++i) {
        const QByteArray name = u"第%1页"_s.arg(i + 1).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.constData());
        if (!sheet)
            continue;
        // Widths are in characters, at about 2 mm each and not under 4: a 40 mm gap gives 20. The
        // last column has no right neighbour and keeps the default width.
        for (size_t c = 0; c + 1 < columns.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(4.0, (columns[c + 1] - columns[c]) / 2.0),
                                 nullptr);
        for (const SheetCell &cell : cellsOf(pages.pages[i], columns)) {
            // "1234.50" becomes a number the sheet can add up; "1,234.50" has a separator and
            // stays text.
            if (isPlainNumber(cell.text))
                worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.text.toDouble(),
                                       nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                       cell.text.toUtf8().constData(), nullptr);
        }
    }
    // workbook_close writes the file and frees the workbook, so a path that cannot be written
    // shows up here, and the pointer must not be used afterwards.
    const lxw_error rc = workbook_close(workbook);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = u"无法写入电子表格文件：%1（%2）"_s.arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace platform::report_engine
