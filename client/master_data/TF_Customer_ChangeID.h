// "更换客户编号": a customer's new code, carried by the server into every record that names it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Customer_ChangeID : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Customer_ChangeID(QWidget *parent = nullptr);

    void setCustomer(const QString &code, const QString &name, const QString &category);
    // The new code once the dialog returned OK.
    QString newCode() const;

    QLabel *Label_Khid = nullptr;
    QLabel *Label_Khmc = nullptr;
    QLabel *Label_Khlx = nullptr;
    QLabel *Label_Khid1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // "新的客户编号："
    QPushButton *BitBtn1 = nullptr; // "保存"
    QPushButton *BitBtn2 = nullptr; // "退出(Esc)"

    void BitBtn1Click();
};
