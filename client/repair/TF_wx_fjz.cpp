/*
 * Reverses one settled repair bill on the server. Right and confirmation come first, and a failure
 * of either returns false before a packet is built; only then is the bill packed into a dataset
 * and sent.
 */
#include "repair/TF_wx_fjz.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "pickers/pickers_entries.h"
#include "sales/sales_query.h"
#include "transport/TServerMethods1Client.h"

#include <bill_kind.h>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

constexpr int repairRights = 4;

} // namespace

bool reverseSettledRepairBill(const SettledRepairBill &bill)
{
    if (!core::checkRight(repairRights, reverseSettlementRight)) {
        return false;
    }
    if (!pickers::confirmReverseSettlement({bill.id, bill.name, bill.Date_Time, QString()}, u"客户名称："_s)) {
        return false;
    }
    // Created after the confirmation, so the operator answers that dialog under the normal cursor.
    const core::WaitCursor wait;
    ClientDataSet CDS_Fjz;
    // YS_je must be the amount of the whole bill, never of a single line; it is packed just as the
    // caller passed it.
    sales::fillSettledBill(CDS_Fjz, {bill.id, int(bills::SalesBillKind::RepairBill), QString(), U_Public::U_Name,
                                     bill.YS_je, u"反结账"_s});
    const bool reversed = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Update_Fjz_Ckd(U_Public::Client_Database, U_Public::Result_Str, CDS_Fjz.packet());
    });
    if (reversed) {
        core::dialogs().inform(QString::fromUtf16(sales::reverseDone));
    }
    return reversed;
}

} // namespace repair
