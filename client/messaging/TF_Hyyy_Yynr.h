// "预约内容": the second list of booking contents (table Hyyy_Yynr, one row a content), opened from
// the other-settings panel and saved through Save_Yynr.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TF_Hyyy_Yynr : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Hyyy_Yynr(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr; // the contents, one a line
    QPushButton *Button1 = nullptr;  // 保存
    QPushButton *Button2 = nullptr;  // 退出

    void FormShow();
    void Button1Click();
};
