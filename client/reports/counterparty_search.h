// The lists of the inline counterparty pickers: customers and members (id, mc, lx, dh, dz) and
// suppliers (pickers::supplierPickerSql).
#pragma once

#include <QString>

namespace reports {

enum class Counterparties { CustomersAndMembers, Customers, Suppliers };

// The active counterparties whose number, name, short code or phone contains `search` (blank: all),
// of the category codes when given (customers and suppliers only; members have no category).
QString counterpartySearchSql(Counterparties kind, const QString &search, const QString &categoryCodes = {});
// The column holding the name a choice puts into the box.
QString counterpartyNameField(Counterparties kind);

} // namespace reports
