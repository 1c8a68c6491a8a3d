// "导入维修项目": service items from the first sheet of a spreadsheet file. Row 1 holds the column
// titles, which the operator maps to the item's fields; each later row up to the first empty code
// is saved on its own through Update_Wxxm, which refuses a code that is taken. Every row is logged.
#pragma once

#include <QDialog>
#include <loaded_sheet.h>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

class TF_InputItems : public QDialog
{
    Q_OBJECT

public:
    explicit TF_InputItems(QWidget *parent = nullptr);

    // Opens the file as the file button does after the operator chose it.
    void loadFile(const QString &path);
    // The mapping row's choice: "无" or a column title.
    QComboBox *mapping(int row) const;

    QStackedWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;          // file name
    QToolButton *SpeedButton1 = nullptr; // choose the file
    QTableWidget *StringGrid1 = nullptr; // field ↔ column
    QPushButton *Button1 = nullptr;      // 导入
    QPushButton *Button2 = nullptr;      // 退出
    QPlainTextEdit *Memo1 = nullptr;     // 导入信息
    QPushButton *Button3 = nullptr;      // 完成

    void Button1Click();

private:
    // The sheet column of a mapping row, 0 when it is mapped to nothing.
    int columnOf(int row) const;

    std::optional<spreadsheet::LoadedSheet> m_sheet;
    QStringList m_headers;
};
