/*
 * Lays out text in font units, ten pixels to the point, and turns the results into millimetres
 * with mmPerFontUnit. A FontMeasure builds its font and metrics once, and measuring and wrapping
 * share that font, so widths and line breaks agree.
 */
#include "text_metrics.h"

#include <QTextLayout>
#include <cmath>

namespace platform::report_engine {

QFont layoutFont(const FontStyle &fontStyle)
{
    QFont font(fontStyle.family);
    // 9 points become a pixel size of 90; QFont needs a size above zero, hence the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(fontStyle.pointSize * 10))));
    font.setBold(fontStyle.bold);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

FontMeasure::FontMeasure(const FontStyle &fontStyle) : m_font(layoutFont(fontStyle)), m_metrics(m_font) {}

double FontMeasure::lineHeightMm() const
{
    return m_metrics.lineSpacing() * mmPerFontUnit;
}

double FontMeasure::ascentMm() const
{
    return m_metrics.ascent() * mmPerFontUnit;
}

double FontMeasure::widthMm(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) * mmPerFontUnit;
}

QStringList FontMeasure::wrap(const QString &text, double widthMm) const
{
    // Back from millimetres to font units: 40 mm is about 1134. The floor of one unit keeps the
    // line width positive for a box with no room.
    const double width = std::max(1.0, widthMm / mmPerFontUnit);
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace platform::report_engine
