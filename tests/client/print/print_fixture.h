// The reprint tests' world: the real application server on a temporary SQLite account set that holds
// one saved bill of every printed kind, the admin logged in, and the report output captured as PDF
// files that are read back with pdftotext.
#pragma once

#include "TDM.h"
#include "U_Print.h"
#include "pdf_capture.h"
#include "scripted_dialogs.h"
#include "test_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
