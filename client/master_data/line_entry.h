// One part line of a purchase-side or stock bill as the quantity dialog takes it: what the opener
// passes, what it gets back, the amount chain, the typing rules of the number fields and the
// part's history with the counterparty. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <optional>

namespace master_data {

// One further price of the price menu or the price chooser: "计划进价1：" and its price.
struct PriceOption
{
    QString kind;
    Currency price;
};

// The part's units as PartBasic holds them (P_Unit, P_A_Unit, Unit_Connec_BZ).
struct PartUnits
{
    QString mainUnit;
    QString auxiliaryUnit; // empty: the part has only its main unit
    QString conversionNote;
};

// Whose bills the history lists.
enum class LineHistory { None = 0, Purchases = 1, Sales = 2 };

struct LineRequest
{
    QString partId, partName, partSize, brand;
    QString priceCaption = QStringLiteral("单价："); // "进货价：", "报损单价：", ...
    Currency price;
    double quantity = 1;
    double discountRate = 1;
    QString remark;
    QList<PriceOption> otherPrices; // the price menu; empty hides its button
    bool priceEditable = true;
    LineHistory history = LineHistory::None;
    QString counterpartyId, counterpartyName;
    // The unit list, shown when set: the price of each unit and the line's unit.
    std::optional<PartUnits> units;
    Currency mainUnitPrice, auxiliaryUnitPrice;
    QString lineUnit;
};

struct LineEntry
{
    Currency price;
    double quantity = 0;
    double discountRate = 1;
    QString remark;
    QString unit;               // the unit shown, when the unit list was offered
    bool auxiliaryUnit = false; // row 1 of the unit list chosen
};

// quantity × price × rate.
double lineTotal(double price, double quantity, double rate);
// total ÷ quantity ÷ rate, or 0 when either is 0.
double priceFromTotal(double total, double quantity, double rate);
// Whether typing `key` at `cursor` keeps `text` a number as the fields take it: digits, one point,
// one leading sign, at most `decimals` digits after the point.
bool acceptsKey(const QString &text, int cursor, QChar key, int decimals);
// "折扣率不能大于1！" for a rate above 1, else empty.
QString rateRefusal(double rate);

inline constexpr int historyLimit = 20;
// The newest lines of the part with the counterparty (id, Dj, sl, Date_Time, T_P_Unit, zje).
QString historySql(LineHistory history, const QString &counterpartyId, const QString &partId);
// "[name]对该商品的进货记录", with "(只显示前20条)" when the limit was reached.
QString historyCaption(LineHistory history, const QString &counterpartyName, int rows);

} // namespace master_data
