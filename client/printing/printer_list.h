// The printers the receipt settings offer: the destinations the print system knows (CUPS), in its
// order. Tests put a fixed list in place of the print system.
#pragma once

#include <QStringList>
#include <functional>

namespace printing {

QStringList systemPrinters();
// Replaces the source of the list; an empty function restores the print system.
void setPrinterSource(std::function<QStringList()> source);

} // namespace printing
