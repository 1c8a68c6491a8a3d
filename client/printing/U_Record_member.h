// The print records of the member documents (unit U_Record), filled by the member screens, and the
// label line of the barcode labels.
#pragma once

#include "currency.h"

#include <QString>

namespace U_Record {

// One member consumption at the counter.
struct THyxx_Print
{
    QString hykh;  // card number; "无" for a walk-in customer without a card
    QString hyxm;  // member name
    QString hyklx; // member type
    int hyjf = 0;  // member points
    Currency knje; // card balance
    QString lxdh;  // phone
    Currency xfje; // consumption total
    int bcjf = 0;  // points earned by this consumption
    Currency xj;   // cash
    Currency czk;  // stored value
    Currency djq;  // voucher
    Currency xyk;  // credit card
    Currency zl;   // change given
    Currency qk;   // put on account
    QString U_Name;
    QString xfrq; // consumption time
    QString bz;
    QString ID;   // consumption bill number
    QString CpNO; // vehicle plate
    Currency wx;
    Currency zfb;
};

// One stored-value top-up or refund.
struct THycz
{
    QString hykh;
    QString hymx; // member name
    QString hylx; // member type
    QString lxdh;
    QString czrq; // time of the payment
    int hyjf = 0;
    Currency knje;
    Currency czje; // amount paid (refund: refunded)
    Currency sjcr; // credited to the card (refund: actually refunded)
    Currency xj;
    Currency xyk;
    Currency djq;
    Currency wx;
    Currency zfb;
    QString yg; // adviser
    QString bz;
    QString u_name;
};

// One package purchase or refund.
struct THycz_Tcjf
{
    QString hykh;
    QString hymx;
    QString hylx;
    QString lxdh;
    QString czrq;
    int hyjf = 0;
    Currency tcje; // package value (refund: value refunded)
    Currency jfje; // amount paid (refund: refunded)
    Currency xj;
    Currency czk;
    Currency xyk;
    Currency djq;
    Currency wx;
    Currency zfb;
    QString yg;
    QString bz;
    QString u_name;
};

// One barcode label.
struct TM_Record
{
    QString spid; // part code
    QString spmc; // part name
    QString tm;   // the code printed as barcode
    QString xsdj; // retail price, "0.00"
    QString hydj; // member price, "0.00"
    QString dw;   // unit
    QString gg;   // the part's type and size
    QString xh;   // brand
    QString sccs; // origin
    QString lx;   // category name

    friend bool operator==(const TM_Record &, const TM_Record &) = default;
};

} // namespace U_Record
