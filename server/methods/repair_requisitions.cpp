// Material requisitions (repair_requisition.h): Save_Lld issues the parts, Delete_Lld and
// Delete_Lld_Pj put them back while the requisition is unsettled, and Update_Lld_Price re-prices a
// line of an unsettled requisition under the repair part-price right.
#include "errors.h"
#include "method_table.h"
#include "posting/repair_price_rights.h"
#include "posting/repair_requisition.h"
#include "repair_rights.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

using namespace repair_rights;

// Returns the requisition's number in djid. The right and the packets are dealt with before the
// write transaction opens, so a refusal there starts none; the price check and the posting then
// share that one transaction.
int Save_Lld(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v_dj, const DataPacket &v_pj)
{
    requireRights(ctx, {addRequisition});
    posting::Requisition r = posting::readRequisition(v_dj, v_pj);
    r.header.operatorName = sessionOperator(ctx, r.header.operatorName);
    db::Transaction &tx = ctx.beginWrite();
    posting::RepairBill asRepair; // what the price rights look at
    // checkRepairPrices takes a RepairBill, so the customer and the parts are copied into one that
    // is never posted. Its service lines stay empty, which leaves only the parts to judge.
    asRepair.header.bill.counterpartyId = r.header.counterpartyId;
    asRepair.header.bill.counterparty = bills::Counterparty(r.header.counterpartyKind);
    asRepair.parts = r.parts;
    // Must come before postRequisition, so that a refused price stops the call before any part is
    // issued.
    posting::checkRepairPrices(tx, asRepair, priceRightsOf(ctx));
    djid = posting::postRequisition(tx, r, ctx.now());
    tx.commit();
    return 0;
}

int Delete_Lld(MethodContext &ctx, QString &Result_Str, const QString &id, const QString &CarNO, const QString &u_name)
{
    db::Transaction &tx = beginWriteUnder(ctx, {deleteRequisition});
    posting::deleteRequisition(tx, id, CarNO);
    tx.commit();
    return 0;
}

int Delete_Lld_Pj(MethodContext &ctx, QString &Result_Str, const QString &id, const QString &CarNO,
                  const QString &u_name, const QString &Auto_ID)
{
    requireRights(ctx, {deleteRequisition});
    bool isNumber = false;
    // Surrounding blanks are dropped, so " 42 " gives 42, while an empty text, "4.5" or "12a"
    // leaves isNumber false and is refused before a transaction opens.
    const qint64 line = Auto_ID.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        throw BadParameters(u"Auto_ID 须为整数"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    posting::deleteRequisitionLine(tx, id, CarNO, line);
    tx.commit();
    return 0;
}

int Update_Lld_Price(MethodContext &ctx, QString &Result_Str, qint32 Auto_ID, Currency dj, Currency dzl)
{
    db::Transaction &tx = beginWriteUnder(ctx, {changePartPrices});
    // The rate dzl arrives as Currency but the posting side takes a double, so 0.85 is converted
    // here.
    posting::repriceRequisitionLine(tx, Auto_ID, dj, dzl.toDouble());
    tx.commit();
    return 0;
}

} // namespace

void addRepairRequisitionMethods(MethodTable &table)
{
    table.add("Save_Lld", Save_Lld);
    table.add("Delete_Lld", Delete_Lld);
    table.add("Delete_Lld_Pj", Delete_Lld_Pj);
    table.add("Update_Lld_Price", Update_Lld_Price);
}

} // namespace methods
