// One part line of a sales-side or repair bill as "输入金额或配件数量" takes it: what the opener
// passes, what it reads back, the line's refusals and the last sales of the part to the bill's
// counterparty. The amount chain and the typing rules are those of the purchase-side line
// (master_data/line_entry.h). No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <master_data/line_entry.h>

namespace pickers {

// Whose sales the record list shows (the dialog's Tag).
enum class SalesCounterparty { None = 0, Customer = 1, Member = -1 };

struct SalesLineRequest
{
    QString partId, partName, partSize, brand;
    QString priceCaption = QStringLiteral("单价："); // the sales screens pass "售价："
    Currency price;
    double quantity = 1;
    double rate = 1;
    QString remark;
    QString warehouse;                           // selected by its text; one the operator may not use selects none
    QList<master_data::PriceOption> otherPrices; // the price menu
    bool showPriceMenu = true;                   // SpeedButton10
    bool priceEditable = true;
    bool rateEditable = true;
    bool totalEditable = true;
    SalesCounterparty counterparty = SalesCounterparty::None;
    QString counterpartyId, counterpartyName;
};

struct SalesLineEntry
{
    Currency price;
    double quantity = 0;
    double rate = 1;
    QString remark;
    QString warehouse;
};

// "折扣率不能大于1！" for a rate above 1, then "请选择仓库！" without a warehouse; empty when the line
// may be taken. A rate of 0 or below, a quantity of 0 and a price of 0 are taken.
QString salesLineRefusal(const SalesLineEntry &line);
inline constexpr char16_t noWarehouse[] = u"请选择仓库！";

// The 20 newest movements of the part with the counterparty: sales, returns, repair and car-care
// sales, of members only or of customers only (id, Dj, sl, Date_Time, T_P_Unit, zje).
QString salesHistorySql(SalesCounterparty counterparty, const QString &counterpartyId, const QString &partId);

} // namespace pickers
