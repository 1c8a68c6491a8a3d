// "接车单": the layout of the vehicle reception sheet, reached from the repair hub. It loads, checks,
// saves and prints nothing; its fields start empty (mileage "0") every time it opens. The only
// behaviour: "客户" and "会员" change the name caption, and Esc closes.
#pragma once

#include "shell/U_Public_tabs.h"

class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TF_Wx_Jcd : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Wx_Jcd(QWidget *parent = nullptr);

    QLabel *Panel_Title = nullptr;      // 接车单
    QFrame *Panel_Main = nullptr;       // centred, as high as the window below the title
    QGroupBox *GroupBox_yhxx = nullptr; // 用户信息
    QGroupBox *GroupBox_jc = nullptr;   // 维修前检查, empty
    QLabel *Label_khmc = nullptr;       // 客户名称： or 会员名称：
    QLineEdit *Edit_khmc = nullptr;
    QRadioButton *RadioButton_kh = nullptr;     // 客户
    QRadioButton *RadioButton_hy = nullptr;     // 会员
    QToolButton *SpeedButton_kh = nullptr;      // 查找客户
    QLineEdit *Edit_lxr = nullptr;              // 联系人：
    QLineEdit *Edit_lxdh = nullptr;             // 联系电话：
    QComboBox *ComboBox_cphm = nullptr;         // 车牌号码：
    QLineEdit *Edit_fdjh = nullptr;             // 发动机号：
    QLineEdit *Edit_vin = nullptr;              // VIN码：
    QLineEdit *Edit_ppcx = nullptr;             // 品牌车型：
    QLineEdit *Edit_jclc = nullptr;             // 进厂里程：
    QLineEdit *Edit_sxrdh = nullptr;            // 送修人电话：
    QDateTimeEdit *DateTimePicker_jc = nullptr; // 进厂时间：
    QDateTimeEdit *DateTimePicker_yj = nullptr; // 预交车时：
    QComboBox *ComboBox_csys = nullptr;         // 车身颜色：
    QLineEdit *Edit_xcyl = nullptr;             // 现存油量：

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanel();
};
