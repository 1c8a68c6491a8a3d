// "销售及退货查询": settled sales and returns by bill, by part, line by line and by category, with
// reprints, the courier change, the reverse settlement and the deletion of a bill. The sales
// return screen opens it as the picker of the sale being returned (TH_ZT 1).
#pragma once

#include "sales/sales_entries.h"
#include "sales/sales_query.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}

class TF_S_XS_TH : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_S_XS_TH(QWidget *parent = nullptr, int tag = 1);

    int Tag = 1;       // 1 docked, 0 modal
    int TH_ZT = 0;     // 1: the picker of the sales return screen
    QString SelectID;  // the category filter: quoted codes, empty for all
    QStringList FD_id; // branch ids beside the branch combo, "" for "所有分店"

    ClientDataSet CDS_XSTHD;
    ClientDataSet CDS_XSTHD_mx;
    ClientDataSet CDS_XTHZ;
    ClientDataSet CDS_XTLS;
    ClientDataSet ClientDataSet1;
    ClientDataSet CDS_kh;
    ClientDataSet CDS_Fjz;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit1 = nullptr; // 单据号/配件
    QComboBox *AdvComboBox_Chain = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QLineEdit *AdvEditBtn1 = nullptr; // 配件类型
    QPushButton *SpeedButton_lx = nullptr;
    QLabel *Label_kh = nullptr;
    QLineEdit *AdvEditBtn2 = nullptr; // 客户/会员
    QPushButton *SpeedButton_kh = nullptr;
    QComboBox *AdvComboBox_Khlx1 = nullptr;
    QPushButton *BitBtn_cx = nullptr;     // 查询
    QPushButton *Button_Fjz = nullptr;    // 反结账
    QPushButton *Button_Delete = nullptr; // 删除单据
    QPushButton *Button_Choose = nullptr; // 选中
    QTabWidget *PageControl1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // bills
    QLabel *Label_djh = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr; // lines of the current bill
    grids::DataGrid *DBGridEh3 = nullptr; // by part
    grids::DataGrid *DBGridEh4 = nullptr; // line journal
    grids::DataGrid *DBGridEh5 = nullptr; // by category
    QMenu *PopupMenu1 = nullptr;

    // The page captions: "销退货单查询", "销退货汇总查询", "销退货流水查询", "销售分类查询".
    void setPickerMode();
    void QueryClick();
    void LoadBillLines();
    void ViewClick();
    void FjzClick();
    void DeleteClick();
    void ChooseClick();
    void CopyNumber();
    void ChangeCourier();
    void ShowBillLines();
    void ShowPartLines();
    // The counterparty chosen in the drop-down, or the typed text.
    void chooseCounterparty(const QString &id, int kind, const QString &name);
    void CounterpartyEntered();
    void FormKeyDown(QKeyEvent *event) override;

    std::optional<sales::SaleToReturn> chosenSale() const { return m_chosen; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    sales::SalesFilter filter() const;
    grids::DataGrid *currentGrid() const;
    void pageChanged(int page);
    void chooseCategory();
    void showCounterparties(const QString &search);
    bool settledBillCall(bool reverse, const QString &reason);
    void leave();

    QString m_counterpartyId;
    int m_counterpartyKind = 0;
    std::optional<sales::SaleToReturn> m_chosen;
    bool m_costsChecked = false;
};
