/*
 * Builds the header datasets, line layouts, SQL text and small display values used for stock
 * bills; it runs no query and sends nothing itself. Each header filler recreates the dataset it is
 * given, appends one record, writes the shared values through one common helper, adds its own and
 * posts. The fields declared and the fields written are therefore chosen by the same conditions
 * and must change together. The queries share one list of part columns, and the ids and barcodes
 * put into them pass through sql::quoted.
 */
#include "purchasing/stock_bill_packets.h"

#include "pickers/picked_lines.h"

#include <cmath>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

// Base of the order lines only. Bill lines start from the layout in pickers, so a field added here
// does not reach them.
QList<FieldDef> commonLineFields()
{
    return {
        {u"P_ID"_s, FieldType::String, 50},
        {u"P_Name"_s, FieldType::String, 50},
        {u"T_P_Unit"_s, FieldType::String, 50},
        {u"T_P_Tm"_s, FieldType::String, 20},
        {u"dj"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},
        {u"zje"_s, FieldType::Float},
        {u"bz"_s, FieldType::String, 150},
        {u"dzl"_s, FieldType::Float},
        {u"P_Type"_s, FieldType::String, 50},
        {u"P_Brand"_s, FieldType::String, 50},
        {u"P_Address"_s, FieldType::String, 100},
        {u"Useful_Life"_s, FieldType::String, 20},
        {u"Kc_SP"_s, FieldType::Integer},
    };
}

void set(ClientDataSet &ds, QStringView field, const QString &value)
{
    ds.FieldByName(field).setString(value);
}

// Needs a record already in append or edit state and leaves posting to the caller, which still has
// its own fields to write. The layout must hold Print besides the ten leading fields.
void fillCommon(ClientDataSet &ds, const BillHeader &h)
{
    set(ds, u"Ghs_id", h.supplierId);
    set(ds, u"Ghs_Name", h.supplierName);
    set(ds, u"rq", billDateText(h.date, h.time));
    set(ds, u"ckmc", h.warehouse);
    set(ds, u"ygmc", h.handler);
    set(ds, u"fkfs", h.account);
    set(ds, u"bz", h.remark);
    set(ds, u"U_name", h.operatorName);
    set(ds, u"Chain_ID", h.branchId);
    set(ds, u"u_id", h.operatorId);
    ds.FieldByName(u"Print").setBoolean(false);
}

// The first ten fields of every header, the temporary and the order headers' included.
QList<FieldDef> commonHeaderFields()
{
    // Cuts by position, so the order of the picker's list matters: a field inserted among its
    // first ten pushes another one out of the temporary and order headers.
    return pickers::settledHeaderFields(u"Ghs_id"_s).mid(0, 10);
}

QString partColumns()
{
    // Relies on the aliases of the surrounding query: p for PartBasic and c for Part_Class. It has
    // no comma at either end, so the caller supplies them.
    return u"p.P_Name, p.P_Unit AS T_P_Unit, p.P_Tm AS T_P_Tm, p.P_Type, p.P_Brand, p.P_Address, p.Kc_SP, "
           "c.NoteName AS cx"_s;
}

} // namespace

QList<FieldDef> billLineFields()
{
    return pickers::billLineFields() + QList<FieldDef>{{u"cx"_s, FieldType::String, 50}};
}

QList<FieldDef> orderLineFields()
{
    return commonLineFields() + QList<FieldDef>{{u"Cx"_s, FieldType::String, 50}};
}

QString billDateText(const QDate &date, const QTime &time)
{
    // Minutes are the finest unit kept: 5 March 2024 at 14:07:59 becomes "2024-03-05 14:07".
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + time.toString(u"hh:mm"_s);
}

void fillSettledHeader(ClientDataSet &header, const BillHeader &h, SettledKind kind)
{
    QList<FieldDef> fields = pickers::settledHeaderFields(u"Ghs_id"_s);
    // The same test guards the write of TH_ID below; a receipt has no such field.
    if (kind != SettledKind::Receipt) {
        fields.append({u"TH_ID"_s, FieldType::String, 20});
    }
    if (kind == SettledKind::SalesReturn) {
        fields.append({u"KhHyZt"_s, FieldType::Integer});
        fields.append({u"FK_czk"_s, FieldType::Currency});
    }
    // Drops the previous layout and record, so a header dataset can be filled again for the next
    // bill with a different kind.
    header.close();
    header.createDataSet(fields);
    header.Append();
    fillCommon(header, h);
    set(header, u"old_id", h.replacedId);
    header.FieldByName(u"yfje").setFloat(h.due);
    header.FieldByName(u"sfje").setFloat(h.paid);
    header.FieldByName(u"yhje").setFloat(h.discount);
    header.FieldByName(u"yfk").setFloat(h.deduction);
    set(header, u"InvoiceNO", h.invoice);
    if (kind != SettledKind::Receipt) {
        set(header, u"TH_ID", h.returnedId);
    }
    if (kind == SettledKind::SalesReturn) {
        // A negative kind is stored as 0 here, while the temporary header leaves the field out for
        // it.
        header.FieldByName(u"KhHyZt").setInteger(qMax(h.counterpartyKind, 0));
        // An amount that cannot be converted to Currency is written as zero; others are rounded to
        // four decimals.
        header.FieldByName(u"FK_czk").setCurrency(Currency::fromDouble(h.cardRefund).value_or(Currency()).rounded(4));
    }
    header.Post();
}

void fillTemporaryHeader(ClientDataSet &header, const BillHeader &h, int zt)
{
    QList<FieldDef> fields = commonHeaderFields() + QList<FieldDef>{
                                                        {u"Print"_s, FieldType::Boolean},
                                                        {u"DD_ID"_s, FieldType::String, 20},
                                                        {u"zt"_s, FieldType::Integer},
                                                        {u"old_id"_s, FieldType::String, 20},
                                                    };
    // Zero is a valid kind and gets the field; only a negative one omits it. The write further
    // down repeats this test.
    if (h.counterpartyKind >= 0) {
        fields.append({u"KhHyZt"_s, FieldType::Integer});
    }
    header.close();
    header.createDataSet(fields);
    header.Append();
    fillCommon(header, h);
    set(header, u"DD_ID", h.orderId);
    header.FieldByName(u"zt").setInteger(zt);
    if (h.counterpartyKind >= 0) {
        header.FieldByName(u"KhHyZt").setInteger(h.counterpartyKind);
    }
    set(header, u"old_id", h.replacedId);
    header.Post();
}

void fillOrderHeader(ClientDataSet &header, const BillHeader &h)
{
    header.close();
    header.createDataSet(commonHeaderFields() + QList<FieldDef>{
                                                    {u"old_id"_s, FieldType::String, 20},
                                                    {u"Print"_s, FieldType::Boolean},
                                                    {u"JhRQ"_s, FieldType::String, 20},
                                                    {u"yfje"_s, FieldType::Currency},
                                                });
    header.Append();
    fillCommon(header, h);
    set(header, u"old_id", h.replacedId);
    set(header, u"JhRQ", h.deliveryDate.toString(u"yyyy-MM-dd"_s));
    // yfje carries the paid amount in an order, whereas the settled header puts the due there and
    // the paid amount in sfje.
    header.FieldByName(u"yfje").setFloat(h.paid);
    header.Post();
}

QString supplierSql(const QString &supplierId)
{
    const QString columns = u"SELECT Provide_id, Provide_Name, Provide_Linkman, Provide_Tel, Provide_Address, "
                            "Provide_Money FROM ProvideBasic WHERE "_s;
    // Without an id the query asks for suppliers whose mr flag is set, lowest id first, since
    // several rows may match.
    if (supplierId.isEmpty()) {
        return columns + u"mr <> 0 ORDER BY Provide_id"_s;
    }
    return columns + u"Provide_id = "_s + sql::quoted(supplierId);
}

QString linePartSql(const QString &partId)
{
    return u"SELECT P_ID, Lately_PurchasePrice, P_Tm, P_Unit, P_PurchasePrice1, P_PurchasePrice2, "
           "P_PurchasePrice3 FROM PartBasic WHERE P_ID = "_s +
           sql::quoted(partId);
}

// Lines with quantity 0 are left out, and the inner join also drops lines whose part is no longer
// in PartBasic. A part without a class stays, with cx null. The total is computed from price and
// quantity, so 12.5 × 4 gives zje 50.
QString sheetLinesSql(const QString &id)
{
    return u"SELECT t.P_ID, "_s + partColumns() +
           u", t.sl, t.dj, t.bz, t.dzl, t.dj * t.sl AS zje, t.JhRQ, t.Useful_Life FROM TempSheet t "
           "JOIN PartBasic p ON t.P_ID = p.P_ID LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
           "WHERE t.id = "_s +
           sql::quoted(id) + u" AND t.sl <> 0 ORDER BY t.Auto_ID"_s;
}

// Same filters and joins as the sheet query, but read from StockChange and without JhRQ and
// Useful_Life.
QString receiptLinesSql(const QString &id)
{
    return u"SELECT s.P_ID, "_s + partColumns() +
           u", s.sl, s.dj, s.bz, s.dzl, s.dj * s.sl AS zje FROM StockChange s "
           "JOIN PartBasic p ON s.P_ID = p.P_ID LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
           "WHERE s.id = "_s +
           sql::quoted(id) + u" AND s.sl <> 0 ORDER BY s.Auto_ID"_s;
}

// Matches the whole barcode and may return several parts. Unit and barcode keep their table names
// here, not the T_ aliases of the line queries.
QString barcodeSql(const QString &barcode)
{
    return u"SELECT p.P_ID, p.P_Name, p.P_Unit, p.P_Tm, p.P_Type, p.P_Brand, p.P_Address, p.Kc_SP, p.P_BZ, "
           "p.P_PurchasePrice1, c.NoteName AS cx FROM PartBasic p LEFT JOIN Part_Class c "
           "ON p.P_Specifications = c.Child_Num WHERE p.P_Tm = "_s +
           sql::quoted(barcode);
}

QString labelPricesSql(const QString &partId)
{
    return u"SELECT P_RetailPrice, P_Member_Price FROM PartBasic WHERE P_ID = "_s + sql::quoted(partId);
}

int labelCount(double quantity)
{
    const double n = std::nearbyint(quantity); // the default rounding mode takes halves to even
    return n < 1 ? 0 : int(n);
}

QString balanceText(double balance)
{
    if (balance > 0) {
        return u"我方欠款："_s + QString::number(balance, 'f', 2);
    }
    // The sign is expressed by the caption, so the number is negated: -120.5 reads as 120.50
    // prepaid.
    return u"我方预付："_s + QString::number(-balance, 'f', 2);
}

} // namespace purchasing
