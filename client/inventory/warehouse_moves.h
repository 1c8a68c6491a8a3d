// Warehouse moves as their list and entry dialog compose them: the list query, the source's
// totals, the checks before a move and the move packet. No widgets.
#pragma once

#include <QDate>
#include <QString>
#include <data_packet.h>

namespace inventory {

inline const QString allWarehouses = QStringLiteral("所有仓库");
inline const QString allHandlers = QStringLiteral("所有经办人");

// The moves whose date lies in the range (inclusive); a box showing its first entry ("所有仓库",
// "所有经办人") does not filter.
QString movesSql(const QDate &from, const QDate &to, const QString &source, const QString &target,
                 const QString &handler);
// One row: the quantity and the value of the warehouse's stock, 0 and 0 without rows.
QString sourceTotalsSql(const QString &warehouse);

enum class MoveFocus { None, Source, Target, Handler };
struct MoveRefusal
{
    QString text; // empty: the move may be sent
    MoveFocus focus = MoveFocus::None;
};
// The checks before a move, first failure only. Equal warehouses put the focus on the target.
MoveRefusal moveRefusal(const QString &source, const QString &target, const QString &handler);

struct MoveRequest
{
    QString source, target, handler, remark, operatorName;
    double quantity = 0; // the totals shown; the server records its own
    double value = 0;
};
DataPacket movePacket(const MoveRequest &move);

} // namespace inventory
