// Dispatches: the service work of a vehicle handed to its mechanics, one pgd row per service line
// with the header repeated and the mechanics' commissions in Pgd_Items_Ygtc. No stock or money
// moves. Save_Pgd numbers a new dispatch ("PG") or replaces the open one the header names in
// Pgd_ID (a field of ours), and raises the quotation it took its lines from to job state 1.
// Delete_Pgd removes an open dispatch with its commissions; a settled one has left pgd.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/bill_number.h"
#include "posting/packet_row.h"
#include "posting/repair_bill.h"
#include "posting/repair_posting.h"
#include "posting/repair_price_rights.h"
#include "posting/repair_settlement.h"
#include "posting/stored_values.h"
#include "repair_rights.h"
#include "rightful_write.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

using namespace repair_rights;

using posting::Need;
using posting::PacketRow;

constexpr int staffListWidth = 50; // pgd.Personnel_Name_wx; the commission rows keep every name

using posting::openDispatchPlate;
using posting::removeDispatch;

int Save_Pgd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v_dj, const DataPacket &v_wx,
             const DataPacket &v_tc)
{
    requireRights(ctx, {addDispatch});
    const PacketRow h = PacketRow::onlyRow(v_dj, u"派工单表头");
    posting::RepairBill lines;
    posting::BillHeader &b = lines.header.bill;
    b.date = h.dateTime(u"Date_Time", Need::Required);
    b.counterpartyId = h.text(u"Provide_id", 20);
    const qint64 kind = h.integer(u"KhHyZt");
    if (kind != int(bills::Counterparty::Customer) && kind != int(bills::Counterparty::Member)) {
        throw BadParameters(u"字段 KhHyZt 只能是 0 或 1"_s);
    }
    b.counterparty = bills::Counterparty(kind);
    lines.header.labourTotal = h.money(u"wx_je");
    lines.services = posting::readServiceLines(v_wx);
    lines.commissions = posting::readCommissions(v_tc);
    posting::checkRepairLines(lines);
    const QString replaced = h.text(u"Pgd_ID", 20);
    const QString quotation = h.text(u"Quotations_ID", 20);
    const QVariantList header{posting::storedDateTime(b.date),
                              posting::storedDateTime(h.dateTime(u"WG_Date_Time")),
                              b.counterpartyId,
                              h.text(u"Provide_Name", 100),
                              kind,
                              h.text(u"Linkman", 50),
                              h.text(u"Tel", 50),
                              h.text(u"CarNO", 50),
                              h.text(u"Car_Type", 100),
                              h.text(u"Personnel_Name", 50),
                              h.text(u"wxlb", 50),
                              posting::bound(lines.header.labourTotal),
                              h.text(u"yl", 20),
                              h.integer(u"lcs"),
                              h.text(u"fdjh", 50),
                              h.text(u"cjh", 50),
                              h.text(u"bz", 100),
                              sessionOperator(ctx, h.text(u"U_Name", 50)),
                              h.text(u"Chain_ID", 50),
                              quotation};

    db::Transaction &tx = ctx.beginWrite();
    posting::checkRepairPrices(tx, lines, priceRightsOf(ctx));
    if (replaced.isEmpty()) {
        djid = posting::nextBillNumber(tx, bills::BillKind::Dispatch, b.date.date());
    } else {
        if (!openDispatchPlate(tx, replaced)) {
            throw Refusal(u"派工单[%1]不存在或已经结算，不能再修改！"_s.arg(replaced));
        }
        removeDispatch(tx, replaced);
        djid = replaced;
    }
    posting::advanceQuotation(tx, quotation, posting::JobState::Dispatched);
    const QString now = posting::storedDateTime(ctx.now());
    const QHash<qint64, QString> staffOf = posting::staffListsOf(lines.commissions);
    for (const posting::ServiceLine &s : lines.services) {
        QVariantList values{djid, now};
        values << header << s.itemId << s.itemName << posting::bound(s.unitPrice) << posting::storedQuantity(s.quantity)
               << s.discountRate << s.remark << staffOf.value(s.key).left(staffListWidth) << s.key;
        tx.exec(u"INSERT INTO pgd (id, pgd_jrrq, Date_Time, WG_Date_Time, C_ID, C_Name, KhHyZt, C_Linkman, C_Tel, "
                "CarNO, C_Type, Personnel_Name, wxlb, WX_je, yl, lcs, fdjh, cjh, bz, U_name, Chain_ID, Quotations_ID, "
                "P_ID, P_Name, dj, sl, dzl, P_bz, Personnel_Name_wx, tc_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values);
    }
    for (const posting::StaffCommission &c : lines.commissions) {
        tx.exec(u"INSERT INTO Pgd_Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, bz, mcjm, R_Expense, R_FetchMoney, R_BZ) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {djid, c.key, c.staffId, c.staffName, posting::bound(c.amount), c.remark, c.code,
                 posting::bound(c.expense), posting::bound(c.fetchMoney), c.itemRemark});
    }
    tx.commit();
    return 0;
}

// Deletes the open dispatch `id` and its commissions in one transaction. A settled dispatch is a
// repair bill now and is refused.
int Delete_Pgd(MethodContext &ctx, QString &Result_Str, const QString &id)
{
    db::Transaction &tx = beginWriteUnder(ctx, {deleteDispatch});
    if (!openDispatchPlate(tx, id)) {
        const bool settled = tx.scalar(u"SELECT COUNT(*) FROM PJ_CK WHERE id = ?"_s, {id}).toInt() > 0;
        throw Refusal(settled ? u"已结算的派工单不能删除！"_s : u"派工单[%1]不存在！"_s.arg(id));
    }
    removeDispatch(tx, id);
    tx.commit();
    return 0;
}

} // namespace

void addRepairDispatchMethods(MethodTable &table)
{
    table.add("Save_Pgd", Save_Pgd);
    table.add("Delete_Pgd", Delete_Pgd);
}

} // namespace methods
