/*
 * Turns one spreadsheet row into a part packet. A mapping gives each target a column number from
 * 1, or 0 for none; importRowPacket fetches the mapped cells through the caller's function,
 * converts them, adds the login's values and passes the record to importPacket.
 */
#include "master_data/part_import.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

ImportMapping mappingByHeaders(const QStringList &headers)
{
    ImportMapping mapping{};
    for (int t = 0; t < importTargetCount; ++t) {
        // indexOf gives -1 for a missing header, which becomes 0, the unmapped mark; a header at
        // index 4 becomes column 5. Of two equal headers the first wins.
        mapping[t] = int(headers.indexOf(QString::fromUtf16(importCaptions[t]))) + 1;
    }
    return mapping;
}

// With the "unmapped" choice first, a choice's index equals the column number used in
// ImportMapping.
QStringList importChoices(const QStringList &headers)
{
    return QStringList{unmapped} + headers;
}

double numberCell(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 wholeNumberCell(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

DataPacket importRowPacket(const ImportMapping &mapping, int row,
                           const std::function<QString(int row, int column)> &cell, const ImportLogin &login)
{
    const auto text = [&](int target) { return mapping[target] > 0 ? cell(row, mapping[target]) : QString(); };
    PartRecord part;
    part.code = text(importCode).trimmed();
    part.name = text(importName).trimmed();
    // The bare numbers here and below are positions in importCaptions, so reordering the captions
    // means changing them too.
    part.unit = text(2);
    part.partSize = text(4);
    part.brand = text(5);
    part.barcode = text(6);
    part.shelf = text(7);
    for (int i = 0; i < priceCount; ++i) {
        part.prices[i] = numberCell(text(importFirstPrice + i));
    }
    part.address = text(17);
    part.remark = text(18);
    part.openingQuantity = numberCell(text(importStockQuantity));
    part.openingCost = numberCell(text(20));
    part.vehicleModels = text(21);
    part.stockUp = wholeNumberCell(text(22));
    part.stockDown = wholeNumberCell(text(23));
    part.warehouse = login.warehouse;
    part.branch = login.branch;
    part.operatorName = login.operatorName;
    // The category travels as a name beside the record; part.category stays empty.
    return importPacket(part, text(importCategory));
}

QString importSucceeded(const QString &name)
{
    return u"导入商品："_s + name + u"成功"_s;
}

QString importFailed(const QString &name, const QString &reason)
{
    return u"导入商品："_s + name + u"失败，失败原因："_s + reason;
}

} // namespace master_data
