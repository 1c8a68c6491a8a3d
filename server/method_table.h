// The table from method name to handler that the dispatcher uses. Handlers are written with typed
// signatures, and a small adapter takes their arguments from the decoded parameter vector:
//
//     int Exe_SQL(MethodContext &ctx, QString &Result_Str, const QString &SqlStr);
//     table.add("Exe_SQL", Exe_SQL);
//
// Client_Database at ordinal 0 is resolved by the dispatcher into ctx and not passed on. An in
// parameter is a const reference (or a plain qint32/bool/Currency), a var parameter a non-const
// reference that the handler changes in place. add() checks the signature against the catalogue
// when the server starts, so a handler cannot drift from the protocol.
#pragma once

#include "errors.h"
#include "method_context.h"

#include <QHash>
#include <functional>
#include <method_catalogue.h>
#include <utility>
#include <vector>
#include <wire_value.h>

namespace methods {

using Handler = std::function<WireValue(MethodContext &, std::vector<WireValue> &)>;

// Whether the method's first parameter is Client_Database, which the dispatcher resolves.
bool takesClientDatabase(const catalogue::Method &method);

namespace adapt {

template <typename T> struct Arg;

template <typename Value, catalogue::Kind K> struct InByValue
{
    static constexpr catalogue::Kind kind = K;
    static constexpr catalogue::Direction direction = catalogue::Direction::In;
    static Value get(WireValue &v) { return std::get<Value>(v); }
};
template <typename Value, catalogue::Kind K> struct InByRef
{
    static constexpr catalogue::Kind kind = K;
    static constexpr catalogue::Direction direction = catalogue::Direction::In;
    static const Value &get(WireValue &v) { return std::get<Value>(v); }
};
template <typename Value, catalogue::Kind K> struct VarRef
{
    static constexpr catalogue::Kind kind = K;
    static constexpr catalogue::Direction direction = catalogue::Direction::Var;
    static Value &get(WireValue &v) { return std::get<Value>(v); }
};

template <> struct Arg<const QString &> : InByRef<QString, catalogue::Kind::Text>
{
};
template <> struct Arg<QString &> : VarRef<QString, catalogue::Kind::Text>
{
};
template <> struct Arg<qint32> : InByValue<qint32, catalogue::Kind::Integer>
{
};
template <> struct Arg<qint32 &> : VarRef<qint32, catalogue::Kind::Integer>
{
};
template <> struct Arg<bool> : InByValue<bool, catalogue::Kind::Boolean>
{
};
template <> struct Arg<bool &> : VarRef<bool, catalogue::Kind::Boolean>
{
};
template <> struct Arg<Currency> : InByValue<Currency, catalogue::Kind::Currency>
{
};
template <> struct Arg<Currency &> : VarRef<Currency, catalogue::Kind::Currency>
{
};
template <> struct Arg<const QDateTime &> : InByRef<QDateTime, catalogue::Kind::DateTime>
{
};
template <> struct Arg<const VariantValue &> : InByRef<VariantValue, catalogue::Kind::Variant>
{
};
template <> struct Arg<VariantValue &> : VarRef<VariantValue, catalogue::Kind::Variant>
{
};
// An in packet that the method needs: an empty variant or bytes is a bad parameter.
template <> struct Arg<const DataPacket &>
{
    static constexpr catalogue::Kind kind = catalogue::Kind::Variant;
    static constexpr catalogue::Direction direction = catalogue::Direction::In;
    static const DataPacket &get(WireValue &v)
    {
        const auto *packet = std::get_if<DataPacket>(&std::get<VariantValue>(v));
        if (!packet) {
            throw BadParameters(QStringLiteral("expected a data packet"));
        }
        return *packet;
    }
};

template <typename R> struct Result;
template <> struct Result<int>
{
    static constexpr catalogue::Kind kind = catalogue::Kind::Integer;
};
template <> struct Result<QString>
{
    static constexpr catalogue::Kind kind = catalogue::Kind::Text;
};

struct Signature
{
    catalogue::Kind result;
    std::vector<std::pair<catalogue::Kind, catalogue::Direction>> arguments;
};

template <typename R, typename... Args> Signature signatureOf(R (*)(MethodContext &, Args...))
{
    return {Result<R>::kind, {{Arg<Args>::kind, Arg<Args>::direction}...}};
}

template <typename R, typename... Args, std::size_t... I>
WireValue call(R (*fn)(MethodContext &, Args...), MethodContext &ctx, std::vector<WireValue> &p, std::size_t first,
               std::index_sequence<I...>)
{
    if constexpr (std::is_same_v<R, int>) {
        return qint32(fn(ctx, Arg<Args>::get(p[first + I])...));
    } else {
        return fn(ctx, Arg<Args>::get(p[first + I])...);
    }
}

} // namespace adapt

class MethodTable
{
public:
    // The table with every handler of the server.
    static const MethodTable &standard();

    template <typename R, typename... Args> void add(const char *name, R (*fn)(MethodContext &, Args...))
    {
        const std::size_t first = checkSignature(name, adapt::signatureOf(fn));
        m_handlers.insert(QString::fromLatin1(name), [fn, first](MethodContext &ctx, std::vector<WireValue> &p) {
            return adapt::call(fn, ctx, p, first, std::index_sequence_for<Args...>{});
        });
    }

    const Handler *find(const QString &name) const;

private:
    // Aborts the program when the handler does not match the catalogue (a programmer error);
    // returns the ordinal of the handler's first argument.
    static std::size_t checkSignature(const char *name, const adapt::Signature &signature);

    QHash<QString, Handler> m_handlers;
};

// Each file of methods/ registers its handlers.
void addConnectionMethods(MethodTable &table);
void addLoginMethods(MethodTable &table);
void addSqlTextMethods(MethodTable &table);
void addSystemMethods(MethodTable &table);
void addLookupMethods(MethodTable &table);
void addPurchasingMethods(MethodTable &table);
void addSalesMethods(MethodTable &table);
void addPartMethods(MethodTable &table);
void addMemberRateMethods(MethodTable &table);
void addPartPriceMethods(MethodTable &table);
void addPartPictureMethods(MethodTable &table);
void addMoneyMethods(MethodTable &table);
void addExpenseCategoryMethods(MethodTable &table);
void addBusinessReportMethods(MethodTable &table);
void addInventoryMethods(MethodTable &table);
void addTemporaryBillMethods(MethodTable &table);
void addOrderMethods(MethodTable &table);
void addSettlementMethods(MethodTable &table);
void addShortStockMethods(MethodTable &table);
void addCustomerMethods(MethodTable &table);
void addStaffMethods(MethodTable &table);
void addPaymentMethodMethods(MethodTable &table);
void addCarImageMethods(MethodTable &table);
void addSupplierMethods(MethodTable &table);
void addOperatorMethods(MethodTable &table);
void addWarehouseMethods(MethodTable &table);
void addBranchMethods(MethodTable &table);
void addOperationLogMethods(MethodTable &table);
void addCompanyMethods(MethodTable &table);
void addServiceItemMethods(MethodTable &table);
void addInitializationMethods(MethodTable &table);
void addSettingsMethods(MethodTable &table);
void addSmsAccountMethods(MethodTable &table);
void addSmsGatewayMethods(MethodTable &table);
void addOfficialAccountMethods(MethodTable &table);
void addOfficialAccountMaterialMethods(MethodTable &table);
void addOfficialAccountFollowerMethods(MethodTable &table);
void addOfficialAccountBookingMethods(MethodTable &table);
void addMemberMethods(MethodTable &table);
void addMemberTypeMethods(MethodTable &table);
void addMemberPointsMethods(MethodTable &table);
void addMemberProspectMethods(MethodTable &table);
void addPointsRuleMethods(MethodTable &table);
void addSettingsSecretMethods(MethodTable &table);
void addStockAdjustmentMethods(MethodTable &table);
void addAlarmBillMethods(MethodTable &table);
void addMemberMoneyMethods(MethodTable &table);
void addPackageMethods(MethodTable &table);
void addRepairOrderMethods(MethodTable &table);
void addRepairCodeMethods(MethodTable &table);
void addFactoryRepairMethods(MethodTable &table);
void addRepairQuotationMethods(MethodTable &table);
void addRepairDispatchMethods(MethodTable &table);
void addRepairRequisitionMethods(MethodTable &table);
void addRepairEditedCopyMethods(MethodTable &table);
void addStaffPerformanceMethods(MethodTable &table);
void addReceiptVoucherDeletionMethods(MethodTable &table);
void addTemporaryBillDeletionMethods(MethodTable &table);
void addVoucherDeletionMethods(MethodTable &table);
void addConsumptionMethods(MethodTable &table);

} // namespace methods
