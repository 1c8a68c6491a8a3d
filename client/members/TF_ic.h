// "会员IC卡设置": the card reader of this workstation (Sys_Setup.ini [IC]) and the shop's card
// settings (Sys_Setup), with the card password kept scrambled in both. Shown modally, or docked
// without its border and its "退出" in the members screen.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_ic : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ic(QWidget *parent = nullptr);

    // Borderless inside another screen's page, without "退出".
    void dockInto(QWidget *page);

    QCheckBox *CheckBox23 = nullptr; // 启用IC卡
    QComboBox *ComboBox1 = nullptr;  // 选择IC卡类型：
    QComboBox *ComboBox2 = nullptr;  // 读卡器端口：
    QLineEdit *Edit1 = nullptr;      // IC卡密码：, masked
    QLabel *Label16 = nullptr;       // the factory password and length of the card kind
    QPushButton *Button1 = nullptr;  // 保存
    QPushButton *Button2 = nullptr;  // 退出

    void Button1Click();

private:
    void showCardHint();
};
