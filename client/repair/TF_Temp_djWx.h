// "临时保存维修单": the temporary repair bills with their service and part lines. A picker: "过账"
// closes it with the chosen open bill, which the opener reads through chosen(). "删除" removes a
// bill with its commissions through the server, under repair right 24.
#pragma once

#include "repair/repair_settings.h"

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}

class TF_Temp_djWx : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Temp_djWx(QWidget *parent = nullptr);

    ClientDataSet CDS_Ddcx;    // the bills
    ClientDataSet CDS_Ddcx_Wx; // the service lines of the current bill
    ClientDataSet CDS_Ddcx_Pj; // its part lines

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;    // 查询条件：
    QPushButton *BitBtn_cx = nullptr; // 查询
    QCheckBox *CheckBox1 = nullptr;   // 显示已过账单据
    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_Close = nullptr;
    QPushButton *Button_Post = nullptr;
    QPushButton *Button_Delete = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr; // 维修项目
    grids::DataGrid *DBGridEh3 = nullptr; // 配件项目
    QMenu *PopupMenu1 = nullptr;

    void QueryClick();
    void LoadLines();
    void PostClick();
    void DeleteClick();

    // The bill chosen with "过账".
    std::optional<repair::TemporaryRepairBill> chosen() const { return m_chosen; }

private:
    bool hasCurrentBill();

    std::optional<repair::TemporaryRepairBill> m_chosen;
};
