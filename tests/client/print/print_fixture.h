// The reprint tests' world: the real application server on a temporary SQLite account set that holds
// one saved bill of every printed kind, the admin logged in, and the report output captured as PDF
// files that are read back with pdftotext.
#pragma once

#include "logged_in_client.h"
#include "pdf_capture.h"
#include "printing/U_Print.h"

#include <QStringList>
#include <QTemporaryDir>

class ReprintTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The one report a call delivered; fails the test when there is not exactly one.
    const CapturedReport &onlyReport();
    // The messages shown to the operator.
    QStringList messages() { return dialogs->texts(); }

    static QString setupError;
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
};
