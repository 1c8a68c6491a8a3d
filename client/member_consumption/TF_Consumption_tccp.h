// "消费套餐产品": the quantity of a product package line used on this bill and the warehouse it is
// issued from; the warehouse last chosen is remembered for the next time.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Consumption_tccp : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Consumption_tccp(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;            // 产品编号：
    QLabel *Label4 = nullptr;            // 产品名称：
    QLabel *Label6 = nullptr;            // 优惠金额：, the package unit price
    QLabel *Label8 = nullptr;            // 剩余数量：, as text
    QComboBox *AdvComboBox_ck = nullptr; // 出货仓库：
    QLineEdit *AdvEdit2 = nullptr;       // 消费数量：
    QLineEdit *AdvEdit1 = nullptr;       // the quantity left, hidden
    QLineEdit *AdvEdit_Bz = nullptr;     // 消费备注：
    QPushButton *Button1 = nullptr;      // 保存(F5)
    QPushButton *Button2 = nullptr;      // 取消(Esc)

    void Button1Click();
};
