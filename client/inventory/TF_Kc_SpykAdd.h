// "开始商品移库": the source and target warehouses, the source's stock totals, handler and remark;
// "保存" sends the move to the server and closes with OK once it is done.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Kc_SpykAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Kc_SpykAdd(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1 = nullptr; // 移出仓库
    QComboBox *AdvComboBox2 = nullptr; // 移入仓库
    QLabel *Label_Kcsl = nullptr;      // 库存数量
    QLabel *Label_Kcje = nullptr;      // 库存总值
    QComboBox *AdvComboBox3 = nullptr; // 经办人
    QLineEdit *AdvEdit1 = nullptr;     // 备注信息
    QPushButton *Button1 = nullptr;    // 保存
    QPushButton *Button2 = nullptr;    // 退出(Esc)

    void Button1Click();

private:
    void showSourceTotals();

    double m_quantity = 0;
    double m_value = 0;
};
