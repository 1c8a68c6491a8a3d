// The lines a purchase-side or stock-side part picker collects (its dataset CDS_Select) and hands
// to the bill: the fields in their order, a line from a candidate row and the quantity dialog's
// entry, the totals after an edit in the grid, and the lines as the bill reads them. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <client_dataset.h>
#include <currency.h>
#include <master_data/line_entry.h>

namespace pickers {

// One picked line; the bill copies every field.
struct PickedStockLine
{
    QString partId;          // P_ID
    QString partName;        // P_Name
    QString unit;            // T_P_Unit
    QString barcode;         // T_P_Tm
    double price = 0;        // dj
    double quantity = 0;     // sl
    double total = 0;        // zje = dj × sl × dzl, four decimals
    QString remark;          // bz
    double discountRate = 1; // dzl
    QString partSize;        // P_Type, the part size
    QString brand;           // P_Brand
    QString origin;          // P_Address
    QString usefulLife;      // Useful_Life, always empty here
    int notStockManaged = 0; // Kc_SP: 1 when the part keeps no stock
    QString category;        // cx, the category's name
};

// The twelve fields every picker's CDS_Select begins with, in order.
QList<FieldDef> partLineFields();
// The line packet of a stock bill: the part line, its shelf life and stock flag, a temporary part's
// price and quantity, and its costing note; each bill appends its own fields.
QList<FieldDef> billLineFields();
// The header packet of a settled stock bill, from the counterparty to InvoiceNO, in the order the
// save methods read it; each bill appends or inserts its own fields. `counterpartyField` is the first
// field's name as the bill spells it.
QList<FieldDef> settledHeaderFields(const QString &counterpartyField);
// CDS_Select's fields in order.
QList<FieldDef> pickedStockLineFields();
// price × quantity × rate, rounded to four decimals.
double pickedLineTotal(double price, double quantity, double rate);
// The part of the current candidate row with what the operator entered in the quantity dialog.
PickedStockLine pickedStockLine(ClientDataSet &candidate, const master_data::LineEntry &entry);
void appendPickedStockLine(ClientDataSet &lines, const PickedStockLine &line);
// After a price or quantity typed into the grid: every line whose total no longer is its price ×
// quantity × rate gets the right one. The cursor stays where it was.
void refreshTotals(ClientDataSet &lines);
// The lines with a part, first to last.
QList<PickedStockLine> pickedStockLines(ClientDataSet &lines);

// The price chooser of a picked line: planned purchase prices 1–3 and the latest purchase price
// of the part.
QString linePricesSql(const QString &partId);
QList<master_data::PriceOption> linePriceOptions(ClientDataSet &prices);

} // namespace pickers
