// "系统参数": the member side's reminder days, counter decimals, member search, the IC-card
// reader and the member documents' print forms. Every check runs first; then one server call
// writes both settings tables, and only then do the globals and the workstation's INI follow.
#pragma once

#include "master_data/member_parameters.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TF_S_Parameter : public QDialog
{
    Q_OBJECT

public:
    explicit TF_S_Parameter(QWidget *parent = nullptr);

    static constexpr int documentCount = 5;

    std::array<QSpinBox *, 6> SpinEdit{}; // SpinEdit1 to SpinEdit6: birthday, maturity, insurance,
                                          // inspection, visit (hidden), service days
    QSpinBox *SpinEdit7 = nullptr;        // decimals
    QCheckBox *CheckBox1 = nullptr;       // 会员卡使用ID卡
    QCheckBox *CheckBox2 = nullptr;       // 会员只能刷卡消费
    QCheckBox *CheckBox3 = nullptr;       // 会员消费后清除信息
    QCheckBox *CheckBox4 = nullptr;       // 模糊查询
    std::array<QCheckBox *, master_data::searchFieldCount> SearchBox{}; // CheckBox5 to CheckBox11
    QCheckBox *CheckBox12 = nullptr;                                    // 启用IC卡
    QComboBox *ComboBox1 = nullptr;                                     // card type
    QComboBox *ComboBox2 = nullptr;                                     // reader port
    QLineEdit *Edit1 = nullptr;                                         // card password
    std::array<QCheckBox *, documentCount> PrintSwitch{};               // CheckBox_Print_Czk ...
    std::array<QComboBox *, documentCount> PrintForm{};                 // AdvComboBox_Czk ...
    QPushButton *Button1 = nullptr;                                     // 保存
    QPushButton *Button2 = nullptr;                                     // 退出(Esc)

    void Button1Click();
    // "设计报表" of document `document` (0 top-up ... 4 consumption).
    void DesignClick(int document);

private:
    void FormShow();
    master_data::MemberParameters entered() const;
};
