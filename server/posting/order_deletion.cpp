/*
 * Deletes an order that is still open, together with its deposit. The state is checked over all
 * the order's rows before anything is changed.
 */
#include "order_deletion.h"

#include "errors.h"
#include "order_deposit.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

void deleteOpenOrder(db::SqlRunner &tx, Side side, const QString &orderId)
{
    const int kind = int(side == Side::Sales ? bills::TempSheetKind::SalesOrder : bills::TempSheetKind::PurchaseOrder);
    // The row lock on PostgreSQL keeps the order's state from changing between this check and the
    // delete.
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT SaveZT FROM TempSheet WHERE id = ? AND zt = ?"_s + lock, {orderId, kind});
    bool found = false;
    while (q.next()) {
        found = true;
        // A single row that is no longer open is enough to refuse the whole order.
        if (q.value(0).toInt() != bills::tempSheetOpen) {
            throw Refusal(side == Side::Sales ? u"该订单已经销售，不能删除！"_s
                                              : u"订单[%1]已经入库，不能删除！"_s.arg(orderId));
        }
    }
    if (!found) {
        throw Refusal((side == Side::Sales ? u"销售订单[%1]不存在！"_s : u"订单[%1]不存在！"_s).arg(orderId));
    }
    withdrawDeposit(tx, side, orderId);
    tx.exec(u"DELETE FROM TempSheet WHERE id = ? AND zt = ?"_s, {orderId, kind});
}

} // namespace posting
