// "系统初始化": clears business data of the account set by one of five options, each asked
// first and carried out on the server in one transaction.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

class TF_Set_Initialization : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Initialization(QWidget *parent = nullptr);

    std::array<QRadioButton *, 5> RadioButton{}; // RadioButton1 to RadioButton5, the options
    QDateEdit *DateTimePicker1 = nullptr;        // period from
    QDateEdit *DateTimePicker2 = nullptr;        // period to
    QComboBox *ComboBox1 = nullptr;              // 仓库名称
    QPushButton *Button1 = nullptr;              // 确定
    QPushButton *Button2 = nullptr;              // 退出

    void Button1Click();

private:
    int option() const;
    void clearStock();
    void initialise(int option);
};
