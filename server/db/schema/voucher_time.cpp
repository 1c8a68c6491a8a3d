/*
 * Rewrites the time part of midnight vouchers in one UPDATE per table, matching on both bill kind
 * and explanation text.
 */
#include "voucher_time.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void giveVouchersTheirTime(Migrator &migrator)
{
    const struct
    {
        QString table, enteredAt, explanation;
        int kind;
    } vouchers[] = {
        {u"PJ_CK"_s, u"ck_jrrq"_s, u"收款单"_s, int(bills::SalesBillKind::CustomerReceipt)},
        {u"PJ_RK"_s, u"rk_jrrq"_s, u"付款单"_s, int(bills::PurchaseBillKind::SupplierPayment)},
    };
    for (const auto &v : vouchers) {
        // "2024-05-06 00:00:00" entered at "2024-05-07 09:15:30" becomes "2024-05-06 09:15:30".
        // The length test skips entry times too short to hold a full time.
        migrator.exec(u"UPDATE %1 SET Date_Time = substr(Date_Time, 1, 11) || substr(%2, 12, 8) "
                      "WHERE Dj_zt = ? AND sm = ? AND substr(Date_Time, 12, 8) = '00:00:00' AND length(%2) >= 19"_s.arg(
                          v.table, v.enteredAt),
                      {v.kind, v.explanation});
    }
}

} // namespace db::schema
