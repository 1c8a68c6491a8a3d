// "删除单据": a settled bill shown with the reason for its deletion asked. Talks to no server; the
// opener sends reason() with its deletion after OK.
#pragma once

#include "pickers/bill_dialogs.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TF_Delete_dj : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Delete_dj(QWidget *parent = nullptr);

    void setBill(const pickers::BillSummary &bill);
    QString reason() const;

    QLabel *Label2 = nullptr;        // bill number
    QLabel *Label4 = nullptr;        // counterparty
    QLabel *Label6 = nullptr;        // bill date
    QLabel *Label8 = nullptr;        // warehouse
    QPlainTextEdit *Memo1 = nullptr; // the reason
    QPushButton *Button1 = nullptr;  // 确定
    QPushButton *Button2 = nullptr;  // 退出

    void Button1Click();
};
