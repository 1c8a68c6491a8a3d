// The designer's graphics items: a band is a strip with its caption above its body, an object is a
// box inside its band's body. Scene units are pixels at designPixelsPerMm; items write every move
// and resize back into the template they show, rounded to designSnapMm.
#pragma once

#include "../report_template.h"

#include <QGraphicsObject>
#include <functional>

namespace platform::report_engine {

constexpr double designPixelsPerMm = 4;
constexpr double designSnapMm = 0.5;
constexpr double bandCaptionPx = 16;

class ObjectItem;

class BandItem : public QGraphicsObject
{
    Q_OBJECT

public:
    BandItem(ReportTemplate *report, int band, double widthMm);

    int bandIndex() const { return m_band; }
    Band &band() const { return m_report->bands[m_band]; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The height of caption and body in scene pixels.
    double totalHeight() const;
    void setBandHeight(double mm);

signals:
    void heightChanged();
    void clicked(int band);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool onBottomEdge(const QPointF &pos) const;

    ReportTemplate *m_report;
    int m_band;
    double m_width;
    bool m_resizing = false;
};

class ObjectItem : public QGraphicsObject
{
    Q_OBJECT

public:
    ObjectItem(ReportTemplate *report, int band, int object, BandItem *parent);

    int bandIndex() const { return m_band; }
    int objectIndex() const { return m_object; }
    ReportObject &object() const { return m_report->bands[m_band].objects[m_object]; }
    // Re-reads position and size from the template after the property panel changed them.
    void syncFromModel();
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void geometryEdited();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool onResizeHandle(const QPointF &pos) const;
    QSizeF sizePx() const;

    ReportTemplate *m_report;
    int m_band;
    int m_object;
    bool m_resizing = false;
    bool m_syncing = false;
};

double snapMm(double mm);

} // namespace platform::report_engine
