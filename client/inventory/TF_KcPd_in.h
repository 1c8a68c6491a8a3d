// "导入商品": counted quantities from an .xls or .xlsx file into the stocktaking window's counting
// list, matched by part number or barcode against the stock of the sheet's warehouse, with a log
// line per row and the counts of rows imported and failed.
#pragma once

#include "inventory/stock_count.h"

#include <QDialog>
#include <optional>

class ClientDataSet;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace spreadsheet {
class LoadedSheet;
}

class TF_KcPd_in : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KcPd_in(ClientDataSet &countingList, QWidget *parent = nullptr);
    ~TF_KcPd_in() override;

    // The window holds a sheet: its warehouse is fixed and the rows merge into it.
    void keepSheet(const inventory::SheetLabels &sheet);
    // The sheet the import started when the window held none.
    const std::optional<inventory::SheetLabels> &startedSheet() const { return m_started; }

    QStackedWidget *PageControl1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // 选择盘点仓库：
    QLineEdit *Edit1 = nullptr;        // 选择导入文件：
    QPushButton *SpeedButton1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // 商品编码或条码：
    QComboBox *ComboBox2 = nullptr; // 盘点数量对应字段：
    QPushButton *Button1 = nullptr; // 开始导入
    QPlainTextEdit *Memo1 = nullptr;
    int imported = 0;
    int failed = 0;

    // Reads the workbook at `path` and offers its titles.
    void readFile(const QString &path);
    void Button1Click();

private:
    void importRow(const QString &code, const QString &quantityText);

    ClientDataSet &m_list;
    std::unique_ptr<spreadsheet::LoadedSheet> m_sheet;
    std::optional<inventory::SheetLabels> m_started;
    QString m_warehouse;
};
