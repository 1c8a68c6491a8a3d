// "期初库存录入": quantity, cost and total of one part's opening stock in one warehouse, saved
// through Spxx_Qcjz, which refuses a part that has moved there.
#pragma once

#include "master_data/opening_stock.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_PartBeginAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PartBeginAdd(QWidget *parent = nullptr);

    // The part and warehouse of the entry, and the quantity and cost it starts from.
    void setEntry(const master_data::OpeningEntry &entry);

    QLineEdit *Edit1 = nullptr;     // 期初数量
    QLineEdit *Edit2 = nullptr;     // 成本价格
    QLineEdit *Edit3 = nullptr;     // 库存总值
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

private:
    double quantity() const;
    double unitCost() const;
    void totalFromCost();
    void costFromTotal();

    master_data::OpeningEntry m_entry;
    bool m_chaining = false;
};
