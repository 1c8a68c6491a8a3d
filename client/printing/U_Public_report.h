// The company variables that every bill template may show, and where they come from.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform::report_engine {
class Report;
}

namespace U_Public {

// The own company as the settings loader holds it (table Company).
struct CompanyData
{
    QString C_Name;
    QString C_Address;
    QString C_PostalCode;
    QString C_Tel;
    QString C_Fax;
    QString C_Net;
    QByteArray logo; // encoded picture (JPEG or PNG); empty when the company has none
};

// The company that printing shows: the company globals that Set_Company loads, unless a reader
// was set in their place (an empty reader restores the globals).
void SetCompanyDataReader(std::function<CompanyData()> reader);
CompanyData companyData();

// Sets "单位名称", "单位地址", "邮政编码", "单位联系电话", "传真号码", "网址" and, when there is a logo,
// the picture variable "单位标志" (cleared otherwise, so no earlier company's logo stays).
void LoadReport(platform::report_engine::Report &report);

} // namespace U_Public
