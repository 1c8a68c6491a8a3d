// "添加会员类型": the member-type editor, for a new type (tag 0) or, preset by its opener, for an
// existing one (tag = the type's id); saves through Update_hylx.
#pragma once

#include "members/member_lists.h"

#include <QDialog>

class ClientDataSet;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TF_M_TypeBasic : public QDialog
{
    Q_OBJECT

public:
    explicit TF_M_TypeBasic(QWidget *parent = nullptr);

    // The edit preset: every field of the current row of `types`, the caption "修改会员类型", the
    // old name and the id as tag.
    void modify(ClientDataSet &types);

    QString M_T_Name; // the name before the edit
    int tag = 0;
    QLineEdit *AdvEdit1 = nullptr;  // 会员类型名称：
    QLineEdit *AdvEdit2 = nullptr;  // 维修配件折扣：
    QLineEdit *AdvEdit3 = nullptr;  // 维修项目折扣：
    QLineEdit *AdvEdit4 = nullptr;  // 美容产品折扣：
    QLineEdit *AdvEdit5 = nullptr;  // 美容项目折扣：
    QLineEdit *AdvEdit6 = nullptr;  // 升级区间： (start)
    QLineEdit *AdvEdit7 = nullptr;  // 至 (end)
    QLineEdit *AdvEdit8 = nullptr;  // 该类型会员消费 … 元积一分
    QCheckBox *CheckBox1 = nullptr; // 该类型会员可以使用会员价
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();
    members::MemberType entered() const;
};
