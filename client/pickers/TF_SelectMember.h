// "选择会员": the member picker of the bill screens. Lists the usable members, narrowed by the
// search text and the member type; F12 reads a card into the search. The opener reads chosen()
// after the OK result.
#pragma once

#include "pickers/member_picker.h"

#include <QDialog>
#include <client_dataset.h>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_SelectMember : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectMember(QWidget *parent = nullptr);

    // The current row; meaningful after the OK result.
    pickers::ChosenMember chosen();

    ClientDataSet CDS_Hyxx;
    QComboBox *AdvComboBox1 = nullptr; // 会员类型：, "所有类型" first
    QLineEdit *AdvEdit1 = nullptr;     // 会员编号或姓名：
    QPushButton *BitBtn1 = nullptr;    // 查询
    QPushButton *BitBtn2 = nullptr;    // 选中
    QPushButton *BitBtn3 = nullptr;    // 退出
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    // F12: a card read into the search field, then the query.
    void ReadCard();
};
