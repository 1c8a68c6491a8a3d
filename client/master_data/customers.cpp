/*
 * Builds the SQL text and packets for customers and their vehicles, and checks what the editor
 * takes in. Nothing here runs a query or shows a message: callers get strings, packets or a
 * refusal to act on. The customer packet is filled by column number and the vehicle queries name
 * their columns in packet order, so each field list must change together with the code that relies
 * on its order.
 */
#include "master_data/customers.h"

#include "master_data/list_search.h"

#include <QDate>
#include <QRegularExpression>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

// The index is the mrsj value. customerListSql repeats these texts in its CASE, where 0 and
// anything else outside 1 to 4 falls to "零售价", so a changed caption must be changed there too.
QStringList priceLevelCaptions()
{
    return {u"零售价"_s, u"批发价格1"_s, u"批发价格2"_s, u"批发价格3"_s, u"最近售价"_s};
}

// The first failing check wins, in the order code, name, category. Text of blanks alone counts as
// empty.
std::optional<CustomerRefusal> customerRefusal(const QString &code, const QString &name, const QString &category)
{
    if (code.trimmed().isEmpty()) {
        return CustomerRefusal{u"客户编号不能为空，请重新输入！"_s, CustomerField::Code};
    }
    if (name.trimmed().isEmpty()) {
        return CustomerRefusal{u"客户名称不能为空，请重新输入！"_s, CustomerField::Name};
    }
    if (category.trimmed().isEmpty()) {
        return CustomerRefusal{u"客户类型不能为空，请重新输入！"_s, CustomerField::Category};
    }
    return std::nullopt;
}

std::optional<QString> birthdayOf(int month, int day)
{
    // Tested before the date, so a half-filled birthday such as month 3, day 0 counts as none
    // given and not as a wrong date.
    if (month == 0 || day == 0) {
        return QString();
    }
    if (!QDate(2000, month, day).isValid()) { // 2000 is a leap year: 02-29 is a birthday
        return std::nullopt;
    }
    // Both parts are padded to two digits: month 3, day 7 gives "03-07".
    return u"%1-%2"_s.arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
}

bool isAmountEntry(const QString &text)
{
    // Every part is optional because the text is tested while it is being typed: "", "-", "12."
    // and ".5" pass, "1.234" and "1-" do not. A text that passes is therefore not yet sure to be a
    // number.
    static const QRegularExpression amount(u"^[+-]?[0-9]*(\\.[0-9]{0,2})?$"_s);
    return amount.match(text).hasMatch();
}

DataPacket customerPacket(const Customer &c, const QString &operatorName)
{
    // The setters below address these fields by position, counted from 0, so a field inserted in
    // the middle shifts every number after it. Position 2, C_NameShort, is not set here.
    DataPacket p({{u"C_ID"_s, FieldType::String, 50},         {u"C_Name"_s, FieldType::String, 200},
                  {u"C_NameShort"_s, FieldType::String, 200}, {u"C_Type"_s, FieldType::String, 100},
                  {u"C_Linkman"_s, FieldType::String, 50},    {u"C_Tel"_s, FieldType::String, 50},
                  {u"C_Address"_s, FieldType::String, 200},   {u"C_ZT"_s, FieldType::String, 50},
                  {u"C_Stop"_s, FieldType::Boolean, 0},       {u"C_Money"_s, FieldType::Currency, 0},
                  {u"C_Birthday"_s, FieldType::String, 50},   {u"C_BZ"_s, FieldType::String, 250},
                  {u"CarNO"_s, FieldType::String, 800},       {u"Customer_Qcje"_s, FieldType::Currency, 0},
                  {u"xszk"_s, FieldType::Currency, 0},        {u"C_Personnel_Name"_s, FieldType::String, 100},
                  {u"mr"_s, FieldType::Boolean, 0},           {u"mrsj"_s, FieldType::Integer, 0},
                  {u"U_Name"_s, FieldType::String, 50},       {u"c_jf"_s, FieldType::Float, 0},
                  {u"PJ_zk"_s, FieldType::Float, 0},          {u"WX_zk"_s, FieldType::Float, 0},
                  {u"M_Id"_s, FieldType::String, 20},         {u"Add_Hy"_s, FieldType::Boolean, 0},
                  {u"C_TypeName"_s, FieldType::String, 50},   {u"Chain_ID"_s, FieldType::String, 20},
                  {u"C_Xyed"_s, FieldType::Float, 0},         {u"OpenID"_s, FieldType::String, 50},
                  {u"NickName"_s, FieldType::String, 50}});
    const int r = p.appendRow();
    // Code and name go out trimmed, in line with customerRefusal, which judges them trimmed; the
    // other texts go as they came.
    p.setText(r, 0, c.code.trimmed());
    p.setText(r, 1, c.name.trimmed());
    p.setText(r, 3, c.category);
    p.setText(r, 4, c.linkman);
    p.setText(r, 5, c.tel);
    p.setText(r, 6, c.address);
    p.setText(r, 7, QString());
    p.setBoolean(r, 8, c.stopped);
    p.setCurrency(r, 9, c.opening);
    p.setText(r, 10, c.birthday);
    p.setText(r, 11, c.remark);
    p.setText(r, 12, QString());
    p.setCurrency(r, 13, c.opening);
    // xszk is sent as 1 for every customer; the customer's own rates go into PJ_zk and WX_zk,
    // positions 20 and 21.
    p.setCurrency(r, 14, Currency::fromInteger(1));
    p.setText(r, 15, c.salesman);
    p.setBoolean(r, 16, c.isDefault);
    p.setInteger(r, 17, c.priceLevel);
    p.setText(r, 18, operatorName);
    p.setNumber(r, 19, c.points);
    p.setNumber(r, 20, c.partsRate);
    p.setNumber(r, 21, c.labourRate);
    p.setText(r, 22, c.memberCard);
    p.setBoolean(r, 23, false);
    p.setText(r, 24, c.categoryName);
    p.setText(r, 25, c.branch);
    // The limit is held as Currency, but C_Xyed is a Float field, hence the conversion.
    p.setNumber(r, 26, c.creditLimit.toDouble());
    p.setText(r, 27, c.openId);
    p.setText(r, 28, c.nickName);
    return p;
}

QList<FieldDef> vehicleFields()
{
    return {{u"C_CarNO"_s, FieldType::String, 50},       {u"CarType"_s, FieldType::String, 100},
            {u"EngineNO"_s, FieldType::String, 50},      {u"ShelfNO"_s, FieldType::String, 50},
            {u"ProduceDate"_s, FieldType::String, 50},   {u"Mileage"_s, FieldType::String, 20},
            {u"InsuranceDate"_s, FieldType::String, 20}, {u"CensorDate"_s, FieldType::String, 20},
            {u"bz"_s, FieldType::String, 100},           {u"Drivers_Name"_s, FieldType::String, 20},
            {u"Drivers_Tel"_s, FieldType::String, 20},   {u"Car_Ys"_s, FieldType::String, 50}};
}

namespace {

// Same columns in the same order as vehicleFields, so that a selected row lines up with the packet
// by position.
QString vehicleColumnsSql()
{
    return u"C_CarNO, CarType, EngineNO, ShelfNO, ProduceDate, Mileage, InsuranceDate, CensorDate, bz, Drivers_Name, "
           "Drivers_Tel, Car_Ys"_s;
}

} // namespace

QString vehiclesSql(const QString &code)
{
    // Both texts go in through one arg call, so a "%1" inside the customer code is not taken for a
    // placeholder.
    return u"SELECT %1 FROM C_CarBasic WHERE C_ID = %2 ORDER BY id"_s.arg(vehicleColumnsSql(), sql::quoted(code));
}

QString memberVehiclesSql(const QString &card)
{
    return u"SELECT %1 FROM C_CarBasic WHERE M_ID = %2 ORDER BY id"_s.arg(vehicleColumnsSql(), sql::quoted(card));
}

QString customerListSql(const QString &search, bool showStopped, const QString &categoryCodes, const QString &handler)
{
    // The code is tested as plain text: only the empty text equals '' with or without case, and
    // PostgreSQL lowered both sides of the case-blind test for every customer.
    QString sql =
        u"SELECT t.NoteName, c.C_ID, c.C_Name, c.C_NameShort, c.C_Type, c.C_Linkman, c.C_Tel, c.C_Address, "
        "c.C_ZT, c.C_Stop, c.C_Money, c.M_ID, c.OpenID, c.NickName, c.C_Birthday, c.C_BZ, c.Customer_Qcje, "
        "c.C_Personnel_Name, c.mr, c.mrsj, c.CarNO, c.PJ_zk, c.WX_zk, c.C_Jf AS c_jf, c.C_Xyed, "
        "CASE c.mrsj WHEN 1 THEN '批发价格1' WHEN 2 THEN '批发价格2' WHEN 3 THEN '批发价格3' "
        "WHEN 4 THEN '最近售价' ELSE '零售价' END AS mrsjbz "
        "FROM CustomerBasic c LEFT JOIN Customer_Type t ON c.C_Type = t.Child_Num WHERE CAST(c.C_ID AS TEXT) <> ''"_s;
    const QString text = search.trimmed();
    // The base query already has a WHERE, so each filter from here on can simply add its own AND.
    // A search of blanks alone adds none.
    if (!text.isEmpty()) {
        sql +=
            u" AND "_s + anyColumnContains({u"c.C_ID", u"c.C_Name", u"c.C_NameShort", u"c.C_Tel", u"c.CarNO"}, search);
    }
    if (!showStopped) {
        sql += u" AND c.C_Stop = 0"_s;
    }
    if (!categoryCodes.isEmpty()) {
        // The codes go in as they are, so the caller must pass them already quoted and separated
        // by commas. Empty text means customers of every category.
        sql += u" AND c.C_Type IN (%1)"_s.arg(categoryCodes);
    }
    if (!handler.isEmpty()) {
        sql += u" AND c.C_Personnel_Name = %1"_s.arg(sql::quoted(handler));
    }
    return sql + u" ORDER BY c.C_ID"_s;
}

// Counts customers filed directly under this code, stopped ones included; those of sub-categories
// are not counted. COUNT returns one row even when nothing matches, so deleteCategory can read the
// first field straight away.
QString categoryMembersSql(const QString &categoryCode)
{
    return u"SELECT COUNT(*) AS sl FROM CustomerBasic WHERE C_Type = %1"_s.arg(sql::quoted(categoryCode));
}

DataPacket codeListPacket(const QString &field, const QStringList &codes)
{
    DataPacket p({{field, FieldType::String, 50}});
    for (const QString &code : codes) {
        // appendRow returns the new row's number, which setText fills at once. Order and
        // duplicates are kept, and an empty list gives a packet without rows.
        p.setText(p.appendRow(), 0, code);
    }
    return p;
}

} // namespace master_data
