// "供货商事件跟踪" and "客户事件跟踪": the bill headers with suppliers or with customers in a span of
// days, newest first, with the debt each left, and the active parties of the picker panel.
#pragma once

#include "reports/staff_sales.h"

#include <QStringList>

namespace reports {

enum class Counterparty { Supplier, Customer };

struct EventFilter
{
    DayRange days;
    int kind = 0;  // 0 every event, else the header kind Dj_zt 1 to 3
    QString party; // exact name; blank for every party
};

// PJ_RK (suppliers) or the customers' rows of PJ_CK, with the event text sjlx and the debt qk.
QString eventsSql(Counterparty side, const EventFilter &f);
// The active suppliers or customers; a non-empty search is a contains-match on code, name, short
// code and phone (trimmed for suppliers, as typed for customers); non-empty `categoryCodes` keep
// the parties of those categories.
QString partiesSql(Counterparty side, const QString &search, const QStringList &categoryCodes = {});

} // namespace reports
