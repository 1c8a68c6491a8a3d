// The entry dialog of an expense or an other income (TF_Money_OutAdd, TF_Money_InAdd): books a new
// entry or changes one through Update_Money_FyZc. The last category, handler and payment method are
// remembered on this workstation.
#pragma once

#include "finance/expense_entries.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

class MoneyEntryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MoneyEntryDialog(const finance::MoneySide &side, QWidget *parent = nullptr);

    // Fills the dialog from a stored entry; a category, handler or payment method that no longer
    // exists leaves its combo empty, and a date that does not read keeps today.
    void setChange(qint64 id, const QString &category, Currency amount, const QString &remark, const QString &handler,
                   const QString &account, const QString &date);
    // The categories the dialog lists, after any change through the category button.
    QStringList categories() const;

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;   // category
    QPushButton *SpeedButton1 = nullptr; // the category list
    QLineEdit *AdvEdit1 = nullptr;       // amount
    QComboBox *AdvComboBox2 = nullptr;   // 经办人
    QComboBox *AdvComboBox3 = nullptr;   // payment method
    QLineEdit *AdvEdit2 = nullptr;       // 备注信息
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void SpeedButton1Click();
    void Button1Click();

private:
    const finance::MoneySide &m_side;
    qint64 m_id = 0;
};

class TF_Money_OutAdd : public MoneyEntryDialog
{
public:
    explicit TF_Money_OutAdd(QWidget *parent = nullptr) : MoneyEntryDialog(finance::expenseSide(), parent) {}
};

class TF_Money_InAdd : public MoneyEntryDialog
{
public:
    explicit TF_Money_InAdd(QWidget *parent = nullptr) : MoneyEntryDialog(finance::incomeSide(), parent) {}
};
