// What the repair screens open of the workshop's lists and of one another, as typed entry points
// and functions. The quick repair order calls the category and fault lists and the temporary
// repair bill list through these, never their screens.
#pragma once

#include "shell/entry_point.h"

#include <QString>
#include <QStringList>
#include <currency.h>
#include <optional>

class QWidget;

namespace repair {

// "维修类别设置" opened from a bill to add a category: the categories added (trimmed), none when
// cancelled.
QStringList openRepairKinds(QWidget *parent);
// "故障描述设置" opened from a bill to add a fault description: the texts added, none when cancelled.
QStringList openFaultTexts(QWidget *parent);

// The current row of the temporary repair bill list, as the quick repair order reopens it.
struct TemporaryRepairBill
{
    int KhHyZt = 0;     // 0 customer, 1 member
    QString Provide_id; // C_ID or M_ID
    QString ID;         // the temporary bill's id
    QString CarNO;
};
// "临时保存单" as a picker: the chosen bill, nothing when cancelled.
std::optional<TemporaryRepairBill> openRepairTemporaryBills(QWidget *parent);

// The current row of the requisition query in picker mode, as the settlement takes it.
struct ChosenRequisition
{
    int KhHyZt = 0; // 0 customer, 1 member
    QString DW_ID;  // C_ID or M_ID
    QString Car_NO;
    QString id; // the requisition's number
};
// "领料单查询" as the picker of unsettled requisitions: the chosen one, nothing when cancelled.
std::optional<ChosenRequisition> openUnsettledRequisitions(QWidget *parent);
// The current row of the quotation list, as the dispatch, the requisition and the quick repair
// order take a quotation's counterparty and vehicle.
struct ChosenQuotation
{
    int KhHyZt = 0; // 0 customer, 1 member
    QString C_ID;   // C_ID or M_ID
    QString CarNO;
    QString id;
};
// "估价单查询" as a picker: quotations not yet settled; `newOnly` lists the open ones (state 0)
// alone. The chosen quotation, nothing when cancelled.
std::optional<ChosenQuotation> openQuotationPicker(QWidget *parent, bool newOnly);

// The current row of the dispatch query or of the quotation query as their openers take it.
struct PickedDispatch
{
    int KhHyZt = 0; // 0 customer, 1 member
    QString C_ID;   // C_ID or M_ID
    QString CarNO;
    QString ID; // the bill's number
};
// "派工单查询" as a picker: the chosen dispatch, nothing when cancelled. `openOnly` offers the
// open dispatches alone (the settlement's picker); otherwise settled ones may be chosen too.
inline core::EntryPoint<std::optional<PickedDispatch>(bool openOnly)> pickDispatch{u"派工单查询"};
// "估价单查询" as a picker with its state filter kept off the settled quotations: the chosen
// quotation, nothing when cancelled.
inline core::EntryPoint<std::optional<PickedDispatch>()> pickQuotation{u"估价单查询"};

// The current row of a repair query list as its reverse settlement sends and shows it.
struct SettledRepairBill
{
    QString id;
    QString Date_Time;
    QString name; // C_Name of the bill list, DW_Name of the line lists
    Currency YS_je;
};
// "反结账" of a settled repair bill: true when the server turned it back into a temporary repair
// bill (the caller runs its query again); every outcome has been shown.
inline core::EntryPoint<bool(const SettledRepairBill &)> reverseRepairSettlement{u"反结账"};

// The bill row of the repair query as the edited print copy takes it (what the window shows before
// any copy was saved).
struct EditedCopySource
{
    QString id;
    int KhHyZt = 0; // 0 customer, 1 member
    QString C_id;
    QString C_Name;
    QString Tel;
    QString CarNO;
    QString wxlb;
    QString cjh;
    QString CType;
    QString gzms;
    QString Date_Time;
    QString Settlement;
    QString Personnel_Name;
    QString bz;
    Currency Other_je;
    QString Begin_Date_Time;
    QString End_Date_Time;
};
// "打印维修单(虚开配件或维修)" for a settled repair bill: the edited copy window, modal; every
// outcome has been shown when it returns.
inline core::EntryPoint<void(const EditedCopySource &)> openEditedCopy{u"打印维修单(虚开配件或维修)"};

} // namespace repair

namespace repair {

// The current row of the dispatch query opened as the settlement's picker: KhHyZt with C_ID and
// CarNO of the chosen dispatch.
struct DocumentPick
{
    int KhHyZt = 0;
    QString partyId;
    QString plate;
};
// "派工单" as a picker of open dispatches: the chosen one, nothing when cancelled.
std::optional<DocumentPick> openDispatchPicker(QWidget *parent);

} // namespace repair
