/*
 * Keeps a second table view in step with the grid it covers. Changes to the grid's columns reach
 * followColumns or onGridSectionResized, which copy them to the frozen view and end in place; a
 * width dragged in the frozen titles goes back to the grid through onFrozenSectionResized.
 * m_following marks the copying, so that the two headers do not answer each other's signals. Cells
 * are painted and edited through the grid's own delegates, while focus, menus and moves to the
 * next cell are handed to the grid.
 */
#include "grids/frozen_columns.h"

#include "grids/data_grid.h"
#include "grids/title_header.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

namespace grids {

namespace {

// Hands every cell of the frozen part to the delegate the grid has for it, so that the cells look
// and edit alike on both sides. The editor's keys are handled here, so its commit and close reach
// the frozen view alone.
class GridDelegates : public QStyledItemDelegate
{
public:
    GridDelegates(DataGrid *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        target(index)->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return target(index)->sizeHint(option, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return target(index)->createEditor(parent, option, index);
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        target(index)->destroyEditor(editor, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        target(index)->setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        target(index)->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        target(index)->updateEditorGeometry(editor, option, index);
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        return target(index)->editorEvent(event, model, option, index);
    }

private:
    // Looked up on each call, so a delegate the grid is given later is used here without further
    // notice.
    QAbstractItemDelegate *target(const QModelIndex &index) const { return m_grid->itemDelegateForIndex(index); }

    DataGrid *m_grid;
};

} // namespace

// The view of the frozen part. It never takes the focus: the grid keeps it, moves the cursor and
// asks this view to edit a frozen cell.
class FrozenView : public QTableView
{
public:
    FrozenView(DataGrid *grid, FrozenColumns *part) : QTableView(grid), m_grid(grid), m_part(part)
    {
        setHorizontalHeader(new TitleHeader(this));
        setModel(grid->model());
        // Must come after setModel, which gives the view a selection model of its own. Sharing the
        // grid's makes the current cell and the selection one and the same in both views.
        setSelectionModel(grid->selectionModel());
        setItemDelegate(new GridDelegates(grid, this));
        verticalHeader()->hide();
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setFocusProxy(grid);
        // The order comes from the grid in followColumns, so titles cannot be dragged to another
        // place here.
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setStretchLastSection(false);
        // The screens listen to the grid: clicks and menus in the frozen part are the grid's.
        connect(this, &QAbstractItemView::pressed, grid, &QAbstractItemView::pressed);
        connect(this, &QAbstractItemView::clicked, grid, &QAbstractItemView::clicked);
        connect(this, &QAbstractItemView::doubleClicked, grid, &QAbstractItemView::doubleClicked);
        connect(this, &QAbstractItemView::activated, grid, &QAbstractItemView::activated);
        connect(this, &QAbstractItemView::entered, grid, &QAbstractItemView::entered);
        // With this policy Qt emits customContextMenuRequested instead of calling the view's menu
        // handler, so passContextMenu can decide how the grid is asked.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, &FrozenView::passContextMenu);
    }

    // The frozen rows start below the grid's filter row like the grid's own; the filter row lies over
    // the strip this leaves under the frozen titles.
    void updateGeometries() override
    {
        // The base class sets the top margin to the titles' height alone and puts the titles right
        // above the viewport, so the strip is added afterwards and the titles are moved back up.
        // With titles of 24 and a strip of 26 the margin becomes 50, and the titles start at 50 -
        // 26 - 24 = 0.
        QTableView::updateGeometries();
        const int strip = m_grid->filterRowHeight();
        if (strip == 0)
            return;
        const QMargins margins = viewportMargins();
        if (margins.top() != titlesHeight() + strip)
            setViewportMargins(margins.left(), titlesHeight() + strip, margins.right(), margins.bottom());
        const QRect vp = viewport()->geometry();
        horizontalHeader()->setGeometry(vp.left(), vp.top() - strip - titlesHeight(), vp.width(), titlesHeight());
    }
    // Lays out again when the strip under the titles changed.
    void followFilterRow()
    {
        // Also notices a filter row that went away: the margin still holds the old strip, and the
        // base layout then takes it out.
        if (viewportMargins().top() != titlesHeight() + m_grid->filterRowHeight())
            updateGeometries();
    }
    int titlesHeight() const { return horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height(); }

    // Opens the protected edit to FrozenColumns. The qualified call passes by the override below
    // and its column check, so the caller has to pass a cell of a frozen column.
    bool editCell(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        return QTableView::edit(index, trigger, event);
    }

protected:
    // The shared selection model tells this view of current cells in any column, so an edit set
    // off by such a change has to be refused here for columns it does not show.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // The columns this view hides are edited by the grid.
        return m_part->contains(index.column()) && QTableView::edit(index, trigger, event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The base class goes by the edit triggers and selection mode while it handles the press,
        // so they are taken from the grid first. The focus moves before the press too, or it would
        // be taken from an editor the press opens.
        m_part->followSetUp();
        m_grid->setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base class would look for the next cell among the columns shown here, and from the
        // last frozen column it would go to the next row. The editor is therefore closed without a
        // move, and only then does the grid step on among its own columns.
        const bool movesOn =
            hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
        QTableView::closeEditor(editor, movesOn ? QAbstractItemDelegate::NoHint : hint);
        if (movesOn)
            m_grid->moveOnFromEditor(hint);
    }

private:
    // Asks the grid for its menu as if the right click had been on the grid's own cells.
    void passContextMenu(const QPoint &at)
    {
        QWidget *target = m_grid->viewport();
        // The two viewports have different origins, so the point goes through global coordinates
        // to become one of the grid's viewport.
        const QPoint global = viewport()->mapToGlobal(at);
        const QPoint local = target->mapFromGlobal(global);
        if (m_grid->contextMenuPolicy() == Qt::CustomContextMenu) {
            emit m_grid->customContextMenuRequested(local);
            return;
        }
        // Under the other policies the grid's viewport gets an ordinary context menu event and Qt
        // handles it as the policy says.
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
        QCoreApplication::sendEvent(target, &event);
    }

    DataGrid *m_grid;
    FrozenColumns *m_part;
};

FrozenColumns::FrozenColumns(DataGrid *grid, int count)
    : m_grid(grid), m_view(new FrozenView(grid, this)), m_count(count)
{
    QHeaderView *gridHeader = grid->horizontalHeader();
    QHeaderView *header = m_view->horizontalHeader();
    connect(gridHeader, &QHeaderView::sectionResized, this, &FrozenColumns::onGridSectionResized);
    connect(gridHeader, &QHeaderView::sectionMoved, this, &FrozenColumns::followColumns);
    connect(gridHeader, &QHeaderView::sectionCountChanged, this, &FrozenColumns::followColumns);
    // The view connected itself to the model when it was built, before this line, so its header
    // already has the new sections when followColumns runs.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::followColumns);
    connect(header, &QHeaderView::sectionResized, this, &FrozenColumns::onFrozenSectionResized);
    // A click on a frozen title is a click on the grid's title: it sorts there.
    connect(header, &QHeaderView::sectionClicked, gridHeader, &QHeaderView::sectionClicked);
    // The two bars drive each other without a loop, because setValue emits valueChanged only when
    // the value really changes.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
    followColumns();
    m_view->verticalScrollBar()->setValue(grid->verticalScrollBar()->value());
    m_view->show();
    m_view->raise();
}

FrozenColumns::~FrozenColumns()
{
    // The view is a child of the grid, not of this object, so it would otherwise stay over the
    // grid after the columns are released.
    delete m_view;
}

QTableView *FrozenColumns::view() const
{
    return m_view;
}

int FrozenColumns::width() const
{
    int sum = 0;
    for (int column : m_columns)
        sum += m_view->columnWidth(column);
    return sum;
}

int FrozenColumns::columnPosition(int column) const
{
    // No conversion is needed: place puts the view at the left edge of the grid's viewport, and
    // the view has neither a frame nor visible row titles to shift its cells.
    return m_view->columnViewportPosition(column);
}

void FrozenColumns::followColumns()
{
    // Hiding, showing and sizing columns below makes the frozen header emit sectionResized; the
    // flag keeps onFrozenSectionResized from writing those widths into the grid.
    m_following = true;
    const QHeaderView *gridHeader = m_grid->horizontalHeader();
    QHeaderView *header = m_view->horizontalHeader();
    // After each pass the positions up to `visual` agree with the grid. For a grid order of 2, 0,
    // 1 and a frozen order of 0, 1, 2, moving section 2 to the front is enough, and the later
    // passes find nothing to move. Both counts bound the loop, as the headers may differ while
    // sections are being added or removed.
    for (int visual = 0; visual < gridHeader->count() && visual < header->count(); ++visual) {
        const int at = header->visualIndex(gridHeader->logicalIndex(visual));
        if (at != visual)
            header->moveSection(at, visual);
    }
    // mid stops at the end of the list: with a count of 3 and two columns in it, two are frozen.
    m_columns = m_grid->columnsInOrder(true).mid(0, m_count);
    for (int c = 0; c < header->count(); ++c) {
        const bool frozen = m_columns.contains(c);
        m_view->setColumnHidden(c, !frozen);
        if (frozen)
            m_view->setColumnWidth(c, m_grid->columnWidth(c));
    }
    static_cast<TitleHeader *>(header)->titlesChanged();
    m_following = false;
    followSortIndicator();
    place();
}

void FrozenColumns::followSetUp()
{
    // Set on the viewport too: under a style sheet a palette is not handed down to it.
    if (m_view->palette() != m_grid->palette())
        m_view->setPalette(m_grid->palette());
    if (m_view->viewport()->palette() != m_grid->viewport()->palette())
        m_view->viewport()->setPalette(m_grid->viewport()->palette());
    m_view->setEditTriggers(m_grid->editTriggers());
    m_view->setSelectionBehavior(m_grid->selectionBehavior());
    m_view->setSelectionMode(m_grid->selectionMode());
    m_view->setShowGrid(m_grid->showGrid());
    m_view->setGridStyle(m_grid->gridStyle());
    m_view->setWordWrap(m_grid->wordWrap());
    m_view->setTextElideMode(m_grid->textElideMode());
    m_view->setAlternatingRowColors(m_grid->alternatingRowColors());
    m_view->setVerticalScrollMode(m_grid->verticalScrollMode());
    const QHeaderView *gridRows = m_grid->verticalHeader();
    QHeaderView *rows = m_view->verticalHeader();
    // Only the default and minimum sizes are taken over, so the rows of both views line up as long
    // as the grid keeps its rows at the default height.
    if (rows->defaultSectionSize() != gridRows->defaultSectionSize() ||
        rows->minimumSectionSize() != gridRows->minimumSectionSize()) {
        rows->setMinimumSectionSize(gridRows->minimumSectionSize());
        rows->setDefaultSectionSize(gridRows->defaultSectionSize());
    }
    if (rows->sectionResizeMode(0) != QHeaderView::Fixed)
        rows->setSectionResizeMode(QHeaderView::Fixed);
    const QHeaderView *gridHeader = m_grid->horizontalHeader();
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(gridHeader->sectionsClickable());
    header->setHighlightSections(gridHeader->highlightSections());
    if (m_titleHeight != m_grid->titleHeight()) {
        m_titleHeight = m_grid->titleHeight();
        static_cast<TitleHeader *>(header)->setFixedTitleHeight(m_titleHeight);
    }
}

void FrozenColumns::followSortIndicator()
{
    const QHeaderView *from = m_grid->horizontalHeader();
    QHeaderView *to = m_view->horizontalHeader();
    // Sections are logical indices, the same in both headers. When the grid sorts by a column that
    // is not frozen, the marker belongs to a section hidden here and does not show.
    to->setSortIndicator(from->sortIndicatorSection(), from->sortIndicatorOrder());
    to->setSortIndicatorShown(from->isSortIndicatorShown());
}

void FrozenColumns::place()
{
    followSetUp(); // the grid's set-up may have changed since the columns were frozen
    m_view->followFilterRow();
    const QRect viewport = m_grid->viewport()->geometry();
    const QHeaderView *gridHeader = m_grid->horizontalHeader();
    QHeaderView *header = m_view->horizontalHeader();
    const bool titles = !gridHeader->isHidden();
    header->setVisible(titles);
    // Both title rows must be as high as each other, or the rows beneath would not line up.
    if (titles && header->height() != gridHeader->height())
        header->setFixedHeight(gridHeader->height());
    // The view covers titles, filter strip and rows together. With titles starting at 1 and a
    // viewport from 51 to 350, it starts at 1 and is 350 + 1 - 1 = 350 high; the added 1 is there
    // because QRect's bottom is the last row of pixels inside.
    const int top = titles ? gridHeader->geometry().top() : viewport.top();
    m_view->setGeometry(viewport.left(), top, std::min(width(), viewport.width()), viewport.bottom() + 1 - top);
}

bool FrozenColumns::edit(const QModelIndex &index, QAbstractItemView::EditTrigger trigger, QEvent *event)
{
    // Taken first, because the view checks its own edit triggers before it opens an editor.
    followSetUp();
    return m_view->editCell(index, trigger, event);
}

void FrozenColumns::onGridSectionResized(int column, int oldSize, int newSize)
{
    if (m_following)
        return;
    // A size of 0 on either side changes which columns come first. With two frozen out of A, B and
    // C, hiding A makes B and C the frozen ones, so the whole set is taken again.
    if (oldSize == 0 || newSize == 0) {
        followColumns(); // a column was hidden or shown
        return;
    }
    if (contains(column)) {
        m_following = true;
        m_view->setColumnWidth(column, newSize);
        m_following = false;
        place();
    }
}

void FrozenColumns::onFrozenSectionResized(int column, int, int newSize)
{
    // Dragging a frozen title from 80 to 100 sets the grid's column to 100. The grid's signal then
    // runs onGridSectionResized, which finds the width already in place here and widens the frozen
    // part through place.
    if (!m_following && contains(column))
        m_grid->setColumnWidth(column, newSize);
}

} // namespace grids
