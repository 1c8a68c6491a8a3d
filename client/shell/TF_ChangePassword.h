// The dialog "修改当前操作员密码": the operator changes the own password.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_ChangePassword : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ChangePassword(QWidget *parent = nullptr);

    QLineEdit *AdvEdit1 = nullptr;  // current operator (read only)
    QLineEdit *AdvEdit2 = nullptr;  // old password
    QLineEdit *AdvEdit3 = nullptr;  // new password
    QLineEdit *AdvEdit4 = nullptr;  // confirmation
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};
