// The temporary-bill list "查询临时保存单" without its widgets: which kinds each opener lists, the
// SQL text of the bill list and of its lines, and the delete right of each kind.
#pragma once

#include <QList>
#include <QString>

namespace sales {

// The opener's choice (the list's zt): one kind for the pickers of the four entry forms, both
// kinds of a side for the hub pages.
enum class TemporaryListing {
    PurchaseReceipts = 2,
    PurchaseReturns = 3,
    Sales = 4,
    SalesReturns = 5,
    PurchaseSide = 6,
    SalesSide = 7,
};

// The TempSheet kinds listed for `zt` (2 to 7); empty for any other value.
QList<int> listedKinds(int zt);
bool isPurchaseSide(int zt);

// One row per temporary bill of the listed kinds dated between the two days ("yyyy-mm-dd",
// inclusive), with its counterparty's contact, phone, address and balance, zje the sum of the
// absolute line totals dj × sl × dzl and zsl of the absolute quantities. The sales side lists the
// customers' bills followed by the members'. `search` is looked for in the counterparty's id,
// name, short code and phone (and a member's plate); posted bills (SaveZT 1) only with
// `showPosted`.
QString temporaryListSql(int zt, const QString &from, const QString &to, const QString &search, bool showPosted);

// The lines of bill `id` as the list shows them: its stocked lines, then its temporary parts by
// their own name, amounts and quantities as absolute values.
QString temporaryListLinesSql(const QString &id);

// The delete right of the bill's kind: purchase rights (group 2) or sales rights (group 3),
// position 24 or 34.
struct ListRight
{
    int group = 0;
    int position = 0;
};
ListRight deleteRightOf(int kind);

inline constexpr char16_t alreadyPosted[] = u"该单据已经过账，请重新选择！";
inline constexpr char16_t deleteTemporaryQuestion[] = u"是否要删除该订单信息?";
inline constexpr char16_t linesCaption[] = u"该单据的订货明细  单据号：";

} // namespace sales
