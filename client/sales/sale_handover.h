// What the parts sale takes over from the screens that hand it a bill: a temporary bill or order
// chosen in their lists, and the preloaded bill of its modal use. No widgets.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <currency.h>
#include <optional>
#include <pickers/sales_part_picker.h>

namespace sales {

// The current bill row of the temporary-bill list or of the order list, with the warehouse of its
// current line row.
struct ChosenBill
{
    QString id;
    QString counterpartyId;   // Provide_id: a customer id or card number
    int counterpartyKind = 0; // KhHyZt: 0 customer, 1 member
    QString dateTime;         // Date_Time
    QString handler;          // Personnel_Name
    QString paymentMethod;    // Settlement
    QString remark;           // dj_bz
    QString warehouse;        // W_Name of the current line row
    Currency deposit;         // yfje of an order
};

// The modal use: counterparty, date, combos and remark, the lines, and the bill being completed.
struct SalePreload
{
    QString customerId; // KhID
    QString cardNumber; // a member's bill
    QDate billDate;
    QString warehouse, handler, paymentMethod, remark;
    QList<pickers::PickedLine> lines;
    QString temporaryId; // Temp_id
    QString orderId;     // XSDD_ID
};

} // namespace sales

namespace sales {

// The settled sale whose courier "修改本单快递" changes, as the sales query shows it.
struct SaleCourier
{
    QString billId;
    QString counterpartyName;
    QString billDate;
    Currency due;
    QString courier; // empty without a courier
    Currency fee;
    Currency cost; // XS_CB, shown only; the server recomputes it from the stored bill
    QString waybill;
};

} // namespace sales
