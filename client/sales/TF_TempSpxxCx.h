// "临时配件销售查询": the sale, sales-return and repair lines of temporary parts with their cost
// and profit; without the cost right (sales rights 32) the cost and profit columns are hidden.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace grids {
class DataGrid;
}

class TF_TempSpxxCx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_TempSpxxCx(QWidget *parent = nullptr);

    ClientDataSet CDS_TempSpxx;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_ck = nullptr; // 出货仓库：
    QLineEdit *AdvEdit1 = nullptr;       // 配件名称：
    QPushButton *BitBtn_cx = nullptr;    // 查询
    grids::DataGrid *DBGridEh1 = nullptr;

    void QueryClick();
    void FormKeyDown(QKeyEvent *event) override;
};
