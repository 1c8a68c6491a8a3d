// The sales part picker "选择配件" without its widgets: what the opener passes, the two list
// queries, the starting price of a chosen part by the counterparty's price level, and the picked
// lines the opener reads back.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>

class ClientDataSet;

namespace pickers {

// CustomerBasic.mrsj, with -1 for a member.
enum class PriceLevel { Member = -1, Retail = 0, Trade1 = 1, Trade2 = 2, Trade3 = 3, LastCharged = 4 };

struct SalesPickerRequest
{
    QString caption = QStringLiteral("选择配件");
    QString counterpartyId;          // dw_id: customer id or member card number; empty for none
    QString counterpartyName;        // dw_name
    int priceLevel = 0;              // khmrsj, PriceLevel; another value sets no price
    double defaultRate = 1;          // xszk
    QString warehouse;               // kcmc: the opener's warehouse, kept for it
    bool offerTemporaryPart = false; // Button1 "销售临时配件"
    QString temporaryPartCaption = QStringLiteral("销售临时配件"); // Button1's caption
    bool priceLocked = false;                                      // the "单价" column read only
    bool rateLocked = false;                                       // the "折扣率" column read only
};

// One row of CDS_Select, the lines the picker hands back.
struct PickedLine
{
    QString partId;      // P_ID; "临时配件" for a temporary part
    QString partName;    // P_Name
    QString unit;        // T_P_Unit
    QString barcode;     // T_P_Tm
    double price = 0;    // dj
    double quantity = 0; // sl
    double total = 0;    // zje
    QString remark;      // bz
    double rate = 1;     // dzl
    QString size;        // P_Type
    QString brand;       // P_Brand
    QString origin;      // P_Address
    QString partClass;   // cx
    int notStocked = 0;  // Kc_SP: 1 for a part kept out of stock
    QString warehouse;   // W_Name
    Currency cost;       // Cb: the cost of a temporary part, 0 otherwise
};

inline constexpr char16_t temporaryPartCode[] = u"临时配件";

// The sixteen fields of CDS_Select in their order.
QList<FieldDef> pickedLineFields();
void appendPickedLine(ClientDataSet &lines, const PickedLine &line);
// Every row whose code is not empty, from the first.
QList<PickedLine> pickedLines(const DataPacket &lines);

// What the lists are filtered by.
struct PartFilter
{
    QString search;
    QString categoryCodes; // quoted codes joined by ",", empty for every category
    QString warehouse;     // empty: every permitted warehouse
    bool hideZeroStock = true;
};

// The seven columns the search box looks in.
QStringList searchColumns();
// "所有配件": one row per part in use and stock row in the chosen or a permitted warehouse
// (`permittedWarehouses` as Get_WareList gives it).
QString allPartsSql(const PartFilter &filter, const QString &permittedWarehouses);
// "该客户销售过的配件": the parts in use that the counterparty bought (kinds 4, 5, 6), with the last
// date and the summed quantity.
QString counterpartyPartsSql(const PartFilter &filter, const QString &counterpartyId);

// The list prices of a part row.
struct PartPrices
{
    Currency trade1, trade2, trade3, retail, member;
};
// The price the level gives from the part's own prices: retail or a trade price; nullopt for the
// levels that need a lookup (member, last charged) and for unknown levels.
std::optional<Currency> listPrice(int level, const PartPrices &prices);

// The trade and retail prices of one part (P_TradePrice1 to 3, P_RetailPrice) for the price chooser.
QString partPricesSql(const QString &partId);

// Amounts of the picked-lines grid keep four decimals.
double roundTo4(double value);
// price × quantity × rate, rounded to four decimals.
double pickedTotal(double price, double quantity, double rate);

inline constexpr char16_t nothingPicked[] = u"还没有选择商品，请先选择商品再保存！";
inline constexpr char16_t leaveWithLines[] = u"已经选择了商品，是否要退出?";
inline constexpr char16_t deleteLineQuestion[] = u"是否要删除该商品信息?";

} // namespace pickers
