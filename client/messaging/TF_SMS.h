// "短信群发", the SMS centre: the gateway account and the message templates ("短信设置"), numbers
// collected from members ("会员短信群发") and customers ("客户短信群发"), one text sent to a free list
// of numbers ("自定义短信群发") and the send log ("短信发送查询"). Modal; the top bar opens it plainly,
// other screens through messaging::sendToNumbers with the list filled.
#pragma once

#include "messaging/sms_centre.h"

#include <QDialog>
#include <client_dataset.h>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

class TF_SMS : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SMS(QWidget *parent = nullptr);
    ~TF_SMS() override;

    enum Tab { SettingsTab, MemberTab, CustomerTab, FreeTab, LogTab };
    // Fills the free list and shows its tab (the opener of other screens).
    void setNumbers(const QStringList &numbers);

    QTabWidget *PageControl1 = nullptr;

    // "短信设置"
    QLineEdit *AdvEdit1 = nullptr;   // "用户名称："
    QLineEdit *AdvEdit2 = nullptr;   // "用户密码："
    QComboBox *ComboBox1 = nullptr;  // "选择网络："
    QPushButton *BitBtn1 = nullptr;  // "登录"
    QPushButton *BitBtn2 = nullptr;  // "显示余额"
    QPushButton *BitBtn10 = nullptr; // "修改密码"
    QLabel *Label18 = nullptr;       // the balance
    QCheckBox *CheckBox5 = nullptr;  // "软件启动时自动登录"
    struct TemplateGroup
    {
        messaging::SmsTemplate kind;
        QGroupBox *group = nullptr;
        QCheckBox *box = nullptr;
        QPlainTextEdit *memo = nullptr;
        QPushButton *save = nullptr;
        QPushButton *clear = nullptr;
        QLabel *counter = nullptr;
    };
    // Birthday, top-up, consumption, customer purchase, points redemption (hidden).
    TemplateGroup templates[5];
    QPlainTextEdit *Memo4 = nullptr; // the placeholders

    // "会员短信群发"
    ClientDataSet CDS_Hy;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;    // "查询"
    QComboBox *AdvComboBox1 = nullptr; // "会员类型："
    QPushButton *Button3 = nullptr;    // "群发短信"
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // "客户短信群发"
    ClientDataSet CDS_Kh;
    QLineEdit *Edit3 = nullptr;
    QPushButton *Button10 = nullptr;          // "查询"
    QLineEdit *AdvEditBtn2 = nullptr;         // "客户类型："
    QToolButton *AdvEditBtn2Button = nullptr; // ">"
    QPushButton *Button12 = nullptr;          // "群发短信"
    grids::DataGrid *DBGridEh2 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QFrame *Panel4 = nullptr;
    QTreeWidget *RzTreeView2 = nullptr;
    QPushButton *Button13 = nullptr; // "确定"
    QPushButton *Button14 = nullptr; // "取消"
    QStringList SelectID;            // the codes of the chosen customer category and those below it

    // "自定义短信群发"
    QPlainTextEdit *Memo_Tel = nullptr;
    QLabel *Label_Tel = nullptr;            // "共有0个电话"
    QPushButton *Button5 = nullptr;         // "导入文本文件"
    QPushButton *Button6 = nullptr;         // "导入EXCEL文件"
    QLabel *Label_Check = nullptr;          // "检查手机号"
    QStackedWidget *PageControl2 = nullptr; // page "1" and page "2"
    QPlainTextEdit *Memo_SMS = nullptr;
    QLabel *Label_Sms = nullptr;     // the counter
    QPushButton *Button7 = nullptr;  // "发送"
    QPushButton *Button8 = nullptr;  // "退出"
    QPushButton *Button9 = nullptr;  // "内容检查"
    QPushButton *Button11 = nullptr; // "返回"
    QPlainTextEdit *Memo_Resut = nullptr;

    // "短信发送查询"
    ClientDataSet CDS_Sms;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // the presets
    QPushButton *Button15 = nullptr;     // "查询"
    QPushButton *Button16 = nullptr;     // "导出"
    QPushButton *Button17 = nullptr;     // "清除"
    grids::DataGrid *dxDBGrid1 = nullptr;
    QMenu *PopupMenu3 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn10Click();
    void CheckBox5Click();
    void templateSwitchClick(TemplateGroup &t);
    void templateSaveClick(TemplateGroup &t);

    void Button1Click(); // member query
    void collectAll(ClientDataSet &rows, const QString &phoneField);
    void collectCurrent(ClientDataSet &rows, const QString &phoneField);
    void showWithPhone(ClientDataSet &rows, const QString &phoneField);
    void Button10Click(); // customer query
    void chooseCategory(QTreeWidgetItem *node);

    void importNumbers(QDialog &dialog, const std::function<QString()> &numbers);
    void checkNumbersClick();
    bool contentCheck();
    void Button9Click(); // "内容检查"
    void Button7Click(); // "发送"

    void Button15Click(); // log query
    void applyPreset(messaging::LogPreset preset);
    void Button17Click(); // "清除"

private:
    QWidget *settingsTab();
    QWidget *memberTab();
    QWidget *customerTab();
    QWidget *freeTab();
    QWidget *logTab();
    void loadSettings();
};
