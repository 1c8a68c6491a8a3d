/*
 * Hands the company details to a report as named variables. LoadReport takes them from
 * companyData, which calls the reader kept in a function-local static or, when that is empty,
 * copies the company globals.
 */
#include "printing/U_Public_report.h"

#include "lookups/U_Public_settings.h"

#include <QBuffer>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

std::function<CompanyData()> &companyReader()
{
    static std::function<CompanyData()> reader;
    return reader;
}

// The company as Set_Company loaded it for the current account set.
CompanyData fromCompanyGlobals()
{
    CompanyData company{C_Name, C_Address, C_PostalCode, C_Tel, C_Fax, C_Net, {}};
    // Without a picture the logo stays an empty byte array, which LoadReport still sets.
    if (C_Jpg && !C_Jpg->isNull()) {
        // The buffer writes straight into company.logo, so the PNG bytes need no further copying.
        QBuffer png(&company.logo);
        png.open(QIODevice::WriteOnly);
        C_Jpg->save(&png, "PNG");
    }
    return company;
}

} // namespace

void SetCompanyDataReader(std::function<CompanyData()> reader)
{
    companyReader() = std::move(reader);
}

CompanyData companyData()
{
    const std::function<CompanyData()> &reader = companyReader();
    return reader ? reader() : fromCompanyGlobals();
}

void LoadReport(platform::report_engine::Report &report)
{
    // Fetched once, so the variables set below come from a single reading.
    const CompanyData company = companyData();
    report.setVariable(u"单位名称"_s, company.C_Name);
    report.setVariable(u"单位地址"_s, company.C_Address);
    report.setVariable(u"邮政编码"_s, company.C_PostalCode);
    report.setVariable(u"单位联系电话"_s, company.C_Tel);
    report.setVariable(u"传真号码"_s, company.C_Fax);
    report.setVariable(u"网址"_s, company.C_Net);
    report.setVariable(u"单位标志"_s, company.logo);
}

} // namespace U_Public
