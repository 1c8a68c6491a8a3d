// "生成相应的单据": explains the two temporary bills the alarm stores and asks to go on.
#pragma once

#include <QDialog>

class QPushButton;

class TF_KC_BJDJ : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KC_BJDJ(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 退出
};
