// Customers (table CustomerBasic) and their vehicles (C_CarBasic): the list's SQL text, the
// editor's checks and the packets of Update_Khxx. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace master_data {

struct Customer
{
    QString code; // C_ID
    QString name;
    QString category;     // C_Type, the category's code
    QString categoryName; // C_TypeName
    QString linkman;
    QString tel;
    QString address;
    bool stopped = false;
    Currency opening; // the opening balance, sent as C_Money and Customer_Qcje
    QString birthday; // "mm-dd" or empty
    QString remark;
    QString salesman;
    bool isDefault = false; // mr
    int priceLevel = 0;     // mrsj: 0 retail, 1–3 trade prices, 4 the last price charged
    double points = 0;
    double partsRate = 1;
    double labourRate = 1;
    QString memberCard;
    QString branch; // Chain_ID
    Currency creditLimit;
    QString openId;
    QString nickName;
};

// What a repair screen knows of a customer it registers on the spot, with the vehicle at hand.
struct CustomerPreset
{
    QString name;
    QString linkman;
    QString tel;
    QString plate;
    QString brand;
    QString colour;
    QString engineNo;
    QString vin;
};

// What the opener reads back from the editor after OK.
struct CustomerContact
{
    QString code;
    QString name;
    QString linkman;
    QString tel;
};

// The captions of the price levels, in mrsj order.
QStringList priceLevelCaptions();

// The field a refusal of the customer editor puts the focus on.
enum class CustomerField { Code, Name, Category, BirthMonth };
struct CustomerRefusal
{
    QString text;
    CustomerField field;
};
std::optional<CustomerRefusal> customerRefusal(const QString &code, const QString &name, const QString &category);

// "mm-dd" when month and day are both not 0 and make a date (29 February counts); empty when
// either is 0; nullopt for a month and day that make no date ("客户生日格式不正确，请重新输入！").
std::optional<QString> birthdayOf(int month, int day);
inline const QString badBirthday = QStringLiteral("客户生日格式不正确，请重新输入！");

// What the opening-balance and credit-limit fields take while typing: digits, one leading sign,
// one point and at most two decimals after it.
bool isAmountEntry(const QString &text);

// The customer packet of Update_Khxx (29 fields), for the operator `operatorName`.
DataPacket customerPacket(const Customer &customer, const QString &operatorName);
// The vehicle grid's fields in packet order: C_CarNO, CarType, EngineNO, ShelfNO, ProduceDate,
// Mileage, InsuranceDate, CensorDate, bz, Drivers_Name, Drivers_Tel, Car_Ys.
QList<FieldDef> vehicleFields();
// The customer's vehicles in the fields above.
QString vehiclesSql(const QString &code);
// The vehicles of a member card, for binding a member to the customer.
QString memberVehiclesSql(const QString &card);

// The list: the search text anywhere in code, name, short code, phone or plates; stopped customers
// only when asked; the category codes (quoted, comma-separated, as U_Public::GetString gives them);
// only the default handler's customers when `handler` is not empty.
QString customerListSql(const QString &search, bool showStopped, const QString &categoryCodes, const QString &handler);
QString categoryMembersSql(const QString &categoryCode);

// The list and move packets: one text field per selected customer.
DataPacket codeListPacket(const QString &field, const QStringList &codes);

} // namespace master_data
