// U_Public's member lookups: which unit price and discount rates a member gets, the summary of a
// member consumption, points and stored value, and the member-card password check. They change
// nothing; a missing member, type or rate, and a failed read, give the stated fallback.
// A rate is a factor: 1 is no discount, 0.9 is 10 % off.
#pragma once

#include <QString>
#include <currency.h>

class ClientDataSet;

namespace U_Public {

// The member price Hyje when member Hykh's type pays member prices or the card or type is
// unknown; otherwise the sale price Xsje.
Currency GetHylxdj(const QString &Hykh, Currency Xsje, Currency Hyje);
// The rate of a product line of category P_ID (a category code) or a service line of item R_ID:
// the lower of the member's default Mrzk and the rate kept for the member's type; Mrzk for an
// empty card number or without a kept rate.
double GetHyPjDzl(const QString &Hykh, const QString &P_ID, double Mrzk);
double GetHyItemsDzl(const QString &Hykh, const QString &R_ID, double Mrzk);
// The default product (PJZK) and service (WXZK) rates of the member's type; both 1 when unknown.
void Get_HyDzl(const QString &M_ID, Currency &PJZK, Currency &WXZK);
// The summary of a member consumption for its message: the names used (";"-separated), the times
// used now and the times left on the chosen packages. Always 0.
int Getxfcm(ClientDataSet &CDS_Tc, ClientDataSet &CDS_Fw, QString &xfmc, int &xfcs, int &sycs);
// Points earned by bill DJ_ID, a member's points and stored value; 0 when missing or unreadable.
int Get_Bcjf(const QString &DJ_ID);
int Get_Hyjf(const QString &M_ID);
Currency Get_knje(const QString &M_ID);
// What member M_ID still owes: Member_YS - Member_SS - Member_YH as the server holds it now; 0 when
// missing or unreadable.
Currency memberArrears(const QString &M_ID);

// True when a bill may be settled against card M_ID: no card, a card without password, or the
// member typed the right password in TF_M_Pass. The server checks the password; the client never
// sees the stored one.
bool CheckMemberPass(const QString &M_ID);

} // namespace U_Public
