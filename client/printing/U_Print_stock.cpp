// Stock documents and vouchers: loss, surplus and transfer bills with their lines, and the
// customer receipt and supplier payment vouchers, which print one amount and always preview.
#include "printing/U_Print.h"
#include "printing/U_Print_detail.h"
#include "printing/U_Public_report.h"
#include "printing/print_record_fields.h"

#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

using namespace detail;
using U_Record::TPrint_Ghsfkd;
using U_Record::TPrint_Kcbs_by;
using U_Record::TPrint_Kcdb;
using U_Record::TPrint_Khskd;

namespace {

// Loss and surplus differ only in their template and the caption of their warehouse.
bool printLossOrSurplus(const QString &templateFile, const QString &warehouseCaption, const TPrint_Kcbs_by &r,
                        const ClientDataSet &lines, bool Show_Print)
{
    // The constructor takes the template file and ok() tells whether it can be used, so the check
    // comes before the first bind or set.
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, lines);
    p.company();
    p.set(u"日期"_s, r.rq);
    p.set(u"单号"_s, r.djid);
    // The caption is the name of the template variable itself, 报损仓库 for bsd.xml and 报溢仓库 for
    // byd.xml, so it has to match the template letter for letter.
    p.set(warehouseCaption, r.ckmc);
    p.set(u"经办人"_s, r.ygmc);
    p.set(u"操作员"_s, r.u_name);
    p.set(u"备注"_s, r.bz);
    return p.finish(Show_Print);
}

// Pairs a column of Get_SQL with the record field it fills. The remark of the bill is read from
// InvoiceNO; the bz column of the same query belongs to the single line and is not used for the
// header.
constexpr ColumnField<TPrint_Kcbs_by> lossOrSurplusColumns[] = {
    {u"InvoiceNO", &TPrint_Kcbs_by::bz}, {u"id", &TPrint_Kcbs_by::djid},
    {u"W_Name", &TPrint_Kcbs_by::ckmc},  {u"Personnel_Name", &TPrint_Kcbs_by::ygmc},
    {u"Date_Time", &TPrint_Kcbs_by::rq}, {u"u_name", &TPrint_Kcbs_by::u_name},
};

// ckmc1, the sending warehouse, has no entry because the receiving rows cannot supply it;
// Print_Kcdb_Cx fills it from a second query.
constexpr ColumnField<TPrint_Kcdb> transferColumns[] = {
    {u"InvoiceNO", &TPrint_Kcdb::bz},        {u"id", &TPrint_Kcdb::djid},
    {u"W_Name", &TPrint_Kcdb::ckmc2}, // the lines are the receiving rows
    {u"Personnel_Name", &TPrint_Kcdb::ygmc}, {u"Date_Time", &TPrint_Kcdb::rq},
    {u"u_name", &TPrint_Kcdb::u_name},
};

// The names must match the select list in Print_Khskd_Cx. The amount comes from ss, the received
// sum in PJ_CK.
constexpr ColumnField<TPrint_Khskd> receiptVoucherColumns[] = {
    {u"bz", &TPrint_Khskd::bz},           {u"ss", &TPrint_Khskd::Skje},
    {u"C_Name", &TPrint_Khskd::khmc},     {u"Personnel_Name", &TPrint_Khskd::ygmc},
    {u"Settlement", &TPrint_Khskd::fkfs}, {u"u_name", &TPrint_Khskd::u_name},
    {u"Date_Time", &TPrint_Khskd::rq},
};

// Counterpart of receiptVoucherColumns for PJ_RK: the amount comes from sf and the counterparty
// from Provide_Name, as selected in Print_Ghsfkd_Cx.
constexpr ColumnField<TPrint_Ghsfkd> paymentVoucherColumns[] = {
    {u"bz", &TPrint_Ghsfkd::bz},
    {u"sf", &TPrint_Ghsfkd::fkje},
    {u"Provide_Name", &TPrint_Ghsfkd::ghsmc},
    {u"Personnel_Name", &TPrint_Ghsfkd::ygmc},
    {u"Settlement", &TPrint_Ghsfkd::fkfs},
    {u"u_name", &TPrint_Ghsfkd::u_name},
    {u"Date_Time", &TPrint_Ghsfkd::rq},
};

// Rebuilds the record from the saved stock lines and hands it to the same print function a new
// bill uses, so both give the same document. Unless the number starts with HH, Get_SQL delivers
// quantities without sign: a line stored as -3 prints as 3.
bool reprintLossOrSurplus(const QString &djid, bool surplus, bool Show_Print)
{
    ClientDataSet lines;
    // A stock bill's header comes from its first line.
    if (!loadRows(Get_SQL(djid), djid, lines)) {
        return false;
    }
    TPrint_Kcbs_by record;
    readColumns(lines, record, lossOrSurplusColumns);
    return surplus ? Print_Kcby(record, lines, Show_Print) : Print_Kcbs(record, lines, Show_Print);
}

// One voucher: the own company under its own caption, the amount in words and as "￥0.00", the
// counterparty under the other caption.
struct VoucherTexts
{
    // Aggregate initialisation fills these four by position, so their order must stay in step with
    // receiptVoucher and paymentVoucher. The three captions are used as names of template
    // variables.
    QString templateFile;
    QString ownCaption;
    QString otherCaption;
    QString dateCaption;
};

// Shared by both vouchers; the direction of the money lies only in the captions of v. There is no
// line list to bind and no Show_Print, since it ends in finishPreview.
bool printVoucher(const VoucherTexts &v, const QString &bz, Currency amount, const QString &counterparty,
                  const QString &ygmc, const QString &fkfs, const QString &u_name, const QString &rq)
{
    TemplatePrint p(v.templateFile);
    if (!p.ok()) {
        return false;
    }
    p.set(v.ownCaption, U_Public::companyData().C_Name);
    p.set(u"附加内容"_s, bz);
    // Words and figures are both derived from the same amount, so the two can't disagree on the
    // voucher.
    p.set(u"金额大写"_s, words(amount));
    p.set(u"金额小写"_s, u"￥"_s + fixed2(amount));
    p.set(v.otherCaption, counterparty);
    p.set(u"经办人"_s, ygmc);
    p.set(u"结算方式"_s, fkfs);
    p.set(u"操作员"_s, u_name);
    p.set(v.dateCaption, rq);
    return p.finishPreview();
}

// The two vouchers mirror each other: on a receipt the own company stands under 收款单位 and the
// customer under 付款单位, on a payment the captions are swapped.
const VoucherTexts receiptVoucher{u"skd.xml"_s, u"收款单位"_s, u"付款单位"_s, u"收款日期"_s};
const VoucherTexts paymentVoucher{u"fkd.xml"_s, u"付款单位"_s, u"收款单位"_s, u"付款日期"_s};

} // namespace

bool Print_Kcbs(const TPrint_Kcbs_by &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printLossOrSurplus(u"bsd.xml"_s, u"报损仓库"_s, Print, Print_DB, Show_Print);
}

bool Print_Kcbs_Cx(const QString &djid, bool Show_Print)
{
    return reprintLossOrSurplus(djid, false, Show_Print);
}

bool Print_Kcby(const TPrint_Kcbs_by &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printLossOrSurplus(u"byd.xml"_s, u"报溢仓库"_s, Print, Print_DB, Show_Print);
}

bool Print_Kcby_Cx(const QString &djid, bool Show_Print)
{
    return reprintLossOrSurplus(djid, true, Show_Print);
}

// Unlike the other stock bills a transfer names two warehouses, ckmc1 as the sender and ckmc2 as
// the receiver, so it sets its variables itself.
bool Print_Kcdb(const TPrint_Kcdb &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    TemplatePrint p(u"dbd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB);
    p.company();
    p.set(u"日期"_s, Print.rq);
    p.set(u"单号"_s, Print.djid);
    p.set(u"发货仓库"_s, Print.ckmc1);
    p.set(u"收货仓库"_s, Print.ckmc2);
    p.set(u"经办人"_s, Print.ygmc);
    p.set(u"操作员"_s, Print.u_name);
    p.set(u"备注"_s, Print.bz);
    return p.finish(Show_Print);
}

// Relies on the number starting with DB: only then does Get_SQL keep to the receiving rows. With
// both bookings in the result, each line would print twice.
bool Print_Kcdb_Cx(const QString &djid, bool Show_Print)
{
    ClientDataSet lines;
    // A stock bill's header comes from its first line.
    if (!loadRows(Get_SQL(djid), djid, lines)) {
        return false;
    }
    TPrint_Kcdb r;
    readColumns(lines, r, transferColumns);
    ClientDataSet sending;
    // The sending rows are read just for their warehouse. A bill of five lines has five such rows,
    // which distinct folds into one when they name the same warehouse; only the first row is used.
    if (!load(u"select distinct W_Name from StockChange where id = "_s + sql::quoted(djid) +
                  u" and ztsm = '调拔出库'"_s,
              sending)) {
        return false;
    }
    sending.First();
    r.ckmc1 = text(sending, u"W_Name");
    return Print_Kcdb(r, lines, Show_Print);
}

bool Print_Khskd(const TPrint_Khskd &Print)
{
    return printVoucher(receiptVoucher, Print.bz, Print.Skje, Print.khmc, Print.ygmc, Print.fkfs, Print.u_name,
                        Print.rq);
}

bool Print_Khskd_Cx(const QString &djid)
{
    // The header columns are all on the one PJ_CK row of this number, so no line query is needed.
    ClientDataSet row;
    if (!loadRows(u"select bz, ss, C_Name, Personnel_Name, Settlement, u_name, Date_Time from PJ_CK where id = "_s +
                      sql::quoted(djid),
                  djid, row)) {
        return false;
    }
    TPrint_Khskd r;
    readColumns(row, r, receiptVoucherColumns);
    return Print_Khskd(r);
}

bool Print_Ghsfkd(const TPrint_Ghsfkd &Print)
{
    return printVoucher(paymentVoucher, Print.bz, Print.fkje, Print.ghsmc, Print.ygmc, Print.fkfs, Print.u_name,
                        Print.rq);
}

bool Print_Ghsfkd_Cx(const QString &djid)
{
    // Payments are read from PJ_RK, the table that also holds the purchase bills, while customer
    // receipts come from PJ_CK with the sales bills.
    ClientDataSet row;
    if (!loadRows(u"select bz, sf, Provide_Name, Personnel_Name, Settlement, u_name, Date_Time from PJ_RK "
                  "where id = "_s +
                      sql::quoted(djid),
                  djid, row)) {
        return false;
    }
    TPrint_Ghsfkd r;
    readColumns(row, r, paymentVoucherColumns);
    return Print_Ghsfkd(r);
}

} // namespace U_Print
