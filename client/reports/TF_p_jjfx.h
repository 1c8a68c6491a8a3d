// "商品进价分析": the purchase receipt lines of a span, and the price trend of the current line's part
// in the chart window.
#pragma once

#include "reports/report_parts.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_p_jjfx : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_p_jjfx(QWidget *parent = nullptr);

    reports::DateRangeControls dates;
    QLineEdit *AdvEditBtn1 = nullptr;    // 商品类型：
    QPushButton *SpeedButton1 = nullptr; // its ">"
    QLineEdit *AdvEdit_cx = nullptr;     // 查询条件：
    QPushButton *BitBtn1 = nullptr;
    ClientDataSet CDS_DJ;
    grids::DataGrid *DBGridEh3 = nullptr;
    QString SelectID;

    void BitBtn1Click();
    // "价格走势": the chart window over the current line's part.
    void SpeedButton13Click();

private:
    void chooseCategory();
};
