// "导入商品信息": adds parts from the first worksheet of an .xls or .xlsx file. The operator maps
// columns to part fields; every row up to the first empty code is saved as a new part by one
// Update_Spxx and leaves a line in the log, and a failing row does not stop the others.
#pragma once

#include "master_data/part_import.h"

#include <QDialog>
#include <loaded_sheet.h>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TF_M_Input_new : public QDialog
{
    Q_OBJECT

public:
    explicit TF_M_Input_new(QWidget *parent = nullptr);

    // Opens the file as if chosen in the file dialog.
    void openFile(const QString &path);
    // Maps target row `target` to choice `choice` (0 "无", k the k-th header).
    void mapTarget(int target, int choice);
    const master_data::ImportMapping &mapping() const { return m_mapping; }

    QStackedWidget *PageControl1 = nullptr; // page "1" and page "2"
    QLineEdit *Edit1 = nullptr;             // the chosen file
    QPushButton *SpeedButton1 = nullptr;    // chooses the file
    QTableWidget *StringGrid1 = nullptr;    // 数据库中的字段, Excel中的字段
    QLabel *Label4 = nullptr;               // 存放仓库：
    QComboBox *AdvComboBox1 = nullptr;      // the warehouse
    QPushButton *Button1 = nullptr;         // 导入
    QPushButton *Button2 = nullptr;         // 退出
    QPlainTextEdit *Memo1 = nullptr;        // 导入信息
    QPushButton *Button3 = nullptr;         // 完成

    void SpeedButton1Click();
    void Button1Click();

private:
    QComboBox *choiceOf(int target) const;
    void showWarehouse();

    std::optional<spreadsheet::LoadedSheet> m_sheet;
    QStringList m_headers;
    master_data::ImportMapping m_mapping{};
};
