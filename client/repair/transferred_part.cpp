/*
 * Checks a transferred part field by field and returns at the first failure, so the user sees one
 * message and the focus goes to the field it concerns.
 */
#include "repair/transferred_part.h"

using namespace Qt::Literals::StringLiterals;

namespace repair {

std::optional<TransferRefusal> transferRefusal(const TransferredPart &p)
{
    if (p.partId.trimmed().isEmpty()) {
        return TransferRefusal{u"请选择要调货的配件！"_s, TransferField::Part};
    }
    if (p.supplierId.trimmed().isEmpty()) {
        return TransferRefusal{u"请选择调货的供货商！"_s, TransferField::Supplier};
    }
    if (p.warehouse.isEmpty()) {
        return TransferRefusal{u"请选择入库的仓库！"_s, TransferField::Warehouse};
    }
    // The account matters just for a part paid at once.
    if (!p.onAccount && p.account.isEmpty()) {
        return TransferRefusal{u"请选择付款方式！"_s, TransferField::Account};
    }
    // Equal quantities pass: 2 issued of 2 bought in is accepted, 3 of 2 is refused.
    if (p.issued > p.boughtIn) {
        return TransferRefusal{u"出库数量不能大于调入数量！"_s, TransferField::Issued};
    }
    return std::nullopt;
}

} // namespace repair
