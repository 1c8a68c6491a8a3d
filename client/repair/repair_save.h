// The save of the quick repair order without its widgets: the checks of "保存(F5)" in their order,
// the customer's credit limit, and the header row both saves send.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <currency.h>
#include <optional>

class ClientDataSet;

namespace repair {

// What the checks read from the screen.
struct SaveChecks
{
    int serviceLines = 0;
    int partLines = 0;
    QString name; // the name field
    QString handler;
    QString paymentMethod;
    QString category; // 维修类别
    QString plate;
    bool member = false;
    bool deductionEnabled = false;
    bool deductionTicked = false;
    Currency debt;
};

// The control that takes the focus after a refusal.
enum class SaveField { ServiceGrid, Name, Handler, PaymentMethod, Category, Plate, Paid };

struct SaveRefusal
{
    QString message;
    SaveField focus;
};

// The first of the nine checks before the plate registration that fails; nothing when the bill may
// go on to the registration and the save-mode question.
std::optional<SaveRefusal> saveRefusal(const SaveChecks &c);

// The credit limit of a customer's settlement. Only a bill that adds debt is checked. By
// Sys_Setup.Setup_Xyed: 0 asks, 1 refuses; a value the shop cannot have chosen refuses as well,
// since an unknown rule must not let a bill past the limit.
enum class CreditVerdict { Pass, Ask, Refuse };
struct CreditCheck
{
    Currency limit;            // C_Xyed; 0 = no limit
    bool balanceIsDebt = true; // the balance caption reads "客户欠款："
    Currency existingDebt;     // the balance field
    Currency billDebt;
    int setupXyed = 0;
};
CreditVerdict creditVerdict(const CreditCheck &c);

// Everything the header row carries besides the amounts.
struct RepairHeader
{
    QDate billDate;
    QTime clock; // the time of the save
    bool member = false;
    QString counterpartyId, name, linkman, phone;
    QString plate, brandAndModel, category, handler, receptionist, colour;
    QString paymentMethod, remark;
    QString operatorId, operatorName, branchId;
    QString quotationId, temporaryId;
    QDateTime begin, end;
    QString fuel;
    int mileage = 0;
    QString senderPhone, fault, engineNo, vin;
    std::optional<QDate> nextService; // when "下次保养" is ticked
    int nextMileage = 0;
    QString insurer, assessor;
    std::optional<QDate> repaymentDate; // when "还款日期" is ticked
};

struct RepairAmounts;
// Empties CDS_Dj, recreates it and appends its one row. The deduction is sent only when its box
// is ticked, the repayment date only with a debt.
void fillHeader(ClientDataSet &CDS_Dj, const RepairHeader &h, const RepairAmounts &a);

} // namespace repair
