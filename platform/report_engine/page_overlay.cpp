/*
 * Adds two bold text primitives to each page, a pale one turned along the diagonal and a small red
 * one near the anchor text. Both are measured first, so that their rects are made to the text's
 * size. The pages are changed in place, so a second call adds a second pair.
 */
#include "page_overlay.h"

#include "text_metrics.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace platform::report_engine {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;
// The diagonal mark fills about this share of the page's diagonal, up to a readable maximum.
constexpr double acrossShare = 0.6;
constexpr double acrossMaxPoints = 72;
constexpr double besidePoints = 10;
constexpr double besideMinPoints = 6;
constexpr double marginMm = 3;

Primitive markText(const QString &text, const FontStyle &font, const QRectF &rect, const QColor &color)
{
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.text = text;
    p.font = font;
    p.rect = rect;
    p.hAlign = HAlign::Center;
    p.vAlign = VAlign::Middle;
    p.color = color;
    return p;
}

// The type size counts each character as one em wide. On 210 x 297 mm the diagonal is 363.7 mm and
// 60% of it 218.2 mm, so ten characters get about 61.9 points, while four would get 154.6 and are
// held at 72.
Primitive acrossPage(const Page &page, const QString &text)
{
    const double w = page.size.width();
    const double h = page.size.height();
    const double diagonal = std::hypot(w, h);
    FontStyle font;
    font.bold = true;
    font.pointSize =
        std::min(acrossMaxPoints, diagonal * acrossShare / (std::max<qsizetype>(text.size(), 1) * mmPerPoint));
    const FontMeasure measure(font);
    const double width = measure.widthMm(text) + 4 * textPaddingMm;
    const double height = measure.lineHeightMm() + 2 * textPaddingMm;
    Primitive p =
        markText(text, font, QRectF(w / 2 - width / 2, h / 2 - height / 2, width, height), QColor(160, 160, 160, 110));
    // Primitive angles run clockwise, so the minus sign makes the text climb to the right, by
    // about 54.7 degrees on a 210 x 297 page. The rect itself stays upright.
    p.angle = -qRadiansToDegrees(std::atan2(h, w));
    return p;
}

// Right of the anchor, in smaller type where the paper leaves less room; under it where even the
// smallest type does not fit; the top right corner of a page without the anchor.
Primitive besideAnchor(const Page &page, const QString &text, const QString &anchor)
{
    FontStyle font;
    font.bold = true;
    font.pointSize = besidePoints;
    const QColor red(192, 0, 0);
    auto boxOf = [&text](const FontStyle &f) {
        const FontMeasure measure(f);
        return QSizeF(measure.widthMm(text) + 4 * textPaddingMm, measure.lineHeightMm() + 2 * textPaddingMm);
    };
    // The check for an empty anchor is needed because contains() is true for an empty string, and
    // the first text on the page would match.
    const auto found = std::find_if(page.items.begin(), page.items.end(), [&anchor](const Primitive &p) {
        return !anchor.isEmpty() && p.kind == Primitive::Kind::Text && p.text.contains(anchor);
    });
    if (found == page.items.end()) {
        const QSizeF box = boxOf(font);
        return markText(text, font, QRectF(QPointF(page.size.width() - box.width() - marginMm, marginMm), box), red);
    }
    const QRectF a = found->rect;
    const double tight = FontMeasure(found->font).widthMm(found->text) + 2 * textPaddingMm;
    // A left-aligned text may end well before its box does, so the mark starts after the measured
    // text; otherwise it starts after the box.
    const double left = (found->hAlign == HAlign::Left ? a.left() + tight : a.right()) + 1;
    const double room = page.size.width() - marginMm - left;
    // Scales the size by the room there is, rounded down to a tenth: 30 mm of room for a 36 mm box
    // gives 8.3 points. Negative room gives a negative size and so also ends up below the anchor,
    // where the full 10 points are used.
    const double fitted = std::floor(besidePoints * room / boxOf(font).width() * 10) / 10;
    if (fitted >= besideMinPoints) {
        font.pointSize = std::min(besidePoints, fitted);
        const QSizeF box = boxOf(font);
        return markText(text, font, QRectF(QPointF(left, a.center().y() - box.height() / 2), box), red);
    }
    const QSizeF box = boxOf(font);
    return markText(text, font, QRectF(QPointF(std::max(marginMm, a.left()), a.bottom()), box), red);
}

} // namespace

void applyOverlay(PageList &pages, const PageOverlay &overlay)
{
    if (overlay.text.isEmpty()) {
        return;
    }
    for (Page &page : pages.pages) {
        // Placed before the diagonal mark is added, or the search could find that mark when its
        // text contains the anchor.
        Primitive beside = besideAnchor(page, overlay.text, overlay.besideText);
        page.items.push_back(acrossPage(page, overlay.text));
        page.items.push_back(std::move(beside));
    }
}

} // namespace platform::report_engine
