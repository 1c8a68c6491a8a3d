/*
 * Implements a table view that shows a ClientDataSet through DataSetModel and keeps the view's
 * current row and the dataset's record in step. followDataSetCursor carries moves from the dataset
 * to the view, currentChanged carries them back, and m_syncingCursor stops one from setting off
 * the other. A title click sorts by setting an index on the dataset. Footer, filter row and frozen
 * columns are separate parts that updateGeometries places around the rows. setColumns must run
 * before sort markers or remembered widths are of use, since it sizes both lists.
 */
#include "grids/data_grid.h"

#include "grids/filter_row.h"
#include "grids/frozen_columns.h"
#include "grids/grid_cells.h"
#include "grids/grid_footer.h"
#include "grids/title_header.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

// The row indicator: record numbers, and a marker in front of the current row.
class RowIndicator : public QHeaderView
{
public:
    explicit RowIndicator(QTableView *view) : QHeaderView(Qt::Vertical, view), m_view(view) {}

    // Wide enough for the largest record number; computed from the count alone, not per row.
    QSize sizeHint() const override
    {
        // At least one digit is allowed for, even without rows. With 1234 records the width is
        // that of "9999" plus the marker and 8 pixels.
        const int rows = model() ? model()->rowCount() : 0;
        const int digits = int(QString::number(std::max(rows, 9)).size());
        const int width = fontMetrics().horizontalAdvance(QString(digits, u'9')) + markerWidth() + 8;
        return {width, QHeaderView::sizeHint().height()};
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The base class draws the number and background first; the marker would be painted over
        // if it came earlier.
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (logicalIndex != m_view->currentIndex().row())
            return;
        const int w = markerWidth();
        const int cy = rect.center().y();
        // A triangle pointing right: with w = 8, left edge 0 and cy = 100 its corners are (2, 96),
        // (2, 104) and (6, 100).
        const QPointF triangle[3] = {QPointF(rect.left() + 2, cy - w / 2.0), QPointF(rect.left() + 2, cy + w / 2.0),
                                     QPointF(rect.left() + 2 + w / 2.0, cy)};
        // The header uses the same painter for its other sections, so pen, brush and antialiasing
        // have to be put back.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().windowText());
        painter->drawPolygon(triangle, 3);
        painter->restore();
    }

private:
    int markerWidth() const { return std::max(6, fontMetrics().height() / 2); }
    QTableView *m_view;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setHorizontalHeader(new TitleHeader(this));
    setVerticalHeader(new RowIndicator(this));
    // Must precede the modelReset connection below. The view's own reset handler then runs first
    // and clears the current cell, after which followDataSetCursor sets it again.
    setModel(m_model);
    setItemDelegate(new PlainCell(this));
    // The calls above can already lead to updateGeometries, which is why that method tests
    // m_footer before using it.
    m_footer = new GridFooter(this);
    m_footer->hide();
    setWordWrap(false);
    // A header that is put in does not react to clicks by itself, unlike the one QTableView
    // creates, and onTitleClicked depends on sectionClicked.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // A reset leaves the view without a current cell and may change the footer's figures, so both
    // are renewed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_footer->invalidate();
        followDataSetCursor();
    });
    connect(m_model, &DataSetModel::valuesChanged, m_footer, &GridFooter::invalidate);
    // Width, order and scrolling move the footer's cells but not their values, so a repaint is
    // enough and nothing is invalidated.
    auto repaintFooter = [this] { m_footer->update(); };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, repaintFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    if (visible == filterRowVisible())
        return;
    if (visible) {
        m_filterRow = new FilterRow(this);
        auto placeEntries = [this] {
            if (m_filterRow)
                m_filterRow->place();
        };
        // The filter row is the context object of these connections, so deleting it ends them.
        // Hiding a column reports a new size of 0: going from 80 to 0 applies the filter again,
        // from 80 to 95 only moves the entries.
        connect(horizontalHeader(), &QHeaderView::sectionResized, m_filterRow, [this](int, int oldSize, int newSize) {
            // A column shown or hidden changes which entries take part.
            if ((oldSize == 0) != (newSize == 0))
                m_filterRow->apply();
            m_filterRow->place();
        });
        connect(horizontalHeader(), &QHeaderView::sectionMoved, m_filterRow, placeEntries);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_filterRow, placeEntries);
        m_filterRow->show();
    } else {
        // The entries are cleared while the row still exists, and the pointer is nulled before
        // updateGeometries, which would otherwise place a deleted widget.
        m_filterRow->clearAll();
        delete m_filterRow;
        m_filterRow = nullptr;
    }
    updateGeometries();
}

int DataGrid::filterRowHeight() const
{
    return m_filterRow ? m_filterRow->height() : 0;
}
void DataGrid::setColumnVisible(int column, bool visible)
{
    // Qt reports a width of 0 for a hidden column, so the width is noted before hiding. The test
    // for already hidden keeps a second call from replacing, say, 80 with 0.
    if (!visible && !isColumnHidden(column) && column >= 0 && size_t(column) < m_hiddenWidths.size())
        m_hiddenWidths[size_t(column)] = columnWidth(column);
    setColumnHidden(column, !visible);
    if (m_frozen)
        m_frozen->followColumns();
}

// Gives the width a column would have if shown, where columnWidth would give 0 for a hidden one.
int DataGrid::layoutWidth(int column) const
{
    if (isColumnHidden(column) && column >= 0 && size_t(column) < m_hiddenWidths.size())
        return m_hiddenWidths[size_t(column)];
    return columnWidth(column);
}

// Defined here because deleting the FrozenColumns object needs its full type, which
// frozen_columns.h provides.
DataGrid::~DataGrid() = default;

void DataGrid::setDataSet(ClientDataSet *dataSet)
{
    // Runs before the model switches, while it still knows the old dataset; otherwise moves in the
    // old dataset would keep shifting this grid's row. It cuts only the connections to the grid,
    // not those to the model.
    if (ClientDataSet *old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &ClientDataSet::cursorMoved, this, &DataGrid::followDataSetCursor);
    // Takes over the record the new dataset already stands on, for which no cursorMoved signal
    // will come.
    followDataSetCursor();
}

ClientDataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::setColumns(QList<GridColumn> columns)
{
    // The model comes first, since the sizes of the two lists below are read from it. Earlier sort
    // markers are lost here, while the dataset's index is left alone.
    m_model->setColumns(std::move(columns));
    m_markers.assign(size_t(m_model->columns().size()), SortMarker::None);
    m_hiddenWidths.assign(size_t(m_model->columns().size()), 0);
    const QList<GridColumn> &defined = m_model->columns();
    for (int c = 0; c < defined.size(); ++c) {
        // The order of these three calls matters. The column is shown and given its width first,
        // so that setColumnVisible can note that width when it hides the column.
        setColumnHidden(c, false);
        setColumnWidth(c, defined[c].width);
        setColumnVisible(c, defined[c].visible);
    }
    // The cast relies on the constructor having installed a TitleHeader; a different header would
    // break it here and in applyUniformLook.
    static_cast<TitleHeader *>(horizontalHeader())->titlesChanged();
    showSortIndicator();
    if (m_frozen)
        m_frozen->followColumns();
    if (m_filterRow)
        m_filterRow->followColumns();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

// Ignores case and returns the first match, or -1 when no column has the field.
int DataGrid::columnIndex(QStringView fieldName) const
{
    const QList<GridColumn> &defined = columns();
    for (int c = 0; c < defined.size(); ++c)
        if (defined[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Walks the header by position on screen but returns column indexes, so after the operator drags
// titles the result can be {2, 0, 1}.
QList<int> DataGrid::columnsInOrder(bool visibleOnly) const
{
    QList<int> order;
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!visibleOnly || !isColumnHidden(logical))
            order << logical;
    }
    return order;
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
    // Gives the footer its strip at the bottom, or returns the strip to the rows.
    updateGeometries();
}

bool DataGrid::footerVisible() const
{
    // Asks for the hidden flag rather than isVisible, which is false as long as the window has not
    // been shown.
    return !m_footer->isHidden();
}

void DataGrid::setTitleSorting(bool on)
{
    m_titleSorting = on;
    showSortIndicator();
}

SortMarker DataGrid::sortMarker(int column) const
{
    return column >= 0 && size_t(column) < m_markers.size() ? m_markers[size_t(column)] : SortMarker::None;
}

void DataGrid::setSortMarker(int column, SortMarker marker)
{
    if (column < 0 || size_t(column) >= m_markers.size())
        return;
    m_markers[size_t(column)] = marker;
    showSortIndicator();
}

// Redraws the header's arrow from m_markers, which is the grid's own record of the sorting. The
// header can show one arrow, so the first marked column gets it, and none appears while title
// sorting is off.
void DataGrid::showSortIndicator()
{
    QHeaderView *header = horizontalHeader();
    const auto marked =
        std::find_if(m_markers.begin(), m_markers.end(), [](SortMarker m) { return m != SortMarker::None; });
    if (marked != m_markers.end()) {
        header->setSortIndicator(int(marked - m_markers.begin()),
                                 *marked == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
        header->setSortIndicatorShown(m_titleSorting);
    } else {
        header->setSortIndicatorShown(false);
    }
    if (m_frozen)
        m_frozen->followSortIndicator();
}

void DataGrid::onTitleClicked(int column)
{
    if (m_titleSorting)
        sortByTitle(column);
    else
        showSortIndicator(); // the header flips its own indicator on a click; keep ours
}

// The first click on a title gives Down, further clicks alternate between Up and Down. The order
// is set on the dataset, so the view itself sorts nothing.
void DataGrid::sortByTitle(int column)
{
    ClientDataSet *ds = dataSet();
    const int field = m_model->fieldIndex(column);
    // Memo fields and columns without a field are not sorted. The header has already flipped its
    // arrow by then, so it is set back.
    if (!ds || !ds->active() || field < 0 || ds->fieldDefs().at(field).type == FieldType::Memo) {
        showSortIndicator();
        return;
    }
    // Only a column marked Down turns ascending; an unmarked one starts descending. The key's flag
    // is the opposite of this value.
    const bool ascending = sortMarker(column) == SortMarker::Down;
    ds->setIndex({SortKey{ds->fieldDefs().at(field).name, !ascending}}, u"px"_s);
    // One column carries the marker at a time.
    std::fill(m_markers.begin(), m_markers.end(), SortMarker::None);
    m_markers[size_t(column)] = ascending ? SortMarker::Up : SortMarker::Down;
    showSortIndicator();
}

void DataGrid::applyUniformLook()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0xE7, 0xF5, 0xFB));
    setPalette(p);
    setFrameShape(QFrame::Box);
    setShowGrid(true);

    // 18 and 15 pixels are the design; a font whose glyphs (CJK ones in particular) are taller gets
    // the room it needs instead of clipped text.
    const QFontMetrics fm(font());
    // The sample is measured as well because Chinese characters may come from a substitute font
    // that is taller than the grid's own. With a glyph height of 16 the titles get 20 pixels and
    // the rows 18.
    const int glyph = std::max(fm.height(), fm.boundingRect(u"汉字Wg"_s).height());
    m_titleHeight = std::max(18, glyph + 4);
    m_rowHeight = std::max(15, glyph + 2);
    static_cast<TitleHeader *>(horizontalHeader())->setFixedTitleHeight(m_titleHeight);
    QHeaderView *rows = verticalHeader();
    rows->setMinimumSectionSize(m_rowHeight);
    rows->setDefaultSectionSize(m_rowHeight);
    // Uniform rows: the view never measures a row, whatever the row count.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setVisible(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(false);
    setFooterVisible(true);
    m_footer->setFixedHeight(m_rowHeight + 2);
    if (m_filterRow)
        m_filterRow->setFixedHeight(m_rowHeight + 4);
    // The heights set above change the strips, so the parts are placed again.
    updateGeometries();
}

void DataGrid::updateGeometries()
{
    // Runs first because it sets the margins for the two headers, on which the rest builds.
    QTableView::updateGeometries();
    // QTableView sets the margins for its headers; the footer takes a strip at the bottom.
    const QMargins margins = viewportMargins();
    const int footerHeight = m_footer && !m_footer->isHidden() ? m_footer->height() : 0;
    // Set only when different: changing the margins lays out the viewport again, which can lead
    // back into this method.
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    if (m_filterRow) {
        // The filter row takes a strip between the titles, which stay where QTableView put them, and
        // the rows; the row indicator moves down with the rows.
        // From the title row's height, not the margin: QTableView leaves margins and titles alone when
        // this runs again from inside its own layout, and the strip must not be added twice.
        const int strip = m_filterRow->height();
        const int titles = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
        if (viewportMargins().top() != titles + strip || viewportMargins().bottom() != footerHeight)
            setViewportMargins(margins.left(), titles + strip, margins.right(), footerHeight);
        // Positions are worked back from the viewport. With a frame of 1, titles of 20 and a strip
        // of 22 the rows start at 43, the strip at 21 and the titles at 1.
        const QRect vp = viewport()->geometry();
        horizontalHeader()->setGeometry(vp.left(), vp.top() - strip - titles, vp.width(), titles);
        QHeaderView *rows = verticalHeader();
        rows->setGeometry(rows->geometry().left(), vp.top(), rows->width(), vp.height());
        m_filterRow->setGeometry(frameWidth(), vp.top() - strip, vp.right() + 1 - frameWidth(), strip);
    }
    if (m_footer && footerHeight > 0) {
        // Read again, since the margins may have changed above. QRect::bottom() is the last line
        // inside the viewport, hence the + 1.
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(frameWidth(), vp.bottom() + 1, vp.right() + 1 - frameWidth(), footerHeight);
    }
    // Comes after the margins and headers are final, because the frozen part is laid over them.
    if (m_frozen)
        m_frozen->place();
    if (m_filterRow) {
        m_filterRow->raise(); // over the frozen part, which spans the strip
        m_filterRow->place();
    }
}

void DataGrid::setFrozenColumns(int n)
{
    n = std::max(0, n);
    if (n == frozenColumns())
        return;
    if (n == 0) {
        // Thawing also gives back the scroll mode that was in use before the first freeze.
        m_frozen.reset();
        setHorizontalScrollMode(m_scrollModeUnfrozen);
    } else {
        // The mode is noted only on the way from no frozen columns to some. Going from 2 to 3
        // would otherwise note the per-pixel mode as the one to return to.
        if (!m_frozen) {
            // Per pixel, so that a column coming out from under the frozen part is shown whole.
            m_scrollModeUnfrozen = horizontalScrollMode();
            setHorizontalScrollMode(ScrollPerPixel);
        }
        // Removes the old frozen part before the new one is built; the assignment alone would
        // build the new one while the old still existed.
        m_frozen.reset();
        m_frozen = std::make_unique<FrozenColumns>(this, n);
    }
    m_footer->update();
}

int DataGrid::frozenColumns() const
{
    return m_frozen ? m_frozen->count() : 0;
}

// QTableView does not know that the frozen part covers the left edge of the viewport, so its
// result is corrected afterwards.
void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_frozen || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *sideways = horizontalScrollBar();
    // Noted before the base call, which may scroll sideways to reach the cell's place under the
    // frozen part.
    const int before = sideways->value();
    QTableView::scrollTo(index, hint);
    if (m_frozen->contains(index.column())) {
        sideways->setValue(before); // always in view: only the rows move
        return;
    }
    // With a frozen width of 120 and a column starting at 90, 30 pixels are covered; scrolling
    // back by 30 puts the column at 120, right beside the frozen part.
    const int covered = m_frozen->width() - columnViewportPosition(index.column());
    if (covered > 0)
        sideways->setValue(sideways->value() - covered);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A frozen cell is seen in the frozen part, so the editor has to open there and not in the
    // covered cell below it.
    if (m_frozen && index.isValid() && m_frozen->contains(index.column()))
        return m_frozen->edit(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void DataGrid::moveOnFromEditor(QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    // With the CurrentChanged trigger, setCurrentIndex has already opened the editor, so opening
    // it here as well would be a second attempt.
    if (!(editTriggers() & CurrentChanged))
        edit(next);
}

void DataGrid::followDataSetCursor()
{
    ClientDataSet *ds = dataSet();
    if (m_syncingCursor || !ds)
        return;
    // Records count from 1 and rows from 0, so record 5 is row 4. A row the model does not have is
    // ignored.
    const int row = ds->RecNo() - 1;
    if (row < 0 || row >= m_model->rowCount() || currentIndex().row() == row)
        return;
    // Keeps the operator's column when it is still shown and otherwise takes the first visible
    // one, so that the current cell can be seen.
    int column = currentIndex().column();
    if (column < 0 || isColumnHidden(column)) {
        const QList<int> shown = columnsInOrder(true);
        column = shown.isEmpty() ? 0 : shown.first();
    }
    // setCurrentIndex calls currentChanged, which without this flag would write the position back
    // to the dataset.
    m_syncingCursor = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncingCursor = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The marker sits in the row indicator, which is repainted here so that the old triangle
    // disappears and the new one shows.
    verticalHeader()->viewport()->update();
    ClientDataSet *ds = dataSet();
    // Moving sideways within a row leaves the dataset alone.
    if (m_syncingCursor || !ds || !current.isValid() || current.row() == previous.row())
        return;
    if (ds->RecNo() != current.row() + 1) {
        // setRecNo can signal cursorMoved, and followDataSetCursor then returns at once because of
        // the flag.
        m_syncingCursor = true;
        ds->setRecNo(current.row() + 1);
        m_syncingCursor = false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const bool pressKey =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (pressKey && state() != EditingState && event->modifiers() == Qt::NoModifier) {
        // The cast yields null for other delegates, so Space falls through to QTableView and Enter
        // to the move below.
        if (auto *button = dynamic_cast<ButtonCell *>(itemDelegateForIndex(currentIndex()))) {
            button->press(currentIndex());
            return;
        }
    }
    // Enter moves on like Tab.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState &&
        event->modifiers() == Qt::NoModifier) {
        const QModelIndex next = moveCursor(MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        // Enter ends here whether or not there was a next cell, so it does not reach QTableView's
        // own handling.
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a button cell has run the button once with its first click; it neither runs it
    // again nor the grid's double-click routine.
    if (auto *button = dynamic_cast<ButtonCell *>(itemDelegateForIndex(indexAt(event->position().toPoint())))) {
        button->takeDoubleClick();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace grids
