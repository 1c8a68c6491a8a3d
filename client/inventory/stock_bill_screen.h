// The entry screen of the loss, surplus and transfer bills: a one-row header, the part lines taken
// from a picker and corrected in the line dialog or the grid, one server call that saves and posts
// the bill, and a print of it. TF_Bsd, TF_Byd and TF_KC_Change are this screen for their kind.
#pragma once

#include "inventory/stock_bills.h"
#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class StockBillScreen : public core::TabScreen
{
    Q_OBJECT

public:
    void FormKeyDown(QKeyEvent *event) override;

    inventory::StockBillKind kind() const { return m_kind; }

    QLabel *Label_Title = nullptr;        // the title strip
    QComboBox *AdvComboBox_ck = nullptr;  // the warehouse; the sending one of a transfer (AdvComboBox_ck1)
    QComboBox *AdvComboBox_ck2 = nullptr; // a transfer's receiving warehouse
    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;
    QCheckBox *CheckBox2 = nullptr;      // 保存后打印单据
    QPushButton *SpeedButton1 = nullptr; // 添加商品 (F8)
    QPushButton *SpeedButton2 = nullptr; // 修改商品 (F9)
    QPushButton *SpeedButton3 = nullptr; // 删除商品 (F10)
    QPushButton *SpeedButton4 = nullptr; // 打印单据
    QPushButton *Button1 = nullptr;      // 保存(F5)
    QPushButton *Button2 = nullptr;      // 退出(Esc)
    ClientDataSet *CDS_Lines = nullptr;  // CDS_BS, CDS_By or CDS_DB
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void AddLines();
    void EditLine();
    void DeleteLine();
    void PrintBill();
    void DesignTemplate();
    void Save();

protected:
    StockBillScreen(inventory::StockBillKind kind, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    inventory::StockBillHeader header() const;
    void lockWarehouse();
    void NextSheet();
    void focus(inventory::BillFocus where);
    void remember(const QString &key, const QString &value);
    void refreshTotals();

    inventory::StockBillKind m_kind;
    bool m_refreshing = false;
};
