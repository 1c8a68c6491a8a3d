// "添加服务项目" / "修改服务项目": the service-item editor. A new item takes the code the server
// proposes; the save goes through Update_Wxxm, which refuses a taken code and renames the item's
// consumption lines with it. "保存后继续添加" keeps the editor open for the next item.
#pragma once

#include "master_data/service_items.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_SetItemsAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SetItemsAdd(QWidget *parent = nullptr);

    // Opens the editor on an existing item: code fixed, "保存后继续添加" hidden, discounts offered.
    void setItem(const master_data::ServiceItem &item);
    // The item as the fields hold it.
    master_data::ServiceItem enteredItem() const;

    QLineEdit *Edit1 = nullptr;           // code
    QLineEdit *Edit2 = nullptr;           // name
    QLineEdit *Edit3 = nullptr;           // price
    QLineEdit *Edit4 = nullptr;           // remark
    QLineEdit *Edit5 = nullptr;           // money per point
    QLineEdit *Edit6 = nullptr;           // standard hours (hidden)
    QLineEdit *Edit7 = nullptr;           // commission (hidden)
    QRadioButton *RadioButton1 = nullptr; // 通用
    QRadioButton *RadioButton2 = nullptr; // 只有维修可用消费
    QRadioButton *RadioButton3 = nullptr; // 只有美容可以消费
    QCheckBox *CheckBox3 = nullptr;       // 保存后继续添加
    QLabel *Label9 = nullptr;             // the link "按会员类型设置折扣"
    QPushButton *Button1 = nullptr;       // 保存(F5)
    QPushButton *Button2 = nullptr;       // 退出(Esc)

    void Button1Click();
    void Label9Click();

private:
    bool adding() const;
    void takeNewCode();
    void showItem(const master_data::ServiceItem &item);
};
