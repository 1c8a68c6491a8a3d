// "员工提成统计": the commissions member consumption stored, summed per staff member with the
// entries of the current one, and as one list.
#pragma once

#include "reports/report_parts.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_R_Ygtc : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_R_Ygtc(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QComboBox *AdvComboBox1 = nullptr; // 员工姓名：, editable; empty for every name
    QPushButton *BitBtn1 = nullptr;    // 查询
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label_mx = nullptr; // "  [name]的提成明细"
    ClientDataSet CDS_Tchz, CDS_Tcmx, CDS_Tclb;
    grids::DataGrid *DBGridEh1 = nullptr; // summary
    grids::DataGrid *DBGridEh2 = nullptr; // entries of the current summary row
    grids::DataGrid *DBGridEh3 = nullptr; // the list

    void BitBtn1Click();
    void loadEntries();
    void PrintClick();
    void ExportClick();
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    grids::DataGrid *gridInFront() const;
};
