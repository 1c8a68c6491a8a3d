// "设置本单折扣": one discount rate for every line of the opener's bill. Writes nothing; the opener
// reads rate() after OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_bdzk : public QDialog
{
    Q_OBJECT

public:
    explicit TF_bdzk(QWidget *parent = nullptr);

    double rate() const;

    QLineEdit *AdvEdit1 = nullptr;  // 本单折扣
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
