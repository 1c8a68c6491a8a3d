// "微信公众号会员预约": the rules the members' booking page follows, kept in the one row of Hyyy
// (Save_HyyyYynr, Save_HyyySjd): the contents offered, the morning and afternoon windows, the
// length of a slot and the bookings a slot takes (0 for no limit).
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

class TF_Hyyy : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Hyyy(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;      // the contents, one a line
    QPushButton *Button1 = nullptr;       // 保存 (contents)
    QTimeEdit *DateTimePicker1 = nullptr; // morning from
    QTimeEdit *DateTimePicker2 = nullptr; // morning to
    QTimeEdit *DateTimePicker3 = nullptr; // afternoon from
    QTimeEdit *DateTimePicker4 = nullptr; // afternoon to
    QLineEdit *AdvEdit_sjd = nullptr;     // minutes a slot
    QLineEdit *AdvEdit_xzrs = nullptr;    // bookings a slot takes
    QPushButton *Button2 = nullptr;       // 保存 (times)

    void FormShow();
    void Button1Click();
    void Button2Click();
};
