// Measuring and wrapping text in millimetres, independent of the screen: fonts are sized in
// tenths of a point, so layout gives the same lines on the preview, the printer and in PDF.
#pragma once

#include "report_template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace platform::report_engine {

// Space between a text and its box's edges.
constexpr double textPaddingMm = 0.5;
// Millimetres per font unit: fonts are set with a pixel size of ten per point.
constexpr double mmPerFontUnit = 25.4 / 720.0;

// The font with its pixel size in tenths of a point.
QFont layoutFont(const FontStyle &fontStyle);

// One font's measures. Building the font and its metrics costs more than measuring with them, so
// code that measures an object on every row or every line keeps one of these.
class FontMeasure
{
public:
    explicit FontMeasure(const FontStyle &fontStyle);

    const QFont &font() const { return m_font; }
    double lineHeightMm() const;
    double ascentMm() const;
    double widthMm(const QString &text) const;
    // The text broken into lines no wider than widthMm (at word boundaries, or anywhere in CJK
    // text and in words longer than the width). Explicit line breaks are kept.
    QStringList wrap(const QString &text, double widthMm) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace platform::report_engine
