// "导入Excel文件": part lines of an open bill from the first sheet of a spreadsheet file. The
// operator names the columns of the code (or barcode), the quantity and optionally the price; each
// row's part is looked up and its line appended to the bill's own line dataset, after its lines.
// The log page reports every row and the totals.
#pragma once

#include "pickers/line_import.h"

#include <QDialog>
#include <loaded_sheet.h>
#include <optional>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TF_Excel_IN : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Excel_IN(QWidget *parent = nullptr);

    // The bill kind and the bill's line dataset, which the import appends to; the sales bills
    // also pass their warehouses, which makes the warehouse list visible.
    void setBill(pickers::ImportBill bill, ClientDataSet *lines, const QStringList &warehouses);
    void loadFile(const QString &path);

    QStackedWidget *PageControl1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr; // 选择导入文件：
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;   // 配件编码或条码：
    QComboBox *AdvComboBox4 = nullptr;   // 配件单价对应字段：, "无" first
    QComboBox *AdvComboBox5 = nullptr;   // 配件数量对应字段：
    QComboBox *AdvComboBox_ck = nullptr; // 仓库名称：
    QPushButton *Button1 = nullptr;      // 开始导入
    QPushButton *Button2 = nullptr;      // 退出(Esc)
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button3 = nullptr; // 退出(Esc) of the log page

    void Button1Click();

private:
    QLabel *m_warehouseLabel = nullptr;
    pickers::ImportBill m_bill = pickers::ImportBill::PurchaseReceipt;
    ClientDataSet *m_lines = nullptr;
    std::optional<spreadsheet::LoadedSheet> m_sheet;
};
