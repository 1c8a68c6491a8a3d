// The SQL text of the cost settlement: what one vehicle's open job brings along (its quotation
// not yet settled, its dispatch lines with their commissions, the lines of its unsettled
// requisitions). Plates compare exactly, trimmed and in any case, so a plate that is part of a
// longer one never brings the other vehicle's documents.
#pragma once

#include <QString>

namespace repair {

// The first quotation of the plate that is not settled (XS_ZT other than 3), as a header row.
QString settlementQuotationSql(const QString &plate);
// Every dispatch line still open for the plate, with its dispatch id as Pgd_ID and its key tc_id.
QString settlementDispatchLinesSql(const QString &plate);
// The commissions of the plate's open dispatch lines, tied to a line by Pgd_ID and tc_id.
QString settlementDispatchCommissionsSql(const QString &plate);
// The unsettled requisition lines of the plate, part-master parts and temporary parts, with
// absolute quantities and totals and the line key Auto_ID.
QString settlementRequisitionLinesSql(const QString &plate);

} // namespace repair
