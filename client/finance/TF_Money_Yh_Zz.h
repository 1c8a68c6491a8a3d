// "转账": moves an amount from one account to another, or changes a stored transfer, through
// Update_Money_XjYh_zz. The last handler is remembered on this workstation.
#pragma once

#include "finance/cash_entries.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TF_Money_Yh_Zz : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Money_Yh_Zz(QWidget *parent = nullptr);

    void setChange(const QString &entryId, const QString &source, const QString &target, const QString &handler,
                   Currency amount, const QString &remark, const QString &date);

    QComboBox *AdvComboBox1 = nullptr; // 出款账户
    QComboBox *AdvComboBox3 = nullptr; // 入款账户
    QLineEdit *AdvEdit1 = nullptr;     // 出款金额
    QComboBox *AdvComboBox2 = nullptr; // 经办人
    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;  // 备注信息
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();

private:
    QString m_entryId;
};
