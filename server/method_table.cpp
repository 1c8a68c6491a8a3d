/*
 * Builds the server's table of handlers and checks them against the method catalogue while they
 * are registered. The first call of standard() runs the add functions, whose handlers pass through
 * checkSignature; a mismatch ends the process before the table can be used. After that the table
 * is only read, through find.
 */
#include "method_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace methods {

bool takesClientDatabase(const catalogue::Method &method)
{
    // The test for an empty list must come first, since parameters[0] is read next.
    return !method.parameters.empty() && std::strcmp(method.parameters[0].name, "Client_Database") == 0;
}

const MethodTable &MethodTable::standard()
{
    // A local static is built once, even when several threads make the first call together.
    static const MethodTable table = [] {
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
        addInventoryMethods(t);
        addTemporaryBillMethods(t);
        addOrderMethods(t);
        addSettlementMethods(t);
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
        addSettingsSecretMethods(t);
        return t;
    }();
    return table;
}

const Handler *MethodTable::find(const QString &name) const
{
    // The pointer leads into the hash itself, so it holds only as long as nothing more is added to
    // the table.
    const auto it = m_handlers.constFind(name);
    return it == m_handlers.cend() ? nullptr : &*it;
}

std::size_t MethodTable::checkSignature(const char *name, const adapt::Signature &signature)
{
    const catalogue::Method *method = catalogue::find(QString::fromLatin1(name));
    auto fail = [name](const char *why) {
        std::fprintf(stderr, "handler %s does not match the method catalogue: %s\n", name, why);
        std::abort();
    };
    // fail aborts and does not return, which is why method is used unchecked below.
    if (!method) {
        fail("no such method");
    }
    const auto params = method->parameters;
    // With Client_Database and two more parameters in the catalogue, first is 1, the handler must
    // take two arguments, and its argument 0 is compared with params[1].
    const std::size_t first = takesClientDatabase(*method) ? 1 : 0;
    if (signature.result != method->result) {
        fail("result kind");
    }
    // Must come before the loop, which indexes params by the handler's argument count.
    if (signature.arguments.size() != params.size() - first) {
        fail("number of parameters");
    }
    for (std::size_t i = 0; i < signature.arguments.size(); ++i) {
        if (signature.arguments[i].first != params[first + i].kind ||
            signature.arguments[i].second != params[first + i].direction) {
            fail(params[first + i].name);
        }
    }
    return first;
}

} // namespace methods
