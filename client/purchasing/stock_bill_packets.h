// What the purchase-side bill screens send and read: the layout of their line dataset, the header
// packets of a settled and of a temporary save, the reads behind the supplier block and behind a
// reloaded bill, and the label count of a received line. No widgets.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <client_dataset.h>

namespace purchasing {

// The line dataset of the receipt and the return (the bill line packet of the purchase side).
QList<FieldDef> billLineFields();
// The line dataset of an order: stops after Kc_SP and carries the category as Cx.
QList<FieldDef> orderLineFields();

// What a header packet carries, taken from the screen.
struct BillHeader
{
    QString supplierId, supplierName;
    QDate date;
    QTime time; // the current time: the bill date has no time of its own
    QString warehouse, handler, account, remark;
    QString operatorName, operatorId, branchId;
    QString replacedId; // old_id
    double due = 0, paid = 0, discount = 0, deduction = 0;
    QString orderId;           // DD_ID of a temporary receipt
    QString invoice;           // InvoiceNO
    QString returnedId;        // TH_ID of a return
    QDate deliveryDate;        // JhRQ of an order
    int counterpartyKind = -1; // KhHyZt of a sales-side bill (0 customer, 1 member); -1 sends none
    double cardRefund = 0;     // FK_czk of a sales return: paid back onto the member's card
};

// "yyyy-mm-dd hh:mm".
QString billDateText(const QDate &date, const QTime &time);

enum class SettledKind { Receipt, Return, SalesReturn };
// One row: the standard bill header; a return adds TH_ID, a sales return also KhHyZt and FK_czk.
void fillSettledHeader(ClientDataSet &header, const BillHeader &h, SettledKind kind);
// One row: the temporary-save header with its kind zt (2 receipt, 3 return, 5 sales return); a
// sales-side bill adds KhHyZt.
void fillTemporaryHeader(ClientDataSet &header, const BillHeader &h, int zt);
// One row: the order header (deposit in `paid`).
void fillOrderHeader(ClientDataSet &header, const BillHeader &h);

// The supplier of that id; the default supplier for an empty id.
QString supplierSql(const QString &supplierId);
// The part's planned and latest purchase prices, for the quantity dialog of a line.
QString linePartSql(const QString &partId);
// The lines of a temporary bill or an order (TempSheet rows of `id` with a quantity), in their
// order, with zje = dj × sl.
QString sheetLinesSql(const QString &id);
// The lines of a settled receipt, for a return against it.
QString receiptLinesSql(const QString &id);
// The part with exactly that barcode, stopped parts included (the order's barcode field).
QString barcodeSql(const QString &barcode);
// The retail and member prices of a part, for its labels.
QString labelPricesSql(const QString &partId);

// Labels of a received line: its quantity to a whole number, halves to even; none below 1.
int labelCount(double quantity);

// The balance with the supplier as printed: "我方欠款：" and the amount above 0, else "我方预付："
// and what the supplier holds.
QString balanceText(double balance);

} // namespace purchasing
