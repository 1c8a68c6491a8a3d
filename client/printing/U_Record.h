// The print records of unit U_Record for the bills and vouchers printed from report templates.
// The bill screens fill them for a live print; the reprint routines of U_Print fill them from a
// saved bill. Text fields hold exactly the text to be printed.
#pragma once

#include "currency.h"
#include "printing/U_Record_receipt.h"

#include <QString>

namespace U_Record {

// Header of a sales-side bill: sale, sales return, exchange, sales order.
struct TPrintck
{
    QString khid;    // customer id or member card number
    QString khmc;    // customer or member name
    QString lxr;     // contact person
    QString lxdh;    // phone
    QString lxdz;    // address
    QString djrq;    // bill date and time
    QString djid;    // bill number
    QString ckmc;    // warehouse of the bill
    QString jbr;     // handler
    Currency dhje;   // order amount (orders)
    Currency ydje;   // deposit received on an order
    QString khqk;    // the running balance as a labelled text ("客户欠款：12.00")
    QString fkfs;    // payment method
    QString jrrq;    // entry time; given to no template
    QString bz;      // remark
    QString czy;     // operator
    Currency yfje;   // amount due
    Currency sfje;   // amount paid
    Currency yhje;   // discount
    Currency yfk;    // prepayment or stored-value deduction
    Currency qkje;   // amount left owing on this bill
    QString fph;     // invoice number
    QString ckmc_t;  // exchange: warehouse taking the returned goods
    QString ckmc_s;  // exchange: warehouse issuing the new goods
    int hhfkzt = 0;  // exchange: 0 the customer pays the difference, 1 the shop refunds it
    Currency hh_tje; // exchange: total of the returned lines
    Currency hh_sje; // exchange: total of the issued lines
    Currency knje;   // stored-value balance of a member's card, 0 for customers
    QString kdmc;    // courier company
    QString kddh;    // courier waybill number
    QString kdlxr;   // courier contact person
    QString kdlxdh;  // courier contact phone
    Currency kdje;   // courier charge
};

// Header of a purchase-side bill: purchase receipt, purchase return, purchase order.
struct TPrintrk
{
    QString ghsid; // supplier id
    QString ghsmc; // supplier name
    QString lxr;   // contact
    QString lxdh;  // phone
    QString lxdz;  // address
    QString djrq;  // bill date
    QString djid;  // bill number
    QString ckmc;  // receiving warehouse
    QString jbr;   // handler
    Currency dhje; // order amount
    Currency ydje; // deposit paid on an order
    QString ghsqk; // the running balance with the supplier as a labelled text
    QString fkfs;  // payment method
    QString jrrq;  // entry time; given to no template
    QString bz;    // remark
    QString czy;   // operator
    Currency yfje; // due
    Currency sfje; // paid
    Currency yhje; // discount
    Currency yfk;  // deduction
    Currency qkje; // owing
    QString fph;   // invoice number
};

// A repair bill: quick repair orders, temporary repair orders and cost settlements.
struct TPrint_Wxd
{
    QString khmc;            // customer or member name
    QString lxr;             // contact
    QString lxdh;            // phone
    QString rq;              // bill time
    QString id;              // bill number
    QString CarNo;           // plate
    QString lxdz;            // address
    QString C_Type;          // make and model
    QString Personnel_Name;  // handler
    Currency Other_je;       // other charges
    Currency zje;            // bill total
    Currency ysje;           // amount due
    Currency ssje;           // paid
    Currency yhje;           // discount
    Currency qkje;           // owing
    Currency pjje;           // parts amount
    Currency wxje;           // labour amount
    Currency pjwxje;         // parts plus labour
    QString fkfs;            // payment method
    QString bz;              // remark
    QString gzms;            // fault description
    QString wxlb;            // repair category
    QString Begin_Date_Time; // arrival time
    QString End_Date_Time;   // promised delivery time
    QString yl;              // fuel level
    QString lcs;             // mileage at arrival
    QString fdjh;            // engine number
    QString cjh;             // chassis number
    QString U_name;          // operator
    QString Drivers_Tel;     // phone of the person who brought the vehicle
    QString yfk;             // prepayment deduction as printed
    QString Next_By;         // next service date
    QString khQkje;          // the customer's balance as a labelled text
    Currency Knje;           // member card balance
    int Next_Lc = 0;         // next service mileage
    QString Bxgs;            // insurance company
    QString Bxgs_Dsy;        // the insurer's loss assessor
    Currency Glf;            // management fee
    Currency Sjje;           // tax
    int jf = 0;              // points
    QString Wx_Jdy;          // service receptionist
    QString Car_Ys;          // body colour
    QString Cx_Print;        // "查询打印" when reprinted from a query screen
};

// A quotation.
struct TPrint_Quotations
{
    QString Khmc;
    QString lxr;
    QString lxdh;
    QString rq;
    QString id;
    QString CarNo;
    QString C_Type;
    QString gzms;
    QString Personnel_Name;
    Currency Other_je;
    QString bz;
    QString wxlb;
    QString Begin_Date_Time;
    QString End_Date_Time;
    QString yl;
    QString lcs;
    QString fdjh;
    QString cjh;
    QString U_name;
    Currency zje; // quoted total
    QString Drivers_Tel;
    Currency knje; // member card balance
    QString Wx_Jdy;
    QString ys; // body colour
};

// A dispatch bill; the material requisition has the same fields.
struct TPrint_Pgd
{
    QString khmc;
    QString lxr;
    QString lxdh;
    QString rq;
    QString id;
    QString CarNo;
    QString lxdz;
    QString C_Type;
    QString Personnel_Name;
    Currency zje; // total
    QString bz;
    QString gzms;
    QString wxlb;
    QString End_Date_Time; // expected completion
    QString yl;
    QString lcs;
    QString fdjh;
    QString cjh;
    QString U_name;
    QString khQkje;
};
using TPrint_Lld = TPrint_Pgd;

// A stock loss or surplus bill.
struct TPrint_Kcbs_by
{
    QString bz;     // remark
    QString djid;   // bill number
    QString ckmc;   // warehouse
    QString ygmc;   // handler
    QString u_name; // operator
    QString rq;     // date
};

// A stock transfer.
struct TPrint_Kcdb
{
    QString bz;
    QString djid;
    QString ckmc1; // sending warehouse
    QString ckmc2; // receiving warehouse
    QString ygmc;
    QString u_name;
    QString rq;
};

// A customer receipt voucher.
struct TPrint_Khskd
{
    QString bz;
    Currency Skje; // amount received
    QString khmc;  // paying customer
    QString ygmc;
    QString fkfs;
    QString u_name;
    QString rq;
};

// A supplier payment voucher.
struct TPrint_Ghsfkd
{
    QString bz;
    Currency fkje; // amount paid
    QString ghsmc; // receiving supplier
    QString ygmc;
    QString fkfs;
    QString u_name;
    QString rq;
};

} // namespace U_Record
