// "意向会员添加": one prospective member, new (Tag 0) or changed (Tag = its id), saved through
// Save_Member_Temp; closes with OK after the save.
#pragma once

#include "members/member_lists.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TF_Member_Temp_Add : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Member_Temp_Add(QWidget *parent = nullptr);

    // The fields of a prospect to change; the adviser is chosen by name (none when not listed).
    void showProspect(qint32 id, const members::Prospect &p);

    qint32 Tag = 0;                    // 0 a new prospect, else its id
    QLineEdit *AdvEdit1 = nullptr;     // 会员姓名：
    QLineEdit *AdvEdit2 = nullptr;     // 联系电话：
    QLineEdit *AdvEdit3 = nullptr;     // 联系地址：
    QComboBox *AdvComboBox4 = nullptr; // 跟踪顾问：, "无" first
    QLineEdit *AdvEdit4 = nullptr;     // 备注信息：
    QPushButton *Button1 = nullptr;    // 保存(F5)
    QPushButton *Button2 = nullptr;    // 退出(Esc)

    void Button1Click();

private:
    members::Prospect entered() const;
};
