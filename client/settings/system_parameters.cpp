/*
 * Carries the shop-wide settings between two database tables and one struct: the SELECT texts
 * fetch the columns, readSystemParameters copies them in, and systemSettingsPacket turns the
 * struct into table, column and value entries. Each column name therefore stands in three places,
 * and a new setting has to be added to all three and to the struct. Values are saved as text:
 * switches as "1" or "0", counts as decimal digits, amounts in their wire form.
 */
#include "settings/system_parameters.h"

#include <client_dataset.h>
#include <master_data/member_parameters.h>

using namespace Qt::Literals::StringLiterals;

namespace settings {

namespace {

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

QString number(int n)
{
    return QString::number(n);
}

// The field's value is narrowed to int, so a stored number must fit that range.
int integer(ClientDataSet &row, QStringView name)
{
    return int(row.FieldByName(name).asInteger());
}

bool flagOf(ClientDataSet &row, QStringView name)
{
    return row.FieldByName(name).asBoolean();
}

} // namespace

QString systemSetupSql()
{
    // No WHERE and no ORDER BY: the table is treated as a single row, and the reader takes the
    // first.
    return u"SELECT CarID, PurchasePrice_TS, P_MinimumPrice_TS, Fkc, CK_TS, spid, SMS_TX, jfje, jfjf, Setup_ygxx, "
           "set_xscb, Setup_Mrkh, Setup_Kcdb, Setup_Kcdb_Cbj, Setup_Xyed, Setup_lc, Setup_byrq FROM Sys_Setup"_s;
}

QString systemParameterSql()
{
    return u"SELECT xsw, MemberBirthday_Remind, MemberMaturity_Remind, MemberReturn_Remind, MemberNursing_Remind, "
           "hf_Remind, by_Remind, Khqk_Remind FROM Sys_Parameter"_s;
}

void readSystemParameters(SystemParameters &p, ClientDataSet &setup, ClientDataSet &parameters)
{
    // The cursor may stand anywhere, so it is moved before the reads. With no row, a fresh struct
    // keeps its defaults, such as 5000 for serviceKilometres and 6 for serviceMonths.
    setup.First();
    if (!setup.IsEmpty()) {
        p.plateStart = setup.FieldByName(u"CarID").asString();
        p.priceDifference = setup.FieldByName(u"PurchasePrice_TS").asCurrency();
        p.minimumPriceWarning = flagOf(setup, u"P_MinimumPrice_TS");
        p.stockMayGoNegative = flagOf(setup, u"Fkc");
        p.issueWarning = flagOf(setup, u"CK_TS");
        p.autoPartCode = flagOf(setup, u"spid");
        p.smsWindow = flagOf(setup, u"SMS_TX");
        p.pointsAmount = setup.FieldByName(u"jfje").asCurrency();
        p.pointsEarned = setup.FieldByName(u"jfjf").asCurrency();
        p.ownStaffOnly = flagOf(setup, u"Setup_ygxx");
        p.noSaleBelowCost = flagOf(setup, u"set_xscb");
        p.ownCustomersOnly = flagOf(setup, u"Setup_Mrkh");
        p.transferReview = flagOf(setup, u"Setup_Kcdb");
        p.transferAtCost = flagOf(setup, u"Setup_Kcdb_Cbj");
        // Read as a number and not through flagOf, because the rule is a code and not a switch.
        p.creditLimitRule = integer(setup, u"Setup_Xyed");
        p.serviceKilometres = integer(setup, u"Setup_lc");
        p.serviceMonths = integer(setup, u"Setup_byrq");
    }
    // Handled apart from the first table, so an empty Sys_Setup does not keep these values from
    // loading.
    parameters.First();
    if (!parameters.IsEmpty()) {
        p.decimals = integer(parameters, u"xsw");
        p.birthdayDays = integer(parameters, u"MemberBirthday_Remind");
        p.maturityDays = integer(parameters, u"MemberMaturity_Remind");
        p.insuranceDays = integer(parameters, u"MemberReturn_Remind");
        p.inspectionDays = integer(parameters, u"MemberNursing_Remind");
        p.visitDays = integer(parameters, u"hf_Remind");
        p.serviceDays = integer(parameters, u"by_Remind");
        p.debtDays = integer(parameters, u"Khqk_Remind");
    }
}

// Writes all settings, changed or not. Fill the struct with readSystemParameters first, or
// defaults would go out over stored values.
DataPacket systemSettingsPacket(const SystemParameters &p)
{
    DataPacket packet = master_data::settingsPacket();
    const QString setup = u"Sys_Setup"_s;
    // Captures the packet by reference, so each call appends to the one that is returned.
    const auto add = [&packet](const QString &table, const QString &column, const QString &value) {
        master_data::addSetting(packet, table, column, value);
    };
    add(setup, u"CarID"_s, p.plateStart);
    add(setup, u"PurchasePrice_TS"_s, p.priceDifference.toWire());
    add(setup, u"P_MinimumPrice_TS"_s, flag(p.minimumPriceWarning));
    add(setup, u"Fkc"_s, flag(p.stockMayGoNegative));
    add(setup, u"CK_TS"_s, flag(p.issueWarning));
    add(setup, u"spid"_s, flag(p.autoPartCode));
    add(setup, u"SMS_TX"_s, flag(p.smsWindow));
    add(setup, u"jfje"_s, p.pointsAmount.toWire());
    add(setup, u"jfjf"_s, p.pointsEarned.toWire());
    add(setup, u"Setup_ygxx"_s, flag(p.ownStaffOnly));
    add(setup, u"set_xscb"_s, flag(p.noSaleBelowCost));
    add(setup, u"Setup_Mrkh"_s, flag(p.ownCustomersOnly));
    add(setup, u"Setup_Kcdb"_s, flag(p.transferReview));
    add(setup, u"Setup_Kcdb_Cbj"_s, flag(p.transferAtCost));
    add(setup, u"Setup_Xyed"_s, number(p.creditLimitRule));
    add(setup, u"Setup_lc"_s, number(p.serviceKilometres));
    add(setup, u"Setup_byrq"_s, number(p.serviceMonths));
    const QString parameters = u"Sys_Parameter"_s;
    // The packet carries the result of savedDecimals, not p.decimals itself; the other counts go
    // out unchanged.
    add(parameters, u"xsw"_s, number(master_data::savedDecimals(p.decimals)));
    add(parameters, u"MemberBirthday_Remind"_s, number(p.birthdayDays));
    add(parameters, u"MemberMaturity_Remind"_s, number(p.maturityDays));
    add(parameters, u"MemberReturn_Remind"_s, number(p.insuranceDays));
    add(parameters, u"MemberNursing_Remind"_s, number(p.inspectionDays));
    add(parameters, u"hf_Remind"_s, number(p.visitDays));
    add(parameters, u"by_Remind"_s, number(p.serviceDays));
    add(parameters, u"Khqk_Remind"_s, number(p.debtDays));
    return packet;
}

} // namespace settings
