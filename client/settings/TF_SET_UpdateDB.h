// "升级数据库": asks the server to bring the account set's database to the structure this client
// expects (Update_Data).
#pragma once

#include <QDialog>

class QPushButton;

class TF_SET_UpdateDB : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SET_UpdateDB(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 开始升级数据库

    void Button1Click();
};
