// "添加员工": adds or changes one staff member through Update_ygxx; codes come from Get_AutoYgid.
// The staff list fills it with setChange; bill screens and the customer editor open it empty with
// "保存后继续添加" hidden and take member().name after OK.
#pragma once

#include "master_data/staff.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TF_Set_PersonnelAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_PersonnelAdd(QWidget *parent = nullptr);

    // Change mode: the code disabled, "保存后继续添加" hidden, the caption "修改员工".
    void setChange(const master_data::StaffMember &member);
    // Opened from another screen: no "保存后继续添加"; `withBranch` false also hides the branch list.
    void setQuickAdd(bool withBranch);
    master_data::StaffMember member() const;

    QLineEdit *AdvEdit1 = nullptr;     // "员工编号："
    QLineEdit *AdvEdit2 = nullptr;     // "员工姓名："
    QLineEdit *AdvEdit3 = nullptr;     // "所在部门："
    QLineEdit *AdvEdit4 = nullptr;     // "备    注："
    QComboBox *AdvComboBox1 = nullptr; // "所属分店："
    QCheckBox *CheckBox1 = nullptr;    // "是否禁用该员工"
    QCheckBox *CheckBox3 = nullptr;    // "保存后继续添加"
    QPushButton *BitBtn1 = nullptr;    // "保存(F5)"
    QPushButton *BitBtn2 = nullptr;    // "退出(Esc)"
    QString Yg_mc;                     // the name before a change

    void BitBtn1Click();

private:
    void proposeCode();
    QWidget *m_branchLabel = nullptr;
};
