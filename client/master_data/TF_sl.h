// "输入配件数量": price, discount rate, quantity and remark of one part line, with the part's other
// prices, its history with the bill's counterparty and, when the bill offers it, the choice of the
// part's main or auxiliary unit. Writes nothing; the opener reads entry() after OK.
#pragma once

#include "master_data/line_entry.h"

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

class TF_sl : public QDialog
{
    Q_OBJECT

public:
    explicit TF_sl(QWidget *parent = nullptr);

    // Everything the opener sets before showing the dialog.
    void setRequest(const master_data::LineRequest &request);
    // Fills the unit list: row 0 "主单位", row 1 "辅助单位" when the part has one.
    void setUnits(const master_data::PartUnits &units);
    master_data::LineEntry entry() const;

    QString Dw_id;   // counterparty id
    QString Dw_Name; // counterparty name
    Currency PurchasePrice;
    Currency A_PurchasePrice;
    master_data::LineHistory Tag = master_data::LineHistory::None;

    QLabel *Label5 = nullptr;            // part code
    QLabel *Label6 = nullptr;            // part name
    QLabel *Label7 = nullptr;            // the part's size (规格)
    QLabel *Label8 = nullptr;            // brand
    QLabel *Label9 = nullptr;            // the price caption
    QLineEdit *Edit1 = nullptr;          // price
    QToolButton *SpeedButton1 = nullptr; // 选择其它价格
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *Edit2 = nullptr;        // discount rate
    QLineEdit *Edit3 = nullptr;        // quantity
    QLineEdit *Edit4 = nullptr;        // total
    QLineEdit *Edit5 = nullptr;        // remark
    QLabel *Label11 = nullptr;         // 单位：
    QComboBox *AdvComboBox1 = nullptr; // unit list
    QLabel *Label12 = nullptr;         // the link "查看配件图片"
    QLabel *Label10 = nullptr;         // history caption
    ClientDataSet *CDS_LS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void totalFromLine();
    void priceFromTotal();
    void showHistory();
    void showAmount(QLineEdit *field, double value, int decimals);

    bool m_chaining = false;
};

namespace U_Public {
// Refills the unit list of F_sl from the part row of cds (P_Unit, P_A_Unit, Unit_Connec_BZ) and
// selects row 0.
void Set_P_A_Unit(ClientDataSet &cds, TF_sl &F_sl);
} // namespace U_Public
