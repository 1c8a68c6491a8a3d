// The line dialogs of the edited copy: every line they add or change is marked (Temp_Zt).
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "pickers/pickers_entries.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/TF_Wxd_Temp.h"
#include "repair/line_grid_tools.h"
#include "repair/part_line_requests.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"

#include <client_dataset.h>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Guards the edit and delete commands: with an empty dataset, or a record number below 1, there is
// no row to act on and the callers return without opening a dialog.
bool hasCurrentLine(ClientDataSet &lines)
{
    return !lines.IsEmpty() && lines.RecNo() >= 1;
}

// Scales, rounds and scales back: 1.23456 becomes 12345.6, then 12346, then 1.2346. std::round
// takes halves away from zero.
double fourDecimals(double value)
{
    return std::round(value * 10000) / 10000;
}

// Price, quantity and rate of the current line with its total in `totalField`, marked.
void storeAmounts(ClientDataSet &lines, QStringView totalField, Currency price, double quantity, double rate)
{
    // The row must already be in append or edit state here. The callers run Append() or Edit()
    // first and Post() afterwards, and this function does neither.
    lines.FieldByName(u"dj").setCurrency(price);
    lines.FieldByName(u"sl").setFloat(fourDecimals(quantity));
    lines.FieldByName(u"dzl").setFloat(rate);
    // The total is worked out from the same rounded quantity that is stored in sl, so a row's
    // total agrees with the quantity the row shows. Passing the raw quantity could make them
    // differ.
    lines.FieldByName(totalField).setCurrency(repair::lineTotal(price, fourDecimals(quantity), rate));
    // The mark is set on each call, so accepting a line dialog without altering a value still
    // marks the line.
    lines.FieldByName(u"Temp_Zt").setBoolean(true);
}

} // namespace

// Copies the rows accepted in the picker to the end of the service lines, one Append/Post pair per
// row. linesChanged() runs once after the loop rather than per row, and a cancelled picker leaves
// the lines as they were.
void TF_Wxd_Temp::AddItems()
{
    TF_SelectItems picker(this);
    picker.wxzk = 1;
    picker.Search();
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    ClientDataSet &chosen = *picker.ClientDataSet1;
    for (chosen.First(); !chosen.Eof(); chosen.Next()) {
        CDS_Wx_Items->Append();
        CDS_Wx_Items->FieldByName(u"P_id").setString(rows::text(chosen, u"p_id"));
        CDS_Wx_Items->FieldByName(u"r_name").setString(rows::text(chosen, u"r_name"));
        CDS_Wx_Items->FieldByName(u"bz").setString(rows::text(chosen, u"bz").trimmed());
        storeAmounts(*CDS_Wx_Items, u"ze", rows::money(chosen, u"dj"), rows::number(chosen, u"sl"),
                     repair::numberOr(chosen, u"dzl", 1));
        CDS_Wx_Items->Post();
    }
    linesChanged();
}

void TF_Wxd_Temp::EditItem()
{
    if (!hasCurrentLine(*CDS_Wx_Items)) {
        return;
    }
    // The row number is kept before the modal dialog opens, and setRecNo() returns to that row
    // before Edit(), so the entry lands on the line the dialog was filled from.
    const int line = CDS_Wx_Items->RecNo();
    ClientDataSet &l = *CDS_Wx_Items;
    TF_Items_Sl dialog(this);
    dialog.setItem({rows::text(l, u"P_id"), rows::text(l, u"r_name"), rows::text(l, u"R_BZ"),
                    rows::money(l, u"R_Expense"), rows::money(l, u"R_FetchMoney")});
    dialog.setLine(rows::money(l, u"dj"), rows::number(l, u"sl"), repair::numberOr(l, u"dzl", 1), rows::text(l, u"bz"));
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const repair::ServiceLineEntry entry = dialog.entry();
    CDS_Wx_Items->setRecNo(line);
    CDS_Wx_Items->Edit();
    storeAmounts(*CDS_Wx_Items, u"ze", entry.price, entry.quantity, entry.rate);
    CDS_Wx_Items->FieldByName(u"bz").setString(entry.remark);
    CDS_Wx_Items->Post();
    linesChanged();
}

void TF_Wxd_Temp::DeleteItem()
{
    // The order of the two tests matters: the question is put to the user only when there is a
    // line to delete.
    if (!hasCurrentLine(*CDS_Wx_Items) || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Wx_Items->Delete();
    linesChanged();
}

void TF_Wxd_Temp::AddParts()
{
    pickers::SalesPickerRequest request;
    request.counterpartyName = AdvEdit_khmc->text();
    if (!request.counterpartyName.isEmpty()) {
        request.caption += u" 客户："_s + request.counterpartyName;
    }
    request.defaultRate = 1;
    request.offerTemporaryPart = true;
    QList<pickers::PickedLine> picked;
    {
        // The block limits the wait cursor to the picker call, so it is gone before the lines are
        // added.
        const core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    // An empty result adds no rows, but linesChanged() still runs afterwards.
    for (const pickers::PickedLine &p : picked) {
        CDS_Pj->Append();
        CDS_Pj->FieldByName(u"p_id").setString(p.partId);
        CDS_Pj->FieldByName(u"p_name").setString(p.partName);
        CDS_Pj->FieldByName(u"P_Unit").setString(p.unit);
        CDS_Pj->FieldByName(u"p_type").setString(p.size);
        CDS_Pj->FieldByName(u"P_Brand").setString(p.brand);
        CDS_Pj->FieldByName(u"bz").setString(p.remark);
        CDS_Pj->FieldByName(u"W_Name").setString(p.warehouse);
        // This value later decides which dialog EditPart() opens for the line, so it has to be
        // stored with the row.
        CDS_Pj->FieldByName(u"Kc_SP").setInteger(p.notStocked);
        CDS_Pj->FieldByName(u"cx").setString(QString());
        CDS_Pj->FieldByName(u"cb").setCurrency(Currency());
        // fromDouble() yields an optional. A price it cannot turn into a Currency is stored as
        // zero, and the line is still added.
        storeAmounts(*CDS_Pj, u"zje", Currency::fromDouble(p.price).value_or(Currency()), p.quantity, p.rate);
        CDS_Pj->Post();
    }
    linesChanged();
}

void TF_Wxd_Temp::EditPart()
{
    if (!hasCurrentLine(*CDS_Pj)) {
        return;
    }
    const int line = CDS_Pj->RecNo();
    // A stored 1 opens the temporary part dialog; other values go to the stocked part dialog. The
    // row number is passed along because both dialogs must return to this row before writing.
    if (CDS_Pj->FieldByName(u"Kc_SP").asInteger() == 1) {
        editTemporaryPart(line);
    } else {
        editStockedPart(line);
    }
}

void TF_Wxd_Temp::editTemporaryPart(int line)
{
    ClientDataSet &l = *CDS_Pj;
    const pickers::TemporaryPart current = repair::temporaryPartOf(l);
    // The rate is taken from the line and written back by storeAmounts(), as no rate is read from
    // the dialog's result. A line at rate 0.8 therefore keeps 0.8 when its price or quantity
    // changes.
    const double rate = repair::numberOr(l, u"dzl", 1);
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(current);
    if (!part) {
        return;
    }
    CDS_Pj->setRecNo(line);
    CDS_Pj->Edit();
    CDS_Pj->FieldByName(u"p_name").setString(part->name);
    CDS_Pj->FieldByName(u"bz").setString(part->remark);
    CDS_Pj->FieldByName(u"cb").setCurrency(part->cost);
    CDS_Pj->FieldByName(u"W_Name").setString(part->warehouse);
    storeAmounts(*CDS_Pj, u"zje", part->price, part->quantity, rate);
    CDS_Pj->Post();
    linesChanged();
}

void TF_Wxd_Temp::editStockedPart(int line)
{
    // Only warehouse, remark, price, quantity and rate are written back after this dialog. The
    // part's name and its cb value stay as they are in the row, unlike in editTemporaryPart().
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(repair::stockedPartRequest(*CDS_Pj));
    if (!entry) {
        return;
    }
    CDS_Pj->setRecNo(line);
    CDS_Pj->Edit();
    CDS_Pj->FieldByName(u"W_Name").setString(entry->warehouse);
    CDS_Pj->FieldByName(u"bz").setString(entry->remark);
    storeAmounts(*CDS_Pj, u"zje", entry->price, entry->quantity, entry->rate);
    CDS_Pj->Post();
    linesChanged();
}

void TF_Wxd_Temp::DeletePart()
{
    if (!hasCurrentLine(*CDS_Pj) || !core::dialogs().ask(u"是否要删除该配件信息?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Pj->Delete();
    linesChanged();
}
