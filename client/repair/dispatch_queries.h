// The SQL text and the header packet of the dispatch and its query: the vehicle's open dispatch,
// the quotation it may take over, the listed dispatches (open ones from pgd, settled ones from the
// repair bills), a dispatch's lines and commissions. Outside text enters only as quoted literals;
// plates compare exactly, like the quick repair order's.
#pragma once

#include <QList>
#include <QString>
#include <field_type.h>

namespace repair {

// CDS_Dj of the dispatch. Pgd_ID names the open dispatch a save replaces (empty for a new one).
QList<FieldDef> dispatchHeaderFields();

// The open dispatch `id`, or without an id the first open one of the plate, as a header row.
QString openDispatchSql(const QString &plate, const QString &id);
// Its service lines in their stored order, as rows for the line append (p_ID, R_name, dj, sl, dzl,
// bz, R_Expense, R_FetchMoney, R_BZ, tcyg, ID).
QString dispatchLinesSql(const QString &id);
// Its commissions, in the commission packet's fields.
QString dispatchCommissionsSql(const QString &id);
// The first quotation of the plate still before its settlement (XS_ZT 0, 1 or 2), as a header row.
QString dispatchQuotationSql(const QString &plate);

inline constexpr char16_t openDispatchState[] = u"未结算的派工单";
inline constexpr char16_t settledDispatchState[] = u"已结算的派工单";

struct DispatchFilter
{
    QString from, to; // "yyyy-MM-dd", both included
    QString handler;  // empty: every handler
    QString search;   // in C_ID, C_Name or CarNO; empty: all
    QString state;    // openDispatchState, settledDispatchState or empty for both
};
// One row per dispatch, newest first, with its state in zt.
QString dispatchListSql(const DispatchFilter &filter);
// The service lines of a listed dispatch, quantities and totals as absolute values.
QString dispatchDetailSql(const QString &id, bool settled);

} // namespace repair
