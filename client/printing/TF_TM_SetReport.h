// TF_TM_SetReport "条码设置": the label template of this workstation (SysSetup.ini [TM_Report]),
// the shop's barcode content (Sys_Setup.Tm_lx) and the template designer.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TF_TM_SetReport : public QDialog
{
    Q_OBJECT

public:
    explicit TF_TM_SetReport(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1 = nullptr; // "选择使用的条码类型："
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLabel *Label4 = nullptr;       // "设计条码报表"
    QPushButton *Button2 = nullptr; // "保存(F5)"
    QPushButton *Button3 = nullptr; // "退出(Esc)"

    // Opens the designer on the chosen template (the link Label4).
    void Label4Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Button2Click();
};
