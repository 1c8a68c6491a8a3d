// "积分设置": the shop-wide customer points rate, every X of purchases earning Y points
// (Sys_Setup.jfje, jfjf). The values in use change only once the table holds them.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_jfsz : public QDialog
{
    Q_OBJECT

public:
    explicit TF_jfsz(QWidget *parent = nullptr);

    QLineEdit *AdvEdit1 = nullptr;  // 客户消费 … 元积
    QLineEdit *AdvEdit2 = nullptr;  // … 分
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();
};
