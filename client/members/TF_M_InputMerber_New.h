// "导入会员信息": members, each with at most one vehicle, from the rows of a spreadsheet file; the
// operator maps the sheet's columns to twenty-one fields, and each row goes to the server as a new
// member (Update_hyxx), logged one line per row.
#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace spreadsheet {
class LoadedSheet;
}

class TF_M_InputMerber_New : public QDialog
{
    Q_OBJECT

public:
    explicit TF_M_InputMerber_New(QWidget *parent = nullptr);
    ~TF_M_InputMerber_New() override;

    // Opens the file as the file button does after the file dialog.
    void openFile(const QString &path);
    // The chosen column per field: 0 "无", n the sheet's column n.
    QList<int> index_t;
    void setMapping(int field, int column);

    QStackedWidget *PageControl1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr; // "请选择文件："
    QToolButton *AdvEdit1Button = nullptr;
    QTableWidget *StringGrid1 = nullptr; // the mapping
    QPushButton *BitBtn1 = nullptr;      // "导入"
    QPushButton *BitBtn2 = nullptr;      // "退出"
    QPlainTextEdit *Memo1 = nullptr;     // the log
    QPushButton *BitBtn3 = nullptr;      // "完成"

    void BitBtn1Click();

private:
    std::unique_ptr<spreadsheet::LoadedSheet> m_sheet;
    QStringList m_columns; // "无", then the header texts
};
