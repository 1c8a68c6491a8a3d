// "维修员工业绩": per mechanic the service lines they were credited with and their commissions,
// with the commission lines of the chosen mechanic in the panel "员工提成明细" below.
#pragma once

#include "repair/wx_cx_tab.h"

class ClientDataSet;
class QAction;
class QComboBox;
class QMenu;

namespace repair {

class WxCxStaffTab : public WxCxTab
{
public:
    explicit WxCxStaffTab(QWidget *parent = nullptr);

    grids::DataGrid *mainGrid() const override { return DBGridEh_Ygtc; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_Ygtc; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> gridsWithServiceLineMenu() const override { return {DBGridEh_YgtcMx}; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {DBGridEh_Ygtc}; }

    QDateEdit *DateTimePicker1 = nullptr;   // 查询日期： from
    QDateEdit *DateTimePicker2 = nullptr;   // to
    QComboBox *AdvComboBox_Ygmc = nullptr;  // 维修员工： "所有员工", then the staff
    QPushButton *BitBtn_Ygtc = nullptr;     // 查询
    QPushButton *BitBtn_More = nullptr;     // 更多查询
    QPushButton *Button_ExportMx = nullptr; // 导出 of the commission lines
    ClientDataSet *CDS_Ygtc = nullptr;
    ClientDataSet *CDS_YgtcMx = nullptr;
    grids::DataGrid *DBGridEh_Ygtc = nullptr;
    grids::DataGrid *DBGridEh_YgtcMx = nullptr;
    QMenu *PopupMenu_Ygtc = nullptr;
    QAction *N_ViewBill = nullptr;   // 查看单据, disabled on this page
    QAction *N_StaffItems = nullptr; // 查看该员工的维修项目, hidden

    void QueryClick();
    // The commission lines of the summary's current staff member; closed without one.
    void LoadCommissionLines();
};

} // namespace repair
