// "调货配件出库": a part the shop has no stock of, bought from a supplier into a warehouse and
// issued on the repair bill in one step. Collects the values only; the opener reads part() after OK.
#pragma once

#include "repair/transferred_part.h"

#include <QDialog>
#include <QHash>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace grids {
class DataGrid;
}

class TF_Wx_Dhpj : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Wx_Dhpj(QWidget *parent = nullptr);

    QString dw_id; // the bill's customer, for the last selling price; empty for a member

    // Fills the dialog from an existing line; the part search is then disabled.
    void showPart(const repair::TransferredPart &p);
    repair::TransferredPart part() const;

    QLineEdit *AdvEdit_pj = nullptr;
    QLabel *Label_id = nullptr, *Label_mc = nullptr, *Label_gg = nullptr, *Label_pp = nullptr, *Label_dw = nullptr,
           *Label_lx = nullptr, *Label_lsj = nullptr, *Label_hjwz = nullptr;
    QLineEdit *AdvEdit_ghs = nullptr;
    QLabel *Label_Ghs_id = nullptr, *Label_Ghs_Mc = nullptr, *Label_Ghs_Lxdh = nullptr, *Label_Ghs_je = nullptr,
           *Label_Ghs_jeCaption = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;
    QLineEdit *AdvEdit_Rk_Sl = nullptr;
    QLineEdit *AdvEdit_Jhje = nullptr;
    QCheckBox *CheckBox_Qk = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QLineEdit *AdvEdit_Ck_Sl = nullptr;
    QLineEdit *AdvEdit_Xsje = nullptr;
    QMenu *PopupMenu_xs = nullptr;
    QMenu *PopupMenu_jh = nullptr;
    QWidget *Panel_list = nullptr;
    ClientDataSet *CDS_List = nullptr;
    grids::DataGrid *DBGrid_List = nullptr;
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void FindPart();
    void FindSupplier();
    void TakeListRow();
    void Button1Click();

private:
    enum class Listing { None, Parts, Suppliers };
    void showList(Listing listing);
    void takePart(ClientDataSet &row);
    void takeSupplier(ClientDataSet &row);
    Listing m_listing = Listing::None;
    QHash<QString, bool> m_accounts;
};
