// "商品销售分析" and "滞销商品查询": parts that do not sell after they were bought, and the ratio of
// sales to purchases per part.
#pragma once

#include <QString>
#include <QStringList>
#include <data_packet.h>

namespace reports {

// The last purchase receipt per part and supplier (P_ID, DW_Name, jhrq), the last sale per part
// (P_ID, xsrq; sales only), and the stock per part over all warehouses with the part's data.
QString lastPurchasesSql();
QString lastSalesSql();
QString partStockSql();

enum class SlowMode {
    NotSoldWithinDays,   // "显示最后一次进货后 N 天内未销售的商品"
    UnsoldSincePurchase, // "进货后一直未销售的商品"
};

// The list of ClientDataSet1 (p_id, p_name, dw, gg, kcsl, jhrq, xsrq, dwname, bz, pp), one row per
// part and supplier whose part has stock rows, in the reverse order of `purchases`. A part not sold
// since its last purchase from that supplier (never, or only before it) is listed in both modes;
// the first mode also lists a part whose first sale after the purchase came more than `days` days
// later. xsrq is the last sale, empty when there was none.
DataPacket partSalesAnalysis(const DataPacket &purchases, const DataPacket &sales, const DataPacket &stock,
                             SlowMode mode, int days);

// Purchases (kinds 1 to 3), sales (4 and 5) and stock per part in `warehouses` (the chosen one, or
// the operator's; none lists nothing), the search a contains-match on code, name, barcode and short
// code: p_id, p_name, P_Unit, jhsl, xssl, kcsl.
QString slowMoversSql(const QStringList &warehouses, const QString &search);
// Adds bl, sales ÷ purchases as a percentage ("40%", "33.33%", "0%" without purchases).
DataPacket withTurnover(DataPacket rows);
QString turnoverText(double sales, double purchases);

} // namespace reports
