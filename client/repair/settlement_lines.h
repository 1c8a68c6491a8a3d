// The lines and packets of the cost settlement without widgets: the part lines carry the
// requisition line each came from and the header names the dispatches and requisitions it closes, so the server
// closes exactly what the screen showed; the dispatch lines of several dispatches take keys of
// their own, with each one's commissions following it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <field_type.h>

class ClientDataSet;

namespace repair {

// The header row Save_Wxjsd reads: the repair header without CarType, Pgd_IDs and Lld_IDs.
QList<FieldDef> settlementHeaderFields();
// The fifteen fields of a settled bill's part line, as the settlement and the edited copy send them.
QList<FieldDef> settledPartLineFields();
// CDS_Pj of the settlement: its fifteen fields, and Lld_Auto_ID (0 for a line not requisitioned).
QList<FieldDef> settlementPartFields();

// Rebuilds `to` with `fields` and copies every row of `from`, field by field of the same name.
void copyRows(ClientDataSet &from, ClientDataSet &to, const QList<FieldDef> &fields);

// Appends the rows of dispatchLinesSql as service lines and those of dispatchCommissionsSql as
// their commission rows. Two dispatches may use the same line key, so each line takes the next
// free key of the bill and its commissions go with it; the staff column names the staff of its
// commission rows. Returns the dispatch ids, each once.
QStringList takeDispatchLines(ClientDataSet &dispatchLines, ClientDataSet &dispatchCommissions, ClientDataSet &services,
                              ClientDataSet &commissions);

// Appends the rows of requisitionLinesSql as part lines, each with its Lld_Auto_ID. Returns the
// requisition ids, each once: the settlement closes them even when every line of one was dropped.
QStringList takeRequisitionLines(ClientDataSet &requisitionLines, ClientDataSet &parts);

} // namespace repair
