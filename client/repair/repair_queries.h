// The SQL text of the quick repair order: the counterparty searches, the vehicle and what it
// brings along (its open quotation, its record, its pre-check row, its temporary bill), the
// service-item search, the staff list and the lines of a purchase receipt. Outside text enters
// only as quoted literals; plates compare exactly, trimmed and in any case, so a plate that is
// part of a longer one never finds the other vehicle.
#pragma once

#include <QString>

namespace repair {

// The active customers with their category, every customer column the screen reads; `search`
// (empty: all) is looked for in id, name, short code, plates, phone and member card.
QString customerSearchSql(const QString &search);
QString customerByIdSql(const QString &id);
// The usable members with their type's rates; `search` in card, name, short code, phone, plates
// and inner id.
QString memberSearchSql(const QString &search);
QString memberByIdSql(const QString &id);
// The counterparties of the kind whose plates contain the typed text (the plate field's search).
QString customersByPlateSql(const QString &plate);
QString membersByPlateSql(const QString &plate);

// The condition "column holds exactly this plate", trimmed and in any case.
QString samePlate(const QString &column, const QString &plate);

// The owner recorded for a plate: C_ID (member false) or M_ID of its vehicle rows.
QString plateOwnerSql(const QString &plate, bool member);

// The vehicle's open quotation (XS_ZT 0) as a header row, and its part and service lines.
QString openQuotationSql(const QString &plate);
QString quotationPartsSql(const QString &id, const QString &plate);
QString quotationServicesSql(const QString &id, const QString &plate);
// The vehicle record as a header row.
QString vehicleSql(const QString &plate);
// The open pre-check row of the plate.
QString preCheckSql(const QString &plate);

// A temporary repair bill: its header row, its service lines, its part lines, and the stored
// commissions of one of its service lines (its own, then any a reverse settlement left).
QString temporaryHeaderSql(const QString &id, const QString &plate);
QString temporaryServicesSql(const QString &id, const QString &plate);
QString temporaryPartsSql(const QString &id, const QString &plate);
QString temporaryCommissionsSql(const QString &id, qint64 key);
// The counterparty kept by a temporary bill whose customer or member is no longer on file.
QString temporaryPartySql(const QString &id, const QString &plate);

// The active service items usable in repair whose code, name or short code contains `search`.
QString serviceItemSearchSql(const QString &search);
// The same items with every column of RepairBasic, for the service item picker.
QString serviceItemListSql(const QString &search);
// Every active staff member, in the service line dialog's columns.
QString staffSql();
// The lines of purchase receipt `id`, priced at the retail price with the receipt's price as cost.
QString receiptLinesSql(const QString &id);
// The trade and retail prices of a part for the line dialog's menu.
QString partPricesSql(const QString &partId);
// Sys_Setup.Set_Bxgs, the insurance companies one a line.
QString saveInsurersSql(const QString &text);

} // namespace repair

namespace repair {

// The active stock-managed parts (the transferred-part dialog's part search).
QString stockedPartSearchSql(const QString &search);
// The active suppliers whose id, name, short code or phone contains `search`.
QString supplierSearchSql(const QString &search);

} // namespace repair
