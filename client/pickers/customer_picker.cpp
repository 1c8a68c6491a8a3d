/*
 * Builds the query behind the customer list and copies a chosen row into a ChosenCustomer.
 * ownCustomersOf() supplies the handler restriction that customerPickerSql() takes, and
 * chosenCustomer() reads the result by column name, so the aliases in the SELECT and the names
 * read there must change together.
 */
#include "pickers/customer_picker.h"

#include "pickers/picker_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString customerPickerSql(const QString &search, const QString &categoryCodes, const QString &ownHandler)
{
    // The left join keeps customers whose category has no match. A price level of 2 reads '批发价格2';
    // NULL or a number outside 1 to 4 falls to '零售价'. PJ_zk is selected twice, so the sales rate
    // and the parts rate carry the same value.
    QString sql = u"SELECT t.NoteName, c.C_ID, c.C_Name, c.C_NameShort, c.C_Type, c.C_Linkman, c.C_Tel, c.C_Address, "
                  "c.C_ZT, c.C_Stop, c.C_Money, c.M_ID, c.C_Birthday, c.C_BZ, c.Customer_Qcje, c.PJ_zk AS xszk, "
                  "c.C_Personnel_Name, c.mr, c.mrsj, c.CarNO, c.PJ_zk AS pj_zk, c.WX_zk AS wx_zk, c.C_Jf AS c_jf, "
                  "c.C_Xyed, CASE c.mrsj WHEN 1 THEN '批发价格1' WHEN 2 THEN '批发价格2' WHEN 3 THEN '批发价格3' "
                  "WHEN 4 THEN '最近售价' ELSE '零售价' END AS mrsjbz "
                  "FROM CustomerBasic c LEFT JOIN Customer_Type t ON c.C_Type = t.Child_Num "
                  "WHERE c.C_ID <> '' AND c.C_Stop = 0"_s;
    sql += anyColumnContains({u"c.C_ID"_s, u"c.C_Name"_s, u"c.C_NameShort"_s, u"c.C_Tel"_s, u"c.CarNO"_s, u"c.M_ID"_s},
                             search);
    if (!categoryCodes.isEmpty()) {
        // The codes are inserted as they stand and must already form a valid SQL list; an empty
        // string means every category.
        sql += u" AND c.C_Type IN (%1)"_s.arg(categoryCodes);
    }
    if (!ownHandler.isEmpty()) {
        sql += u" AND c.C_Personnel_Name = %1"_s.arg(sql::quoted(ownHandler));
    }
    // The sort order comes last because the optional conditions above extend the WHERE clause.
    return sql + u" ORDER BY c.C_ID"_s;
}

// An empty result means no restriction in customerPickerSql(); it arises when the flag is off or
// the handler is blank.
QString ownCustomersOf(bool onlyOwnCustomers, const QString &defaultHandler)
{
    return onlyOwnCustomers ? defaultHandler.trimmed() : QString();
}

// Reads the row the dataset currently stands on, so the caller positions it first.
ChosenCustomer chosenCustomer(ClientDataSet &rows)
{
    ChosenCustomer c;
    c.code = rows.FieldByName(u"C_ID").asString();
    c.name = rows.FieldByName(u"C_Name").asString();
    c.shortName = rows.FieldByName(u"C_NameShort").asString();
    c.category = rows.FieldByName(u"C_Type").asString();
    c.categoryName = rows.FieldByName(u"NoteName").asString();
    c.linkman = rows.FieldByName(u"C_Linkman").asString();
    c.tel = rows.FieldByName(u"C_Tel").asString();
    c.address = rows.FieldByName(u"C_Address").asString();
    c.state = rows.FieldByName(u"C_ZT").asString();
    // False for rows of customerPickerSql(), which selects only customers with C_Stop = 0.
    c.stopped = rows.FieldByName(u"C_Stop").asInteger() != 0;
    c.debt = rows.FieldByName(u"C_Money").asCurrency();
    c.memberCard = rows.FieldByName(u"M_ID").asString();
    c.birthday = rows.FieldByName(u"C_Birthday").asString();
    c.remark = rows.FieldByName(u"C_BZ").asString();
    c.opening = rows.FieldByName(u"Customer_Qcje").asCurrency();
    c.salesman = rows.FieldByName(u"C_Personnel_Name").asString();
    c.isDefault = rows.FieldByName(u"mr").asInteger() != 0;
    c.priceLevel = int(rows.FieldByName(u"mrsj").asInteger());
    c.priceLevelCaption = rows.FieldByName(u"mrsjbz").asString();
    c.plates = rows.FieldByName(u"CarNO").asString();
    c.partsRate = rows.FieldByName(u"pj_zk").asFloat();
    c.labourRate = rows.FieldByName(u"wx_zk").asFloat();
    c.salesRate = rows.FieldByName(u"xszk").asFloat();
    c.points = rows.FieldByName(u"C_Jf").asFloat();
    c.creditLimit = rows.FieldByName(u"C_Xyed").asCurrency();
    return c;
}

} // namespace pickers
