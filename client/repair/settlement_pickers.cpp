// The settlement's "打开" → "派工单": the dispatch query as a picker of open dispatches.
#include "repair/repair_entries.h"

namespace repair {

std::optional<DocumentPick> openDispatchPicker(QWidget *)
{
    const std::optional<PickedDispatch> chosen = pickDispatch(true);
    if (!chosen) {
        return std::nullopt;
    }
    return DocumentPick{chosen->KhHyZt, chosen->C_ID, chosen->CarNO};
}

} // namespace repair
