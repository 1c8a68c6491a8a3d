/*
 * Turns spreadsheet rows into lines of a bill's own dataset and words the log of the run. The
 * header row yields column numbers, each code is looked up with one query, and the part row found
 * there supplies everything but the price and quantity texts. Those texts are converted before the
 * dataset is touched, so a bad number leaves the bill as it was. Failures come back as a false or
 * empty result with a message in *error, which has to be a valid pointer.
 */
#include "pickers/line_import.h"

#include "pickers/picked_lines.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

bool importTakesWarehouse(ImportBill bill)
{
    return bill == ImportBill::Sale || bill == ImportBill::SalesReturn;
}

ImportColumns presetColumns(const QStringList &headers)
{
    // indexOf gives -1 for a missing header, so adding 1 makes it 0, the value for no column.
    // Headers "数量", "商品编码" give code 2, price 0, quantity 1.
    const auto column = [&headers](const QString &header) { return int(headers.indexOf(header)) + 1; };
    return {column(u"商品编码"_s), column(u"单价"_s), column(u"数量"_s)};
}

QString importPartSql(const QString &code)
{
    // One part's number may equal another part's barcode; the CASE sorts the number match first,
    // and LIMIT 1 then keeps that one.
    return u"SELECT p.Lately_PurchasePrice, p.P_Unit, p.P_RetailPrice, p.P_ID, p.P_Name, p.P_Type, p.P_Brand, p.P_Tm, "
           "p.P_Address, p.Kc_SP, c.NoteName AS cx FROM PartBasic p LEFT JOIN Part_Class c ON p.P_Specifications = "
           "c.Child_Num WHERE p.P_ID = %1 OR p.P_Tm = %1 ORDER BY CASE WHEN p.P_ID = %1 THEN 0 ELSE 1 END, p.P_ID "
           "LIMIT 1"_s.arg(sql::quoted(code));
}

std::optional<double> importNumber(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0.0;
    }
    if (const std::optional<double> n = sql::numberFromInput(trimmed)) {
        return n;
    }
    *error = u"\"%1\"不是有效的数字"_s.arg(text);
    return std::nullopt;
}

namespace {

void appendLine(ClientDataSet &lines, ClientDataSet &part, ImportBill bill, const QString &warehouse, double price,
                double quantity)
{
    lines.Append();
    lines.FieldByName(u"p_id").setString(part.FieldByName(u"P_ID").asString());
    lines.FieldByName(u"p_name").setString(part.FieldByName(u"P_Name").asString());
    lines.FieldByName(u"T_P_Unit").setString(part.FieldByName(u"P_Unit").asString());
    lines.FieldByName(u"P_Type").setString(part.FieldByName(u"P_Type").asString());
    lines.FieldByName(u"P_Brand").setString(part.FieldByName(u"P_Brand").asString());
    lines.FieldByName(u"T_P_Tm").setString(part.FieldByName(u"P_Tm").asString());
    lines.FieldByName(u"Useful_Life").setString(QString());
    lines.FieldByName(u"P_Address").setString(part.FieldByName(u"P_Address").asString());
    lines.FieldByName(u"dj").setFloat(price);
    lines.FieldByName(u"sl").setFloat(quantity);
    // The factor 1 has to agree with the dzl stored below, because the line's total is worked out
    // from it.
    lines.FieldByName(u"zje").setFloat(pickedLineTotal(price, quantity, 1));
    lines.FieldByName(u"bz").setString(QString());
    lines.FieldByName(u"Kc_SP").setInteger(part.FieldByName(u"Kc_SP").asInteger());
    lines.FieldByName(u"dzl").setFloat(1);
    lines.FieldByName(u"cx").setString(part.FieldByName(u"cx").asString());
    if (importTakesWarehouse(bill)) {
        lines.FieldByName(u"w_name").setString(warehouse);
    }
    lines.Post();
}

} // namespace

bool appendImportedLine(ClientDataSet &lines, ClientDataSet &part, ImportBill bill, const QString &warehouse,
                        const std::optional<QString> &priceText, const QString &quantityText, QString *error)
{
    const bool purchase = bill == ImportBill::PurchaseReceipt || bill == ImportBill::PurchaseReturn;
    // The default is turned into text so that it takes the same path as a cell. It applies only
    // when priceText is nullopt: a price cell that exists but is blank gives 0, not the part's
    // price.
    const QString defaultPrice =
        part.FieldByName(purchase ? u"Lately_PurchasePrice" : u"P_RetailPrice").asCurrency().toWire();
    const std::optional<double> price = importNumber(priceText.value_or(defaultPrice), error);
    if (!price) {
        return false;
    }
    const std::optional<double> quantity = importNumber(quantityText, error);
    if (!quantity) {
        return false;
    }
    try {
        appendLine(lines, part, bill, warehouse, *price, *quantity);
    } catch (const DataSetError &e) {
        // An exception between Append and Post can leave a half-filled row open; Cancel drops it
        // so that the next row starts from a dataset in Browse state.
        if (lines.state() != DataSetState::Browse) {
            lines.Cancel();
        }
        *error = e.text();
        return false;
    }
    return true;
}

QString importedText(const QString &code)
{
    return u"导入商品：%1成功"_s.arg(code);
}

QString unknownPartText(const QString &code)
{
    return u"导入商品：%1失败；配件编号不存在！"_s.arg(code);
}

QString failedText(const QString &code, const QString &reason)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the code is not
    // replaced by the reason.
    return u"导入商品：%1失败，失败原因：%2"_s.arg(code, reason);
}

QString importTotalsText(int imported, int failed)
{
    return u"导入商品完成；导入成功%1个，导入失败%2个."_s.arg(imported).arg(failed);
}

} // namespace pickers
