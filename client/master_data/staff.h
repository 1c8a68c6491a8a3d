// Staff (table PersonnelBasic) and their commission settings: the list's SQL text, the editors'
// checks and the packets of Update_ygxx and Update_ygxx_tc. No widgets.
#pragma once

#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace master_data {

struct StaffMember
{
    QString code; // Personnel_id
    QString name;
    QString section;
    bool stopped = false;
    QString remark;
    QString branch; // Chain_Name; empty when the editor hides its branch list
};

// The field a refusal of the staff editor puts the focus on.
enum class StaffField { Code, Name, Branch };
struct StaffRefusal
{
    QString text;
    StaffField field;
};
// The first of "员工编号不能为空，请重新输入！", "员工姓名不能为空，请重新输入！" and, while the branch
// list is shown, "所属分店不能为空，请重新输入！"; nullopt when the member can be saved.
std::optional<StaffRefusal> staffRefusal(const StaffMember &member, bool branchShown);

// The packet of Update_ygxx; the commission columns travel unset (null).
DataPacket staffPacket(const StaffMember &member);

QString branchNamesSql();
// Staff with a code, stopped ones only when asked, matching the text anywhere in code, name or
// short code when it is not empty.
QString staffListSql(bool showStopped, const QString &filter);
QString toggleStopSql(const QString &code);

// Commission modes (Personnel_Tc).
enum class CommissionMode { None = 0, PerPart = 1, PercentageTiers = 2, ProfitShare = 3, FixedTiers = 4 };

// The tiers of the mode's list (Tc_zt 0 percentage, 1 fixed amount) in order of their lower bound.
QString tiersSql(const QString &code, CommissionMode mode);
// The empty tier list: Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz.
QList<FieldDef> tierFields();

// "等级下限不能大于等级上限！" when the lower bound (Tc_SX) exceeds the upper (Tc_XX), else empty.
// Both are compared exactly; equal bounds cover that one amount.
QString tierRefusal(Currency low, Currency high);
// "0.00至5000.00元提成3.00%" (a percentage) or "…元提成20.00元" (a fixed amount).
QString tierDescription(Currency low, Currency high, Currency value, bool percentage);

// The header packet of Update_ygxx_tc; the profit share only travels in mode 3.
DataPacket commissionHeader(const QString &code, const QString &name, CommissionMode mode, Currency profitShare);

} // namespace master_data
