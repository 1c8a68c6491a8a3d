// The drop-down member picker of the member counter: it works on the counter's own candidate list,
// which typing in its field queries again. After the OK result the list's current row is the
// chosen member.
#pragma once

#include <QDialog>

class ClientDataSet;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Select_Member : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Select_Member(ClientDataSet &candidates, QWidget *parent = nullptr);

    QLineEdit *AdvEdit3 = nullptr;  // 会员卡号或姓名(F2)：
    QPushButton *Button3 = nullptr; // 选中
    QPushButton *Button4 = nullptr; // 取消
    grids::DataGrid *DBGridEh1 = nullptr;

    void AdvEdit3Change();
    void Button3Click();

private:
    ClientDataSet &m_candidates;
};
