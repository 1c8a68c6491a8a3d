// The shop-wide switches and defaults of "参数设置": the columns of Sys_Setup and Sys_Parameter it
// shows, the queries that read them and the packet of Update_Settings that saves them. No widgets.
#pragma once

#include <QString>
#include <currency.h>
#include <data_packet.h>

class ClientDataSet;

namespace settings {

struct SystemParameters
{
    QString plateStart;           // CarID
    Currency priceDifference;     // PurchasePrice_TS; 0 means no warning
    bool minimumPriceWarning{};   // P_MinimumPrice_TS
    bool stockMayGoNegative{};    // Fkc
    bool issueWarning{};          // CK_TS
    bool autoPartCode{};          // spid
    bool smsWindow{};             // SMS_TX
    Currency pointsAmount;        // jfje: the amount spent ...
    Currency pointsEarned;        // jfjf: ... earns these points
    bool ownStaffOnly{};          // Setup_ygxx
    bool noSaleBelowCost{};       // set_xscb
    bool ownCustomersOnly{};      // Setup_Mrkh
    bool transferReview{};        // Setup_Kcdb
    bool transferAtCost{};        // Setup_Kcdb_Cbj
    int creditLimitRule = 0;      // Setup_Xyed: 0 warn and save, 1 warn and refuse
    int serviceKilometres = 5000; // Setup_lc
    int serviceMonths = 6;        // Setup_byrq
    int decimals = 2;             // xsw
    int birthdayDays = 0;         // MemberBirthday_Remind
    int maturityDays = 0;         // MemberMaturity_Remind
    int insuranceDays = 0;        // MemberReturn_Remind
    int inspectionDays = 0;       // MemberNursing_Remind
    int visitDays = 0;            // hf_Remind
    int serviceDays = 0;          // by_Remind
    int debtDays = 0;             // Khqk_Remind
};

QString systemSetupSql();
QString systemParameterSql();
// The stored values over `p`: the first row of each query; a missing row leaves its part as it was.
void readSystemParameters(SystemParameters &p, ClientDataSet &setup, ClientDataSet &parameters);
// The rows of Update_Settings for the screen TF_Set_Parameter.
DataPacket systemSettingsPacket(const SystemParameters &p);

} // namespace settings
