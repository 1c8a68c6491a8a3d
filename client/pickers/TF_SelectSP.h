// "选择配件" of the purchase receipt, the purchase order and the surplus bill: every part that is
// not stopped with its stock in the operator's warehouses, and the parts the supplier delivered
// before. Each pick goes through the quantity dialog at the latest purchase price; "新增" adds a
// part through the part editor and picks it at once.
#pragma once

#include "pickers/part_candidates.h"
#include "pickers/part_picker_base.h"

class TF_SelectSP : public PartPickerBase
{
    Q_OBJECT

public:
    explicit TF_SelectSP(QWidget *parent = nullptr);

    void setPick(const pickers::PurchasePick &pick);

    QString DW_ID;                       // the supplier's number
    QString dw_name;                     // the supplier's name
    QPushButton *SpeedButton2 = nullptr; // 新增

    void SpeedButton2Click();

protected:
    QString firstPageSql() override;
    QString secondPageSql() override;
    master_data::LineRequest lineRequest(ClientDataSet &candidates) override;

private:
    master_data::LineHistory m_history = master_data::LineHistory::Purchases;
};
