// "查看日志": the operation log by days and operator, the official-account push log of one day
// (FindWeChatLog), and emptying the operation log on the server (Delete_UseLog).
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_Log : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Log(QWidget *parent = nullptr);

    ClientDataSet CDS_Log;
    QTabWidget *PageControl1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr; // 查询时间：
    QDateEdit *DateTimePicker2 = nullptr; // 至
    QComboBox *ComboBox1 = nullptr;       // 操作员：, first "所有操作员"
    QPushButton *BitBtn1 = nullptr;       // 查询
    grids::DataGrid *DBGridEh1 = nullptr;
    QDateEdit *DateTimePicker3 = nullptr; // the push log's day
    QPushButton *BitBtn2 = nullptr;       // 查询
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // 删除日志
    QPushButton *Button2 = nullptr; // 退出

    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();
};
