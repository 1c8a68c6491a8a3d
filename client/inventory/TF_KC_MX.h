// "商品明细": the ledger of one part line by line in entry order, with the quantity in or out, its
// value and the stock after each line; the bill of a line opens in print preview.
#pragma once

#include <QDialog>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_KC_MX : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KC_MX(QWidget *parent = nullptr);

    // What the opener gives: the part (also the text of "商品编号："), the index of the warehouse
    // list (the opener's list has the same entries), the name and the quantity for the labels.
    void setPart(const QString &partId, int warehouseIndex, const QString &partName, const QString &quantity);
    // Creates the window for that part, shows it modally and frees it.
    static void showFor(const QString &partId, int warehouseIndex, const QString &partName, const QString &quantity);

    QLabel *Label_spmc = nullptr; // 商品名称：
    QLabel *Label_kcsl = nullptr; // 库存数量：
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QComboBox *AdvComboBox2 = nullptr; // 单据类型：
    QLineEdit *AdvEdit1 = nullptr;     // 商品编号：
    QPushButton *BitBtn1 = nullptr;    // 查询
    ClientDataSet *CDS_MX = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;

    void Query();
    // "查看单据": the print preview of the current line's bill, by its kind.
    void ViewBill();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
};
