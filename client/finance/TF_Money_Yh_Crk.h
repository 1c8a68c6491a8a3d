// "入款" / "出款": books a deposit or a withdrawal on one account, or changes one, through
// Update_Money_XjYh. The last account and handler are remembered on this workstation.
#pragma once

#include "finance/cash_entries.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Money_Yh_Crk : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Money_Yh_Crk(bool withdrawal, QWidget *parent = nullptr);

    // Fills the dialog from a stored entry; the entry's handler or account that no longer exists
    // leaves its combo empty, and a date that does not read keeps today.
    void setChange(const QString &entryId, Currency storedSigned, const QString &account, const QString &handler,
                   Currency amount, const QString &remark, const QString &date);
    // The accounts the dialog lists, after any change through the payment-method button.
    QStringList accounts() const;

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;   // 账户名称
    QPushButton *SpeedButton1 = nullptr; // the payment-method list
    QLabel *Label2 = nullptr;            // 入款金额： / 出款金额：
    QLineEdit *AdvEdit1 = nullptr;       // amount
    QComboBox *AdvComboBox2 = nullptr;   // 经办人
    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;  // 备注信息
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void SpeedButton1Click();
    void Button1Click();

private:
    void loadAccounts();
    bool m_withdrawal;
    QString m_entryId;
    Currency m_storedSigned;
};
