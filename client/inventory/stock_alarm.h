// The stock alarm as its window composes it: the parts whose total stock breaks a limit, the
// change of a limit, and the two temporary bills that bring the stock back between the limits.
// No widgets.
#pragma once

#include <QString>
#include <client_dataset.h>
#include <data_packet.h>

namespace inventory {

enum class AlarmKind { All = 0, Upper = 1, Lower = 2 };
inline const QString aboveUpper = QStringLiteral("超出上限");
inline const QString belowLower = QStringLiteral("超出下限");

// The alarms, upper ones before lower ones for AlarmKind::All; a part whose stock breaks both its
// limits is listed twice. The search text is matched in code, name, short code and barcode.
QString alarmSql(AlarmKind kind, const QString &search);

// "UPDATE PartBasic SET P_StockUp|P_StockDown = n WHERE P_ID = ..."; nothing for input that is not
// a whole number of at least 0.
QString limitUpdateSql(const QString &partId, bool upper, const QString &input);

// The lines of the alarm's purchase receipt (`receipt`) or purchase return: every alarm row in
// order, quantity the shortfall below the lower limit or the excess above the upper one, 0 for a
// row of the other kind. Prices are the last purchase prices.
DataPacket alarmBillLines(ClientDataSet &alarms, bool receipt);
// The header both bills share.
DataPacket alarmBillHeader(const QDate &today, const QString &operatorName, const QString &operatorId,
                           const QString &branchId);

} // namespace inventory
