// "选择配件" of the purchase return, the loss bill and the transfer: the stock-managed parts held
// in one warehouse, with their quantity and cost there, and for a purchase return the parts its
// supplier delivered. Each pick goes through the quantity dialog at the starting price of the bill.
#pragma once

#include "pickers/part_candidates.h"
#include "pickers/part_picker_base.h"

class TF_SelectSP1 : public PartPickerBase
{
    Q_OBJECT

public:
    explicit TF_SelectSP1(QWidget *parent = nullptr);

    void setPick(const pickers::StockPick &pick);

    QString kcmc;                   // the warehouse
    QString dw_id;                  // the supplier's number (purchase return)
    QString dw_name;                // the supplier's name (purchase return)
    QCheckBox *CheckBox1 = nullptr; // 隐藏0库存配件

protected:
    QString firstPageSql() override;
    QString secondPageSql() override;
    master_data::LineRequest lineRequest(ClientDataSet &candidates) override;

private:
    pickers::StockBill m_bill = pickers::StockBill::PurchaseReturn;
};
