#include "printing/printer_list.h"

#include <cups/cups.h>

namespace printing {

namespace {

std::function<QStringList()> &source()
{
    static std::function<QStringList()> fn;
    return fn;
}

QStringList cupsPrinters()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Instances ("printer/instance") share the queue of their printer; a raw job goes to the queue.
        if (dests[i].instance == nullptr) {
            names.append(QString::fromUtf8(dests[i].name));
        }
    }
    cupsFreeDests(count, dests);
    return names;
}

} // namespace

QStringList systemPrinters()
{
    return source() ? source()() : cupsPrinters();
}

void setPrinterSource(std::function<QStringList()> fn)
{
    source() = std::move(fn);
}

} // namespace printing
