// A transferred part: bought from a supplier into a warehouse at the moment of the repair and
// issued on the same bill. What the transferred-part dialog takes and gives, and its checks. No
// widgets.
#pragma once

#include <QString>
#include <currency.h>
#include <optional>

namespace repair {

struct TransferredPart
{
    QString partId, partName, size, brand, unit, partClass; // the part labels
    QString supplierId, supplierName;
    QString warehouse;
    double boughtIn = 1;   // 调入数量
    Currency cost;         // 进货单价
    bool onAccount = true; // 该配件调货时欠款
    QString account;       // 付款方式, when not on account
    double issued = 1;     // 出库数量
    Currency price;        // 销售单价
};

// The field a refusal puts the focus on.
enum class TransferField { Part, Supplier, Warehouse, Account, Issued };
struct TransferRefusal
{
    QString message;
    TransferField focus;
};
// The first of the five checks of "保存" that fails, in order; nothing when the part may be taken.
std::optional<TransferRefusal> transferRefusal(const TransferredPart &p);

} // namespace repair
