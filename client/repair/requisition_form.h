// The material requisition's packets and the SQL text of opening its vehicle, without widgets: the
// header and line fields in the order the server reads them, the unsettled requisition and the
// quotation a plate brings along, and the NewPj mark of the lines added on the form.
#pragma once

#include <QList>
#include <QString>
#include <field_type.h>

class ClientDataSet;

namespace repair {

// CDS_Dj of the requisition: one row rebuilt on every save.
QList<FieldDef> requisitionHeaderFields();
// CDS_Lld: one row per part line, the quick repair order's part line with NewPj in place of
// P_Import.
QList<FieldDef> requisitionLineFields();

// The header of an unsettled requisition of exactly this plate (trimmed, any case).
QString unsettledRequisitionSql(const QString &plate);
// The first quotation of exactly this plate that is not settled yet (XS_ZT 0, 1 or 2).
QString requisitionQuotationSql(const QString &plate);

// Every line whose NewPj is still unset and that is no temporary part is marked as added on the
// form; quotation lines carry false and temporary parts travel without the mark.
void markNewLines(ClientDataSet &lines);

} // namespace repair
