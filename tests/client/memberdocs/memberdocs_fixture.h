// The member documents against the real application server: one server for the run, logged in as
// admin, a member with a consumption bill, the receipt printer "POS58" in a memory spooler and the
// template output captured as PDF files.
#pragma once

#include "logged_in_client.h"
#include "pdf_capture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <raw_printer/memory_spooler.h>

class MemberDocsTest : public LoggedInClient
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Sys_Setup.ini of the test settings folder.
    void writeSysSetup(const QString &contents);

    QTemporaryDir pdfs;
    platform::raw_printer::MemorySpooler *spooler = nullptr; // owned by the member documents
    std::vector<CapturedReport> *documents = nullptr;        // the report output's captures
};

// The code page 936 bytes of text lines, each followed by a line feed.
QByteArray gbkLines(const QStringList &lines);
