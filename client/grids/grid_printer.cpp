/*
 * Lays a grid out on pages and paints it with a QPainter. print turns millimetres into device
 * units, derives the row height from the font and works out how many rows fit; paginate then
 * splits the rows into pages before anything is drawn, because each page footer names the total.
 * The cell text comes from the grid's model and footer widget, so the paper shows the values as
 * formatted on screen. The print time is held in the object, which gives every page of a run the
 * same stamp.
 */
#include "grids/grid_printer.h"

#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "grids/grid_footer.h"

#include <QPagedPaintDevice>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

constexpr double marginMm = 10;
constexpr double titleGapMm = 4;
constexpr double cellPaddingMm = 1;
constexpr double textPointSize = 9;
constexpr double titlePointSize = 14;

} // namespace

GridPrinter::GridPrinter(const DataGrid &grid, QString title) : m_grid(grid), m_title(std::move(title)) {}

QString GridPrinter::pageFooter(int page, int pages) const
{
    // Date and time go in through one arg call, so a "%" sequence in the formatted date is not
    // taken for a further placeholder.
    return u"第%1页/共%2页     打印时间：%3 %4 "_s.arg(page).arg(pages).arg(
        m_printTime.toString(U_Public::ShortDateFormat), m_printTime.toString(U_Public::TimeFormat));
}

// Both capacities must be at least 1, or the loop would never advance. With 10 rows, a footer, 4
// rows on the first page and 5 on later ones, the pages hold 4, 5 and 1 rows, the last one with
// the footer. With 9 rows the second page is exactly full, so a third page carries the footer
// alone. An empty grid still gives one page.
std::vector<GridPrinter::PageRows> GridPrinter::paginate(int rowsFirstPage, int rowsPerPage) const
{
    const int rows = m_grid.dataSetModel()->rowCount();
    const bool footer = m_grid.footerVisible();
    std::vector<PageRows> pages;
    int next = 0;
    int room = rowsFirstPage;
    for (;;) {
        const int count = std::min(room, rows - next);
        // The footer row goes where a further row would have gone.
        const bool footerHere = footer && next + count == rows && count < room;
        pages.push_back({next, count, footerHere});
        next += count;
        if (next >= rows && (!footer || footerHere))
            break;
        room = rowsPerPage;
    }
    return pages;
}

int GridPrinter::print(QPagedPaintDevice &device) const
{
    // The margins are set before the painter starts, and the painter's origin is then the corner
    // of the printable area, which is why the page rectangle begins at (0, 0).
    device.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    QPainter painter(&device);
    // A device that cannot be opened gives a page count of 0, which no successful run returns.
    if (!painter.isActive())
        return 0;
    const double dpm = device.logicalDpiX() / 25.4; // device units per millimetre
    const QRectF page(QPointF(0, 0), device.pageLayout().paintRect(QPageLayout::Millimeter).size() * dpm);

    QFont textFont = m_grid.font();
    textFont.setPointSizeF(textPointSize);
    QFont boldFont = textFont;
    boldFont.setBold(true);
    QFont titleFont = textFont;
    titleFont.setPointSizeF(titlePointSize);
    titleFont.setBold(true);
    painter.setFont(textFont);
    const double rowHeight = QFontMetricsF(textFont, &device).height() + 2 * cellPaddingMm * dpm;
    const double titleHeight = m_title.isEmpty() ? 0 : QFontMetricsF(titleFont, &device).height() + titleGapMm * dpm;
    const double pageFooterHeight = rowHeight + 2 * dpm;

    const QList<int> columns = m_grid.columnsInOrder(true);
    double totalWidth = 0;
    for (int c : columns)
        totalWidth += std::max(1, m_grid.columnWidth(c));
    std::vector<double> widths;
    // Two columns of 100 and 300 pixels take a quarter and three quarters of the page width. A
    // column of zero width counts as one pixel.
    for (int c : columns)
        widths.push_back(totalWidth > 0 ? page.width() * std::max(1, m_grid.columnWidth(c)) / totalWidth : 0);

    const double bodyHeight = page.height() - pageFooterHeight - rowHeight; // column titles on every page
    // Rounding down leaves out a row that would fit just partly. The minimum of 1 keeps paginate
    // moving even on a page too short for a row.
    const int rowsPerPage = std::max(1, int(bodyHeight / rowHeight));
    const int rowsFirstPage = std::max(1, int((bodyHeight - titleHeight) / rowHeight));
    const std::vector<PageRows> pages = paginate(rowsFirstPage, rowsPerPage);

    const DataSetModel &model = *m_grid.dataSetModel();
    const QPen linePen(Qt::black, 0.2 * dpm);
    // textOf maps a grid column index to its text, so titles, data and footer share one routine.
    // The font is set first because elidedText measures with the painter's current font; text too
    // wide for its cell ends in an ellipsis.
    auto drawRow = [&](double y, const QFont &font, bool shaded, auto textOf) {
        painter.setFont(font);
        double x = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QRectF cell(x, y, widths[size_t(i)], rowHeight);
            if (shaded)
                painter.fillRect(cell, QColor(0xE7, 0xF5, 0xFB));
            painter.setPen(linePen);
            painter.drawRect(cell);
            const QRectF inner = cell.adjusted(cellPaddingMm * dpm, 0, -cellPaddingMm * dpm, 0);
            const QString text =
                painter.fontMetrics().elidedText(textOf(columns[i]), Qt::ElideRight, int(inner.width()));
            painter.drawText(inner, int(model.alignment(columns[i])), text);
            x += widths[size_t(i)];
        }
    };

    for (size_t p = 0; p < pages.size(); ++p) {
        // The painter opened the first page when it began, so a new page is needed just from the
        // second on.
        if (p > 0)
            device.newPage();
        double y = 0;
        if (p == 0 && !m_title.isEmpty()) {
            painter.setFont(titleFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, page.width(), titleHeight - titleGapMm * dpm), Qt::AlignCenter, m_title);
            y = titleHeight;
        }
        drawRow(y, boldFont, true, [&](int c) { return m_grid.columns().at(c).title; });
        y += rowHeight;
        for (int r = pages[p].first; r < pages[p].first + pages[p].count; ++r) {
            drawRow(y, textFont, false, [&](int c) { return model.displayText(r, c); });
            y += rowHeight;
        }
        if (pages[p].footerRow)
            drawRow(y, boldFont, false, [&](int c) { return m_grid.footer()->text(c); });

        // drawRow leaves its own font and line pen on the painter, so both are set again for the
        // page footer.
        painter.setFont(textFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height() - pageFooterHeight, page.width(), pageFooterHeight), Qt::AlignCenter,
                         pageFooter(int(p) + 1, int(pages.size())));
    }
    return int(pages.size());
}

} // namespace grids
