// Prints a DataGrid: the title above the first page's rows, the column titles repeated on every
// page, the rows in the grid's order, the footer row after the last row, and the page footer
// "第N页/共M页     打印时间：<date> <time> " centred at the bottom of each page. The shown columns
// are fitted to the page width in proportion to their widths on screen; lengths are in millimetres.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace grids {

class DataGrid;

class GridPrinter
{
public:
    GridPrinter(const DataGrid &grid, QString title);

    void setPrintTime(const QDateTime &time) { m_printTime = time; }
    // The page footer text of page `page` (1-based) of `pages`.
    QString pageFooter(int page, int pages) const;
    // Draws all pages on the device (a printer, or a PDF writer in tests); returns the page count.
    int print(QPagedPaintDevice &device) const;

private:
    struct PageRows
    {
        int first;
        int count;
        bool footerRow;
    };
    std::vector<PageRows> paginate(int rowsFirstPage, int rowsPerPage) const;

    const DataGrid &m_grid;
    QString m_title;
    QDateTime m_printTime = QDateTime::currentDateTime();
};

} // namespace grids
