// The print records of unit U_Record that the 58 mm receipts use: the layout of one kind of member
// receipt, and the values of one stored-value top-up for the older top-up receipt.
#pragma once

#include "currency.h"

#include <QString>

namespace U_Record {

// Layout of one kind of member receipt, filled from Sys_Setup.ini by U_Print::Get_Print_Record.
struct TPrint_Record
{
    QString bt1;            // title 1
    QString bt2;            // title 2
    QString P_Name;         // printer, shared by all kinds
    QString jz1;            // footer 1
    QString jz2;            // footer 2
    int XP_KH = 10;         // blank lines at the end of each copy
    int fs = 1;             // copies
    bool XP_Image1 = false; // Image_Str1 is set
    bool XP_Image2 = false; // Image_Str2 is set
    QString Image_Str1;     // logo at the top
    QString Image_Str2;     // QR code at the bottom
    bool qx = false;        // open the cash drawer
    bool Print_Tel = false; // print the member's phone
};

// One stored-value top-up, filled by the member screens for U_Print::Print_hycz.
struct TPrint_Hycz
{
    QString hykh;  // card number
    QString hymc;  // member name
    QString rq;    // top-up time
    Currency knje; // card balance
    Currency czje; // amount paid
    Currency yhje; // bonus amount
    QString czy;   // operator
    QString fkfs;  // payment method
    QString bz;    // remark
};

} // namespace U_Record
