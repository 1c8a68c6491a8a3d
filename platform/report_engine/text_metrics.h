// Measuring and wrapping text in millimetres, independent of the screen: fonts are sized in
// tenths of a point, so layout gives the same lines on the preview, the printer and in PDF.
#pragma once

#include "report_template.h"

#include <QFont>
#include <QStringList>

namespace platform::report_engine {

// Space between a text and its box's edges.
constexpr double textPaddingMm = 0.5;
// Millimetres per font unit: fonts are set with a pixel size of ten per point.
constexpr double mmPerFontUnit = 25.4 / 720.0;

// The font with its pixel size in tenths of a point.
QFont layoutFont(const FontSpec &fontStyle);
double lineHeightMm(const FontSpec &fontStyle);
double ascentMm(const FontSpec &fontStyle);
double textWidthMm(const QString &text, const FontSpec &fontStyle);
// The text broken into lines no wider than widthMm (at word boundaries, or anywhere in CJK text
// and in words longer than the width). Explicit line breaks are kept.
QStringList wrapText(const QString &text, const FontSpec &fontStyle, double widthMm);

} // namespace platform::report_engine
