/*
 * Builds the SQL text and the request packets behind the parts list; it neither runs a query nor
 * sends a packet itself. Text from outside goes through sql::quoted or sql::likeContains before it
 * joins a statement, except categoryCodes, which is pasted in as it comes and so has to arrive
 * quoted. The packets are filled by column position, so a field list and the index numbers below
 * it have to change together.
 */
#include "master_data/parts_list.h"

#include "master_data/part_record.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString partsListSql(const QString &search, bool showDisabled, const QString &categoryCodes)
{
    // The code is tested as plain text: only the empty text equals '' with or without case, and
    // PostgreSQL lowered both sides of the case-blind test for every part.
    QString sql = u"select a.P_ID, a.P_Name, a.P_NameShort, a.P_Type, a.P_Specifications, a.P_Tm, a.P_Brand, "
                  "a.P_Unit, a.Kc_SP, a.P_StockUp, a.P_StockDown, a.P_Address, a.hjwz, a.P_Sycx, a.P_zbq, a.P_BZ, "
                  "a.P_StopUse"_s;
    for (const char16_t *column : priceColumns) {
        sql += u", a."_s + QString::fromUtf16(column);
    }
    // The left join keeps a part whose category code has no Part_Class row; its cx is then null.
    sql += u", a.Lately_PurchasePrice, b.NoteName as cx, a.Tc as tc, a.Tc_Money from PartBasic a "
           "left join Part_Class b on a.P_Specifications = b.Child_Num where CAST(a.P_ID AS TEXT) <> ''"_s;
    if (!search.trimmed().isEmpty()) {
        const QString like = sql::likeContains(search) + QString::fromLatin1(sql::likeEscape);
        QStringList any;
        for (const char16_t *column : {u"P_ID", u"P_Name", u"P_NameShort", u"P_Type", u"P_Tm", u"P_Brand"}) {
            any << u"a."_s + QString::fromUtf16(column) + u" like "_s + like;
        }
        // The parentheses hold the alternatives together: "and" binds tighter than "or", so
        // without them the filters added below would limit only the P_Brand test.
        sql += u" and ("_s + any.join(u" or "_s) + u')';
    }
    if (!showDisabled) {
        sql += u" and a.P_StopUse = 0"_s;
    }
    if (!categoryCodes.isEmpty()) {
        sql += u" and a.P_Specifications in ("_s + categoryCodes + u')';
    }
    return sql + u" order by a.P_ID"_s;
}

QString stockDetailSql(const QString &code)
{
    return u"select id, P_ID, W_Name, Part_SL, Part_CB, Part_SL * Part_CB as Part_ZJE from Stock where P_ID = "_s +
           sql::quoted(code) + u" order by W_Name"_s;
}

QString categoryPartCountSql(const QString &categoryCode)
{
    return u"select count(*) from PartBasic where P_Specifications = "_s + sql::quoted(categoryCode);
}

QString deleteQuestion(int selected)
{
    return u"是否要删除选中的["_s + QString::number(selected) + u"]条配件信息?"_s;
}

DataPacket codePacket(const QStringList &codes, const QString &field)
{
    DataPacket p({{field, FieldType::String, 50}});
    for (const QString &code : codes) {
        p.setText(p.appendRow(), 0, code);
    }
    return p;
}

QStringList priceSources()
{
    // The blank first entry makes an entry's index equal to its source number: 1 to 9 for the
    // prices and 10, costSource, for the cost price.
    QStringList sources{QString()};
    for (const char16_t *caption : priceCaptions) {
        sources << QString::fromUtf16(caption);
    }
    return sources << u"成本价"_s;
}

qint64 valueForOperator(QChar op)
{
    // Both starting values leave a price as it is: 100 % of 80 is 80, and so is 80 plus or minus
    // 0.
    return op == u'*' ? 100 : 0;
}

QString batchQuestion(int parts)
{
    return u"您确定要对当前选中的"_s + QString::number(parts) + u"个商品进行调价吗？"_s;
}

DataPacket batchPacket(const QList<PriceRule> &rules, const QStringList &codes)
{
    DataPacket p({{u"Target"_s, FieldType::Integer},
                  {u"Source"_s, FieldType::Integer},
                  {u"Op"_s, FieldType::String, 1},
                  {u"Value"_s, FieldType::Integer},
                  {u"P_ID"_s, FieldType::String, 50}});
    p.reserveRows(int(rules.size() + codes.size()));
    for (const PriceRule &rule : rules) {
        const int r = p.appendRow();
        p.setInteger(r, 0, rule.target);
        p.setInteger(r, 1, rule.source);
        p.setText(r, 2, QString(rule.op));
        p.setInteger(r, 3, rule.value);
    }
    // A part row sets P_ID alone and a rule row everything but P_ID, so 2 rules and 30 parts
    // travel as 32 rows of one packet.
    for (const QString &code : codes) {
        p.setText(p.appendRow(), 4, code);
    }
    return p;
}

QString categoryRatesSql(const QString &categoryCode)
{
    const QString code = sql::quoted(categoryCode);
    // The category test belongs in the join condition. In a where clause it would drop the member
    // types without a stored rate, whose h.P_ID is null, and coalesce would have nothing to turn
    // into 1.
    return u"select t.M_T_Name, coalesce(h.dzl, 1) as Dzl from Member_Type t left join Part_Class_Hyzk h "
           "on h.M_T_Name = t.M_T_Name and h.P_ID = "_s +
           code + u" order by t.M_T_Name"_s;
}

QString rateRefusal(const QString &memberType, double rate)
{
    if (rate > 0 && rate <= 1) {
        return {};
    }
    return u"会员类型“%1”的折扣率必须大于0且不大于1"_s.arg(memberType);
}

} // namespace master_data
