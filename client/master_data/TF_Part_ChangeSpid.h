// "更换商品编号": gives a part a new code; the server replaces the old code everywhere and refuses
// a code that is taken or reserved.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Part_ChangeSpid : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Part_ChangeSpid(QWidget *parent = nullptr);

    void setPart(const QString &code, const QString &name, const QString &category, const QString &unit,
                 const QString &retailPrice, const QString &address);
    // The new code, trimmed, after an accepted change.
    QString newCode() const;

    QLabel *Label_Spid = nullptr;
    QLabel *Label_Spid1 = nullptr;
    QLabel *Label_Spmc = nullptr;
    QLabel *Label_Splx = nullptr;
    QLabel *Label_Dw = nullptr;
    QLabel *Label_Dj = nullptr;
    QLabel *Label_Sccs = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // 新的商品编号
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};
