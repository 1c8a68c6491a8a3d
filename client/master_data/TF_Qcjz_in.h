// "导入期初商品数量": opening stock of many parts from the first sheet of a spreadsheet file, each
// row through Spxx_Qcjz into the chosen warehouse. A row whose part is unknown, stopped or not
// stock-managed, whose numbers are not numbers, or that the server refuses is logged and skipped.
#pragma once

#include <QDialog>
#include <loaded_sheet.h>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TF_Qcjz_in : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Qcjz_in(QWidget *parent = nullptr);

    void setWarehouse(const QString &warehouse);
    void loadFile(const QString &path);

    QStackedWidget *PageControl1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // 选择导入仓库
    QLineEdit *Edit1 = nullptr;     // file name
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *ComboBox2 = nullptr; // 商品编码或条码
    QComboBox *ComboBox3 = nullptr; // 期初数量对应字段
    QComboBox *ComboBox4 = nullptr; // 期初成本对应字段
    QPushButton *Button1 = nullptr; // 开始导入
    QPushButton *Button2 = nullptr; // 退出(Esc)
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button3 = nullptr; // 退出(Esc) of the log page

    void Button1Click();

private:
    std::optional<spreadsheet::LoadedSheet> m_sheet;
};
