// "维修单查询", the first page of the repair query: settled repair bills with their debts, and under
// them the service and part lines of the bill last clicked.
#pragma once

#include "repair/repair_entries.h"
#include "repair/wx_cx_filters.h"
#include "repair/wx_cx_tab.h"

#include <client_dataset.h>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace repair {

class WxCxCustomerPicker;

class WxCxBillTab : public WxCxTab
{
public:
    WxCxBillTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent = nullptr);

    ClientDataSet CDS_Wxd;    // the bills
    ClientDataSet CDS_Wxd_Wx; // service lines of the bill clicked
    ClientDataSet CDS_Wxd_pj; // part lines of the bill clicked

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;  // 经办人：
    QComboBox *AdvComboBox_cx = nullptr;   // 品牌车型：
    QComboBox *AdvComboBox_wxlb = nullptr; // 维修类别：
    PartyFilter party;                     // 客户类型： and 客户/会员：
    QLineEdit *AdvEdit_cp = nullptr;       // 车牌号码：
    QLineEdit *AdvEdit_qt = nullptr;       // 其它查询：
    QCheckBox *CheckBox_qk = nullptr;      // 显示所有欠款单据
    QPushButton *BitBtn_cx = nullptr;
    QPushButton *BitBtn_More = nullptr;
    grids::DataGrid *DBGridEh_Wxd = nullptr;
    QTabWidget *PageControl_Mx = nullptr;
    grids::DataGrid *DBGridEh_Wxd_Wx = nullptr; // 维修项目
    grids::DataGrid *DBGridEh_Wxd_pj = nullptr; // 配件项目

    void QueryClick();
    // The lines of the current bill, or none without one.
    void LoadDetail();
    BillQuery query() const;
    bool hasRow() const;
    // The current bill as the reverse settlement and the edited copy take it.
    std::optional<SettledRepairBill> currentBill();
    std::optional<EditedCopySource> currentCopySource();

    grids::DataGrid *mainGrid() const override { return DBGridEh_Wxd; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_cx; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {DBGridEh_Wxd_pj}; }
};

} // namespace repair
