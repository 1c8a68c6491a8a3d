// U_Print's member documents: the print after a stored-value top-up or refund, a package purchase
// or refund, and a member consumption at the counter. Each entry point reads its print switch and
// its form from Sys_Setup.ini [Print]: forms 0, 1 and 2 fill a report template (76 mm roll,
// 21 x 9.5 cm form, A4), form 3 prints a raw 58 mm receipt.
//
// The entry points report to the operator, not to the caller: a missing template, a failed query
// (shown by the call convention), a receipt printer that cannot be opened ("打印失败:打印机驱动出错")
// or a job the spooler refused. A failed query stops the document, so that no document goes out
// with part of its lines.
#pragma once

#include "printing/U_Record_member.h"
#include "printing/receipt_job.h"

#include <QDateTime>
#include <QString>
#include <memory>

class ClientDataSet;

namespace platform::raw_printer {
class RawSpooler;
}

namespace U_Print {

// --- entry points

void Print_hyjf_Czk(const U_Record::THycz &Hycz);
void Print_hyjf_Tcjf(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx);
void Print_hyjf_Czk_TF(const U_Record::THycz &Hycz);
// Prints only the lines whose Package_TFCS is not 0; the caller's dataset is left as it was.
void Print_hyjf_Tcjf_TF(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx);
// ShowPrint: preview (true) or print directly (false); only the template forms.
void Print_Member_Consumption(const U_Record::THyxx_Print &Hyxx_Print, bool ShowPrint);

// --- the forms of the [Print] settings

enum class MemberDocument { Czk, Tc, CzkT, TcT, Hyxf };
struct MemberPrintChoice
{
    bool print = false; // the document's switch
    int form = 0;       // 0 "76毫米小票", 1 "21X9.5厘米票据", 2 "A4 票据", 3 "58毫米小票"
};
// Reads the switch and form of a document from Sys_Setup.ini [Print].
MemberPrintChoice memberPrintChoice(MemberDocument document);
// The template of a document for form 0, 1 or 2 ("Card0.xml" ...); empty for other forms.
QString memberTemplateFile(MemberDocument document, int form);

// --- the raw 58 mm receipts (called by the entry points for form 3; now is the print time).
// A receipt that stopped because a read failed returns Failed with an empty error: the call
// convention has told the operator already.

receipt::ReceiptResult Print_hyjf_Czk_58(const U_Record::THycz &Hycz,
                                         const QDateTime &now = QDateTime::currentDateTime());
receipt::ReceiptResult Print_hyjf_Czk_58_TF(const U_Record::THycz &Hycz,
                                            const QDateTime &now = QDateTime::currentDateTime());
receipt::ReceiptResult Print_hyjf_Tcjf_58(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx,
                                          const QDateTime &now = QDateTime::currentDateTime());
receipt::ReceiptResult Print_hyjf_Tcjf_58_TF(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx,
                                             const QDateTime &now = QDateTime::currentDateTime());
receipt::ReceiptResult Print_Member_Consumption_58(const U_Record::THyxx_Print &Hyxx_Print,
                                                   const QDateTime &now = QDateTime::currentDateTime());

// The print system of the raw receipts: CUPS unless replaced (tests put a memory spooler here).
platform::raw_printer::RawSpooler &receiptSpooler();
std::unique_ptr<platform::raw_printer::RawSpooler>
setReceiptSpooler(std::unique_ptr<platform::raw_printer::RawSpooler> spooler);

} // namespace U_Print
