// The print of the edited copy: the settled bill's customer or member data with the window's
// values, and the copy's mark on every page after a log row for each output.
#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/TF_Wxd_Temp.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
namespace copy = repair::edited_copy;

namespace {

constexpr int repairRights = 4;

} // namespace

// Fills the print record from two sources: a query by bill number and KhHyZt for the customer or
// member data, then the window's own fields for the rest. If the query fails or finds no row, the
// party fields keep their initial values and the print goes on.
void TF_Wxd_Temp::fillPrint(U_Record::TPrint_Wxd &r)
{
    const QString id = AdvEdit_djhm->text();
    ClientDataSet party;
    if (U_Public::Select_SQL(copy::printPartySql(id, KhHyZt), party) && !party.IsEmpty()) {
        party.First();
        r.lxr = rows::text(party, u"Linkman");
        r.lxdz = rows::text(party, u"C_Address");
        r.yl = rows::text(party, u"yl");
        r.lcs = rows::text(party, u"lcs");
        r.fdjh = rows::text(party, u"fdjh");
        r.Drivers_Tel = rows::text(party, u"sxr_Tel");
        r.Next_By = rows::text(party, u"Next_by");
        r.Next_Lc = int(rows::number(party, u"Next_Lc"));
        r.Bxgs = rows::text(party, u"Bxgs");
        r.Bxgs_Dsy = rows::text(party, u"Bxgs_Dsy");
        const Currency balance = rows::money(party, u"C_Money");
        if (KhHyZt == 0) {
            const Currency deduction = rows::money(party, u"yfk_je");
            // A zero deduction leaves this text empty, so no label is printed in front of a zero
            // amount.
            r.yfk = deduction.isZero() ? QString() : u"预付款扣除："_s + deduction.toWire();
            // The sign picks the label and the amount is shown without a minus: 120 prints as owed
            // by the customer, -50 as a prepayment of 50. A zero balance takes the prepayment
            // branch.
            r.khQkje =
                balance.units() > 0 ? u"客户欠款："_s + balance.toString(2) : u"客户预付："_s + (-balance).toString(2);
        } else {
            r.Knje = balance;
        }
    }
    r.khmc = AdvEdit_khmc->text();
    r.lxdh = AdvEdit_lxdh->text();
    r.rq = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    r.id = id;
    r.CarNo = AdvEdit_cphm->text();
    r.C_Type = AdvEdit_cx->text();
    r.Personnel_Name = AdvComboBox_jbr->currentText();
    // The figures come from m_amounts, not from the text of the edit fields, so the printed sums
    // belong to one set of amounts.
    r.Other_je = m_amounts.other;
    r.zje = m_amounts.total;
    // The template prints the amount due beside the total; the copy owes what it totals.
    r.ysje = m_amounts.total;
    r.ssje = m_amounts.paid;
    r.yhje = m_amounts.discount;
    r.qkje = m_amounts.debt;
    r.pjje = m_amounts.parts;
    r.wxje = m_amounts.labour;
    // Parts and labour only: 300 and 200 give 500, and the other charges stay out of this sum.
    r.pjwxje = m_amounts.parts + m_amounts.labour;
    r.fkfs = AdvComboBox_fkfs->currentText();
    r.bz = AdvEdit_bz->text();
    r.gzms = AdvEdit_gzms->text();
    r.wxlb = wxlb;
    r.Begin_Date_Time = Begin_Date_Time;
    r.End_Date_Time = End_Date_Time;
    r.cjh = AdvEdit_cjh->text();
    r.U_name = U_Public::U_Name;
}

void TF_Wxd_Temp::Button3Click()
{
    // The right is tested at each click, before the query for the party data is sent.
    if (!core::checkRight(repairRights, repair::editedCopyRight)) {
        return;
    }
    U_Record::TPrint_Wxd print;
    fillPrint(print);
    // The number and the total are copied out for capture by value, so the log callback holds its
    // own copies and does not refer to this function's locals.
    const QString id = print.id;
    const Currency printed = print.zje;
    // Each output of the copy is logged first; a refused log stops that output.
    U_Print::CopyMark mark{QString::fromUtf16(copy::copyMark), [id, printed] {
                               return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                                   return server.Save_Wxd_Temp_PrintLog(U_Public::Client_Database, U_Public::Result_Str,
                                                                        id, printed);
                               });
                           }};
    U_Print::Print_Wxd_Copy(print, *CDS_Wx_Items, *CDS_Pj, true, mark);
}
