// Bill lines from a spreadsheet ("导入Excel文件"): which columns hold the code, price and
// quantity, the part looked up by code or barcode, the default price by bill kind, the line
// appended to the bill's own dataset and the log of every row. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <client_dataset.h>
#include <optional>

namespace pickers {

// The bill the lines go to; the value is the dialog's Tag.
enum class ImportBill { PurchaseReceipt = 1, PurchaseReturn = 2, Sale = 3, SalesReturn = 4 };
// Sales lines carry the warehouse chosen in the dialog.
bool importTakesWarehouse(ImportBill bill);

// Header cells offered at most.
inline constexpr int importHeaderColumns = 30;
inline constexpr int importLastRow = 65535;

// The sheet columns, from 1, of the three lists; 0 for none.
struct ImportColumns
{
    int code = 0;
    int price = 0;
    int quantity = 0;
};
// The headers "商品编码", "单价" and "数量", where the sheet has them.
ImportColumns presetColumns(const QStringList &headers);

// The part whose number or barcode is `code`, with what a line takes from it.
QString importPartSql(const QString &code);

// A cell as a number: an empty one is 0; nullopt with *error set for any other text that is not a
// number.
std::optional<double> importNumber(const QString &text, QString *error);

// The line of one spreadsheet row, appended to the bill's dataset `lines` after its own: `part` is
// the current row of importPartSql, `priceText` the price cell or empty when no column holds a
// price. False with *error set when the price or quantity is no number; nothing is appended then.
bool appendImportedLine(ClientDataSet &lines, ClientDataSet &part, ImportBill bill, const QString &warehouse,
                        const std::optional<QString> &priceText, const QString &quantityText, QString *error);

QString importedText(const QString &code);
QString unknownPartText(const QString &code);
QString failedText(const QString &code, const QString &reason);
QString importTotalsText(int imported, int failed);

} // namespace pickers
