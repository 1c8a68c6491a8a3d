/*
 * Builds the queries, checks and packets for service items and their member discounts, as plain
 * functions without shared state. An editor is expected to pass itemRefusal before itemPacket,
 * which trims but does not check. The packet columns are set by position, so the field lists and
 * the index numbers belong together.
 */
#include "master_data/service_items.h"

#include "master_data/list_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString itemsSql(const QString &search, bool showDisabled)
{
    // The condition 1 = 1 lets each optional filter below start with AND. The ELSE branch gives 通用
    // for 0, for null and for other unlisted values of MrORWx.
    QString sql = u"SELECT R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ, R_Zt, R_Jf, tID, "
                  "MrORWx, CASE MrORWx WHEN 1 THEN '维修专用' WHEN 2 THEN '美容专用' ELSE '通用' END AS wxmr "
                  "FROM RepairBasic WHERE 1 = 1"_s;
    if (!showDisabled) {
        sql += u" AND R_Zt = 0"_s;
    }
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        sql += u" AND "_s + anyColumnContains({u"R_ID", u"R_Name", u"R_NameShort"}, text);
    }
    return sql + u" ORDER BY tID"_s;
}

QString sameNameCountSql(const QString &name, const QString &exceptCode)
{
    QString sql = u"SELECT COUNT(*) AS n FROM RepairBasic WHERE R_Name = %1"_s.arg(sql::quoted(name.trimmed()));
    // An item being edited leaves itself out; otherwise saving it under its unchanged name would
    // count as a duplicate.
    if (!exceptCode.isEmpty()) {
        sql += u" AND R_ID <> %1"_s.arg(sql::quoted(exceptCode));
    }
    return sql;
}

QString itemRefusal(const ServiceItem &item)
{
    if (item.code.trimmed().isEmpty()) {
        return u"服务编码不能为空，请重新输入！"_s;
    }
    if (item.name.trimmed().isEmpty()) {
        return u"服务名称不能为空，请重新输入！"_s;
    }
    return {};
}

DataPacket itemPacket(const ServiceItem &item)
{
    DataPacket p({{u"R_ID"_s, FieldType::String, 50},
                  {u"R_Name"_s, FieldType::String, 100},
                  {u"Man_Haur"_s, FieldType::Integer},
                  {u"R_Expense"_s, FieldType::Currency},
                  {u"R_FetchMoney"_s, FieldType::Currency},
                  {u"R_BZ"_s, FieldType::String, 100},
                  {u"R_Jf"_s, FieldType::Currency},
                  {u"MrORWx"_s, FieldType::Integer}});
    const int r = p.appendRow();
    p.setText(r, 0, item.code.trimmed());
    p.setText(r, 1, item.name.trimmed());
    p.setInteger(r, 2, item.hours);
    p.setCurrency(r, 3, item.price);
    p.setCurrency(r, 4, item.commission);
    p.setText(r, 5, item.remark);
    p.setCurrency(r, 6, item.pointsBase);
    p.setInteger(r, 7, int(item.usage));
    return p;
}

DataPacket codeListPacket(const QStringList &codes)
{
    DataPacket p({{u"R_ID"_s, FieldType::String, 50}});
    for (const QString &code : codes) {
        p.setText(p.appendRow(), 0, code);
    }
    return p;
}

QString discountsSql(const QString &code)
{
    // One arg call fills both places of %1. R_ID is selected from that literal and not from
    // Items_Hyzk, where it is null for a member type without a stored rate.
    return u"SELECT t.M_T_Name, COALESCE(i.dzl, 1) AS Dzl, %1 AS R_ID FROM Member_Type t LEFT JOIN Items_Hyzk i "
           "ON i.M_T_Name = t.M_T_Name AND i.R_ID = %1 ORDER BY t.M_T_Name"_s.arg(sql::quoted(code));
}

QString discountRefusal(const QString &memberType, double rate)
{
    // The lower bound is excluded and the upper one included: 0.85 and 1 pass, 0 and 1.2 are
    // refused.
    if (rate > 0 && rate <= 1) {
        return {};
    }
    return u"会员类型“%1”的折扣率必须大于0且不大于1"_s.arg(memberType);
}

Currency importedAmount(const QString &cell)
{
    return Currency::parse(cell.trimmed()).value_or(Currency());
}

} // namespace master_data
