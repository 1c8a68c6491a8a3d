/*
 * Delivers a report by exporting it to a PDF and reading the text back, so preview and direct
 * print differ only in the recorded flag. A report enters the shared list only after its export
 * succeeded.
 */
#include "pdf_capture.h"

#include <QDir>
#include <QProcess>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

QString pdfText(const QString &pdfPath)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdfPath, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool PdfCapture::preview(const platform::report_engine::Report &report, QString *error)
{
    return capture(report, true, error);
}

bool PdfCapture::print(const platform::report_engine::Report &report, QString *error)
{
    return capture(report, false, error);
}

bool PdfCapture::capture(const platform::report_engine::Report &report, bool preview, QString *error)
{
    CapturedReport captured;
    captured.preview = preview;
    // Numbers start at 1 from the list's size, so a failed export leaves its number to the next
    // report.
    captured.pdfPath = QDir(m_dir).filePath(u"report%1.pdf"_s.arg(m_reports->size() + 1));
    if (!report.exportPdf(captured.pdfPath, error)) {
        return false;
    }
    captured.templatePath = report.templatePath();
    captured.text = pdfText(captured.pdfPath);
    m_reports->push_back(std::move(captured));
    return true;
}
