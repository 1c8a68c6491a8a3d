// The server's method list: every topic's handlers, added once, at the first call.
#include "method_table.h"

namespace methods {

// Builds the table by passing one MethodTable through the add function of each topic, then keeps
// it for the life of the program and hands out a const reference. ServerInstance gives this table
// to its dispatcher. A new topic needs its own add call here, or its handlers will not be in the
// table.
const MethodTable &MethodTable::standard()
{
    // C++ runs this initializer once even when several threads make the first call together, and
    // the others wait for it. If an add function throws, the static stays unbuilt and the next
    // call starts again with an empty table.
    static const MethodTable table = [] {
        // Filled as a local because the static is const and could not be changed afterwards.
        MethodTable t;
        addConnectionMethods(t);
        addLoginMethods(t);
        addSqlTextMethods(t);
        addSystemMethods(t);
        addLookupMethods(t);
        addPurchasingMethods(t);
        addSalesMethods(t);
        addPartMethods(t);
        addMemberRateMethods(t);
        addPartPriceMethods(t);
        addPartPictureMethods(t);
        addMoneyMethods(t);
        addExpenseCategoryMethods(t);
        addBusinessReportMethods(t);
        addInventoryMethods(t);
        addTemporaryBillMethods(t);
        addOrderMethods(t);
        addSettlementMethods(t);
        addVoucherDeletionMethods(t);
        addReceiptVoucherDeletionMethods(t);
        addTemporaryBillDeletionMethods(t);
        addShortStockMethods(t);
        addCustomerMethods(t);
        addStaffMethods(t);
        addPaymentMethodMethods(t);
        addCarImageMethods(t);
        addSupplierMethods(t);
        addOperatorMethods(t);
        addWarehouseMethods(t);
        addBranchMethods(t);
        addOperationLogMethods(t);
        addCompanyMethods(t);
        addServiceItemMethods(t);
        addInitializationMethods(t);
        addSettingsMethods(t);
        addSmsAccountMethods(t);
        addSmsGatewayMethods(t);
        addOfficialAccountMethods(t);
        addOfficialAccountMaterialMethods(t);
        addOfficialAccountFollowerMethods(t);
        addOfficialAccountBookingMethods(t);
        addMemberMethods(t);
        addMemberTypeMethods(t);
        addMemberPointsMethods(t);
        addMemberProspectMethods(t);
        addPointsRuleMethods(t);
        addMemberMoneyMethods(t);
        addPackageMethods(t);
        addConsumptionMethods(t);
        addSettingsSecretMethods(t);
        addStockAdjustmentMethods(t);
        addAlarmBillMethods(t);
        addRepairOrderMethods(t);
        addRepairCodeMethods(t);
        addFactoryRepairMethods(t);
        addRepairQuotationMethods(t);
        addRepairDispatchMethods(t);
        addRepairRequisitionMethods(t);
        addRepairEditedCopyMethods(t);
        addStaffPerformanceMethods(t);
        return t;
    }();
    return table;
}

} // namespace methods
