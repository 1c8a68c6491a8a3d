// What the sale and the sales return do alike with a line: a temporary part added or edited through
// its dialog, and the price menu of the line dialog.
#pragma once

#include "master_data/line_entry.h"
#include "pickers/bill_dialogs.h"
#include "pickers/sales_line.h"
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

// A part found by the quick search or the barcode, taken through the line dialog: the part's prices
// from its row (0 for a column the row lacks), the dialog's request for one piece at rate 1, its price
// menu with the price last charged, and the picked line made of the row and what the dialog returned.
pickers::PartPrices partPricesOf(ClientDataSet &part);
pickers::SalesLineRequest lineRequestFor(ClientDataSet &part);
QList<master_data::PriceOption> priceMenu(const pickers::PartPrices &prices, Currency lastCharged);
// Writes what the line dialog returned into the current row of `lines`, with the line's total.
void storeLineEntry(ClientDataSet &lines, const pickers::SalesLineEntry &entry);
pickers::PickedLine pickedLineOf(ClientDataSet &part, const pickers::SalesLineRequest &request,
                                 const pickers::SalesLineEntry &entry);

} // namespace sales
