// The purchase receipts and returns query "进退货查询" without widgets: the SQL text of its bill
// list and its three summaries, the folding of the class summary, the pick rule of its picker mode
// and the one-row packet of a reverse settlement or deletion.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace purchasing {

struct PurchaseQueryFilter
{
    QString from; // yyyy-mm-dd
    QString to;
    QString warehouse;           // empty: any of `permittedWarehouses`
    QString permittedWarehouses; // an SQL in-list, "'无'" when the operator has none
    QString handler;             // empty: all staff
    QString branchId;            // empty: all branches
    QString classCodes;          // SelectID: ",'code'" per class, empty for all classes
    QString supplier;            // exact supplier name, blank for all
    QString search;              // "单据号/配件："
    bool picker = false;         // picker mode lists receipts only
};

// The settled receipts and returns with their branch name and debt qk, newest first.
QString purchaseBillsSql(const PurchaseQueryFilter &filter);
// Per part: rksl (quantities as stored), rkje (average price), zje = Σ dj × sl.
QString purchasePartSummarySql(const PurchaseQueryFilter &filter);
// The receipt and return lines, newest first.
QString purchaseJournalSql(const PurchaseQueryFilter &filter);
// Per class name and movement kind: sl = Σ |sl|, je = Σ |sl| × dzl × dj.
QString purchaseClassRowsSql(const PurchaseQueryFilter &filter);

// A class summary row of CDS_FL.
struct ClassTotal
{
    QString className; // splx; parts without a class count under ''
    double receivedQuantity = 0;
    Currency received;
    double returnedQuantity = 0;
    Currency returned;
    double quantity() const { return receivedQuantity - returnedQuantity; }
    Currency amount() const { return received - returned; }
};
struct ClassRow
{
    QString className;
    int kind = 0; // 2 receipt, 3 return
    double quantity = 0;
    Currency amount;
};
// Folds the rows in the order received, one total per class name.
QList<ClassTotal> foldClassRows(const QList<ClassRow> &rows);

// "选中" in picker mode: empty when the bill may be picked, else the notice.
QString pickRefusal(int billKind, int returnedState);

struct SettledBillRow
{
    QString id;
    int kind = 0;
    QString warehouse;
    Currency due;
};
// CDS_Fjz: the bill, the operator and the reason ("反结账" or the typed one, cut to 200).
DataPacket reversalPacket(const SettledBillRow &bill, const QString &operatorName, const QString &reason);

} // namespace purchasing
