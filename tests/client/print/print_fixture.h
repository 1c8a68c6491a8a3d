// The reprint tests' world: the real application server on a temporary SQLite account set that holds
// one saved bill of every printed kind, the admin logged in, and the report output captured as PDF
// files that are read back with pdftotext.
#pragma once

#include "TDM.h"
#include "U_Print.h"
#include "scripted_dialogs.h"
#include "test_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What one delivered report became.
struct CapturedReport
{
    bool preview = false; // false: the direct print
    QString pdfPath;
    QString text; // pdftotext of the PDF
};

// Writes every report it is given to a numbered PDF in `dir`.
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

class ReprintTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The one report a call delivered; fails the test when there is not exactly one.
    const CapturedReport &onlyReport();
    // The messages shown to the operator.
    QStringList messages() { return dialogs->texts(); }

    static TestServer *server;
    static QString setupError;
    QTemporaryDir settings;
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
    std::unique_ptr<TDM> dm;
    ScopedScriptedDialogs dialogs;
};
