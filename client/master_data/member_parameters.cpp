/*
 * Checks the member-side parameters and turns them into rows of table, column and value, all as
 * text. memberSettingsPacket starts from the empty packet of settingsPacket and appends one row
 * per setting through addSetting, with flags as "1" or "0" and the search fields as a string of
 * such digits. The checks stand apart: building the packet does not call icPasswordRefusal, so a
 * caller has to ask it first.
 */
#include "master_data/member_parameters.h"

using namespace Qt::Literals::StringLiterals;

namespace master_data {

namespace {

constexpr int maxDecimals = 3;
constexpr int fallbackDecimals = 2;
constexpr int contactPasswordLength = 6;
constexpr int contactlessPasswordLength = 12;

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

QString searchFieldsText(const SearchFields &fields)
{
    QString text;
    for (const bool on : fields) {
        text += on ? u'1' : u'0';
    }
    return text;
}

// The array starts all false, so "101" ticks the first and third fields and leaves the other five
// off. Characters after the seventh are ignored, and any character but "1" means off.
SearchFields searchFieldsOf(const QString &text)
{
    SearchFields fields{};
    for (int i = 0; i < searchFieldCount && i < text.size(); ++i) {
        fields[i] = text[i] == u'1';
    }
    return fields;
}

// This is not a clamp to the maximum: 3 stays 3, but 4 becomes 2.
int savedDecimals(int typed)
{
    return typed > maxDecimals ? fallbackDecimals : typed;
}

QString icPasswordRefusal(const MemberParameters &p)
{
    if (!p.icReader) {
        return {};
    }
    // Lengths are measured after trimming, so blanks around the password do not count towards the
    // 6 or 12 characters.
    const QString password = p.icPassword.trimmed();
    if (password.isEmpty()) {
        return u"IC卡密码不能为空，请重新输入！"_s;
    }
    if (p.icCard == IcCard::Contact4442 && password.size() != contactPasswordLength) {
        return u"IC卡密码必须是6位，请重新输入！"_s;
    }
    if (p.icCard == IcCard::ContactlessM1 && password.size() != contactlessPasswordLength) {
        return u"IC卡密码必须是12位，请重新输入！"_s;
    }
    return {};
}

DataPacket settingsPacket()
{
    return DataPacket({{u"Table"_s, FieldType::String, 50},
                       {u"Column"_s, FieldType::String, 50},
                       {u"Value"_s, FieldType::String, 1000}});
}

void addSetting(DataPacket &packet, const QString &table, const QString &column, const QString &value)
{
    // Values are written by position, so the column order in settingsPacket must stay table,
    // column, value.
    const int r = packet.appendRow();
    packet.setText(r, 0, table);
    packet.setText(r, 1, column);
    packet.setText(r, 2, value);
}

DataPacket memberSettingsPacket(const MemberParameters &p, const QString &scrambledPassword)
{
    DataPacket packet = settingsPacket();
    auto add = [&packet](const QString &table, const QString &column, const QString &value) {
        addSetting(packet, table, column, value);
    };
    const QString parameters = u"Sys_Parameter"_s;
    add(parameters, u"MemberBirthday_Remind"_s, QString::number(p.birthdayDays));
    add(parameters, u"MemberMaturity_Remind"_s, QString::number(p.maturityDays));
    add(parameters, u"MemberReturn_Remind"_s, QString::number(p.insuranceDays));
    add(parameters, u"MemberNursing_Remind"_s, QString::number(p.inspectionDays));
    add(parameters, u"hf_Remind"_s, QString::number(p.visitDays));
    add(parameters, u"by_Remind"_s, QString::number(p.serviceDays));
    add(parameters, u"xsw"_s, QString::number(savedDecimals(p.decimals)));
    add(parameters, u"UseID"_s, flag(p.useIdCard));
    add(parameters, u"CreditCard"_s, flag(p.cardOnly));
    add(parameters, u"MemberClear"_s, flag(p.clearAfter));
    // Stored inverted: fuzzy search switched on is written as "0". Code that loads the column has
    // to invert it again.
    add(parameters, u"FuzzySelect"_s, flag(!p.fuzzySearch));
    add(parameters, u"SelectTJ"_s, searchFieldsText(p.searchFields));
    // Fixed by this screen.
    add(parameters, u"SavePhoto"_s, flag(false));
    add(parameters, u"Stock"_s, flag(true));
    add(parameters, u"mrhm"_s, QString());
    add(parameters, u"ygtc"_s, u"0"_s);
    add(parameters, u"SMS_Tx"_s, flag(true));
    add(parameters, u"Telephone"_s, flag(false));
    const QString setup = u"Sys_Setup"_s;
    add(setup, u"IC"_s, flag(p.icReader));
    add(setup, u"IC_LX"_s, QString::number(int(p.icCard)));
    add(setup, u"IC_DK"_s, QString::number(p.icPort));
    // The password comes from the parameter; p.icPassword is in clear and must not be written
    // here.
    add(setup, u"IC_MM"_s, scrambledPassword);
    return packet;
}

// Selects the twelve Sys_Parameter columns that the dialog can change; the ones
// memberSettingsPacket fills with fixed values are left out.
QString memberParametersSql()
{
    return u"SELECT MemberBirthday_Remind, MemberMaturity_Remind, MemberReturn_Remind, MemberNursing_Remind, "
           "hf_Remind, by_Remind, xsw, UseID, CreditCard, MemberClear, FuzzySelect, SelectTJ FROM Sys_Parameter"_s;
}

} // namespace master_data
