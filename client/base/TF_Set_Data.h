// The server-address dialog "数据库设置": test an address, and save it once a test has succeeded.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_Set_Data : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Data(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // server address
    QLineEdit *Edit2 = nullptr;     // port
    QPushButton *Button1 = nullptr; // 测试
    QPushButton *Button2 = nullptr; // 保存, enabled by a successful test
    QPushButton *Button3 = nullptr; // 退出

    void Button1Click();
    void Button2Click();
};
