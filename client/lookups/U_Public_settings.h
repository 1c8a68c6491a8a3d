// U_Public's settings globals of the shop: the one-row tables Sys_Setup and Sys_Parameter, the
// archive settings Qcdzda and the own company's data, loaded at start-up and after every account-set
// switch. Screens that save these tables read them again through reloadShopSettings.
#pragma once

#include <QImage>
#include <QString>
#include <currency.h>
#include <optional>

namespace U_Public {

// --- from Sys_Setup
extern QString Mrhm;              // preset plate prefix of new vehicles (CarID)
extern int Tm_lx;                 // barcode label content: 0 barcode, 1 part number, 2 barcode or else number
extern Currency Kh_jfje;          // customer points rule: amount spent ...
extern Currency Kh_jfjf;          // ... earns these points
extern int Setup_Xyed;            // debt above the credit limit: 0 warn and save, 1 warn and refuse
extern bool Setup_ygxx;           // staff lists only of the operator's branch
extern bool Setup_Mrkh;           // customer searches only of the operator's default handler
extern bool Setup_Kcdb_Cbj;       // transfers show cost instead of retail price
extern int Setup_lc;              // default next-service mileage, km
extern int Setup_byrq;            // default next-service interval, months
extern bool Fkc;                  // stock may go below zero
extern Currency PurchasePrice_TS; // warn when a purchase price differs from the last by more; 0 off
extern bool P_MinimumPrice_TS;    // warn when a sale goes below the minimum price
extern bool CK_TS;                // warn when an issue exceeds the stock
extern int SPidws;                // digits of proposed part codes: 5, or 0 when codes are typed
extern bool SMS_TX;               // show the window before sending a message

// --- from Sys_Parameter
extern bool UseID;
extern bool FuzzySelect;
extern bool CreditCard;
extern bool MemberClear;
extern int MemberBirthday_Remind; // days ahead
extern int MemberMaturity_Remind;
extern int MemberReturn_Remind;
extern int MemberNursing_Remind;
extern int hf_Remind;
extern int by_Remind;
extern int Khqk_Remind;
extern QString SelectTJ; // member search fields
extern int htxsw;        // decimals kept for amounts (column xsw)

// --- the maintenance-record archive settings
struct TQcdzda
{
    bool Qy = false; // upload on
    QString Dq, method1, method2, method3, companycode, companypassword, access_token, vehicleplatenumber, companyname,
        vin, repairdate, repairdate1, repairmileage, settledate, settledate1, faultdescription, costlistcode;
};
extern TQcdzda Qcdzda;

// --- the own company, from Company
extern QString C_Name, C_Address, C_PostalCode, C_Fax, C_Tel, C_Net;
extern std::optional<QImage> C_Jpg; // the logo; nullopt when the row has none

// The base text of the member searches, extended by the member pickers (trailing space included).
extern QString Str_Member;

// Loads the Sys_Setup, Sys_Parameter and Qcdzda globals, copies the card-reader settings into
// Sys_Setup.ini [IC] and reloads the lookup lists. A failed read of Sys_Setup stops everything; a
// failed read of a later table leaves that table's globals as they were.
void Set_Setup();
// Reads Sys_Setup and Sys_Parameter again into their globals; a screen that saves either table
// calls it, so the next bill of this client follows the save without a new login. A failed read
// of a table leaves that table's globals as they were.
void reloadShopSettings();
// Loads the company globals and the logo; a failed read changes nothing.
void Set_Company();

} // namespace U_Public
