/*
 * Builds the queries, checks and packets for staff records and their commission settings. The
 * staff part pairs staffRefusal with staffPacket; the commission part reads tiers with tiersSql,
 * checks and describes them with tierRefusal and tierDescription, and sends the mode in
 * commissionHeader. The functions keep no state, and the packet columns are set by position, so a
 * field list and its index numbers have to change together.
 */
#include "master_data/staff.h"

#include "master_data/list_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

std::optional<StaffRefusal> staffRefusal(const StaffMember &member, bool branchShown)
{
    if (member.code.trimmed().isEmpty()) {
        return StaffRefusal{u"员工编号不能为空，请重新输入！"_s, StaffField::Code};
    }
    if (member.name.trimmed().isEmpty()) {
        return StaffRefusal{u"员工姓名不能为空，请重新输入！"_s, StaffField::Name};
    }
    // The branch counts only while its list is shown. With the list hidden it stays empty, and
    // testing it then would block the save.
    if (branchShown && member.branch.trimmed().isEmpty()) {
        return StaffRefusal{u"所属分店不能为空，请重新输入！"_s, StaffField::Branch};
    }
    return std::nullopt;
}

DataPacket staffPacket(const StaffMember &member)
{
    DataPacket packet({{u"Personnel_id"_s, FieldType::String, 50},
                       {u"Personnel_Name"_s, FieldType::String, 50},
                       {u"Personnel_NameShort"_s, FieldType::String, 50},
                       {u"Personnel_Section"_s, FieldType::String, 50},
                       {u"Personnel_Stop"_s, FieldType::Boolean, 0},
                       {u"Personnel_Repair"_s, FieldType::Boolean, 0},
                       {u"Personnel_Group"_s, FieldType::String, 50},
                       {u"Personnel_BZ"_s, FieldType::String, 250},
                       {u"Personnel_Tc"_s, FieldType::Integer, 0},
                       {u"Personnel_Tc_Je"_s, FieldType::Currency, 0},
                       {u"Chain_Name"_s, FieldType::String, 50}});
    const int row = packet.appendRow();
    packet.setText(row, 0, member.code.trimmed());
    packet.setText(row, 1, member.name.trimmed());
    // Column 2, the short name, is passed over here, and so are 5, 6, 8 and 9 below; these columns
    // stay null in the row.
    packet.setText(row, 3, member.section);
    packet.setBoolean(row, 4, member.stopped);
    packet.setText(row, 7, member.remark);
    packet.setText(row, 10, member.branch);
    return packet;
}

QString branchNamesSql()
{
    return u"SELECT Chain_Name, Chain_ID FROM Chain ORDER BY Chain_ID"_s;
}

QString staffListSql(bool showStopped, const QString &filter)
{
    // The test on Personnel_id also drops null codes, and it gives the optional conditions below a
    // WHERE to extend with AND.
    QString sql = u"SELECT Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Section, Personnel_Stop, "
                  "Chain_Name, Personnel_BZ, Personnel_Tc, Personnel_Tc_Je FROM PersonnelBasic "
                  "WHERE Personnel_id <> ''"_s;
    if (!showStopped) {
        sql += u" AND Personnel_Stop = 0"_s;
    }
    const QString text = filter.trimmed();
    if (!text.isEmpty()) {
        sql += u" AND "_s + anyColumnContains({u"Personnel_id", u"Personnel_Name", u"Personnel_NameShort"}, text);
    }
    return sql + u" ORDER BY Personnel_id"_s;
}

QString toggleStopSql(const QString &code)
{
    // The database flips the value it holds, so the caller need not know the current state: 0
    // becomes 1, and anything else becomes 0.
    return u"UPDATE PersonnelBasic SET Personnel_Stop = CASE WHEN Personnel_Stop = 0 THEN 1 ELSE 0 END "
           "WHERE Personnel_id = %1"_s.arg(sql::quoted(code));
}

QString tiersSql(const QString &code, CommissionMode mode)
{
    // Mode 2, percentage tiers, reads kind 0; every other mode reads kind 1, so the query only
    // makes sense for the two tier modes, 2 and 4.
    const int kind = mode == CommissionMode::PercentageTiers ? 0 : 1;
    return u"SELECT Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz FROM Personnel_Tc WHERE Personnel_id = %1 AND Tc_zt = %2 "
           "ORDER BY Tc_SX"_s.arg(sql::quoted(code))
               .arg(kind);
}

QList<FieldDef> tierFields()
{
    // The same five columns in the same order as tiersSql selects them.
    return {{u"Tc_SX"_s, FieldType::Currency, 0},
            {u"Tc_XX"_s, FieldType::Currency, 0},
            {u"Tc_zt"_s, FieldType::Integer, 0},
            {u"Tc_JE"_s, FieldType::Currency, 0},
            {u"Tc_bz"_s, FieldType::String, 100}};
}

QString tierRefusal(Currency low, Currency high)
{
    return high < low ? u"等级下限不能大于等级上限！"_s : QString();
}

QString tierDescription(Currency low, Currency high, Currency value, bool percentage)
{
    // The four-argument arg replaces all the markers in one pass, so a percent sign in the last
    // argument is not taken for another marker. Bounds of 100 and 200 with a fixed 5 read
    // 100.00至200.00元提成5.00元.
    return u"%1至%2元提成%3%4"_s.arg(low.toString(2), high.toString(2), value.toString(2),
                                     percentage ? u"%"_s : u"元"_s);
}

DataPacket commissionHeader(const QString &code, const QString &name, CommissionMode mode, Currency profitShare)
{
    DataPacket packet({{u"Personnel_id"_s, FieldType::String, 50},
                       {u"Personnel_Name"_s, FieldType::String, 50},
                       {u"zt"_s, FieldType::Integer, 0},
                       {u"Personnel_Tc_Je"_s, FieldType::Currency, 0}});
    const int row = packet.appendRow();
    packet.setText(row, 0, code);
    packet.setText(row, 1, name);
    packet.setInteger(row, 2, int(mode));
    // In the other modes a zero is sent, not null, so a profit share left over in the caller's
    // value does not reach the packet.
    packet.setCurrency(row, 3, mode == CommissionMode::ProfitShare ? profitShare : Currency());
    return packet;
}

} // namespace master_data
