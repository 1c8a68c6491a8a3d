// "库存综合查询" without widgets: the stock list summed over the chosen warehouses, the sums by
// warehouse and by part class, the limit colour of a row and the average-cost packet.
#pragma once

#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace inventory {

struct StockListFilter
{
    QString warehouse;           // empty: any of `permittedWarehouses`
    QString permittedWarehouses; // an SQL in-list, "'无'" when the operator has none
    bool hideEmpty = true;       // 隐藏0库存商品: stock rows of quantity 0 are left out
    QString search;              // 商品编码或名称：, untrimmed; blank for all parts
    QString classCodes;          // SelectID: ",'code'" per class, empty for all classes
};

// Stock summed by part, "SELECT k, " + sums + " FROM Stock s <where> GROUP BY" the part: k the part
// number in lower case (MIN(CAST(s.P_ID AS TEXT)) is the number as the stock rows spell it). The
// text columns compare without case, which makes PostgreSQL lower both sides of every comparison
// of a sort or a join; grouping by the lowered number is the same grouping (SQLite's case folding
// is ASCII's, as its lower() is) at the price of one lowering a row, and sorts and joins as plain
// text: the part joins on lower(CAST(p.P_ID AS TEXT)) = k.
QString stockByPartSql(const QString &sums, const QString &where);

// One row per part: zsl, Begin_SL, zje, cb (quantity-weighted, 0 for no stock), xsze, xssl, Begin_Cb
// and the part's columns; parts whose class row is missing are listed too.
QString stockListSql(const StockListFilter &filter);
// Per warehouse: zsl, zcb (cost), zje (retail value).
QString warehouseSummarySql(const QString &warehouse, const QString &permittedWarehouses);
// Per part class over every warehouse: NoteName, P_Specifications, zsl, zcb, zje.
QString classSummarySql(const QString &classCodes);

// The font of a stock-list row: above a set upper limit red, below a set lower limit blue.
enum class LimitColour { None, AboveUpper, BelowLower };
LimitColour limitColour(double quantity, double upper, double lower);

// "禁用该商品".
QString disablePartSql(const QString &partId);

struct CostChangeRequest
{
    QString partId, operatorName, warehouse;
    Currency oldCost, newCost;
    double quantity = 0;
};
// The one-row packet of Update_ChangeCB.
DataPacket costChangePacket(const CostChangeRequest &request);

} // namespace inventory
