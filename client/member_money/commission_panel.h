// "员工提成设置" of the member money windows: the active staff of the operator's branch, each with
// the commission typed for this payment, filtered by "查询条件：". The panel lies over its window
// and hides itself when the focus leaves it.
#pragma once

#include "member_money/stored_value_packets.h"

#include <QFrame>

class QLineEdit;
class QTableWidget;

namespace member_money {

class CommissionPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CommissionPanel(QWidget *window);

    // Shows the panel at `place` over its window.
    void showAt(const QRect &place);
    // Every staff row with the amount typed (0 when none), in the grid's order.
    QList<CommissionRow> rows() const;

    QLineEdit *AdvEdit5 = nullptr;     // 查询条件：
    QTableWidget *DBGridEh3 = nullptr; // the commission rows

private:
    void loadStaff();
    void filter(const QString &text);
};

} // namespace member_money
