// Draws the pages of a page list with QPainter: the one drawing routine of the preview, the
// printer and PDF.
#pragma once

#include "page_list.h"

class QPainter;
class QPagedPaintDevice;

namespace platform::report_engine {

// Draws the page with the painter's origin at the paper's top-left corner, `unitsPerMm` device
// units to the millimetre.
void paintPage(QPainter &painter, const Page &page, double unitsPerMm);
// Draws one primitive the same way (the designer shows its objects through it).
void paintPrimitive(QPainter &painter, const Primitive &primitive, double unitsPerMm);

// Draws every page onto a printer or PDF writer, one sheet each, setting each sheet's size.
// Returns false and sets *error when the device cannot be painted on.
bool paintPages(QPagedPaintDevice &device, const PageList &pages, QString *error);

} // namespace platform::report_engine
