// The member-side parameters: the values of Sys_Parameter and the card-reader columns of Sys_Setup
// that "系统参数" saves, their checks, and the packet of Update_Settings. No widgets.
#pragma once

#include <QString>
#include <array>
#include <data_packet.h>

namespace master_data {

// The member search fields of SelectTJ, by position: card number, name, name short code, phone,
// remark, inner number of an ID card, plate.
inline constexpr int searchFieldCount = 7;
using SearchFields = std::array<bool, searchFieldCount>;
QString searchFieldsText(const SearchFields &fields);
// A character "1" ticks its field; an empty or short text leaves the rest unticked.
SearchFields searchFieldsOf(const QString &text);

enum class IcCard { Contact4442 = 0, ContactlessM1 = 1 };

struct MemberParameters
{
    int birthdayDays = 0;    // MemberBirthday_Remind
    int maturityDays = 0;    // MemberMaturity_Remind
    int insuranceDays = 0;   // MemberReturn_Remind
    int inspectionDays = 0;  // MemberNursing_Remind
    int visitDays = 0;       // hf_Remind
    int serviceDays = 0;     // by_Remind
    int decimals = 2;        // xsw
    bool useIdCard = false;  // UseID
    bool cardOnly = false;   // CreditCard
    bool clearAfter = false; // MemberClear
    bool fuzzySearch = true; // the opposite of FuzzySelect
    SearchFields searchFields{};
    bool icReader = false; // Sys_Setup.IC
    IcCard icCard = IcCard::Contact4442;
    int icPort = 0;     // 0 COM1, 1 COM2, 2 COM3, 3 USB
    QString icPassword; // trimmed, in clear
};

// More than 3 decimals are saved as 2.
int savedDecimals(int typed);
// "IC卡密码不能为空，请重新输入！", the length for the card type, or empty. Nothing is checked while
// the reader is off.
QString icPasswordRefusal(const MemberParameters &p);
// The packet of Update_Settings: one row per setting naming its table and column, the value as text.
DataPacket settingsPacket();
void addSetting(DataPacket &packet, const QString &table, const QString &column, const QString &value);
// The rows of Update_Settings for the screen TF_S_Parameter; the password goes scrambled.
DataPacket memberSettingsPacket(const MemberParameters &p, const QString &scrambledPassword);
// Sys_Parameter's row as the dialog shows it.
QString memberParametersSql();

} // namespace master_data
