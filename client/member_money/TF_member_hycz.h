// "会员储值管理": page "会员交费" lists the usable members with their usable package balances and
// opens the top-up, the stored-value refund, the package sale and the package refund; page
// "会员还款" lists the members' debts and opens the repayment; page "会员储值查询" queries the member
// payment records and reprints their receipts. The hubs choose the pages shown.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace grids {
class DataGrid;
}

namespace member_money {
struct PackageMember;
} // namespace member_money

class TF_member_hycz : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_member_hycz(QWidget *parent = nullptr);
    ~TF_member_hycz() override;

    // The hubs' page choices, applied again each time the screen is opened or activated.
    Q_INVOKABLE void showAllPages();
    Q_INVOKABLE void hidePaymentPage(); // "会员储值统计"
    Q_INVOKABLE void showQueryOnly();   // "会员交费统计"

    QTabWidget *PageControl1 = nullptr;
    // page "会员交费"
    ClientDataSet CDS_Hyxx;
    ClientDataSet CDS_Tcxx;
    QComboBox *AdvComboBox1 = nullptr; // 会员类型：
    QLineEdit *AdvEdit1 = nullptr;     // 会员编号或姓名：
    grids::DataGrid *DBGridEh1 = nullptr;
    QLabel *Label_tc = nullptr; // 会员[…]可用的服务项目或产品
    grids::DataGrid *DBGridEh2 = nullptr;
    // page "会员还款"
    ClientDataSet CDS_Hyhk;
    QComboBox *AdvComboBox2 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 只显示欠款会员
    grids::DataGrid *DBGridEh3 = nullptr;
    // page "会员储值查询"
    ClientDataSet CDS_Hyjfjl;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox3 = nullptr; // 交费类型：
    QLineEdit *AdvEdit3 = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;

    void QueryMembers();
    void QueryRepayments();
    void QueryRecords();
    void TopUp(bool refund);
    void SellPackage();
    void RefundPackage();
    void Repay();
    void Reprint();
    void ExportMembers();
    void PrintMembers();
    // F12: reads a card into the active page's search field and runs its query.
    void ReadCard();

    void FormKeyDown(QKeyEvent *event) override;

private:
    void memberChanged();
    member_money::PackageMember currentMember();
    QWidget *m_pages[3] = {};
};
