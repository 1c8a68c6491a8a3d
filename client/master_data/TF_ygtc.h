// "员工提成设置": a staff member's commission mode, the profit share of mode 3 and the sales bands
// of modes 2 (percentages) and 4 (fixed amounts), saved in one Update_ygxx_tc call.
#pragma once

#include "master_data/staff.h"

#include <QDialog>
#include <array>
#include <client_dataset.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace grids {
class DataGrid;
}

class TF_ygtc : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ygtc(QWidget *parent = nullptr);

    // Fills the labels, checks the stored mode and loads that mode's tiers or profit share.
    void setStaff(const QString &code, const QString &name, const QString &section, master_data::CommissionMode mode,
                  Currency profitShare);
    // What the last successful save stored.
    master_data::CommissionMode savedMode() const { return m_savedMode; }
    Currency savedProfitShare() const { return m_savedProfitShare; }

    QLabel *Label_ygbh = nullptr;                // code
    QLabel *Label_ygxm = nullptr;                // name
    QLabel *Label_szbm = nullptr;                // department
    std::array<QRadioButton *, 5> RadioButton{}; // modes 0 to 4
    QGroupBox *GroupBox2 = nullptr;              // takes the chosen mode's caption
    QStackedWidget *Notebook1 = nullptr;
    ClientDataSet CDS_Tc1; // percentage tiers
    ClientDataSet CDS_Tc2; // fixed-amount tiers
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QLineEdit *AdvEdit4 = nullptr; // the profit percentage of mode 3
    QWidget *Panel1 = nullptr;     // the tier entry
    QLineEdit *AdvEdit1 = nullptr; // "等级下限：" (Tc_SX)
    QLineEdit *AdvEdit2 = nullptr; // "等级上限：" (Tc_XX)
    QLineEdit *AdvEdit3 = nullptr; // "提成比例：" or "提成金额："
    QLabel *Label_je = nullptr;
    QLabel *Label_dw = nullptr;     // "%" or "元"
    QPushButton *BitBtn3 = nullptr; // the entry's "保存"
    QPushButton *BitBtn4 = nullptr; // the entry's "取消"
    QPushButton *BitBtn1 = nullptr; // "保存(F5)"
    QPushButton *BitBtn2 = nullptr; // "退出(Esc)"

    // The tier buttons of the shown list.
    void addTier();
    void changeTier();
    void deleteTier();
    void BitBtn3Click();
    void BitBtn1Click();

private:
    master_data::CommissionMode mode() const;
    void showMode(int mode);
    bool percentageList() const;
    ClientDataSet &shownTiers();
    void showEntry();

    int T_bz = 0; // 0 a new tier, 1 the current one changes
    master_data::CommissionMode m_savedMode = master_data::CommissionMode::None;
    Currency m_savedProfitShare;
};
