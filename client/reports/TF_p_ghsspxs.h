// "供货商商品销售查询": for one supplier, each part bought from it in a span with the sales of the
// same parts and their stock now, and the lines of the current part.
#pragma once

#include "reports/report_parts.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grids {
class DataGrid;
}

namespace reports {
class CounterpartyBox;
}

class TF_p_ghsspxs : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_p_ghsspxs(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    reports::CounterpartyBox *supplier = nullptr; // AdvEditBtn_ghs
    QLineEdit *AdvEdit_cx = nullptr;              // 查询条件：
    QPushButton *BitBtn1 = nullptr;
    QLabel *Label4 = nullptr; // the part whose lines are listed
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    ClientDataSet ClientDataSet1, CDS_MX;
    grids::DataGrid *DBGridEh2 = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;

    void BitBtn1Click();
    void DBGridEh2CellClick();
};
