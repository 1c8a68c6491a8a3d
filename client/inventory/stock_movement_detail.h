// The single stock movements behind the stock figures, without widgets: the ledger of one part
// ("商品明细") with its direction columns, the movement list of all parts with the requisitions
// (the overview's tab "商品变动明细"), their kind lists and the counterparty search.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace inventory {

// An entry of a kind list and the condition it adds ("" for none).
struct MovementKind
{
    QString caption;
    QString condition;
};
// "所有单据", "期初建账", … "美容销售" of the part movement window.
const QList<MovementKind> &partMovementKinds();
// "所有单据", "所有入库", "所有出库", … "领料单" of the overview's movement list.
const QList<MovementKind> &movementListKinds();

struct PartMovementFilter
{
    QDate from, to;
    QString warehouse;           // empty: any of `permittedWarehouses`
    QString permittedWarehouses; // an SQL in-list, "'无'" when the operator has none
    int kind = 0;                // index in partMovementKinds()
    QString partId;              // trimmed; empty for every part
};
// The part's ledger lines in entry order: id, zt, ztsm, P_ID, p_name, sj, KC_sl, Cb, Date_Time,
// T_P_Unit, U_Name, W_Name, Personnel_Name, Settlement, bz, zje, rsl, csl, rsj, csj, rzje, czje, cbzj.
QString partMovementSql(const PartMovementFilter &filter);

struct MovementListFilter
{
    QDate from, to;
    int kind = 0; // index in movementListKinds()
    QString warehouse, permittedWarehouses;
    QString handler;      // empty: every handler
    QString branchId;     // empty: every branch
    QString counterparty; // 往来单位：, trimmed; compared with the whole name
    QString search;       // 查询条件：, trimmed; a contains-match over number, invoice and part
};
// The ledger lines and the requisition lines of the range, newest first.
QString movementListSql(const MovementListFilter &filter);

// Active suppliers, customers and members (id, mc, lx, dh, dz); with a text, those whose id, name,
// short code or phone contains it.
QString counterpartySql(const QString &search);

} // namespace inventory
