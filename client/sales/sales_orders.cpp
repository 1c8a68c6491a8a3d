/*
 * Turns a sales order into SQL text, save checks and a header packet, without touching a widget or
 * a database. The list query gives one row per order and the two line queries give its details;
 * all three filter TempSheet on the same order kind, so rows of other kinds stay out. Before
 * saving, orderRefusal names the first problem and the field to focus, and fillOrderHeader then
 * packs the header values. Values typed by the user enter the SQL through sql::quoted or
 * sql::likeContains, a rule to keep when adding a filter.
 */
#include "sales/sales_orders.h"

#include "pickers/picked_lines.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

constexpr int salesOrderKind = 44; // TempSheet.zt

// Joins one LIKE term per column with OR, so a hit in a single column is enough. The brackets
// matter because the result is put after AND: without them the OR would bypass the conditions
// before it. The column list must not be empty, as that would yield a bare "()".
QString likeAny(const QStringList &columns, const QString &text)
{
    QStringList terms;
    for (const QString &column : columns) {
        terms << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    return u"("_s + terms.join(u" OR "_s) + u")"_s;
}

} // namespace

QString orderCustomerSql(const QString &customerId)
{
    const QString which = customerId.isEmpty() ? u"mr <> 0"_s : u"C_ID = "_s + sql::quoted(customerId);
    return u"SELECT C_ID, C_Name, C_Linkman, C_Tel, C_Address, C_Personnel_Name, C_Money, mrsj "
           "FROM CustomerBasic WHERE C_ID <> '' AND "_s +
           which + u" ORDER BY C_ID"_s;
}

QString barcodePartSql(const QString &barcode)
{
    return u"SELECT a.P_ID, a.P_Unit, a.P_Tm, a.P_Name, a.P_Type, a.P_Brand, a.Kc_SP, a.P_Address, "
           "COALESCE(b.NoteName, '') AS NoteName, a.P_RetailPrice, a.P_TradePrice1, a.P_TradePrice2, "
           "a.P_TradePrice3 FROM PartBasic a LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num "
           "WHERE a.P_Tm = "_s +
           sql::quoted(barcode);
}

QString orderListSql(const QString &from, const QString &to, const QString &search, bool showSold)
{
    // Grouping is by a.id alone, so each header column needs an aggregate; MAX picks one value
    // from the order's lines. W_Name uses MIN, so an order drawn from several warehouses shows the
    // first name in sort order. zje sums the lines: 2 pieces at 50 with dzl 0.9 add 90. The inner
    // join leaves out orders whose customer is not in CustomerBasic.
    QString sql = u"SELECT a.id, MAX(a.Provide_id) AS Provide_id, MAX(b.C_Name) AS C_Name, "
                  "MAX(a.Date_Time) AS Date_Time, MAX(a.Personnel_Name) AS Personnel_Name, "
                  "MAX(a.Settlement) AS Settlement, MAX(a.U_Name) AS U_Name, MAX(a.JhRQ) AS JhRQ, "
                  "MAX(a.yfje) AS yfje, MAX(a.SaveZT) AS SaveZT, MAX(b.C_Linkman) AS C_Linkman, "
                  "MAX(b.C_Tel) AS C_Tel, MAX(b.C_Address) AS C_Address, MAX(b.C_Money) AS C_Money, "
                  "MAX(a.dj_bz) AS dj_bz, MAX(a.Temp_DateTime) AS Temp_DateTime, MIN(a.W_Name) AS W_Name, "
                  "SUM(a.dj * a.sl * a.dzl) AS zje, SUM(a.sl) AS zsl "
                  "FROM TempSheet a JOIN CustomerBasic b ON a.Provide_id = b.C_ID WHERE a.zt = "_s +
                  sql::number(qint64(salesOrderKind)) + u" AND substr(a.Date_Time, 1, 10) BETWEEN "_s +
                  sql::quoted(from) + u" AND "_s + sql::quoted(to);
    if (!search.isEmpty()) {
        sql += u" AND "_s + likeAny({u"a.Provide_id"_s, u"b.C_Name"_s, u"b.C_NameShort"_s, u"b.C_Tel"_s}, search);
    }
    // This works on the lines before they are grouped, so zje and zsl add up only lines with
    // SaveZT 0.
    if (!showSold) {
        sql += u" AND a.SaveZT = 0"_s;
    }
    return sql + u" GROUP BY a.id ORDER BY a.id"_s;
}

QString orderListLinesSql(const QString &id)
{
    // The left join keeps a line whose part is not in PartBasic and shows its name, type and brand
    // as empty text.
    return u"SELECT a.W_Name, a.P_ID, COALESCE(b.P_Name, '') AS P_Name, a.T_P_Unit, a.T_P_Tm, "
           "COALESCE(b.P_Type, '') AS P_Type, COALESCE(b.P_Brand, '') AS P_Brand, a.dj, a.dzl, a.sl, "
           "a.dj * a.sl * a.dzl AS zje, a.bz FROM TempSheet a LEFT JOIN PartBasic b ON a.P_ID = b.P_ID "
           "WHERE a.id = "_s +
           sql::quoted(id) + u" AND a.zt = "_s + sql::number(qint64(salesOrderKind)) + u" ORDER BY a.Auto_ID"_s;
}

QString orderEntryLinesSql(const QString &id, bool withoutZero)
{
    // Unlike orderListLinesSql, this joins PartBasic strictly, so a line without a catalogue part
    // is not returned. Only the category is optional, giving an empty Cx.
    return u"SELECT a.P_ID, b.P_Name, a.sl, a.dj, a.dzl, a.bz, a.T_P_Unit, a.T_P_Tm, b.P_Brand, b.P_Address, "
           "a.dj * a.sl * a.dzl AS zje, b.Kc_SP, b.P_Type, a.W_Name, COALESCE(c.NoteName, '') AS Cx "
           "FROM TempSheet a JOIN PartBasic b ON a.P_ID = b.P_ID "
           "LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num WHERE a.id = "_s +
           sql::quoted(id) + u" AND a.zt = "_s + sql::number(qint64(salesOrderKind)) +
           (withoutZero ? u" AND a.sl <> 0"_s : QString()) + u" ORDER BY a.Auto_ID"_s;
}

OrderRefusal orderRefusal(const OrderCheck &order)
{
    // The order of the checks decides which message appears when several fail: an order with
    // neither lines nor customer reports the lines.
    if (order.lineCount == 0) {
        return {QString::fromUtf16(noLines), OrderField::Lines};
    }
    if (order.customerId.isEmpty()) {
        return {QString::fromUtf16(noCustomer), OrderField::Customer};
    }
    if (order.handler.isEmpty()) {
        return {QString::fromUtf16(noHandler), OrderField::Handler};
    }
    if (order.deposit < Currency()) {
        return {QString::fromUtf16(negativeDeposit), OrderField::Deposit};
    }
    // A negative deposit has already been refused, so this asks for an account only when the
    // deposit is above zero. A deposit of 0 passes without one.
    if (order.account.isEmpty() && !order.deposit.isZero()) {
        return {QString::fromUtf16(noAccount), OrderField::Account};
    }
    return {};
}

QList<FieldDef> orderLineFields()
{
    // The two extra fields follow the shared bill fields; changing the order here changes the
    // order of the packet.
    return pickers::billLineFields() + QList<FieldDef>{
                                           {u"Cx"_s, FieldType::String, 50},
                                           {u"W_Name"_s, FieldType::String, 50},
                                       };
}

void fillOrderHeader(ClientDataSet &header, const OrderHeader &order)
{
    // The fields must exist before Append and FieldByName can use them. The packet ends up with
    // exactly one row, which Post completes.
    header.createDataSet({
        {u"Ghs_id"_s, FieldType::String, 20},
        {u"Ghs_Name"_s, FieldType::String, 200},
        {u"rq"_s, FieldType::String, 20},
        {u"ckmc"_s, FieldType::String, 50},
        {u"ygmc"_s, FieldType::String, 50},
        {u"fkfs"_s, FieldType::String, 50},
        {u"bz"_s, FieldType::String, 200},
        {u"U_name"_s, FieldType::String, 20},
        {u"Chain_ID"_s, FieldType::String, 20},
        {u"u_id"_s, FieldType::String, 20},
        {u"old_id"_s, FieldType::String, 20},
        {u"Print"_s, FieldType::Boolean},
        {u"JhRQ"_s, FieldType::String, 20},
        {u"yfje"_s, FieldType::Currency},
    });
    header.Append();
    header.FieldByName(u"Ghs_id").setString(order.customerId);
    header.FieldByName(u"Ghs_Name").setString(order.customerName);
    header.FieldByName(u"rq").setString(order.date);
    header.FieldByName(u"ckmc").setString(order.warehouse);
    header.FieldByName(u"ygmc").setString(order.handler);
    header.FieldByName(u"fkfs").setString(order.account);
    header.FieldByName(u"bz").setString(order.remark);
    header.FieldByName(u"U_name").setString(order.operatorName);
    header.FieldByName(u"Chain_ID").setString(order.branchId);
    header.FieldByName(u"u_id").setString(order.operatorId);
    header.FieldByName(u"old_id").setString(order.replacedId);
    header.FieldByName(u"Print").setBoolean(false);
    header.FieldByName(u"JhRQ").setString(order.deliveryDate);
    header.FieldByName(u"yfje").setCurrency(order.deposit);
    header.Post();
}

} // namespace sales
