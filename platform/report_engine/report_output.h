// Sending a page list to PDF or to a printer.
#pragma once

#include "page_list.h"

class QWidget;

namespace platform::report_engine {

bool writePdf(const PageList &pages, const QString &path, QString *error);

struct PrintOptions
{
    QString printerName; // empty: the default printer
    bool showDialog = false;
    int copies = 1;
    QString outputFile; // print into this PDF file instead of a printer (tests, "print to file")
};

// Returns false and sets *error when the printer does not exist or refuses the job; returns false
// with an empty *error when the operator cancels the print dialog.
bool printPages(const PageList &pages, const PrintOptions &options, QWidget *dialogParent, QString *error);

} // namespace platform::report_engine
