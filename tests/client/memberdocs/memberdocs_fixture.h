// The member documents against the real application server: one server for the run, logged in as
// admin, a member with a consumption bill, the receipt printer "POS58" in a memory spooler and the
// template output captured as PDF files.
#pragma once

#include "TDM.h"
#include "pdf_capture.h"
#include "scripted_dialogs.h"
#include "test_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <raw_printer/memory_spooler.h>

class MemberDocsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void exec(const QStringList &statements);
    // Writes Sys_Setup.ini of the test settings folder.
    void writeSysSetup(const QString &contents);

    static TestServer *server;
    QTemporaryDir settings;
    QTemporaryDir pdfs;
    TDM dm;
    ScopedScriptedDialogs dialogs;
    platform::raw_printer::MemorySpooler *spooler = nullptr; // owned by the member documents
    std::vector<CapturedReport> *documents = nullptr;        // the report output's captures
};

// The code page 936 bytes of text lines, each followed by a line feed.
QByteArray gbkLines(const QStringList &lines);
