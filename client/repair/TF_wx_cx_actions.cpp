// The actions of the repair query on the current bill or line: reprint, reverse settlement, cross
// navigation, the manual archive upload, the edited print copy and the purchase records of a part.
#include "archive_upload/U_Public_archive.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "repair/TF_Spjhjl.h"
#include "repair/TF_wx_cx.h"
#include "repair/repair_entries.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair/wx_cx_parts_tab.h"
#include "repair/wx_cx_service_tab.h"
#include "routines/U_Public_dates.h"

#include <QDateEdit>
#include <QPointer>
#include <QTabWidget>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
constexpr int reverseRight = 13; // 反结账

// ChangeDateTime parses the text and toString lays it out again as digits alone, so 5 March 2024
// becomes 20240305; dashedDate gives 2024-03-05 for the same day.
QString compactDate(const QString &text)
{
    return U_Public::ChangeDateTime(text).toString(u"yyyyMMdd"_s);
}

QString dashedDate(const QString &text)
{
    return U_Public::ChangeDateTime(text).toString(u"yyyy-MM-dd"_s);
}

} // namespace

// The index is a Page value. Staff results, vehicles and bookings have no bill, so they give
// nullopt, and callers need a single test before they use the bill.
std::optional<repair::SettledRepairBill> TF_wx_cx::billOfPage(int index)
{
    switch (index) {
    case Bills:
        return billTab->currentBill();
    case ServiceLines:
        return serviceTab->currentBill();
    case PartLines:
        return partsTab->currentBill();
    default:
        return std::nullopt;
    }
}

// Takes the same three pages as billOfPage; a page that gains bills has to be added to both
// switches.
void TF_wx_cx::rerunQuery(int index)
{
    switch (index) {
    case Bills:
        billTab->QueryClick();
        break;
    case ServiceLines:
        serviceTab->QueryClick();
        break;
    case PartLines:
        partsTab->QueryClick();
        break;
    default:
        break;
    }
}

void TF_wx_cx::ViewClick()
{
    if (const std::optional<repair::SettledRepairBill> bill = billOfPage(PageControl1->currentIndex())) {
        U_Print::Print_Wxd_Cx(bill->id, true, true);
    }
}

void TF_wx_cx::FjzClick()
{
    const int index = PageControl1->currentIndex();
    // Relies on the order of the Page enum: Bills (0), ServiceLines (1) and PartLines (2) pass,
    // StaffResults (3) and later pages stop here. A page inserted before PartLines would pass too.
    if (index > PartLines || !core::checkRight(repairRights, reverseRight)) {
        return;
    }
    std::optional<repair::SettledRepairBill> bill = billOfPage(index);
    if (!bill) {
        return;
    }
    if (index != Bills) {
        // A line stands for its whole bill: the packet carries the bill's own amount.
        ClientDataSet header;
        // The amount is replaced only when the select succeeded and found the bill. Bills is left
        // out because its row already stands for the whole bill.
        if (U_Public::Select_SQL(u"SELECT YS_je FROM PJ_CK WHERE id = "_s + sql::quoted(bill->id), header) &&
            !header.IsEmpty()) {
            bill->YS_je = rows::money(header, u"YS_je");
        }
    }
    // The list is queried again only after a reversal, since its rows are then out of date; a
    // cancel leaves the page as it was. The index was taken before the dialogs, so the page where
    // the action began is the one refreshed.
    if (repair::reverseRepairSettlement(*bill)) {
        rerunQuery(index);
    }
}

void TF_wx_cx::showServiceLines(Page from)
{
    const std::optional<repair::SettledRepairBill> bill = billOfPage(from);
    if (!bill) {
        return;
    }
    // The period comes from the page being left, so its date fields are read here and handed over
    // with the bill. The target page is filled first and brought to the front afterwards.
    serviceTab->showBill(bill->id, page(from)->fromDate()->date(), page(from)->toDate()->date());
    PageControl1->setCurrentIndex(ServiceLines);
}

void TF_wx_cx::showPartLines(Page from)
{
    const std::optional<repair::SettledRepairBill> bill = billOfPage(from);
    if (!bill) {
        return;
    }
    partsTab->showBill(bill->id, page(from)->fromDate()->date(), page(from)->toDate()->date());
    PageControl1->setCurrentIndex(PartLines);
}

void TF_wx_cx::UploadClick()
{
    ClientDataSet &bill = billTab->CDS_Wxd;
    // The record is read from the current row of the bill page, whichever page is in front, so
    // without a row there is nothing to fill it from.
    if (!billTab->hasRow()) {
        return;
    }
    // A reference to the shared record, not a copy: uploadInWorker receives only the callback, so
    // the fields have to be in place before it is called.
    U_Public::TQcdzda &record = U_Public::Qcdzda;
    record.vin = rows::text(bill, u"cjh");
    record.vehicleplatenumber = rows::text(bill, u"CarNO");
    record.repairdate = compactDate(rows::text(bill, u"Begin_Date_Time"));
    record.repairdate1 = dashedDate(rows::text(bill, u"Begin_Date_Time"));
    record.repairmileage = QString::number(rows::integer(bill, u"lcs"));
    record.settledate = compactDate(rows::text(bill, u"ck_jrrq"));
    record.settledate1 = dashedDate(rows::text(bill, u"ck_jrrq"));
    record.faultdescription = rows::text(bill, u"gzms");
    record.costlistcode = rows::text(bill, u"id");
    // The archive may take long to answer: the upload runs on a worker within the time-outs and
    // the notice tells what came of it, success or the archive's failure.
    const QPointer<TF_wx_cx> self(this);
    archive_upload::uploadInWorker([self](bool accepted, const QString &failure) {
        // The window can be gone by the time the worker answers. QPointer turns null when its
        // object is destroyed, and the notice is then dropped.
        if (!self) {
            return;
        }
        if (accepted) {
            core::dialogs().inform(u"上传完成，返回结果请在系统设置中查询日志！"_s, u"系统信息"_s);
        } else {
            core::dialogs().error(failure, u"系统信息"_s);
        }
    });
}

void TF_wx_cx::EditedCopyClick()
{
    if (const std::optional<repair::EditedCopySource> source = billTab->currentCopySource()) {
        repair::openEditedCopy(*source);
    }
}

void TF_wx_cx::PurchaseRecordsClick()
{
    const QString part = partsTab->currentPart();
    if (part.isEmpty()) {
        return;
    }
    TF_Spjhjl records(this);
    // Has to be set before exec, which returns only once the dialog is closed; the dialog lives on
    // the stack until then.
    records.Spid = part;
    core::dialogs().exec(records);
}
