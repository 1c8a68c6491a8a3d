// "修改本单快递信息": changes the courier of a settled sale. The server changes the bill and its
// cost in one call (Update_Kdxx); OK means the bill was updated.
#pragma once

#include "sales/sale_handover.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Xs_Kdxx : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Xs_Kdxx(QWidget *parent = nullptr);

    // Fills the labels and the courier block from the bill.
    void setBill(const sales::SaleCourier &bill);

    Currency Xscb; // the bill's cost before the change
    Currency Kdje; // the bill's fee before the change

    QLabel *Label_Djid = nullptr;
    QLabel *Label_Khmc = nullptr;
    QLabel *Label_rq = nullptr;
    QLabel *Label_Ysje = nullptr;
    QComboBox *AdvComboBox_Kdmc = nullptr;
    QLineEdit *AdvEdit_Kdlxdh = nullptr;
    QLineEdit *AdvEdit_Kdje = nullptr;
    QLineEdit *AdvEdit_Kddh = nullptr;
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void courierChosen();
    void Button1Click();
};
