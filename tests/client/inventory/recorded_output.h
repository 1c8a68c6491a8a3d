// A report output for the inventory tests that records how each document went out ("preview" or
// "print") instead of showing or printing it.
#pragma once

#include "printing/U_Print.h"

#include <QStringList>
#include <report_engine/report.h>

class RecordedOutput : public U_Print::ReportOutput
{
public:
    explicit RecordedOutput(QStringList *log) : m_log(log) {}
    bool preview(const platform::report_engine::Report &, QString *) override
    {
        *m_log << QStringLiteral("preview");
        return true;
    }
    bool print(const platform::report_engine::Report &, QString *) override
    {
        *m_log << QStringLiteral("print");
        return true;
    }

private:
    QStringList *m_log;
};
