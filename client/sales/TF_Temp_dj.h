// "查询临时保存单": the temporary bills of purchases and sales with their lines. Docked as a tab
// (Tag 1) "过账" reopens the chosen bill in a modal entry form of its kind and queries again after
// a save; as the picker of an entry form's "打开临时保存单" (Tag 0) it closes with the chosen bill.
#pragma once

#include "sales/sale_handover.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
namespace grids {
class DataGrid;
}

class TF_Temp_dj : public core::TabScreen
{
    Q_OBJECT
    // Set by the opener right after creating the screen: 2 to 5 one kind, 6 the purchase side, 7
    // the sales side.
    Q_PROPERTY(int zt MEMBER zt)

public:
    explicit TF_Temp_dj(QWidget *parent = nullptr, int tag = 1);

    int Tag = 1;
    int zt = 0;

    ClientDataSet CDS_Ddcx;    // the bills
    ClientDataSet CDS_Ddcx_mx; // the lines of the current bill

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;        // 查询条件：
    QPushButton *BitBtn_cx = nullptr;     // 查询
    QCheckBox *CheckBox1 = nullptr;       // 显示已过账单据
    QPushButton *Button_Post = nullptr;   // 过账
    QPushButton *Button_Delete = nullptr; // 删除
    grids::DataGrid *DBGridEh1 = nullptr;
    QLabel *Label_mx = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void QueryClick();
    void LoadLines();
    void PostClick();
    void DeleteClick();
    void FormKeyDown(QKeyEvent *event) override;
    void leave();

    // The bill chosen in picker mode, after "过账".
    std::optional<sales::ChosenBill> chosenBill() const { return m_chosen; }

private:
    bool hasCurrentBill();
    sales::ChosenBill billOfCurrentRow();
    // Reopens the current bill in its entry form; true when the form saved it.
    bool completeInEntryForm(const sales::ChosenBill &bill, int kind);

    std::optional<sales::ChosenBill> m_chosen;
};
