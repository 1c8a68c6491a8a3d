// The edited print copy of a settled repair bill: Update_Pj_Ck_Temp replaces the copy kept under
// the bill's number (PJ_CK_Temp, StockChange_Temp), and Save_Wxd_Temp_PrintLog records each print
// of it before the client prints. Both stand under the repair right "打印维修单(虚开配件或维修)"
// and take only a settled repair bill; neither touches the bill, its lines, stock or money.
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "registry.h"
#include "rightful_write.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

using posting::Need;
using posting::PacketRow;

constexpr Right editedCopy{4, 26}; // "打印维修单(虚开配件或维修)"
constexpr int billIdWidth = 20;
// The copy's names and remarks are cut to this length, as the client cuts them.
constexpr int lineTextWidth = 50;

// The settled total of repair bill `id`. Refuses an id that is no settled bill (a temporary
// repair bill has none in PJ_CK) and a settled bill of another kind.
Currency settledRepairTotal(db::Transaction &tx, const QString &id)
{
    QSqlQuery q = tx.exec(u"SELECT Dj_zt, YS_je FROM PJ_CK WHERE id = ?"_s, {id});
    if (!q.next()) {
        throw Refusal(u"单据[%1]不是已结算的单据"_s.arg(id));
    }
    if (q.value(0).toInt() != int(bills::SalesBillKind::RepairBill)) {
        throw Refusal(u"单据[%1]不是维修单"_s.arg(id));
    }
    return posting::storedMoney(q.value(1));
}

QString billId(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > billIdWidth) {
        throw BadParameters(u"单据号应为1到%1个字符"_s.arg(billIdWidth));
    }
    return trimmed;
}

// 0 or 1 for the flags that pick a line's kind; anything else is a broken packet.
int zeroOrOne(const PacketRow &row, QStringView field)
{
    const qint64 value = row.integer(field);
    if (value != 0 && value != 1) {
        throw BadParameters(u"字段 %1 只能为0或1"_s.arg(field));
    }
    return int(value);
}

void replaceHeader(db::Transaction &tx, MethodContext &ctx, const PacketRow &h, const QString &id)
{
    const QString operatorName = sessionOperator(ctx, h.text(u"U_Name", 50));
    tx.exec(u"DELETE FROM PJ_CK_Temp WHERE id = ?"_s, {id});
    tx.exec(u"INSERT INTO PJ_CK_Temp (id, Date_Time, C_id, C_Name, CarNO, bz, Personnel_Name, U_Name, Settlement, "
            "Chain_ID, YS_je, SS_je, YH_je, Qt_je) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {id, posting::storedDateTime(h.dateTime(u"Date_Time", Need::Required)), h.text(u"C_id", 50),
             h.text(u"C_Name", 100), h.text(u"CarNO", 50), h.text(u"bz", 250), h.text(u"Personnel_Name", 50),
             operatorName, h.text(u"Settlement", 50), h.text(u"Chain_ID", 50), posting::bound(h.money(u"YS_je")),
             posting::bound(h.money(u"SS_je")), posting::bound(h.money(u"YH_je")), posting::bound(h.money(u"Qt_je"))});
}

void replaceLines(db::Transaction &tx, const DataPacket &lines, const QString &id)
{
    tx.exec(u"DELETE FROM StockChange_Temp WHERE id = ?"_s, {id});
    for (int i = 0; i < lines.rowCount(); ++i) {
        const PacketRow l(lines, i);
        const int service = zeroOrOne(l, u"wx_zt");
        const int temporaryPart = service ? 0 : zeroOrOne(l, u"TempSpxx_Kc_SP");
        const QString name = l.text(u"P_Name", 0).left(lineTextWidth);
        tx.exec(u"INSERT INTO StockChange_Temp (id, P_ID, Dj, Sl, dzl, W_Name, P_Name, Temp_Zt, TempSpxx_Kc_SP, "
                "TempSpxx_Spmc, wx_zt, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {id, l.text(u"P_ID", 50, Need::Required), posting::bound(l.money(u"Dj")),
                 posting::storedQuantity(l.number(u"Sl")), l.number(u"dzl"),
                 service ? QString() : l.text(u"W_Name", 50), name, l.flag(u"Temp_Zt") ? 1 : 0, temporaryPart,
                 temporaryPart ? name : QString(), service, l.text(u"bz", 0).left(lineTextWidth)});
    }
}

int Update_Pj_Ck_Temp(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2)
{
    requireRights(ctx, {editedCopy});
    const PacketRow header = PacketRow::onlyRow(v1, u"副本单据头");
    const QString id = billId(header.text(u"id", 0, Need::Required));
    db::Transaction &tx = ctx.beginWrite();
    settledRepairTotal(tx, id);
    replaceHeader(tx, ctx, header, id);
    replaceLines(tx, v2, id);
    tx.commit();
    return 0;
}

int Save_Wxd_Temp_PrintLog(MethodContext &ctx, QString &Result_Str, const QString &id, Currency zje)
{
    requireRights(ctx, {editedCopy});
    const QString number = billId(id);
    db::Transaction &tx = ctx.beginWrite();
    const Currency settledTotal = settledRepairTotal(tx, number);
    const QString operatorName = ctx.requireSession().uName;
    const QString at = posting::storedDateTime(ctx.now());
    tx.exec(u"INSERT INTO Wxd_Temp_PrintLog (id, U_Name, Date_Time, Print_je, YS_je) VALUES (?, ?, ?, ?, ?)"_s,
            {number, operatorName, at, posting::bound(zje), posting::bound(settledTotal)});
    // The operation log shows it beside every other change an operator made.
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {at, operatorName,
             u"打印维修单编辑副本:[单据号%1];[打印金额%2元];[结算金额%3元]"_s.arg(number, zje.toString(2),
                                                                                  settledTotal.toString(2))});
    tx.commit();
    return 0;
}

} // namespace

void addRepairEditedCopyMethods(MethodTable &table)
{
    table.add("Update_Pj_Ck_Temp", Update_Pj_Ck_Temp);
    table.add("Save_Wxd_Temp_PrintLog", Save_Wxd_Temp_PrintLog);
}

} // namespace methods
