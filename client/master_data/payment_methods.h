// Payment methods (table Settlement), which are also the shop's cash and bank accounts: the list's
// SQL text, the editor's check and its packet. No widgets.
#pragma once

#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace master_data {

// What the editor saves and its opener reads back.
struct PaymentMethod
{
    QString name;
    Currency opening;                // S_Money
    bool onAccountPurchases = false; // jhqk "进货时默认为欠款"
    bool onAccountSales = false;     // xsqk "销售时默认为欠款"
};

// The editor's T_ZT: 1 adds a method, 2 changes the one named oldName.
enum class PaymentMethodEdit { Add = 1, Change = 2 };

QString paymentMethodsSql();
// The number of ledger rows paid with the method: the list locks the opening amount of a method
// that has any.
QString paymentMethodUseSql(const QString &name);

// "付款方式不能为空！" for an empty (trimmed) name, else empty.
QString paymentMethodRefusal(const QString &name);

// The packet of Update_Settlement: Settlement, S_Money, zt, Old_Settlement, jhqk, xsqk.
DataPacket paymentMethodPacket(const PaymentMethod &method, PaymentMethodEdit edit, const QString &oldName);

} // namespace master_data
