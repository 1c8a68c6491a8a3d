// Until the dispatch and requisition queries stand, their pickers choose nothing.
#include "repair/repair_entries.h"

namespace repair {

std::optional<DocumentPick> openDispatchPicker(QWidget *)
{
    return std::nullopt;
}

std::optional<DocumentPick> openRequisitionPicker(QWidget *)
{
    return std::nullopt;
}

} // namespace repair
