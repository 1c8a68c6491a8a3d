// "库存月结": closes a month's stock on the server, from the day after the latest closing to the
// month's last day or today.
#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Kcyj : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Kcyj(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;       // 上次月结时间：
    QLabel *Label4 = nullptr;       // its month
    QLabel *Label6 = nullptr;       // 本次月结时间：
    QLineEdit *Edit1 = nullptr;     // 月结月份：
    QPushButton *Button1 = nullptr; // 开始月结
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

private:
    void showPeriod();

    QDate m_latestEnd; // invalid when no month is closed
};
