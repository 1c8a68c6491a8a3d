// The loss and surplus query "报损报溢查询" and the transfer query "库存调拔查询" without widgets:
// the SQL text of their bill lists and of the lines of one bill, read from the stock ledger.
#pragma once

#include <QString>

namespace inventory {

// Which of the two bill kinds the loss and surplus query lists ("类型：").
enum class LossSurplusKind { Both, Loss, Surplus };

struct StockBillQueryFilter
{
    QString from; // yyyy-mm-dd, both ends included
    QString to;
    QString warehouse;           // the (sending) warehouse; empty: any of `permittedWarehouses`
    QString permittedWarehouses; // an SQL in-list, "'无'" when the operator has none
    QString receivingWarehouse;  // a transfer's; empty: any
    QString handler;             // empty: all staff
    LossSurplusKind kind = LossSurplusKind::Both;
};

// One row per loss or surplus bill: id, zt, ztsm, Date_Time, W_Name, Personnel_Name, InvoiceNO,
// zsl = Σ |sl| and zje = Σ |sl| × dj.
QString lossSurplusBillsSql(const StockBillQueryFilter &filter);
// The lines of one loss or surplus bill with the part's names, quantities as absolute values.
QString lossSurplusLinesSql(const QString &billId);

// One row per transfer, read from its sending rows, with the receiving warehouse w_name_kcdb.
QString transferBillsSql(const StockBillQueryFilter &filter);
// The receiving rows of one transfer, quantities as stored.
QString transferLinesSql(const QString &billId);

} // namespace inventory
