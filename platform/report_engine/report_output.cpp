/*
 * Sends a finished page list to a PDF file or a printer; both ways end in paintPages(), which
 * gives the reason when it fails. printPages() picks the target in a fixed order, an output file
 * before a named printer before the default one, lets the operator change it in the dialog if
 * asked to, and then paints the chosen pages. The printer's validity and page range are read after
 * the dialog because the dialog writes into the same QPrinter.
 */
#include "report_output.h"

#include "page_painter.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// Fine enough for thin frame lines and small CJK glyphs; the file stays vector either way.
constexpr int pdfResolution = 600;

} // namespace

bool writePdf(const PageList &pages, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setResolution(pdfResolution);
    writer.setTitle(pages.title);
    writer.setCreator(u"PartsWorkshop"_s);
    QString why;
    if (!paintPages(writer, pages, &why)) {
        if (error)
            *error = u"无法写入PDF文件：%1（%2）"_s.arg(path, why);
        return false;
    }
    return true;
}

bool printPages(const PageList &pages, const PrintOptions &options, QWidget *dialogParent, QString *error)
{
    // Has to come before the return for a cancelled dialog, which sets no text of its own; an old
    // message would look like a failure.
    if (error)
        error->clear();
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(options.printerName)) {
            if (error)
                *error = u"打印机不存在：%1"_s.arg(options.printerName);
            return false;
        }
        printer.setPrinterName(options.printerName);
    } else if (QPrinterInfo::defaultPrinterName().isEmpty() && !options.showDialog) {
        // Fails only without the dialog, since in the dialog the operator can still pick a
        // printer.
        if (error)
            *error = u"没有默认打印机"_s;
        return false;
    }
    printer.setCopyCount(std::max(1, options.copies));
    printer.setDocName(pages.title);
    // Full page puts the origin at the paper's corner, not at that of the printable area.
    printer.setFullPage(true);
    if (options.showDialog) {
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setMinMax(1, int(pages.pages.size()));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    if (!printer.isValid()) {
        if (error)
            *error = u"打印机不可用：%1"_s.arg(printer.printerName());
        return false;
    }
    PageList selected;
    selected.title = pages.title;
    // Both are 0 when no range was chosen, and then all pages go out. Pages count from 1 here: a
    // range of 2 to 3 takes the indexes 1 and 2.
    const int from = printer.fromPage();
    const int to = printer.toPage();
    for (int i = 0; i < int(pages.pages.size()); ++i) {
        if (from == 0 || (i + 1 >= from && i + 1 <= to))
            selected.pages.push_back(pages.pages[size_t(i)]);
    }
    QString why;
    if (!paintPages(printer, selected, &why)) {
        if (error)
            *error = u"打印失败：%1"_s.arg(why);
        return false;
    }
    return true;
}

} // namespace platform::report_engine
