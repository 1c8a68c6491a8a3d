// A part as the part editor and the part import send it to Update_Spxx: the values they take from
// the operator, the packet built from them, the editor's checks and its duplicate queries. No
// widgets: the packet and the checks are tested without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <data_packet.h>
#include <optional>

namespace master_data {

inline constexpr int priceCount = 9;
// The nine prices in the order of the editor, the import and the batch price change.
inline constexpr std::array<const char16_t *, priceCount> priceCaptions = {u"计划进价1", u"计划进价2", u"计划进价3",
                                                                           u"批发价格1", u"批发价格2", u"批发价格3",
                                                                           u"零售价格",  u"最低售价",  u"会员售价"};
inline constexpr std::array<const char16_t *, priceCount> priceColumns = {
    u"P_PurchasePrice1", u"P_PurchasePrice2", u"P_PurchasePrice3", u"P_TradePrice1", u"P_TradePrice2",
    u"P_TradePrice3",    u"P_RetailPrice",    u"P_MinimumPrice",   u"P_Member_Price"};
// The largest price the editor accepts.
inline constexpr double largestPrice = 999999999;
inline const QString rootCategory = QStringLiteral("00000001");

struct PartRecord
{
    QString code;
    QString name;
    QString unit;
    QString partSize; // P_Type
    QString category; // P_Specifications, the category code
    QString brand;
    QString address;
    QString barcode;
    QString shelf; // hjwz
    QString remark;
    QString vehicleModels; // P_Sycx, the list text
    std::array<double, priceCount> prices{};
    qint64 stockUp = 0;
    qint64 stockDown = 0;
    qint64 warranty = 0; // months
    bool disabled = false;
    int commissionMode = 0; // Tc: 0 none, 1 per piece, 2 % of sales, 3 % of profit
    double commissionValue = 0;
    bool commissionForCategory = false; // Tclb
    // The opening stock of a new part.
    QString warehouse;
    double openingQuantity = 0;
    double openingCost = 0;
    QString branch; // Chain_ID
    QString operatorName;
};

// The one-row part packet of 50 fields; with `categoryName` (the import) 51, the category name
// `splx` between Useful_Life and P_Sycx, and P_Specifications empty unless no name is given.
DataPacket partPacket(const PartRecord &part);
DataPacket importPacket(const PartRecord &part, const QString &categoryName);

// What the editor refuses before anything is sent, in the order it checks.
struct PartRefusal
{
    enum class Field { Code, Name, Category, Price };
    QString text;
    Field field;
    int price = -1; // the price's index for Field::Price
};
std::optional<PartRefusal> partRefusal(const PartRecord &part);

// The codes of other parts with that barcode (none for an empty one) or that name; `ownCode` is
// empty for a new part.
QString barcodeTakenSql(const QString &barcode, const QString &ownCode);
QString nameTakenSql(const QString &name, const QString &ownCode);

// The vehicle-model list text "[a,b]": a name holding "," or a double quote is written in double
// quotes with its quotes doubled. modelsOf reads it back; the brackets are optional.
QString vehicleListText(const QStringList &models);
QStringList modelsOf(const QString &listText);

} // namespace master_data
