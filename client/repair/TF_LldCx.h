// "领料单查询": the saved material requisitions with their lines. Deletes a requisition or one of
// its lines through the server under repair right 18 and re-prices a line under repair right 3,
// both only while the requisition is unsettled. As the settlement's picker (setPickerMode) "选中"
// takes the place of "删除单据" and closes the hosting dialog with the current requisition.
#pragma once

#include "repair/repair_entries.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>
#include <optional>

class QComboBox;
class QDialog;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
namespace grids {
class DataGrid;
}

class TF_LldCx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_LldCx(QWidget *parent = nullptr);

    ClientDataSet CDS_LldCX; // the requisitions
    ClientDataSet CDS_LldMx; // the lines of the current one

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_kh = nullptr;  // 客户名称：, any text may be typed
    QComboBox *AdvComboBox_jbr = nullptr; // 经办人：
    QComboBox *AdvComboBox_zt = nullptr;  // 单据状态：
    QPushButton *BitBtn_cx = nullptr;     // 查询
    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_Close = nullptr;
    QPushButton *Button_View = nullptr;   // 查看单据
    QPushButton *Button_Delete = nullptr; // 删除单据
    QPushButton *Button_Choose = nullptr; // 选中, picker mode only
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr; // 领料明细
    QLabel *Label_Export = nullptr;       // 导出明细
    QLabel *Label_Delete = nullptr;       // 删除配件, only while unsettled
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    void QueryClick();
    void LoadLines();
    void ViewClick();
    void DeleteClick();
    void DeleteLineClick();
    void ChangePriceClick();
    void FormKeyDown(QKeyEvent *event) override;

    // Shows "选中" instead of "删除单据" and lists unsettled requisitions; "选中" (or a double-click)
    // accepts `host` with the current unsettled requisition, "退出" and Esc reject it.
    void setPickerMode(QDialog *host);
    std::optional<repair::ChosenRequisition> chosen() const { return m_chosen; }

private:
    bool hasRequisition() const;
    bool currentSettled();
    void ChooseClick();
    void closeScreen();

    QDialog *m_host = nullptr;

    std::optional<repair::ChosenRequisition> m_chosen;
};
