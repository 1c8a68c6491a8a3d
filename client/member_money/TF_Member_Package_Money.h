// "会员套餐交费": sells a defined package, or one put together here ("自定义"), to a member. The
// payment goes through "收费窗口" (TF_xfsf); the sale is one call of Update_Member_Package_Money,
// then the package receipt and the member-payment SMS. The card balance `knje` is lowered by the
// card part only once the server has stored the sale.
#pragma once

#include "member_money/member_money_entries.h"

#include <QDialog>
#include <QStringList>
#include <currency.h>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}
namespace member_money {
class CommissionPanel;
}

class TF_Member_Package_Money : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Member_Package_Money(QWidget *parent = nullptr);

    // The opener's member, as the labels and fields of the window hold it.
    void showMember(const member_money::PackageMember &buyer);

    QLabel *Label2 = nullptr; // card number
    QLabel *Label4 = nullptr; // name
    QLabel *Label6 = nullptr; // type
    QLabel *Label8 = nullptr; // balance text
    Currency knje;            // the card balance; lowered by the card part of a stored sale
    int srzt = 0;             // birthday kind
    QString csrq;             // birthday "mm-dd"
    QString lxdh;             // phone
    QString CarNo;            // plate
    int jf = 0;               // points

    QComboBox *AdvComboBox5 = nullptr; // 选择套餐
    QStringList Package_Str;           // codes parallel to AdvComboBox5, "" for 自定义
    ClientDataSet *CDS_Tcxx = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button3 = nullptr;    // 添加
    QPushButton *Button4 = nullptr;    // 修改
    QPushButton *Button5 = nullptr;    // 删除
    QLabel *Label9 = nullptr;          // 套餐总值…元
    QLineEdit *AdvEdit12 = nullptr;    // 套餐售价
    QLineEdit *AdvEdit3 = nullptr;     // 交费备注
    QPushButton *Button6 = nullptr;    // 员工提成设置
    QComboBox *AdvComboBox1 = nullptr; // 收款账户
    QCheckBox *CheckBox2 = nullptr;    // 显示本会员已存在的服务项目
    QGroupBox *GroupBox3 = nullptr;    // 该会员已存在的服务项目
    ClientDataSet *CDS_Hytc = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 保存后打印小票
    QPushButton *Button1 = nullptr; // 收款(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    member_money::CommissionPanel *Panel1 = nullptr;

    void AdvComboBox5Change();
    void AddLineClick();
    void ModifyLineClick();
    void DeleteLineClick();
    void CheckBox2Click();
    void Button1Click();

private:
    void linesChanged();
    void sendMessage(const member_money::SplitCharge &paid);
    void printReceipt(const member_money::SplitCharge &paid);
    QString contentText() const;
};
