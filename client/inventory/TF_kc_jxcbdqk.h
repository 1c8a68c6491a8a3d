// "进销存变动情况": for every part of a filter and a date range the opening stock, the stock
// received and issued by kind and the closing stock, with the part's movement detail on demand.
#pragma once

#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}
namespace kit {
class ClassPanel;
}

class TF_kc_jxcbdqk : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_kc_jxcbdqk(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEditBtn1 = nullptr;  // 商品类型：
    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QLineEdit *AdvEdit1 = nullptr;     // 商品编码或名称：
    QPushButton *BitBtn1 = nullptr;    // 查询
    ClientDataSet *ClientDataSet1 = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;
    kit::ClassPanel *Panel_splx = nullptr;

    QString SelectID; // the class filter

    void Query();
    // "查看明细": the movement window of the current row's part.
    void ShowDetail();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseClass(QTreeWidgetItem *node);
};
