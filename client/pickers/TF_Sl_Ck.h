// "输入金额或配件数量": price, rate, quantity, warehouse and remark of one sales-side or repair line,
// with the stock (and, with the right, the cost) in the chosen warehouse, a menu of other prices
// and the last sales of the part to the bill's customer or member. Writes only the remembered
// warehouse; the opener reads entry() after OK.
#pragma once

#include "pickers/sales_line.h"

#include <QDialog>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace grids {
class DataGrid;
}

class TF_Sl_Ck : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Sl_Ck(QWidget *parent = nullptr);

    void setRequest(const pickers::SalesLineRequest &request);
    pickers::SalesLineEntry entry() const;

    QString Dw_id;
    QString Dw_Name;
    pickers::SalesCounterparty Tag = pickers::SalesCounterparty::None;

    QLabel *Label2 = nullptr;             // part code
    QLabel *Label4 = nullptr;             // part name
    QLabel *Label6 = nullptr;             // the part's size (规格)
    QLabel *Label8 = nullptr;             // brand
    QLabel *Label1 = nullptr;             // the price caption
    QLineEdit *AdvEdit2 = nullptr;        // price
    QToolButton *SpeedButton10 = nullptr; // 选择其它价格
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr; // rate
    QLineEdit *AdvEdit3 = nullptr; // quantity
    QLineEdit *AdvEdit4 = nullptr; // total
    QLineEdit *AdvEdit5 = nullptr; // remark
    QComboBox *AdvComboBox_ck = nullptr;
    QLabel *Label10 = nullptr;   // 库存数量：
    QLabel *Label11 = nullptr;   // stock in the warehouse
    QLabel *Label14 = nullptr;   // 成本单价：
    QLabel *Label_Cbj = nullptr; // cost in the warehouse
    QLabel *Label12 = nullptr;   // the link "查看配件图片"
    QLabel *Label13 = nullptr;   // title of the record list
    ClientDataSet *CDS_LS = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void ShowRecord(bool Zt);
    void AdvComboBox_ckChange();
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void totalFromLine();
    void priceFromTotal();
    void loadRecords();

    bool m_chaining = false;
};
