// "员工提成设置" of the member money windows: the active staff of the operator's branch in a grid
// where the operator types each one's commission, a filter over number, name and short code, and
// the rows as the commission packet sends them (every row, typed or not).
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
    explicit CommissionPanel(QWidget *parent);

    // Shows the panel over the window's body, below its top row of `top` pixels.
    void showOver(QWidget &window, int top);
    QList<CommissionRow> rows() const;

    QLineEdit *AdvEdit5 = nullptr;     // 查询条件：
    QTableWidget *DBGridEh1 = nullptr; // the commission rows

private:
    void load();
    void filter(const QString &text);
};

} // namespace member_money
