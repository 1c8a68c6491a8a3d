// What the sale and the sales return do alike with a line: a temporary part added or edited through
// its dialog, and the price menu of the line dialog.
#pragma once

#include "master_data/line_entry.h"
#include "pickers/bill_dialogs.h"
#include "pickers/sales_part_picker.h"

#include <QList>
#include <QString>

class ClientDataSet;

namespace sales {

// The line of a temporary part as its dialog returned it: kept out of stock, at rate 1.
pickers::PickedLine temporaryPartLine(const pickers::TemporaryPart &part);
// A line kept out of stock, as the temporary-part dialog edits it.
pickers::TemporaryPart asTemporaryPart(const pickers::PickedLine &line);
// Writes the edited temporary part into the current row of `lines` at the line's `rate`; the
// row's cost field is `costField`.
void storeTemporaryPart(ClientDataSet &lines, const pickers::TemporaryPart &part, double rate,
                        const QString &costField);
// The price menu of the line dialog: the part's three trade prices and its retail price; empty
// when the part cannot be read.
QList<master_data::PriceOption> otherPricesOf(const QString &partId);

} // namespace sales
