#include "text_metrics.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace platform::report_engine {

QFont layoutFont(const FontSpec &fontStyle)
{
    QFont font(fontStyle.family);
    font.setPixelSize(std::max(1, int(std::lround(fontStyle.pointSize * 10))));
    font.setBold(fontStyle.bold);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double lineHeightMm(const FontSpec &fontStyle)
{
    return QFontMetricsF(layoutFont(fontStyle)).lineSpacing() * mmPerFontUnit;
}

double ascentMm(const FontSpec &fontStyle)
{
    return QFontMetricsF(layoutFont(fontStyle)).ascent() * mmPerFontUnit;
}

double textWidthMm(const QString &text, const FontSpec &fontStyle)
{
    return QFontMetricsF(layoutFont(fontStyle)).horizontalAdvance(text) * mmPerFontUnit;
}

QStringList wrapText(const QString &text, const FontSpec &fontStyle, double widthMm)
{
    const QFont font = layoutFont(fontStyle);
    const double width = std::max(1.0, widthMm / mmPerFontUnit);
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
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
