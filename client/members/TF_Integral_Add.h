// "客户积分增加" and "客户积分减少": one customer's (tag 0) or one member's (tag 1) points raised or
// lowered by hand. The change and its log row are one server call (Update_Khjf_BD or
// Update_Hyjf_BD), which refuses to go below zero; a member then gets the points message.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TF_Integral_Change : public QDialog
{
    Q_OBJECT

public:
    // The opener's four lines: code (the key of the save), name, type, current points.
    void showOwner(const QString &code, const QString &name, const QString &type, qint64 points);
    // Member openers name their lines and the window as members.
    void asMember(const QString &caption);

    int tag = 0;              // 0 customer, 1 member
    qint64 hyjf = 0;          // the current points
    QLabel *Label1 = nullptr; // 客户编号：
    QLabel *Label2 = nullptr; // 客户姓名：
    QLabel *Label3 = nullptr; // 客户类型：
    QLabel *Label5 = nullptr; // the code
    QLabel *Label6 = nullptr; // the name
    QLabel *Label7 = nullptr; // the type
    QLabel *Label8 = nullptr; // the current points
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;       // 积分增加： / 积分减少：
    QLineEdit *AdvEdit2 = nullptr;       // 剩余积分：
    QComboBox *AdvComboBox1 = nullptr;   // 积分备注：
    QPushButton *SpeedButton1 = nullptr; // 编辑备注信息
    QWidget *Panel1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
    void saveRemarkChoices();

protected:
    TF_Integral_Change(bool lowering, QWidget *parent);

private:
    qint64 entered() const;
    void follow();
    bool m_lowering;
};

class TF_Integral_Add : public TF_Integral_Change
{
    Q_OBJECT

public:
    explicit TF_Integral_Add(QWidget *parent = nullptr) : TF_Integral_Change(false, parent) {}
};

class TF_Integral_Dec : public TF_Integral_Change
{
    Q_OBJECT

public:
    explicit TF_Integral_Dec(QWidget *parent = nullptr) : TF_Integral_Change(true, parent) {}
};
