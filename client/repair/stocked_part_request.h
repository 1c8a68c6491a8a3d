// What the line editor is shown for a stocked part line of a repair bill.
#pragma once

#include "pickers/pickers_entries.h"

class ClientDataSet;

namespace repair {

// The current line of `lines` as the editor's request: the part, "售价：" with the line's price,
// quantity, rate, remark and warehouse, and the part's trade and retail prices to choose from.
pickers::SalesLineRequest stockedPartRequest(ClientDataSet &lines);

} // namespace repair
