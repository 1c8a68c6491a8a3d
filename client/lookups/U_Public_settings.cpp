// Loading the shop settings and the company data into U_Public's globals.
#include "lookups/U_Public_settings.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

QString Mrhm;
int Tm_lx = 0;
Currency Kh_jfje;
Currency Kh_jfjf;
int Setup_Xyed = 0;
bool Setup_ygxx = false;
bool Setup_Mrkh = false;
bool Setup_Kcdb_Cbj = false;
int Setup_lc = 0;
int Setup_byrq = 0;
bool Fkc = false;
Currency PurchasePrice_TS;
bool P_MinimumPrice_TS = false;
bool CK_TS = false;
int SPidws = 0;
bool SMS_TX = false;

bool UseID = false;
bool FuzzySelect = false;
bool CreditCard = false;
bool MemberClear = false;
int MemberBirthday_Remind = 0;
int MemberMaturity_Remind = 0;
int MemberReturn_Remind = 0;
int MemberNursing_Remind = 0;
int hf_Remind = 0;
int by_Remind = 0;
int Khqk_Remind = 0;
QString SelectTJ;
int htxsw = 0;

TQcdzda Qcdzda;

QString C_Name, C_Address, C_PostalCode, C_Fax, C_Tel, C_Net;
std::optional<QImage> C_Jpg;

QString Str_Member;

namespace {

// Reads of the first row; a column the account set lacks reads as empty (row_reader.h).
using rows::flag;
using rows::money;
using rows::text;

constexpr int proposedCodeDigits = 5;

int integer(ClientDataSet &row, QStringView name)
{
    return int(rows::integer(row, name));
}

void readSysSetup(ClientDataSet &row)
{
    Mrhm = text(row, u"CarID");
    Tm_lx = integer(row, u"Tm_lx");
    Kh_jfje = money(row, u"jfje");
    Kh_jfjf = money(row, u"jfjf");
    Setup_Xyed = integer(row, u"Setup_Xyed");
    Setup_ygxx = flag(row, u"Setup_ygxx");
    Setup_Mrkh = flag(row, u"Setup_Mrkh");
    Setup_Kcdb_Cbj = flag(row, u"Setup_Kcdb_Cbj");
    Setup_lc = integer(row, u"Setup_lc");
    Setup_byrq = integer(row, u"Setup_byrq");
    Fkc = flag(row, u"Fkc");
    PurchasePrice_TS = money(row, u"PurchasePrice_TS");
    P_MinimumPrice_TS = flag(row, u"P_MinimumPrice_TS");
    CK_TS = flag(row, u"CK_TS");
    SPidws = flag(row, u"spid") ? proposedCodeDigits : 0;
    SMS_TX = flag(row, u"SMS_TX");
}

// The card reader of this workstation reads only Sys_Setup.ini, so the shop-wide values are copied
// there at every load. The card password stays in its scrambled form; the server keeps it sealed
// and hands it out through its own method. When that call fails the copy keeps the password it had.
void writeIcCopy(ClientDataSet &row)
{
    core::IniFile ini(u"Sys_Setup.ini"_s);
    const QString section = u"IC"_s;
    ini.writeString(section, u"ICzt"_s, flag(row, u"IC") ? u"1"_s : u"0"_s);
    ini.writeString(section, u"IClx"_s, QString::number(integer(row, u"IC_LX")));
    ini.writeString(section, u"ICdk"_s, QString::number(integer(row, u"IC_DK")));
    QString scrambled;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_CardPassword(Client_Database, Result_Str, scrambled);
        })) {
        ini.writeString(section, u"ICPWD"_s, scrambled);
    }
}

void readSysParameter(ClientDataSet &row)
{
    UseID = flag(row, u"UseID");
    FuzzySelect = flag(row, u"FuzzySelect");
    CreditCard = flag(row, u"CreditCard");
    MemberClear = flag(row, u"MemberClear");
    MemberBirthday_Remind = integer(row, u"MemberBirthday_Remind");
    MemberMaturity_Remind = integer(row, u"MemberMaturity_Remind");
    MemberReturn_Remind = integer(row, u"MemberReturn_Remind");
    MemberNursing_Remind = integer(row, u"MemberNursing_Remind");
    hf_Remind = integer(row, u"hf_Remind");
    by_Remind = integer(row, u"by_Remind");
    Khqk_Remind = integer(row, u"Khqk_Remind");
    SelectTJ = text(row, u"SelectTJ");
    htxsw = integer(row, u"xsw");
}

// The archive settings come through the server, which keeps the login password sealed; the region,
// name and code are taken only while the upload is on. The password is not given here: each upload
// fetches it for itself (archive_upload/archive_upload.h).
void readArchiveSettings()
{
    bool on = false;
    bool passwordSet = false;
    QString region, name, code;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_ArchiveSettings(Client_Database, Result_Str, on, region, name, code, passwordSet);
        })) {
        return;
    }
    Qcdzda.Qy = on;
    if (!Qcdzda.Qy) {
        return;
    }
    Qcdzda.Dq = region;
    Get_method(Qcdzda.Dq, Qcdzda.method1, Qcdzda.method2, Qcdzda.method3);
    Qcdzda.companycode = code;
    Qcdzda.companyname = name;
}

void readParameters()
{
    if (const std::unique_ptr<ClientDataSet> parameters = query::firstRow(u"select * from Sys_Parameter"_s)) {
        readSysParameter(*parameters);
    }
}

} // namespace

void Set_Setup()
{
    ClientDataSet setup;
    if (!Select_SQL(u"select * from Sys_Setup"_s, setup)) {
        return;
    }
    setup.First();
    if (!setup.IsEmpty()) {
        readSysSetup(setup);
        writeIcCopy(setup);
    }
    readParameters();
    readArchiveSettings();

    Get_type();
    Get_Brand();
    Get_dwxx();
    Get_hjwz();
    Get_Sycx();
    Get_Car_Ys();
    Str_Member = u"select * from member "_s;
}

void reloadShopSettings()
{
    if (const std::unique_ptr<ClientDataSet> setup = query::firstRow(u"select * from Sys_Setup"_s)) {
        readSysSetup(*setup);
    }
    readParameters();
}

void Set_Company()
{
    ClientDataSet company;
    if (!Select_SQL(u"select * from Company"_s, company)) {
        return;
    }
    company.First();
    if (company.IsEmpty()) {
        return;
    }
    C_Name = text(company, u"C_Name");
    C_Address = text(company, u"C_Address");
    C_PostalCode = text(company, u"C_PostalCode");
    C_Fax = text(company, u"C_Fax");
    C_Tel = text(company, u"C_Tel");
    C_Net = text(company, u"C_Net");
    const std::optional<Field> image = company.FindField(u"C_Image");
    if (!image || image->isNull()) {
        C_Jpg.reset();
        return;
    }
    // A picture that does not decode leaves an empty image rather than none.
    QImage logo;
    logo.loadFromData(image->asBytes(), "JPEG");
    C_Jpg = logo;
}

} // namespace U_Public
