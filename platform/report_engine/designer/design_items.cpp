/*
 * Draws template bands and objects in the scene and turns mouse drags into changes of the
 * template. Items hold no geometry of their own: they look up their Band or ReportObject by index
 * at each use, so those indices must stay valid while the item lives. A press decides between
 * resizing and the default handling, moves then write millimetres to the template, and a signal
 * tells the designer. Object moves take another path, through itemChange.
 */
#include "design_items.h"

#include "../page_list.h"
#include "../page_painter.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

constexpr double handlePx = 6;
constexpr double minimumMm = 1;

} // namespace

double snapMm(double mm)
{
    // Halves round away from zero: 3.2 gives 3.0, 3.3 gives 3.5 and 3.25 gives 3.5.
    return std::round(mm / designSnapMm) * designSnapMm;
}

BandItem::BandItem(ReportTemplate *report, int band, double widthMm) : m_report(report), m_band(band), m_width(widthMm)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable, true);
}

double BandItem::totalHeight() const
{
    // The caption is in pixels and does not scale: a 6 mm band is 16 + 6 * 4 = 40 px high.
    return bandCaptionPx + band().height * designPixelsPerMm;
}

void BandItem::setBandHeight(double mm)
{
    // boundingRect depends on the height, so the scene must be told before it changes. No
    // heightChanged is emitted here; the caller has to lay out the bands below itself.
    prepareGeometryChange();
    band().height = mm;
}

QRectF BandItem::boundingRect() const
{
    // Local y = 0 is the top of the body and the caption lies above it at negative y. Child
    // objects can therefore use their template position directly, scaled to pixels.
    return QRectF(0, -bandCaptionPx, m_width * designPixelsPerMm, totalHeight());
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF caption(0, -bandCaptionPx, m_width * designPixelsPerMm, bandCaptionPx);
    painter->fillRect(caption, isSelected() ? QColor(0xb0, 0xc8, 0xf0) : QColor(0xdd, 0xe4, 0xee));
    QString text = bandKindCaption(band().kind);
    if (!band().dataSource.isEmpty())
        text += u"："_s + band().dataSource;
    if (!band().condition.isEmpty())
        text += u"  "_s + band().condition;
    painter->setPen(Qt::darkGray);
    QFont font = painter->font();
    font.setPixelSize(11);
    painter->setFont(font);
    painter->drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    const QRectF body(0, 0, m_width * designPixelsPerMm, band().height * designPixelsPerMm);
    painter->fillRect(body, Qt::white);
    painter->setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashLine));
    painter->drawRect(body);
}

bool BandItem::onBottomEdge(const QPointF &pos) const
{
    // The tolerance is 6 / 2 + 1 = 4 px.
    return std::abs(pos.y() - band().height * designPixelsPerMm) <= handlePx / 2 + 1;
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Decided once at the press, so the drag goes on resizing when the pointer leaves the edge.
    m_resizing = onBottomEdge(event->pos());
    emit clicked(m_band);
    QGraphicsObject::mousePressEvent(event);
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    // The body starts at y = 0, so the pointer's y is the new height: 27 px is 6.75 mm and snaps
    // to 7 mm. The minimum keeps a band from collapsing.
    band().height = std::max(minimumMm, snapMm(event->pos().y() / designPixelsPerMm));
    emit heightChanged();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_resizing = false;
    QGraphicsObject::mouseReleaseEvent(event);
}

ObjectItem::ObjectItem(ReportTemplate *report, int band, int object, BandItem *parent)
    : QGraphicsObject(parent), m_report(report), m_band(band), m_object(object)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    syncFromModel();
}

void ObjectItem::syncFromModel()
{
    // The flag keeps itemChange from treating setPos as a drag. Without it an x of 1.2 mm typed in
    // the panel would be snapped to 1.0 and written back to the template.
    m_syncing = true;
    prepareGeometryChange();
    setPos(object().rect.topLeft() * designPixelsPerMm);
    m_syncing = false;
    update();
}

QSizeF ObjectItem::sizePx() const
{
    const QRectF &r = object().rect;
    // A horizontal or vertical line has one side of 0 and could hardly be hit with the mouse, so
    // each side counts as at least 4 px: a 50 mm horizontal line is 200 by 4 px.
    if (object().kind == ObjectKind::Line)
        return QSizeF(std::max(std::abs(r.width()) * designPixelsPerMm, 4.0),
                      std::max(std::abs(r.height()) * designPixelsPerMm, 4.0));
    return r.size() * designPixelsPerMm;
}

QRectF ObjectItem::boundingRect() const
{
    const QSizeF size = sizePx();
    // One pixel of margin on each side leaves room for the outline pens.
    return QRectF(-1, -1, size.width() + 2, size.height() + 2);
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const ReportObject &o = object();
    Primitive p;
    // The painter is already moved to the item's position, so the primitive starts at the origin.
    // Expressions such as [name] are shown as typed, not evaluated.
    p.rect = QRectF(QPointF(0, 0), o.rect.size());
    p.font = o.font;
    p.hAlign = o.hAlign;
    p.vAlign = o.vAlign;
    p.frame = o.frame;
    p.lineWidth = o.lineWidth;
    p.text = o.text;
    switch (o.kind) {
    case ObjectKind::Text:
        break;
    case ObjectKind::MoneyText:
        p.text = u"大写："_s + o.text;
        break;
    case ObjectKind::Line:
        p.kind = Primitive::Kind::Line;
        break;
    case ObjectKind::Rect:
        p.kind = Primitive::Kind::Rect;
        break;
    case ObjectKind::Picture:
        p.kind = Primitive::Kind::Picture;
        p.picture = o.pictureData;
        break;
    case ObjectKind::Barcode:
        p.text = u"▮▮▍▮▮ "_s + o.text;
        break;
    }
    paintPrimitive(*painter, p, designPixelsPerMm);
    const QRectF box(QPointF(0, 0), sizePx());
    // These would otherwise give no hint of their extent on the white body.
    if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Barcode || o.frame == FrameNone) {
        painter->setPen(QPen(QColor(0x90, 0xb0, 0xd0), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
    if (isSelected()) {
        painter->setPen(QPen(QColor(0x20, 0x60, 0xe0), 1, Qt::DashLine));
        painter->drawRect(box);
        painter->fillRect(QRectF(box.right() - handlePx, box.bottom() - handlePx, handlePx, handlePx),
                          QColor(0x20, 0x60, 0xe0));
    }
}

bool ObjectItem::onResizeHandle(const QPointF &pos) const
{
    const QSizeF size = sizePx();
    // Only a selected object has a handle. As mousePressEvent asks before the base class selects
    // the item, the first press on an unselected object selects or moves it, and a later one can
    // resize it.
    return isSelected() && pos.x() >= size.width() - handlePx - 1 && pos.y() >= size.height() - handlePx - 1;
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(onResizeHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The first of two steps: the returned point replaces the proposed one, so the item jumps in
    // steps of 2 px. For example, 13 px is 3.25 mm, snaps to 3.5 mm and becomes 14 px.
    if (change == ItemPositionChange && !m_syncing) {
        QPointF p = value.toPointF();
        p.setX(snapMm(p.x() / designPixelsPerMm) * designPixelsPerMm);
        p.setY(snapMm(p.y() / designPixelsPerMm) * designPixelsPerMm);
        return p;
    }
    // The second step stores the accepted position. Only the corner moves; width and height stay
    // as they are.
    if (change == ItemPositionHasChanged && !m_syncing) {
        const QPointF p = value.toPointF() / designPixelsPerMm;
        object().rect.moveTopLeft(QPointF(snapMm(p.x()), snapMm(p.y())));
        emit geometryEdited();
    }
    return QGraphicsObject::itemChange(change, value);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_resizing = onResizeHandle(event->pos());
    QGraphicsObject::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // While resizing, the base class must not see the move, or it would drag the item as well.
    if (!m_resizing) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    prepareGeometryChange();
    QRectF &r = object().rect;
    const double w = snapMm(event->pos().x() / designPixelsPerMm);
    const double h = snapMm(event->pos().y() / designPixelsPerMm);
    // Lines may shrink to 0 on a side, which is what makes them exactly horizontal or vertical;
    // other objects keep at least 1 mm.
    if (object().kind == ObjectKind::Line) {
        r.setWidth(w);
        r.setHeight(h);
    } else {
        r.setWidth(std::max(minimumMm, w));
        r.setHeight(std::max(minimumMm, h));
    }
    emit geometryEdited();
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_resizing = false;
    QGraphicsObject::mouseReleaseEvent(event);
}

} // namespace platform::report_engine
