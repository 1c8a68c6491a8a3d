// "更换服务项目编号": the new code of one service item. The server replaces the code everywhere
// (Update_ChangeXmid) and refuses a code that is taken.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Items_ChangeID : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Items_ChangeID(QWidget *parent = nullptr);

    void setItem(const QString &code, const QString &name);
    // The code the server took, after OK.
    QString newCode() const { return m_newCode; }

    QLabel *Label4 = nullptr;       // the item's code
    QLabel *Label5 = nullptr;       // the item's name
    QLabel *Label6 = nullptr;       // the original code
    QLineEdit *Edit1 = nullptr;     // the new code
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

private:
    QString m_newCode;
};
