/*
 * Supplies the statements, the name check and the save packet for payment methods; running and
 * sending them is left to the caller.
 */
#include "master_data/payment_methods.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString paymentMethodsSql()
{
    return u"SELECT Settlement, S_Money, jhqk, xsqk FROM Settlement ORDER BY id"_s;
}

QString paymentMethodUseSql(const QString &name)
{
    return u"SELECT COUNT(*) AS sl FROM StockChange WHERE Settlement = %1"_s.arg(sql::quoted(name));
}

QString paymentMethodRefusal(const QString &name)
{
    return name.trimmed().isEmpty() ? u"付款方式不能为空！"_s : QString();
}

DataPacket paymentMethodPacket(const PaymentMethod &method, PaymentMethodEdit edit, const QString &oldName)
{
    DataPacket packet({{u"Settlement"_s, FieldType::String, 50},
                       {u"S_Money"_s, FieldType::Currency, 0},
                       {u"zt"_s, FieldType::Integer, 0},
                       {u"Old_Settlement"_s, FieldType::String, 50},
                       {u"jhqk"_s, FieldType::Boolean, 0},
                       {u"xsqk"_s, FieldType::Boolean, 0}});
    const int row = packet.appendRow();
    // The name is trimmed just as paymentMethodRefusal tests it, while oldName below goes out
    // untouched as the key of the method to change.
    packet.setText(row, 0, method.name.trimmed());
    packet.setCurrency(row, 1, method.opening);
    // The enumerator's number is what travels in zt, 1 or 2, so the values of PaymentMethodEdit
    // must not be renumbered.
    packet.setInteger(row, 2, int(edit));
    packet.setText(row, 3, oldName);
    packet.setBoolean(row, 4, method.onAccountPurchases);
    packet.setBoolean(row, 5, method.onAccountSales);
    return packet;
}

} // namespace master_data
