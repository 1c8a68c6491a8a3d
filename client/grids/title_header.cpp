/*
 * Paints column titles in one or two rows, depending on whether a title contains "|".
 * titlesChanged decides the number of rows, sizeHint turns it into a height and paintSection draws
 * each section accordingly. Group cells have no section of their own: every section works out the
 * whole run through groupRect and draws its slice. The group layout therefore follows the visual
 * order and hidden state at the time of painting, and titlesChanged must be called when titles
 * change.
 */
#include "grids/title_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

using namespace Qt::Literals::StringLiterals;

namespace grids {

TitleHeader::TitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A resize moves the group cells of every section after it.
    connect(this, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
    connect(this, &QHeaderView::sectionMoved, viewport(), qOverload<>(&QWidget::update));
}

void TitleHeader::setFixedTitleHeight(int height)
{
    m_height = height;
    updateGeometry();
}

// Hidden columns count as well. The geometry is updated just when the number of rows changes, but
// the titles are always repainted since their text may differ.
void TitleHeader::titlesChanged()
{
    bool two = false;
    for (int c = 0; c < count() && !two; ++c) {
        two = titleOf(c).contains(u'|');
    }
    if (two != m_twoRows) {
        m_twoRows = two;
        updateGeometry();
    }
    viewport()->update();
}

QSize TitleHeader::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), m_twoRows ? 2 * m_height : m_height};
}

// "A|B|C" gives group "A" and caption "B|C". A title starting with "|" has an empty group and is
// painted over the full height.
TitleHeader::Title TitleHeader::splitTitle(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    if (bar < 0) {
        return {{}, title};
    }
    return {title.left(bar), title.mid(bar + 1)};
}

QString TitleHeader::titleOf(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
}

// Hidden sections do not break a run: with G|a, a hidden column and G|b side by side, both visible
// sections get a rectangle over the whole stretch. The search may also step onto hidden sections
// at the outer ends, so each end is pulled back to a visible section before the edges are
// measured.
QRect TitleHeader::groupRect(int visual, const QString &group, const QRect &sectionRect) const
{
    const auto sameGroup = [&](int v) {
        const int logical = logicalIndex(v);
        return !isSectionHidden(logical) && splitTitle(titleOf(logical)).group == group;
    };
    int first = visual, last = visual;
    while (first > 0 && (isSectionHidden(logicalIndex(first - 1)) || sameGroup(first - 1))) {
        --first;
    }
    while (first < visual && isSectionHidden(logicalIndex(first))) {
        ++first;
    }
    while (last + 1 < count() && (isSectionHidden(logicalIndex(last + 1)) || sameGroup(last + 1))) {
        ++last;
    }
    while (last > visual && isSectionHidden(logicalIndex(last))) {
        --last;
    }
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    return QRect(left, sectionRect.top(), right - left, sectionRect.height() / 2);
}

void TitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!m_twoRows) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const Title title = splitTitle(titleOf(logicalIndex));
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.orientation = Qt::Horizontal;
    if (title.group.isEmpty()) {
        option.rect = rect;
    } else {
        // Every section of the group draws the same cell and keeps to its own part of it, so the
        // cell reads as one across the run.
        painter->save();
        // For sections from 0 to 50 and 50 to 120 both draw a cell from 0 to 120, and the second
        // lets through just 50 to 120. A centred group name can thus cross the boundary between
        // them.
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), rect.height() / 2));
        QStyleOptionHeader groupOption = option;
        groupOption.rect = groupRect(visualIndex(logicalIndex), title.group, rect);
        groupOption.text = title.group;
        // The sort arrow belongs to a single column, so it goes on the caption below and not on
        // the shared group cell.
        groupOption.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_Header, &groupOption, painter, this);
        painter->restore();
        // The lower row takes the odd pixel: a height of 37 splits into 18 above and 19 below,
        // leaving no gap.
        option.rect =
            QRect(rect.left(), rect.top() + rect.height() / 2, rect.width(), rect.height() - rect.height() / 2);
    }
    option.text = title.caption;
    // Ascending order maps to SortDown, as in QHeaderView's own painting, so one-row and two-row
    // headers show the same arrow.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        option.sortIndicator =
            sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    }
    painter->save();
    painter->setClipRect(option.rect);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

} // namespace grids
