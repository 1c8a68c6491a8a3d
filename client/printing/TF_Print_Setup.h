// TF_Print_Setup "小票设置": the settings of the older top-up receipt, SysSetup.ini [F_Print_Setup].
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TF_Print_Setup : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Print_Setup(QWidget *parent = nullptr);

    QComboBox *AdvComboBox2 = nullptr; // printer
    QLineEdit *AdvEdit1 = nullptr;     // bt1 "小票标题1："
    QLineEdit *AdvEdit2 = nullptr;     // bt2 "小票标题2："
    QLineEdit *AdvEdit3 = nullptr;     // jz1 "小票脚注1："
    QLineEdit *AdvEdit4 = nullptr;     // jz2 "小票脚注2："
    QCheckBox *CheckBox1 = nullptr;    // qx "打印小票时打开钱箱"
    QLineEdit *AdvEdit5 = nullptr;     // kh blank lines at the end
    QLineEdit *AdvEdit10 = nullptr;    // fs copies
    QPushButton *Button1 = nullptr;    // "保存"
    QPushButton *Button2 = nullptr;    // "退出"

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Button1Click();
};
