// A report output for tests: every delivered report is written to a numbered PDF and read back
// with pdftotext, so that a test can check what the operator would have seen on paper.
#pragma once

#include "printing/U_Print.h"

#include <QString>
#include <vector>

// What one delivered report became.
struct CapturedReport
{
    bool preview = false; // false: the direct print
    QString pdfPath;
    QString templatePath;
    QString text; // pdftotext of the PDF
};

// Writes every report it is given to a numbered PDF in `dir` and appends it to *reports.
class PdfCapture : public U_Print::ReportOutput
{
public:
    explicit PdfCapture(QString dir, std::vector<CapturedReport> *reports) : m_dir(std::move(dir)), m_reports(reports)
    {
    }
    bool preview(const platform::report_engine::Report &report, QString *error) override;
    bool print(const platform::report_engine::Report &report, QString *error) override;

private:
    bool capture(const platform::report_engine::Report &report, bool preview, QString *error);
    QString m_dir;
    std::vector<CapturedReport> *m_reports;
};

// The text pdftotext gives for a file, empty when it cannot be read.
QString pdfText(const QString &pdfPath);
