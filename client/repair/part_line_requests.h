// What the line editors are shown for a part line of a repair bill, stocked or temporary.
#pragma once

#include "pickers/pickers_entries.h"

class ClientDataSet;

namespace repair {

// The current line of `lines` as the editor's request: the part, "售价：" with the line's price,
// quantity, rate, remark and warehouse, and the part's trade and retail prices to choose from.
pickers::SalesLineRequest stockedPartRequest(ClientDataSet &lines);
// The current line of `lines` as the temporary part its dialog edits.
pickers::TemporaryPart temporaryPartOf(ClientDataSet &lines);

} // namespace repair
