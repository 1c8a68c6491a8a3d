/*
 * Builds the member queries of two pickers and copies the current row into a plain struct. The
 * general picker always starts from a WHERE clause and adds conditions to it, while the drop-down
 * wraps a query it is given. Both leave the matching of the search text to anyColumnContains.
 */
#include "pickers/member_picker.h"

#include "pickers/picker_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString memberPickerSql(const QString &search, const QString &type)
{
    // The inner join supplies both rates, so a member whose M_Type has no row in Member_Type is
    // not listed.
    QString sql = u"SELECT m.M_ID, m.M_Name, m.M_CarNo, m.M_Type, m.M_Integral, m.M_Money, m.M_Consume, m.Add_RQ, "
                  "m.M_Sex, m.M_Birthday, m.End_Data, m.M_Tel, m.M_Credentials, m.M_Address, m.M_Bz, m.M_State, "
                  "t.Dzl AS dzl, t.Dzl_Wx "
                  "FROM Member m JOIN Member_Type t ON t.M_T_Name = m.M_Type WHERE m.M_State = 0"_s;
    sql += anyColumnContains(
        {u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_Tel"_s, u"m.M_CarNo"_s, u"m.M_U_ID"_s}, search);
    if (!type.isEmpty()) {
        sql += u" AND m.M_Type = "_s + sql::quoted(type);
    }
    return sql + u" ORDER BY m.M_ID"_s;
}

QString dropDownMembersSql(const QString &allMembers, const QString &search)
{
    const QString narrowed = anyColumnContains({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_CarNo"_s}, search);
    // Without a search condition the shared query goes back untouched, including whatever order it
    // has.
    if (narrowed.isEmpty()) {
        return allMembers;
    }
    // anyColumnContains begins with " AND "; the shared query has no condition of its own.
    return u"SELECT * FROM ("_s + allMembers + u") m WHERE 1 = 1"_s + narrowed + u" ORDER BY M_ID"_s;
}

ChosenMember chosenMember(ClientDataSet &rows)
{
    // dzl and Dzl_Wx come from the joined type, so a row of the Member table alone is not enough
    // here.
    ChosenMember m;
    m.card = rows.FieldByName(u"M_ID").asString();
    m.name = rows.FieldByName(u"M_Name").asString();
    m.tel = rows.FieldByName(u"M_Tel").asString();
    m.type = rows.FieldByName(u"M_Type").asString();
    m.partsRate = rows.FieldByName(u"dzl").asFloat();
    m.itemsRate = rows.FieldByName(u"Dzl_Wx").asFloat();
    m.points = rows.FieldByName(u"M_Integral").asInteger();
    m.balance = rows.FieldByName(u"M_Money").asCurrency();
    return m;
}

} // namespace pickers
