// Barcodes through libzint: the dark modules of a symbol as rectangles fitted into a box.
#pragma once

#include "report_template.h"

#include <QRectF>
#include <optional>
#include <vector>

namespace platform::report_engine {

// Linear codes fill the box; a QR code is the largest centred square. Returns nullopt and sets
// *error when the data cannot be encoded (an EAN-13 of letters, a wrong check digit).
std::optional<std::vector<QRectF>> barcodeBars(BarcodeType type, const QString &data, const QRectF &box,
                                               QString *error);

} // namespace platform::report_engine
