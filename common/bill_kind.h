// The kinds of bills, ledger rows and temporary sheets as the tables store them, and the number
// prefix of each numbered bill. Client and server name these codes here, never as bare numbers in
// SQL text or code.
#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace bills {

// StockChange.zt: what a ledger row records. The direction of stock follows from the kind alone;
// the stored sign of StockChange.sl follows the bill's business direction (returns negative).
enum class LedgerKind {
    OpeningStock = 1,
    PurchaseReceipt = 2,
    PurchaseReturn = 3,
    Sale = 4,
    SalesReturn = 5,
    RepairSale = 6,
    TransferOut = 7,
    TransferIn = 8,
    Loss = 9,
    Surplus = 10,
    SplitOut = 11,
    SplitIn = 12,
    BundleIn = 13,
    BundleOut = 14,
    CarCareSale = 46,
};

// True for the kinds that bring stock in (opening, receipt, sales return, transfer in, surplus,
// split and bundle inbound).
bool bringsStockIn(LedgerKind kind);
// The kinds that bring stock in, and those that take it out, as "1, 2, 5, ..." for SQL text.
QString inflowKindsSql();
QString outflowKindsSql();
QString kindsSql(std::initializer_list<LedgerKind> kinds);
// StockChange.ztsm of a kind ("配件销售", "调拔入库", ...).
QString ledgerKindText(LedgerKind kind);

// PJ_CK.Dj_zt: headers of the sales side.
enum class SalesBillKind { Sale = 1, SalesReturn = 2, CustomerReceipt = 3, RepairBill = 4, CarCareBill = 5 };
// PJ_RK.Dj_zt: headers of the purchase side.
enum class PurchaseBillKind { Receipt = 1, Return = 2, SupplierPayment = 3 };
// TempSheet.zt: temporary bills and orders. TempSheet.SaveZT is 0 while open, 1 once posted or converted.
enum class TempSheetKind {
    PurchaseReceipt = 2,
    PurchaseReturn = 3,
    Sale = 4,
    SalesReturn = 5,
    QuickRepair = 6,
    PurchaseOrder = 22,
    SalesOrder = 44,
};
constexpr int tempSheetOpen = 0;
constexpr int tempSheetPosted = 1;

// KhHyZt of a sales-side bill: whose bill it is.
enum class Counterparty { Customer = 0, Member = 1 };

// Every bill the server numbers. Each has a two-letter prefix; see numberPrefix.
enum class BillKind {
    GoodsReceipt,
    PurchaseReturn,
    Sale,
    SalesReturn,
    Exchange,
    Loss,
    Surplus,
    Transfer,
    CashEntry,
    AccountTransfer,
    RepairBill,
    CostSettlement,
    Quotation,
    Dispatch,
    Requisition,
    PurchaseOrder,
    SalesOrder,
    CustomerReceipt,
    SupplierPayment,
    TemporaryBill,
    MemberConsumption,
    TopUp,
    PackageSale,
    OpeningStock,
    MemberRepayment,
};

// "RK", "CK", ...: the first two letters of every number of that kind.
QStringView numberPrefix(BillKind kind);

// Bills of the front desk of another client carry this prefix; they are never reversed here.
inline constexpr QStringView frontDeskPrefix = u"LS";

// The part code of a line for a part that is not in the catalogue.
inline constexpr QStringView temporaryPartId = u"临时配件";

} // namespace bills
