// "维修项目查询", the second page of the repair query: the settled service lines.
#pragma once

#include "repair/repair_entries.h"
#include "repair/wx_cx_filters.h"
#include "repair/wx_cx_tab.h"

#include <client_dataset.h>
#include <optional>

class QComboBox;
class QLineEdit;

namespace repair {

class WxCxCustomerPicker;

class WxCxServiceTab : public WxCxTab
{
public:
    WxCxServiceTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent = nullptr);

    ClientDataSet CDS_Items;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_wxyg = nullptr; // 维修员工：
    QComboBox *AdvComboBox_cx = nullptr;   // 品牌车型：
    PartyFilter party;
    QLineEdit *AdvEdit_cp = nullptr;  // 车牌号码：
    QLineEdit *AdvEdit_djh = nullptr; // 维修单号：
    QLineEdit *AdvEdit_xm = nullptr;  // 维修项目：
    QPushButton *BitBtn_cx = nullptr;
    QPushButton *BitBtn_More = nullptr;
    grids::DataGrid *DBGridEh_Items = nullptr;

    void QueryClick();
    ServiceLineQuery query() const;
    // The lines of one bill over the given range: the page as cross navigation shows it.
    void showBill(const QString &id, QDate from, QDate to);
    std::optional<SettledRepairBill> currentBill();

    grids::DataGrid *mainGrid() const override { return DBGridEh_Items; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_cx; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {DBGridEh_Items}; }
};

// The bill of the current row of a line list (id, Date_Time, DW_Name), none on an empty list.
std::optional<SettledRepairBill> billOfLine(ClientDataSet &lines);

} // namespace repair
