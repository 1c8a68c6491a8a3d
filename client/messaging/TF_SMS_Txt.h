// "导入手机号" from a text file: the numbers, separated by the chosen separator, one a line; the
// opener takes the list after "确定".
#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TF_SMS_Txt : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SMS_Txt(QWidget *parent = nullptr);

    // Loads the file into the list and keeps its text for the separator choices.
    void loadFile(const QString &path);
    // The list the operator confirmed.
    QString numbers() const;

    QPushButton *Button3 = nullptr;       // "选择文件"
    QRadioButton *RadioButton1 = nullptr; // "回车"
    QRadioButton *RadioButton2 = nullptr; // "逗号(,)"
    QRadioButton *RadioButton3 = nullptr; // "分号(;)"
    QRadioButton *RadioButton4 = nullptr; // "空格( )"
    QRadioButton *RadioButton5 = nullptr; // "其它"
    QLineEdit *Edit1 = nullptr;           // the other separator
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label2 = nullptr;       // "共有0个电话"
    QPushButton *Button1 = nullptr; // "确定"
    QPushButton *Button2 = nullptr; // "退出"
    QString T_Str;                  // the file's text as loaded

private:
    void separatorChosen(QRadioButton *choice);
    void otherSeparatorLeft();
};
