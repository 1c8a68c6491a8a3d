// "维修用料查询", the third page of the repair query: part lines of settled bills, or of
// requisitions not yet settled, stocked parts first and temporary parts after them.
#pragma once

#include "repair/repair_entries.h"
#include "repair/wx_cx_filters.h"
#include "repair/wx_cx_tab.h"

#include <client_dataset.h>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace repair {

class WxCxCustomerPicker;

class WxCxPartsTab : public WxCxTab
{
public:
    WxCxPartsTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent = nullptr);

    ClientDataSet CDS_Pj;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr; // 经办人：
    QComboBox *AdvComboBox_cx = nullptr;  // 品牌车型：
    PartyFilter party;
    QLineEdit *AdvEdit_cp = nullptr;      // 车牌号码：
    QLineEdit *AdvEdit_djh = nullptr;     // 维修单号：
    QLineEdit *AdvEdit_pj = nullptr;      // 配件名称：
    QComboBox *AdvComboBox_ck = nullptr;  // 仓库名称：, "所有仓库" first
    QRadioButton *RadioButton1 = nullptr; // 显示已结账配件
    QRadioButton *RadioButton2 = nullptr; // 显示已领料未结账配件
    QPushButton *BitBtn_cx = nullptr;
    QPushButton *BitBtn_More = nullptr;
    grids::DataGrid *DBGridEh_Pj = nullptr;

    void QueryClick();
    PartLineQuery query() const;
    void showBill(const QString &id, QDate from, QDate to);
    std::optional<SettledRepairBill> currentBill();
    // The part code of the current row, empty on an empty list.
    QString currentPart();

    grids::DataGrid *mainGrid() const override { return DBGridEh_Pj; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_cx; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {DBGridEh_Pj}; }
};

} // namespace repair
