// Quotations: an estimate of a vehicle's job, one Quotations row per line with the header
// repeated. Update_Quotations numbers a new one ("GJ") or replaces the open one it names, always
// in job state 0; later documents raise the state (1 dispatched, 2 parts issued, 3 settled), never
// this method. Delete_Quotations removes open quotations and keeps those a job is using.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/bill_number.h"
#include "posting/packet_row.h"
#include "posting/repair_posting.h"
#include "posting/stored_values.h"
#include "repair_rights.h"
#include "rightful_write.h"

#include <QSqlQuery>
#include <bill_kind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

using namespace repair_rights;

using posting::Need;
using posting::PacketRow;

constexpr int openState = 0; // XS_ZT of a quotation no document has taken yet

struct QuotationLine
{
    bool service = false; // WX_ZT 1
    QString code;         // R_id or p_id
    QString name;
    Currency unitPrice;
    double discountRate = 1;
    double quantity = 0;
    Currency sentTotal; // ze or zje
    QString remark;
    QString warehouse;
    QString barcode;
    QString unit;
    Currency expense;    // R_Expense
    Currency fetchMoney; // R_FetchMoney
};

QuotationLine readLine(const DataPacket &packet, int index, bool service)
{
    const PacketRow row(packet, index);
    QuotationLine l;
    l.service = service;
    l.code = row.text(service ? u"R_id" : u"p_id", 50, Need::Required);
    l.name = row.text(service ? u"r_name" : u"p_name", 100);
    l.unitPrice = row.money(u"dj", Need::Required);
    l.discountRate = row.has(u"dzl") ? row.number(u"dzl") : 1.0;
    l.quantity = row.quantity(u"sl", Need::Required);
    l.sentTotal = row.money(service ? u"ze" : u"zje");
    l.remark = row.text(u"bz", 200);
    if (service) {
        l.expense = row.money(u"R_Expense");
        l.fetchMoney = row.money(u"R_FetchMoney");
    } else {
        l.warehouse = row.text(u"w_name", 50);
        l.barcode = row.text(u"T_P_Tm", 20);
        l.unit = row.text(u"P_Unit", 50);
    }
    return l;
}

// The refusals of a quotation's lines: none at all, a quantity, rate or total, and estimates that
// do not add up to their lines.
void checkLines(const QList<QuotationLine> &lines, Currency parts, Currency labour)
{
    if (lines.isEmpty()) {
        throw Refusal(u"估价单没有维修项目和配件明细，不能保存！"_s);
    }
    Currency partSum;
    Currency labourSum;
    for (const QuotationLine &l : lines) {
        if (l.quantity <= 0) {
            throw Refusal(u"[%1]的数量必须大于0！"_s.arg(l.code));
        }
        if (l.discountRate < 0 || l.discountRate > 1) {
            throw Refusal(u"[%1]的折扣率必须在0到1之间！"_s.arg(l.code));
        }
        const Currency total = money::lineTotal(l.unitPrice, l.discountRate, l.quantity);
        if (!money::agrees(l.sentTotal, total)) {
            throw Refusal(u"[%1]的金额[%2]与单价×数量×折扣率[%3]不符！"_s.arg(l.code, l.sentTotal.toString(2),
                                                                              total.toString(2)));
        }
        (l.service ? labourSum : partSum) += total;
    }
    if (!money::agrees(parts, partSum) || !money::agrees(labour, labourSum)) {
        throw Refusal(u"配件估价[%1]、工时估价[%2]与明细合计[%3]、[%4]不符！"_s.arg(
            parts.toString(2), labour.toString(2), partSum.toString(2), labourSum.toString(2)));
    }
}

// The number the quotation is saved under: the open quotation it replaces (its rows removed), or
// a new one. Refuses a named quotation that is gone or that a document has taken.
QString takeQuotationNumber(db::Transaction &tx, const QString &replaced, const QDate &day)
{
    if (replaced.isEmpty()) {
        return posting::nextBillNumber(tx, bills::BillKind::Quotation, day);
    }
    const QString lock = posting::rowLock(tx);
    QSqlQuery q = tx.exec(u"SELECT XS_ZT FROM Quotations WHERE id = ?"_s + lock, {replaced});
    if (!q.next()) {
        throw Refusal(u"估价单[%1]不存在！"_s.arg(replaced));
    }
    do {
        if (q.value(0).toInt() != openState) {
            throw Refusal(u"估价单[%1]已经派工、领料或结算，不能再修改！"_s.arg(replaced));
        }
    } while (q.next());
    tx.exec(u"DELETE FROM Quotations WHERE id = ?"_s, {replaced});
    return replaced;
}

int Update_Quotations(MethodContext &ctx, QString &Result_Str, QString &Djid, const DataPacket &v_dj,
                      const DataPacket &v_items, const DataPacket &v_pj)
{
    requireRights(ctx, {addQuotation});
    const PacketRow h = PacketRow::onlyRow(v_dj, u"估价单表头");
    QList<QuotationLine> lines;
    for (int i = 0; i < v_items.rowCount(); ++i) {
        lines << readLine(v_items, i, true);
    }
    for (int i = 0; i < v_pj.rowCount(); ++i) {
        lines << readLine(v_pj, i, false);
    }
    const QDateTime date = h.dateTime(u"rq", Need::Required);
    const Currency parts = h.money(u"PJ_je");
    const Currency labour = h.money(u"WX_je");
    const qint64 kind = h.integer(u"KhHyZt");
    if (kind != int(bills::Counterparty::Customer) && kind != int(bills::Counterparty::Member)) {
        throw BadParameters(u"字段 KhHyZt 只能是 0 或 1"_s);
    }
    checkLines(lines, parts, labour);
    const QString fault = h.text(u"gzms", 100);
    // Header columns, bound once per row in this order after the line's own.
    const QVariantList header{posting::storedDateTime(date),
                              h.text(u"C_ID", 20),
                              h.text(u"C_Name", 100),
                              h.text(u"C_Linkman", 50),
                              h.text(u"C_Tel", 50),
                              h.text(u"CarNO", 50),
                              h.text(u"C_Type", 50),
                              fault,
                              fault,
                              h.text(u"Personnel_Name", 50),
                              posting::bound(parts),
                              posting::bound(labour),
                              posting::bound(h.money(u"Other_je")),
                              kind,
                              h.text(u"wxlb", 50),
                              posting::storedDateTime(h.dateTime(u"Begin_Date_Time")),
                              posting::storedDateTime(h.dateTime(u"End_Date_Time")),
                              h.text(u"yl", 20),
                              h.integer(u"lcs"),
                              h.text(u"sxr_Tel", 20),
                              h.text(u"fdjh", 50),
                              h.text(u"cjh", 50),
                              sessionOperator(ctx, h.text(u"U_Name", 50)),
                              h.text(u"ys", 50),
                              h.text(u"Wx_Jdy", 50),
                              h.text(u"bz", 100)};
    const QString replaced = h.text(u"Quotations_ID", 20);

    db::Transaction &tx = ctx.beginWrite();
    Djid = takeQuotationNumber(tx, replaced, date.date());
    for (const QuotationLine &l : lines) {
        QVariantList values{Djid,
                            l.service ? 1 : 0,
                            l.code,
                            l.name,
                            posting::bound(l.unitPrice),
                            posting::storedQuantity(l.quantity),
                            l.discountRate,
                            l.remark,
                            l.warehouse,
                            l.barcode,
                            l.unit,
                            posting::bound(l.expense),
                            posting::bound(l.fetchMoney)};
        values << header << openState;
        tx.exec(u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, P_bz, w_name, T_P_Tm, P_Unit, "
                "R_Expense, R_FetchMoney, Date_Time, C_ID, C_Name, C_Linkman, C_Tel, CarNO, C_Type, Fault, gzms, "
                "Personnel_Name, PJ_je, WX_je, Other_je, KhHyZt, wxlb, Begin_Date_Time, End_Date_Time, yl, lcs, "
                "sxr_Tel, fdjh, cjh, U_name, ys, Wx_Jdy, bz, XS_ZT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values);
    }
    tx.commit();
    return 0;
}

// Deletes the quotations named in v_ids (field id), or every quotation when `all`, except those a
// job is using: taken by a dispatch, a requisition or a settled bill (XS_ZT 1 and up), or named by
// an open temporary repair bill that will settle it. `kept` says how many were left.
int Delete_Quotations(MethodContext &ctx, QString &Result_Str, const DataPacket &v_ids, bool all, qint32 &kept)
{
    QStringList ids;
    if (!all) {
        for (int i = 0; i < v_ids.rowCount(); ++i) {
            ids << PacketRow(v_ids, i).text(u"id", 20, Need::Required);
        }
    }
    ids.removeDuplicates();
    db::Transaction &tx = beginWriteUnder(ctx, {deleteQuotation});
    if (all) {
        QSqlQuery q = tx.exec(u"SELECT DISTINCT id FROM Quotations"_s);
        while (q.next()) {
            ids << q.value(0).toString();
        }
    }
    kept = 0;
    for (const QString &id : ids) {
        const QVariant state = tx.scalar(u"SELECT MAX(XS_ZT) FROM Quotations WHERE id = ?"_s, {id});
        if (!state.isValid() || state.isNull()) {
            continue; // already gone
        }
        const bool inUse = state.toInt() != openState ||
                           tx.scalar(u"SELECT COUNT(*) FROM TempSheet WHERE zt = ? AND SaveZT = 0 AND DD_ID = ?"_s,
                                     {int(bills::TempSheetKind::QuickRepair), id})
                                   .toInt() > 0;
        if (inUse) {
            ++kept;
            continue;
        }
        tx.exec(u"DELETE FROM Quotations WHERE id = ?"_s, {id});
    }
    tx.commit();
    Result_Str = kept == 0 ? QString() : u"有%1张估价单已经在使用中，没有删除。"_s.arg(kept);
    return 0;
}

} // namespace

void addRepairQuotationMethods(MethodTable &table)
{
    table.add("Update_Quotations", Update_Quotations);
    table.add("Delete_Quotations", Delete_Quotations);
}

} // namespace methods
