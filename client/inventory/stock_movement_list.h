// The overview's tab "商品变动明细": the movement lines of all parts in a date range with the
// material requisitions, newest first, filtered by kind, warehouse, handler, branch, counterparty
// (chosen from the suppliers, customers and members) and a search text.
#pragma once

#include <QStringList>
#include <QWidget>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

namespace inventory {

class StockMovementList : public QWidget
{
    Q_OBJECT

public:
    explicit StockMovementList(QWidget *parent);

    QComboBox *AdvComboBox_lx = nullptr; // 单据类型：
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;    // 仓库名称：
    QComboBox *AdvComboBox_jbr = nullptr;   // 经办人：
    QComboBox *AdvComboBox_Chain = nullptr; // 分店名称：
    QLineEdit *AdvEdit_dw = nullptr;        // 往来单位：
    QLineEdit *AdvEdit_cx = nullptr;        // 查询条件：
    QPushButton *BitBtn1 = nullptr;         // 查询
    ClientDataSet *Cds_Spbd = nullptr;
    grids::DataGrid *DBGridEh6 = nullptr;
    // The counterparty picker under the box.
    QFrame *Panel_dw = nullptr;
    ClientDataSet *CDS_GhsKh = nullptr;
    grids::DataGrid *DBGridEh_dw = nullptr;
    QPushButton *Button_xz = nullptr; // 选中
    QPushButton *Button_qx = nullptr; // 取消

    QStringList FD_id; // branch ids of AdvComboBox_Chain, "" for "所有分店"

    void Query();
    // ">": every active supplier, customer and member.
    void ShowCounterparties();
    // Enter in the counterparty box.
    void CounterpartyEnter();
    // "选中": the current counterparty into the box, then the query.
    void ChooseCounterparty();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool searchCounterparties(const QString &text);
};

} // namespace inventory
