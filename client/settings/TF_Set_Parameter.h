// "参数设置": the shop-wide switches and defaults of Sys_Setup and Sys_Parameter. One server call
// saves both tables after its range checks; only then are the globals refreshed and this
// workstation's SysSetup.ini [SMS] SMS_Send written.
#pragma once

#include "settings/system_parameters.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TF_Set_Parameter : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Parameter(QWidget *parent = nullptr);

    QLineEdit *CarID = nullptr;                  // 车牌号码默认：
    QCheckBox *CheckBox_PurchasePrice = nullptr; // 进货时本次进价与最近进价相差
    QDoubleSpinBox *PurchasePrice_TS = nullptr;  // ... 元时弹出提示
    QCheckBox *P_MinimumPrice_TS = nullptr;      // 销售时销售价小于最低售价时弹出提示
    QCheckBox *Fkc = nullptr;                    // 库存为零时允许出库
    QCheckBox *CK_TS = nullptr;                  // 出库时出库数量大于库存量时弹出提示
    QCheckBox *spid = nullptr;                   // 添加商品时自动编号
    QCheckBox *SMS_TX = nullptr;                 // 发送短信时显示提示窗口
    QDoubleSpinBox *jfje = nullptr;              // 客户消费 ... 元
    QSpinBox *jfjf = nullptr;                    // ... 积 ... 分
    QCheckBox *Setup_ygxx = nullptr;             // 软件中只显示本店员工
    QCheckBox *set_xscb = nullptr;               // 销售时销售价小于成本价时不允许销售
    QCheckBox *Setup_Mrkh = nullptr;             // 客户查询只显示默认业务员自己的客户
    QCheckBox *Setup_Kcdb = nullptr;             // 启用调拨审核功能
    QCheckBox *Setup_Kcdb_Cbj = nullptr;         // 库存调拨时显示成本价，不选中时显示零售价
    QComboBox *Setup_Xyed = nullptr;             // 客户欠款大于信用额度时
    QSpinBox *Setup_lc = nullptr;                // 下次保养里程默认 ... 公里
    QSpinBox *Setup_byrq = nullptr;              // 下次保养时间默认 ... 个月
    QSpinBox *xsw = nullptr;                     // 消费时金额保留 ... 位小数
    QSpinBox *MemberBirthday_Remind = nullptr;   // 会员生日提前 ... 天提醒
    QSpinBox *MemberMaturity_Remind = nullptr;   // 会员到期提前
    QSpinBox *MemberReturn_Remind = nullptr;     // 保险到期提前
    QSpinBox *MemberNursing_Remind = nullptr;    // 年审到期提前
    QSpinBox *hf_Remind = nullptr;               // 会员回访提前 (kept, not shown)
    QSpinBox *by_Remind = nullptr;               // 车辆保养提前
    QSpinBox *Khqk_Remind = nullptr;             // 客户欠款提前
    QPushButton *Button1 = nullptr;              // 保存(F5)
    QPushButton *Button2 = nullptr;              // 退出(Esc)

    void Button1Click();

private:
    void FormShow();
    void showParameters(const settings::SystemParameters &p);
    settings::SystemParameters entered() const;
    void PurchasePriceClick();
};
