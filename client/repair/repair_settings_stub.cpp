// Until the category, fault and temporary-bill lists of the workshop are built, their entries
// open nothing and give back nothing.
#include "repair/repair_entries.h"

namespace repair {

QStringList openRepairKinds(QWidget *)
{
    return {};
}

QStringList openFaultTexts(QWidget *)
{
    return {};
}

std::optional<TemporaryRepairBill> openRepairTemporaryBills(QWidget *)
{
    return std::nullopt;
}

} // namespace repair
