// The member editor TF_MemberBasic: one member with its vehicles, saved in one Update_hyxx call, and
// the charge confirmation TF_M_BasicMoney that asks what was received for a new card's balance.
#pragma once

#include "members/member_lists.h"

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QGroupBox;
class QTabWidget;
class QWidget;

namespace grids {
class DataGrid;
}
namespace kit {
class PictureStrip;
}

class TF_M_BasicMoney : public QDialog
{
    Q_OBJECT

public:
    explicit TF_M_BasicMoney(QWidget *parent = nullptr);

    void showMember(const QString &card, const QString &name, const QString &type, const QString &balance);

    QLabel *Label5 = nullptr;          // 会员编号：
    QLabel *Label6 = nullptr;          // 会员姓名：
    QLabel *Label7 = nullptr;          // 会员类型：
    QLabel *Label8 = nullptr;          // 存入金额：
    QGroupBox *GroupBox1 = nullptr;    // 实际存入…元，请输入实收金额和收款账户
    QLineEdit *AdvEdit1 = nullptr;     // 实收金额：
    QComboBox *AdvComboBox1 = nullptr; // 收款账户：
    QPushButton *Button1 = nullptr;    // 确定
    QPushButton *Button2 = nullptr;    // 退出

    Currency received() const;
    void Button1Click();
};

class TF_MemberBasic : public QDialog
{
    Q_OBJECT

public:
    explicit TF_MemberBasic(QWidget *parent = nullptr);

    // The edit preset from the current row of `member` (all columns of Member).
    void modify(ClientDataSet &member);
    bool adding() const;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;    // 会员编号：
    QPushButton *Button_ID = nullptr; // ID
    QWidget *Panel_ID = nullptr;
    QLineEdit *AdvEdit13 = nullptr;       // 输入ID卡号：
    QLineEdit *AdvEdit2 = nullptr;        // 会员姓名：
    QComboBox *ColumnComboBox1 = nullptr; // 会员类型： (name, parts rate + "折")
    QPushButton *SpeedButton1 = nullptr;  // 设置会员类型
    QLineEdit *AdvEdit3 = nullptr;        // 会员积分：
    QLineEdit *AdvEdit4 = nullptr;        // 卡内金额：
    QLineEdit *AdvEdit5 = nullptr;        // 累计消费：
    QLineEdit *AdvEdit6 = nullptr;        // 消费密码：
    QLineEdit *AdvEdit7 = nullptr;        // 确认密码：
    QCheckBox *CheckBox2 = nullptr;       // 该会员根据消费金额自动升级
    QDateEdit *DateTimePicker1 = nullptr; // 加入日期：
    QRadioButton *RadioButton1 = nullptr; // 可用
    QRadioButton *RadioButton2 = nullptr; // 禁用
    QCheckBox *CheckBox1 = nullptr;       // 到期日期
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // 性    别：
    QComboBox *AdvComboBox2 = nullptr; // 会员生日： 公历 / 农历
    QSpinBox *AdvEdit8 = nullptr;      // 月
    QSpinBox *AdvEdit9 = nullptr;      // 日
    QLineEdit *AdvEdit10 = nullptr;    // 联系电话：
    QLineEdit *AdvEdit11 = nullptr;    // 证件号码：
    QLineEdit *AdvEdit12 = nullptr;    // 联系地址：
    QPlainTextEdit *Memo1 = nullptr;   // 备注信息：
    QCheckBox *CheckBox_Wx = nullptr;  // 绑定微信号
    QLineEdit *AdvEdit_NickName = nullptr;
    QLineEdit *AdvEdit_OpenID = nullptr;
    QCheckBox *CheckBox3 = nullptr; // 保存后继续添加
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    ClientDataSet CDS_Car;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *BitBtn3 = nullptr;          // 添加照片
    kit::PictureStrip *ImageStrip = nullptr; // page 车辆照片; a double-click removes a picture

    QString C_id; // the linked customer

    void AutoID();
    void Button1Click();
    void addVehicle();
    // F12: the member card on the reader into the member number, while a new member is entered.
    void ReadCard();

private:
    void loadTypes();
    void loadVehicles(const QString &card);
    void loadPictures();
    void storePictures();
    QString picturePlate() const;
    members::Member entered() const;
    QList<members::Vehicle> vehicles();
    void clearForNext();

    QString m_picturesReadFrom; // the plate whose stored pictures the strip shows (edit mode)
    // False after a failed read of the stored pictures: saving the strip then would drop the rest.
    bool m_picturesComplete = true;
};
