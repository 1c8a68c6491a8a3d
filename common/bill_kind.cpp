/*
 * Turns kind codes into SQL lists, display texts and number prefixes. One test of stock direction
 * decides both direction lists: a walk over the table of ledger kinds puts each kind into the
 * inflow or the outflow list, so the two cannot overlap. The functions keep no state, and the text
 * and prefix lookups give an empty result for a value outside their enumeration.
 */
#include "bill_kind.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace bills {

namespace {

// Both direction lists are built from this table, in this order; a kind added to LedgerKind but
// not here would be absent from both.
constexpr LedgerKind allKinds[] = {
    LedgerKind::OpeningStock, LedgerKind::PurchaseReceipt, LedgerKind::PurchaseReturn, LedgerKind::Sale,
    LedgerKind::SalesReturn,  LedgerKind::RepairSale,      LedgerKind::TransferOut,    LedgerKind::TransferIn,
    LedgerKind::Loss,         LedgerKind::Surplus,         LedgerKind::SplitOut,       LedgerKind::SplitIn,
    LedgerKind::BundleIn,     LedgerKind::BundleOut,       LedgerKind::CarCareSale,
};

QString kindsWhere(bool inflow)
{
    QStringList codes;
    for (LedgerKind kind : allKinds) {
        if (bringsStockIn(kind) == inflow) {
            codes << QString::number(int(kind));
        }
    }
    return codes.join(u", "_s);
}

} // namespace

// A kind not named here counts as outflow, so a new inbound kind needs its own case.
bool bringsStockIn(LedgerKind kind)
{
    switch (kind) {
    case LedgerKind::OpeningStock:
    case LedgerKind::PurchaseReceipt:
    case LedgerKind::SalesReturn:
    case LedgerKind::TransferIn:
    case LedgerKind::Surplus:
    case LedgerKind::SplitIn:
    case LedgerKind::BundleIn:
        return true;
    default:
        return false;
    }
}

QString inflowKindsSql()
{
    // Gives "1, 2, 5, 8, 10, 12, 13".
    return kindsWhere(true);
}

QString outflowKindsSql()
{
    // Gives "3, 4, 6, 7, 9, 11, 14, 46".
    return kindsWhere(false);
}

// Keeps the caller's order and repeats: Sale and SalesReturn give "4, 5". An empty list gives an
// empty text, which would leave nothing between the brackets of an SQL IN.
QString kindsSql(std::initializer_list<LedgerKind> kinds)
{
    QStringList codes;
    for (LedgerKind kind : kinds) {
        codes << QString::number(int(kind));
    }
    return codes.join(u", "_s);
}

QString ledgerKindText(LedgerKind kind)
{
    // Without a default branch the compiler can warn when a new kind has no text.
    switch (kind) {
    case LedgerKind::OpeningStock:
        return u"期初入库"_s;
    case LedgerKind::PurchaseReceipt:
        return u"采购入库"_s;
    case LedgerKind::PurchaseReturn:
        return u"采购退货"_s;
    case LedgerKind::Sale:
        return u"配件销售"_s;
    case LedgerKind::SalesReturn:
        return u"销售退货"_s;
    case LedgerKind::RepairSale:
        return u"维修销售"_s;
    case LedgerKind::TransferOut:
        return u"调拔出库"_s;
    case LedgerKind::TransferIn:
        return u"调拔入库"_s;
    case LedgerKind::Loss:
        return u"商品报损"_s;
    case LedgerKind::Surplus:
        return u"商品报溢"_s;
    case LedgerKind::SplitOut:
        return u"拆分出库"_s;
    case LedgerKind::SplitIn:
        return u"拆分入库"_s;
    case LedgerKind::BundleIn:
        return u"捆绑入库"_s;
    case LedgerKind::BundleOut:
        return u"捆绑出库"_s;
    case LedgerKind::CarCareSale:
        return u"美容销售"_s;
    }
    return {};
}

// The view points at a literal, which lives as long as the program, so callers may keep it.
QStringView numberPrefix(BillKind kind)
{
    switch (kind) {
    case BillKind::GoodsReceipt:
        return u"RK";
    case BillKind::PurchaseReturn:
        return u"CT";
    case BillKind::Sale:
        return u"CK";
    case BillKind::SalesReturn:
        return u"XT";
    case BillKind::Exchange:
        return u"HH";
    case BillKind::Loss:
        return u"BS";
    case BillKind::Surplus:
        return u"BY";
    case BillKind::Transfer:
        return u"DB";
    case BillKind::CashEntry:
        return u"CR";
    case BillKind::AccountTransfer:
        return u"ZZ";
    case BillKind::RepairBill:
        return u"WX";
    case BillKind::CostSettlement:
        return u"JS";
    case BillKind::Quotation:
        return u"GJ";
    case BillKind::Dispatch:
        return u"PG";
    case BillKind::Requisition:
        return u"LL";
    case BillKind::PurchaseOrder:
        return u"CD";
    case BillKind::SalesOrder:
        return u"XD";
    case BillKind::CustomerReceipt:
        return u"SK";
    case BillKind::SupplierPayment:
        return u"FK";
    case BillKind::TemporaryBill:
        return u"ZC";
    case BillKind::MemberConsumption:
        return u"XF";
    case BillKind::TopUp:
        return u"CZ";
    case BillKind::PackageSale:
        return u"TC";
    case BillKind::OpeningStock:
        return u"QC";
    case BillKind::MemberRepayment:
        return u"HK";
    }
    return {};
}

} // namespace bills
