// The temporary repair bills (TempSheet rows of kind 6, one row per line with the header repeated)
// as their list shows them: SQL text of the list and of a bill's service and part lines, and the
// texts the list shows. No widgets.
#pragma once

#include <QString>

namespace repair {

inline constexpr int temporaryRepairKind = 6;   // TempSheet.zt
inline constexpr int deleteTemporaryRight = 24; // repair right "删除临时单据(反结账后的单据)"
inline constexpr auto deleteTemporaryQuestion = u"是否要删除该临时单据信息?";
inline constexpr auto alreadyPosted = u"该单据已经过账，请重新选择！";

// One row per bill dated from..to ("yyyy-mm-dd", both included) whose id, counterparty id or name,
// remark or plate contains `search` (as typed, blanks included; nothing when empty); open bills
// only unless `showPosted`. zje sums every line as a positive amount; gzzt marks posted bills "√".
QString temporaryRepairBillsSql(const QString &from, const QString &to, const QString &search, bool showPosted);
// The bill's service lines of its own plate, in entry order.
QString temporaryServiceLinesSql(const QString &id, const QString &plate);
// The bill's part lines of its own plate: catalogue parts first, then temporary parts with the
// name stored on the line and a blank size and brand.
QString temporaryPartLinesSql(const QString &id, const QString &plate);

} // namespace repair
