// Until the dispatch query stands here, its picker chooses nothing.
#include "repair/repair_entries.h"

namespace repair {

std::optional<DocumentPick> openDispatchPicker(QWidget *)
{
    return std::nullopt;
}

} // namespace repair
