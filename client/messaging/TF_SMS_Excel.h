// "导入手机号" from one column of a spreadsheet file's first sheet, read from row 1 down to the first
// empty cell; the opener takes the list after "确定".
#pragma once

#include <QDialog>
#include <loaded_sheet.h>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TF_SMS_Excel : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SMS_Excel(QWidget *parent = nullptr);

    // Opens the file and reads the typed column; an unreadable file shows why.
    void loadFile(const QString &path);
    // The list the operator confirmed.
    QString numbers() const;

    QPushButton *Button3 = nullptr; // "选择文件"
    QLineEdit *AdvEdit1 = nullptr;  // the column, from 1
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label3 = nullptr;       // "共有0个电话"
    QPushButton *Button1 = nullptr; // "确定"
    QPushButton *Button2 = nullptr; // "退出"

private:
    void readList();

    std::optional<spreadsheet::LoadedSheet> m_sheet;
};
