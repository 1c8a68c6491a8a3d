// "销售订单": entering, listing, changing, deleting and delivering sales orders. Docked as a tab
// (Tag 1) it has both pages; as the sale screen's order picker (Tag 0) only the query page, and
// "订单出库" closes it with the chosen order.
#pragma once

#include "sales/sales_entries.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}

class TF_S_DD : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_S_DD(QWidget *parent = nullptr, int tag = 1);

    int Tag = 1;    // 1 docked, 0 the sale screen's picker
    QString KhID;   // the chosen customer's C_ID
    int khmrsj = 0; // its price level
    QString Old_id; // the stored order being changed; empty for a new one
    QString lxdz;   // the customer's address as last loaded

    ClientDataSet CDS_DD;      // the lines being entered
    ClientDataSet CDS_DD_DJ;   // the header packet, built at save time
    ClientDataSet CDS_Ddcx;    // the order list
    ClientDataSet CDS_Ddcx_mx; // the lines of the current order

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 销售订单
    QWidget *TabSheet2 = nullptr; // 订单查询
    // entry page
    QLineEdit *AdvEdit_khmc = nullptr;
    QPushButton *SpeedButton1 = nullptr; // the customer picker
    QLineEdit *AdvEdit_lxr = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLabel *Label_khqk = nullptr; // "客户欠款：" or "客户预付："
    QLineEdit *AdvEdit_khqk = nullptr;
    QLineEdit *AdvEdit_lxdz = nullptr;
    QDateEdit *DateTimePicker_djrq = nullptr;
    QDateEdit *DateTimePicker_jhrq = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QComboBox *AdvComboBox_ck = nullptr; // kept, not shown
    QLineEdit *AdvEdit_tm = nullptr;     // barcode
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit_dhje = nullptr; // 订货金额
    QLineEdit *AdvEdit_yfje = nullptr; // 预付订金
    QLineEdit *AdvEdit_bz = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 保存后打印单据
    QPushButton *Button_Save = nullptr;
    // query page
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QLineEdit *AdvEdit7 = nullptr;
    QPushButton *BitBtn_cx = nullptr; // 查询
    QCheckBox *CheckBox1 = nullptr;   // 显示已销售过订单
    QPushButton *Button_View = nullptr;
    QPushButton *Button_Modify = nullptr;
    QPushButton *Button_Delete = nullptr;
    QPushButton *Button_Ckd = nullptr; // 订单出库
    grids::DataGrid *DBGridEh2 = nullptr;
    QLabel *Label_mx = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;

    void SelectCustomer(const QString &id);
    void AddPartClick();
    void EditPartClick();
    void DeletePartClick();
    void SelectPriceClick(); // the price chooser of the current line
    void BarcodeEntered();
    void SaveClick();
    void PrintClick();
    void QueryClick();
    void LoadOrderLines();
    void ViewClick();
    void ModifyClick();
    void DeleteClick();
    void CkdClick();
    void FormKeyDown(QKeyEvent *event) override;
    void leave();

    // The order chosen in picker mode, after "订单出库".
    std::optional<sales::OrderForSale> chosenOrder() const { return m_chosen; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *entryPage();
    QWidget *queryPage();
    void appendLine(const QString &partId, const QString &name, const QString &unit, const QString &barcode,
                    double price, double quantity, double rate, const QString &remark, const QString &size,
                    const QString &brand, const QString &origin, int stockFlag, const QString &category,
                    const QString &warehouse);
    void refreshAmount();
    void clearEntry();
    bool currentOrderSold() const;
    sales::OrderForSale orderOfCurrentRow();
    void remember(const QString &key, const QString &value);

    std::optional<sales::OrderForSale> m_chosen;
    bool m_accepted = false;
};
