// U_Print: the bills and vouchers printed from report templates. One template routine per bill
// kind takes the screen's print record and line datasets and previews or prints; the reprint
// routines (suffix _Cx) reload a saved bill by its number through the server and then call the
// template routine.
//
// Every routine returns whether the document went out. When it did not, the operator has already
// been told why: a missing or broken template (the engine's text), a number that matches no saved
// bill ("单据不存在：<number>"), a failed query (the call convention's message) or a refused print.
#pragma once

#include "printing/U_Record.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ClientDataSet;

namespace platform::report_engine {
class Report;
}

namespace U_Print {

// --- the shared report and where its documents go

// The one report object of all template printing (the data module's RMReport1).
platform::report_engine::Report &RMReport1();

// The folder of the shipped templates: "report" beside the program unless set.
QString reportFolder();
void setReportFolder(const QString &folder);

// Delivers a prepared report. The default previews modally or prints on the current printer
// without a dialog; tests install one that writes PDF files.
class ReportOutput
{
public:
    virtual ~ReportOutput();
    // Returns false and sets *error when the report could not be shown or printed.
    virtual bool preview(const platform::report_engine::Report &report, QString *error);
    virtual bool print(const platform::report_engine::Report &report, QString *error);
};
// Replaces the output; returns the previous one.
std::unique_ptr<ReportOutput> setReportOutput(std::unique_ptr<ReportOutput> output);

// The engine's progress-window and print-dialog switches: on at start, then as the last template
// print set them (both follow Show_Print); the voucher previews leave them alone.
struct PrintSwitches
{
    bool showProgress = true;
    bool showPrintDialog = true;
};
const PrintSwitches &printSwitches();

// --- line queries of the reprints, in portable SQL; the number enters only as a quoted literal

// Lines of a stock-moving bill: stock-managed parts and temporary parts, in entry order. Quantities
// and amounts are without sign except the stock lines of an exchange ("HH"); a transfer ("DB")
// lists only its receiving rows.
QString Get_SQL(const QString &djid);
// Lines of an open order (TempSheet), in entry order.
QString Get_SQL_DD(const QString &djid);

// --- repair documents

bool Print_Wxd(const U_Record::TPrint_Wxd &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
               bool Show_Print);
bool Print_Wxd_Cx(const QString &djid, bool Show_Print, bool Cx_Print);
// What sets a print apart as a copy that is no settled bill: the text laid over every page and
// beside the bill number, and what must succeed before the preview and each print or PDF of it.
struct CopyMark
{
    QString text; // empty: an ordinary print
    std::function<bool()> beforeOutput;
};
// Print_Wxd with the copy's mark; nothing is output when beforeOutput answers false.
bool Print_Wxd_Copy(const U_Record::TPrint_Wxd &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
                    bool Show_Print, const CopyMark &copyMark);
bool Print_Quotations(const U_Record::TPrint_Quotations &Print, const ClientDataSet &Print_Items,
                      const ClientDataSet &Print_Pj, bool Show_Print);
bool Print_Quotations_Cx(const QString &djid, bool Show_Print);
bool Print_Pgd(const U_Record::TPrint_Pgd &Print, const ClientDataSet &Print_Items, bool Show_Print);
bool Print_Pgd_Cx(const QString &djid, bool Show_Print);
bool Print_Lld(const U_Record::TPrint_Lld &Print, const ClientDataSet &Print_Pj, bool Show_Print);
bool Print_Lld_Cx(const QString &djid, bool Show_Print);

// --- sales and purchase documents

bool Print_Xsck(const U_Record::TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Xsck_Cx(const QString &djid, bool Show_Print);
bool Print_Xsth(const U_Record::TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Xsth_Cx(const QString &djid, bool Show_Print);
bool Print_Xshh(const U_Record::TPrintck &Print, const ClientDataSet &Print_DB_T, const ClientDataSet &Print_DB_S,
                bool Show_Print);
bool Print_Xsdd(const U_Record::TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Xsdd_Cx(const U_Record::TPrintck &Print, const QString &djid, bool Show_Print);
bool Print_Cgjh(const U_Record::TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Cgjh_Cx(const QString &djid, bool Show_Print);
bool Print_Cgth(const U_Record::TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Cgth_Cx(const QString &djid, bool Show_Print);
bool Print_Cgdd(const U_Record::TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Cgdd_Cx(const U_Record::TPrintrk &Print, const QString &djid, bool Show_Print);

// --- stock documents and vouchers

bool Print_Kcbs(const U_Record::TPrint_Kcbs_by &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Kcbs_Cx(const QString &djid, bool Show_Print);
bool Print_Kcby(const U_Record::TPrint_Kcbs_by &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Kcby_Cx(const QString &djid, bool Show_Print);
bool Print_Kcdb(const U_Record::TPrint_Kcdb &Print, const ClientDataSet &Print_DB, bool Show_Print);
bool Print_Kcdb_Cx(const QString &djid, bool Show_Print);
// The vouchers always preview.
bool Print_Khskd(const U_Record::TPrint_Khskd &Print);
bool Print_Khskd_Cx(const QString &djid);
bool Print_Ghsfkd(const U_Record::TPrint_Ghsfkd &Print);
bool Print_Ghsfkd_Cx(const QString &djid);

// --- which reprint prints which saved bill

enum class Reprint { Cgjh, Cgth, Xsck, Xsth, Wxd, Quotations, Pgd, Lld, Kcdb, Kcbs, Kcby, Khskd, Ghsfkd };

// By the first two letters of the number; nullopt for numbers of bills that have no reprint
// (orders need their caller's header record, see Print_Xsdd_Cx and Print_Cgdd_Cx).
std::optional<Reprint> reprintForNumber(const QString &djid);
// By the stock movement kind of a ledger row (StockChange.zt 1 to 10).
std::optional<Reprint> reprintForMovementKind(int zt);
// Runs a reprint; a repair bill is marked as printed from a query screen. The vouchers ignore
// Show_Print and preview.
bool reprint(Reprint routine, const QString &djid, bool Show_Print);
// Reprints the bill by its number's prefix; tells the operator when no reprint knows the number.
bool Print_Cx(const QString &djid, bool Show_Print);

// After a bill screen saved a bill: prints the saved bill directly (no preview, no dialog) when the
// screen's "保存后打印单据" box is ticked. Returns true when nothing was asked or the print went out.
bool printAfterSave(bool printTicked, const QString &djid);

} // namespace U_Print
