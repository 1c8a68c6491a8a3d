// The no-right notice shown instead of an operation the operator has no right to.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TF_Popedom : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Popedom(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // "您没有权限操作该功能！"
    QPushButton *BitBtn1 = nullptr;
};
