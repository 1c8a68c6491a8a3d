// Deleting an open temporary bill (Delete_Temp_Dj) under the delete right of its side. Posted
// bills and orders are refused: the bill that replaced a posted one owns its rows, and an order
// goes with its deposit (Delete_xsdd, Delete_cgdd). A temporary repair bill takes its staff
// commissions with it, in the same transaction.
#include "errors.h"
#include "method_table.h"
#include "posting/repair_posting.h"
#include "posting/temp_sheet.h"
#include "settled_bill.h"

#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int sheetIdWidth = 20;

// The kinds deleted here with the right each needs ("删除临时单据"); a kind not listed is refused.
struct DeletableKind
{
    bills::TempSheetKind kind;
    Right right;
};

constexpr DeletableKind deletableKinds[] = {
    {bills::TempSheetKind::PurchaseReceipt, {2, 24}},
    {bills::TempSheetKind::PurchaseReturn, {2, 24}},
    {bills::TempSheetKind::Sale, {3, 34}},
    {bills::TempSheetKind::SalesReturn, {3, 34}},
    {bills::TempSheetKind::QuickRepair, {4, 24}},
};

Right deleteRightOf(int zt, const QString &id)
{
    for (const DeletableKind &k : deletableKinds) {
        if (int(k.kind) == zt) {
            return k.right;
        }
    }
    throw Refusal(u"单据[%1]不能在这里删除！"_s.arg(id));
}

int Delete_Temp_Dj(MethodContext &ctx, QString &Result_Str, const QString &id)
{
    const QString number = id.trimmed();
    if (number.isEmpty() || number.size() > sheetIdWidth) {
        throw BadParameters(u"单据号须为 1 至 %1 个字符"_s.arg(sheetIdWidth));
    }
    db::Transaction &tx = ctx.beginWrite();
    const int kind = posting::openTemporaryKind(tx, number);
    const Right right = deleteRightOf(kind, number);
    ctx.requireRight(right.group, right.position);
    if (kind == int(bills::TempSheetKind::QuickRepair)) {
        posting::deleteRepairSheetCommissions(tx, number);
    }
    posting::deleteTempSheet(tx, number);
    tx.commit();
    return 0;
}

} // namespace

void addTemporaryBillDeletionMethods(MethodTable &table)
{
    table.add("Delete_Temp_Dj", Delete_Temp_Dj);
}

} // namespace methods
