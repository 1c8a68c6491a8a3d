// "综合统计": the member business of a period summed by payment kind (new members, payments,
// refunds, consumption, repayments) and the turnover worked out from them; printed on the zhtj
// templates and sent to the owner's phone (SysSetup.ini [Tel] Tel, one per workstation).
#pragma once

#include "shell/U_Public_tabs.h"

#include <QHash>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TF_R_Zhtj : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_R_Zhtj(QWidget *parent = nullptr);
    ~TF_R_Zhtj() override;

    void FormKeyDown(QKeyEvent *event) override;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QComboBox *AdvComboBox_Fd = nullptr;
    QPushButton *BitBtn1 = nullptr;    // 查询
    QPushButton *BitBtn2 = nullptr;    // 打印, with its menu
    QPushButton *BitBtn3 = nullptr;    // 退出
    QMenu *PopupMenu1 = nullptr;       // 58毫米小票, 76毫米小票, 标准A4
    QPushButton *Button_Sms = nullptr; // 给老板发短信
    QPushButton *Button_Tel = nullptr; // 设置电话
    QFrame *Panel_Tel = nullptr;
    QLineEdit *Edit_Tel = nullptr;
    QPushButton *Button_TelSave = nullptr;
    QPushButton *Button_TelClose = nullptr;

    // The figure labels by print variable name ("新增会员数", "营业总额", …).
    QHash<QString, QLabel *> figures;

    void Query();
    // 0 "58毫米小票", 1 "76毫米小票", 2 "标准A4".
    void PrintClick(int menuIndex);
    void SmsClick();
    void SaveTel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList m_branchIds; // beside AdvComboBox_Fd, "" for "所有分店"
};
