// The globals of U_Public and the first start-up steps (palette, lookup lists, date formats).
#include "base/U_Public.h"

#include "base/client_settings.h"
#include "base/date_formats.h"
#include "routines/DES.h"
#include "routines/ic_settings.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

QString U_Name;
QString Uses_ID;
QString Ht_Myyg;
QString Chain_ID;
QString Chain_Name;
std::array<QString, 11> Qx;
QStringList Ware_Name;
QString Dl_Date;

QString sGUID;
QString Client_Database;
QString Result_Str;
int iRet = 0;
std::unique_ptr<TServerMethods1Client> _Server;

QStringList hjwz_List, Sycx_List, Car_Ys_List, Unit_List, Type_List, Brand_List;
std::array<QColor, 9> ys;

QString ShortDateFormat = u"yyyy-MM-dd"_s;
QString LongDateFormat = u"yyyy-MM-dd"_s;
QString TimeFormat = u"HH:mm:ss"_s;

void Set_Ys()
{
    ys = {QColor(255, 0, 0), QColor(128, 0, 0), QColor(0, 128, 0),   QColor(255, 0, 255), QColor(128, 0, 128),
          QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 255, 255)};
}

void Set_Initialization()
{
    for (QStringList *list : {&Ware_Name, &hjwz_List, &Sycx_List, &Car_Ys_List, &Unit_List, &Type_List, &Brand_List}) {
        list->clear();
    }
    SetDateFormat();
    core::loadScrambleKeys(core::IniFile(u"SysSetup.ini"_s).path());
}

// The program's own formats, used by what it shows and by its date editors; the system's regional
// settings are left alone, as other programs rely on them.
void SetDateFormat()
{
    ShortDateFormat = u"yyyy-MM-dd"_s;
    LongDateFormat = u"yyyy-MM-dd"_s;
    TimeFormat = u"HH:mm:ss"_s;
    core::useDateFormatsInEditors();
}

} // namespace U_Public
