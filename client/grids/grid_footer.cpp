/*
 * Computes one footer value per grid column on demand and paints them in cells that follow the
 * grid's header. invalidate marks the cached values stale and asks for a repaint; the next call of
 * value, whether from painting, printing or export, then recomputes the whole row. text formats
 * what value returns, and paintEvent draws that text. The cache is mutable because these readers
 * are const.
 */
#include "grids/grid_footer.h"

#include "grids/data_grid.h"
#include "grids/frozen_columns.h"

#include <QHeaderView>
#include <QPainter>
#include <client_dataset.h>

namespace grids {

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

// Computes nothing itself, so a burst of changes costs one recomputation at the next read.
void GridFooter::invalidate()
{
    m_stale = true;
    update();
}

// Entries start out invalid and stay so for a column with no footer or no field, or while the
// dataset is not active. Fixed texts are set before those checks and so do not depend on the
// dataset.
void GridFooter::recompute() const
{
    m_stale = false;
    const DataSetModel *model = m_grid->dataSetModel();
    const QList<GridColumn> &columns = model->columns();
    m_values.assign(size_t(columns.size()), QVariant());
    ClientDataSet *ds = model->dataSet();
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn &column = columns[c];
        if (column.footer == FooterKind::Text) {
            m_values[size_t(c)] = column.footerText;
            continue;
        }
        const int field = model->fieldIndex(c);
        if (column.footer == FooterKind::None || !ds || !ds->active() || field < 0)
            continue;
        const QString &name = ds->fieldDefs().at(field).name;
        // With a footerText of "Rows: " and 12 counted rows the value is the string "Rows: 12";
        // without one it is the bare count, which text tells apart by its type.
        if (column.footer == FooterKind::Count && !column.footerText.isEmpty())
            m_values[size_t(c)] = column.footerText + QString::number(ds->count(name));
        else if (column.footer == FooterKind::Count)
            m_values[size_t(c)] = ds->count(name);
        else if (ds->fieldDefs().at(field).type == FieldType::Currency)
            m_values[size_t(c)] = QVariant::fromValue(ds->sumCurrency(name));
        else
            m_values[size_t(c)] = ds->sum(name);
    }
}

QVariant GridFooter::value(int column) const
{
    // The size check catches columns added or removed without a call to invalidate, which would
    // otherwise leave the cache indexed by the old columns.
    if (m_stale || m_values.size() != size_t(m_grid->columns().size()))
        recompute();
    return column >= 0 && size_t(column) < m_values.size() ? m_values[size_t(column)] : QVariant();
}

QString GridFooter::text(int column) const
{
    const QVariant v = value(column);
    if (v.metaType() == QMetaType::fromType<int>())
        return v.toString(); // a count is a count, whatever the column's number format
    return m_grid->dataSetModel()->formatValue(column, v);
}

QSize GridFooter::sizeHint() const
{
    return {100, m_grid->rowHeight() + 2};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QHeaderView *header = m_grid->horizontalHeader();
    const FrozenColumns *frozen = m_grid->frozenPart();
    // The footer spans the viewport; cells start where the row indicator ends. Frozen columns stay
    // put, and the others scroll behind them.
    const int offset = m_grid->viewport()->geometry().left() - m_grid->frameWidth();
    // Left edge for the columns that scroll. With an offset of 20 and a frozen part 100 wide it is
    // 120: a scrolled cell from 60 to 110 is skipped, and one from 60 to 140 shows just its part
    // right of 120.
    const int scrolledLeft = offset + (frozen ? frozen->width() : 0);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int column : m_grid->columnsInOrder(true)) {
        const bool fixed = frozen && frozen->contains(column);
        const int x = offset + (fixed ? frozen->columnPosition(column) : header->sectionViewportPosition(column));
        const int w = header->sectionSize(column);
        const int left = fixed ? offset : scrolledLeft;
        if (x + w < left || x > width())
            continue;
        const QRect cell(x, 1, w, height() - 1);
        painter.save();
        painter.setClipRect(QRect(left, 0, width() - left, height()));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString shown = text(column);
        if (!shown.isEmpty()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            // Intersecting keeps the left bound set above; replacing the clip would let a long
            // text of a half-scrolled cell run over the frozen columns.
            painter.setClipRect(cell, Qt::IntersectClip);
            painter.drawText(cell.adjusted(3, 0, -3, 0), int(m_grid->dataSetModel()->alignment(column)), shown);
        }
        painter.restore();
    }
}

} // namespace grids
