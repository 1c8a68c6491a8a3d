// What the repair screens open of the workshop's lists and of one another, as typed entry points
// and functions. The quick repair order calls the category and fault lists and the temporary
// repair bill list through these, never their screens.
#pragma once

#include <QString>
#include <QStringList>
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

} // namespace repair
