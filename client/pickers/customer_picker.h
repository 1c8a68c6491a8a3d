// The customer picker "选择客户": its query over the active customers and the chosen row as the
// bill screens read it. No widgets.
#pragma once

#include <QString>
#include <client_dataset.h>
#include <currency.h>

namespace pickers {

// What the opener sets before the picker appears.
struct CustomerPick
{
    QString search;         // preset search text: a plate, or the opener's customer field
    bool queryFirst = true; // false: the list stays empty until the operator searches
};

// The current row of the picker's list, every column the openers read.
struct ChosenCustomer
{
    QString code;         // C_ID
    QString name;         // C_Name
    QString shortName;    // C_NameShort
    QString category;     // C_Type
    QString categoryName; // NoteName
    QString linkman;
    QString tel;
    QString address;
    QString state; // C_ZT
    bool stopped = false;
    Currency debt; // C_Money
    QString memberCard;
    QString birthday;
    QString remark;
    Currency opening; // Customer_Qcje
    QString salesman; // C_Personnel_Name
    bool isDefault = false;
    int priceLevel = 0; // mrsj: 0 retail, 1–3 trade prices, 4 the last price charged
    QString priceLevelCaption;
    QString plates; // CarNO
    double partsRate = 1;
    double labourRate = 1;
    double salesRate = 1; // xszk, the parts rate once more
    double points = 0;
    Currency creditLimit;
};

// The active customers matching the search text in number, name, short code, phone, plates or
// member card, of the category codes (quoted, comma-separated, from the tree) when given, and only
// of `ownHandler` when that is not empty.
QString customerPickerSql(const QString &search, const QString &categoryCodes, const QString &ownHandler);
// The salesman whose customers alone are offered: the operator's default handler when the shop
// limits customer searches to it, otherwise none.
QString ownCustomersOf(bool onlyOwnCustomers, const QString &defaultHandler);
// The current row of a list queried by customerPickerSql.
ChosenCustomer chosenCustomer(ClientDataSet &rows);

} // namespace pickers
