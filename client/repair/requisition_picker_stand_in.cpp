// Until the requisition query stands here, its picker chooses nothing.
#include "repair/repair_entries.h"

namespace repair {

std::optional<ChosenRequisition> openUnsettledRequisitions(QWidget *)
{
    return std::nullopt;
}

} // namespace repair
