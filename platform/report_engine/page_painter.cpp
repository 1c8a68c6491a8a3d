/*
 * Draws millimetre primitives in device units by multiplying every length by one scale. For a
 * printer or PDF, paintPages() sets up each sheet and calls paintPage(), which draws the
 * primitives in list order, so later ones cover earlier ones. Each primitive is drawn by its kind
 * and then gets its frame.
 */
#include "page_painter.h"

#include "text_metrics.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// The pen is at least one device unit wide, so thin lines stay visible: 0.2 mm at 3.78 units per
// mm is 0.76 and becomes 1. Flat caps stop a line exactly at its end points.
QPen penOf(double widthMm, double unitsPerMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(widthMm * unitsPerMm, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF scaled(const QRectF &r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void paintFrame(QPainter &painter, const Primitive &p, double k)
{
    if (p.frame == FrameNone)
        return;
    painter.setPen(penOf(p.lineWidth, k));
    const QRectF r = scaled(p.rect, k);
    if (p.frame & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (p.frame & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (p.frame & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (p.frame & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// Places each line from FontMeasure's figures instead of leaving alignment to QPainter. The text
// is split only at its line breaks; nothing is wrapped here.
void paintText(QPainter &painter, const Primitive &p, double k)
{
    if (p.text.isEmpty())
        return;
    const QStringList lines = p.text.split(u'\n');
    const FontMeasure measure(p.font);
    const double lineHeight = measure.lineHeightMm();
    const double ascent = measure.ascentMm();
    const QRectF inner = p.rect.adjusted(textPaddingMm, 0, -textPaddingMm, 0);
    const double textHeight = lines.size() * lineHeight;
    double top = inner.top();
    // The lines are aligned as one block: three lines of 5 mm in a 21 mm box start 3 mm down. A
    // block taller than the box gets a negative offset and is cut evenly at top and bottom.
    if (p.vAlign == VAlign::Middle)
        top += (inner.height() - textHeight) / 2;
    else if (p.vAlign == VAlign::Bottom)
        top += inner.height() - textHeight;
    else
        top += textPaddingMm;

    painter.save();
    // QPainter turns about its origin, so the origin is moved to the rect's centre and back. The
    // clip is set after this and therefore turns with the text.
    if (p.angle != 0) {
        const QPointF centre = scaled(p.rect, k).center();
        painter.translate(centre);
        painter.rotate(p.angle);
        painter.translate(-centre);
    }
    painter.setClipRect(scaled(p.rect, k));
    painter.setPen(p.color);
    // The font keeps the size it was measured at and the painter is scaled instead, so glyph
    // widths agree with the measured ones at any zoom or resolution.
    const double fontScale = k * mmPerFontUnit;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        double x = inner.left();
        if (p.hAlign != HAlign::Left) {
            const double width = measure.widthMm(line);
            x += p.hAlign == HAlign::Center ? (inner.width() - width) / 2 : inner.width() - width;
        }
        const double baseline = top + i * lineHeight + ascent;
        // Saved for each line, or the shift and scale of one line would add to those of the next.
        painter.save();
        painter.translate(x * k, baseline * k);
        painter.scale(fontScale, fontScale);
        painter.setFont(measure.font());
        painter.drawText(QPointF(0, 0), line);
        painter.restore();
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const Primitive &p, double k)
{
    // An empty or unreadable picture draws nothing, but its frame is still painted by the caller.
    QImage image;
    if (p.picture.isEmpty() || !image.loadFromData(p.picture))
        return;
    QRectF target = scaled(p.rect, k);
    if (p.keepAspect && image.width() > 0 && image.height() > 0) {
        // The picture is fitted and centred: 200 x 100 pixels in a 40 x 40 target become 40 x 20,
        // moved down by 10.
        const QSizeF fitted = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.x() + (target.width() - fitted.width()) / 2,
                        target.y() + (target.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    }
    painter.drawImage(target, image);
}

} // namespace

void paintPrimitive(QPainter &painter, const Primitive &p, double k)
{
    switch (p.kind) {
    case Primitive::Kind::Text:
        paintText(painter, p, k);
        break;
    case Primitive::Kind::Line:
        painter.setPen(penOf(p.lineWidth, k));
        painter.drawLine(QPointF(p.rect.left() * k, p.rect.top() * k),
                         QPointF(p.rect.right() * k, p.rect.bottom() * k));
        break;
    case Primitive::Kind::Rect:
        painter.setPen(penOf(p.lineWidth, k));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(scaled(p.rect, k));
        break;
    case Primitive::Kind::Picture:
        paintPicture(painter, p, k);
        break;
    case Primitive::Kind::Barcode:
        painter.save();
        // Smoothing would blur the bars' edges into grey. The restore below brings back the
        // earlier hint for the primitives that follow.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRectF &bar : p.bars)
            painter.fillRect(scaled(bar, k), Qt::black);
        painter.restore();
        break;
    }
    // Drawn last so that the contents do not cover it. The text's rotation has been undone by now,
    // so the frame of a turned text stays upright.
    paintFrame(painter, p, k);
}

void paintPage(QPainter &painter, const Page &page, double k)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Primitive &p : page.items)
        paintPrimitive(painter, p, k);
    painter.restore();
}

bool paintPages(QPagedPaintDevice &device, const PageList &pages, QString *error)
{
    if (pages.pages.empty()) {
        if (error)
            *error = u"报表没有页面可以输出"_s;
        return false;
    }
    // A wide sheet is given by its size alone, so the orientation stays portrait. Zero margins put
    // the painter's origin at the paper's corner, from which the primitives are measured.
    auto setSheet = [&device](const Page &page) {
        device.setPageSize(QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    // The first sheet is set before begin(), which opens the first page; later sheets are set
    // before their newPage() for the same reason.
    setSheet(pages.pages.front());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"无法开始输出（打印机或文件不可用）"_s;
        return false;
    }
    // For example, 1200 dots per inch give about 47.2 units per mm. The horizontal resolution
    // serves both directions.
    const double unitsPerMm = device.logicalDpiX() / 25.4;
    for (size_t i = 0; i < pages.pages.size(); ++i) {
        if (i > 0) {
            setSheet(pages.pages[i]);
            if (!device.newPage()) {
                if (error)
                    *error = u"输出第%1页失败"_s.arg(i + 1);
                painter.end();
                return false;
            }
        }
        paintPage(painter, pages.pages[i], unitsPerMm);
    }
    // Finishing the output can fail too, so success is reported only after end().
    if (!painter.end()) {
        if (error)
            *error = u"输出未能完成"_s;
        return false;
    }
    return true;
}

} // namespace platform::report_engine
