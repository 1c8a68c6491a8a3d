// One side of the sales exchange, on its own tab: the lines taken back or the lines issued, with
// the tab's buttons, its exact-barcode field, its hidden warehouse combo, its grid and the grid's
// pop-up menu. The lines are added through the sales part picker or a barcode, edited through the
// sales line dialog, the price cell and the grid, and deleted after a question. The screen owns
// the customer and the save; it hears of every change of the lines through totalChanged().
#pragma once

#include <QWidget>
#include <client_dataset.h>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class ExchangeLineTab : public QWidget
{
    Q_OBJECT

public:
    // What differs between the two sides.
    struct Side
    {
        QString linesName;            // "CDS_XSTH"
        QString gridName;             // "DBGridEh1"
        QString menuName;             // "PopupMenu1"
        QString barcodeName;          // "AdvEdit_tm_t"
        QString barcodeCaption;       // "条码(F2)："
        QString warehouseName;        // "AdvComboBox_ck_t"
        QString warehouseCaption;     // "退回仓库："
        QString warehouseTitle;       // the grid's warehouse column, "退回仓库"
        QString buttonSuffix;         // "_t": SpeedButton_add_t and its siblings
        int priceRight = 0;           // sales position to change this side's prices and rates
        bool pickerWarehouse = false; // the picker starts in this side's warehouse
    };
    // The customer the lines are priced for.
    struct Customer
    {
        QString id;
        QString name;
        int priceLevel = 0; // khmrsj
    };

    ExchangeLineTab(const Side &side, std::function<Customer()> customer, std::function<void()> save,
                    QWidget *parent = nullptr);

    ClientDataSet &lines() { return m_lines; }
    // The footer sum of zje, four decimals.
    double total() const;
    bool priceAllowed() const;

    QPushButton *SpeedButton_add = nullptr;    // 添加配件
    QPushButton *SpeedButton_edit = nullptr;   // 修改配件
    QPushButton *SpeedButton_delete = nullptr; // 删除配件
    QLineEdit *AdvEdit_tm = nullptr;           // the barcode field of this side
    QComboBox *AdvComboBox_ck = nullptr;       // this side's warehouse, hidden
    grids::DataGrid *grid = nullptr;
    QMenu *menu = nullptr;

    void addLines();
    void editLine();
    void deleteLine();
    void barcodeEntered();
    void choosePrice();
    void emptyLines();

signals:
    void totalChanged();

private:
    void changeLines(const std::function<void()> &change);
    void gridEdited();

    Side m_side;
    std::function<Customer()> m_customer;
    ClientDataSet m_lines;
    bool m_changing = false;
};
