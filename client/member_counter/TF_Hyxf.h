// "会员消费", the member counter of the car-care business: finds a member by card, swipe, IC card
// or text, shows the member, the vehicles and seven pages (the member's bills, the walk-in bills,
// the packages, the payments, the points, the reminders and the remark), uses packages at a bill of
// 0, opens the checkout, voids bills and reprints receipts.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace grids {
class DataGrid;
}

class TF_Hyxf : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Hyxf(QWidget *parent = nullptr);
    ~TF_Hyxf() override;

    enum Page { Bills, WalkIns, Packages, Payments, Points, Reminders, Other };

    QLabel *Label43 = nullptr; // the search prompt, a link to the parameters
    QLineEdit *AdvEdit1 = nullptr;
    QPushButton *SpeedButton2 = nullptr; // search
    QTimer *Timer1 = nullptr;
    QLabel *Label2 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *Label10 = nullptr,
           *Label12 = nullptr, *Label14 = nullptr, *Label16 = nullptr, *Label18 = nullptr, *Label20 = nullptr,
           *Label22 = nullptr, *Label24 = nullptr;
    QComboBox *AdvComboBox2 = nullptr; // plates
    QLabel *Label29 = nullptr, *Label31 = nullptr, *Label33 = nullptr, *Label35 = nullptr, *Label37 = nullptr,
           *Label39 = nullptr, *Label41 = nullptr;
    QPushButton *SpeedButton11 = nullptr; // 会员回款
    QTabWidget *PageControl1 = nullptr;

    ClientDataSet CDS_Hyxf, CDS_Hyxf_Mx, CDS_TempXf, CDS_TempXf_Mx, CDS_Tcxx_Xf, CDS_Hyqk, CDS_Hyjf, CDS_Hytx;
    ClientDataSet CDS_Ygtc;
    ClientDataSet CDS_Select_Hyxx; // the members a search found
    grids::DataGrid *DBGridEh1 = nullptr, *DBGridEh3 = nullptr, *DBGridEh7 = nullptr, *DBGridEh8 = nullptr,
                    *DBGridEh4 = nullptr, *DBGridEh2 = nullptr, *DBGridEh5 = nullptr, *DBGridEh6 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 显示到期套餐内容
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;

    // The member kept for the operations.
    Currency xfje;
    Currency hyjf;
    int srzt = 0;
    QString csrq;
    QString Pass;
    QString Jcxfbz;

    void SpeedButton2Click();
    void OpenMember();
    void Open_hyxf();
    void Open_hytc(bool ShowDQ);
    void Open_hyqk();
    void Open_hyjf();
    void Open_hytx();
    void Button4Click();
    void ReadCard();

    void Button6Click(); // 套餐消费
    void Button7Click(); // 保存消费
    void OpenCheckout();
    void OpenWalkInCheckout();
    void QueryWalkIns();
    void SpeedButton1Click() { QueryWalkIns(); }
    void SetPeriod(const QString &preset);
    void DeleteParked();
    void VoidBill();
    void VoidWalkIn();
    void ReprintBill();
    void ReprintWalkIn();
    void ReprintPayment();
    void TopUp(bool refund);
    void RenewPackage();
    void RefundPackage();
    void Repay();
    void ChangePoints(bool lower);
    void AddMember();
    void EditMember();
    void SaveRemark();
    void OpenParameters();

    void FormKeyDown(QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The two bill grids take half the width and 100 pixels more.
    void resizeEvent(QResizeEvent *event) override;

private:
    bool memberShown() const;
    // "请先选择会员！" and "该会员已被禁用或到期，请重新选择！": true when a usable member is shown.
    bool usableMember();
    void showVehicle();
    // Shows the member of `card` after an add or edit; nothing for an empty card.
    void showByCard(const QString &card);
    void pageChanged(int page);
    void loadLines(ClientDataSet &bills, ClientDataSet &lines, bool parkedRow);
    void showTotals(Currency balance);
    bool voidOnServer(const QString &card, ClientDataSet &bills, int points);
    void resetCurrentUse();
    QWidget *m_pages[7] = {};
    bool m_followRows = true; // off while a bill list is read, so its lines load once after it
};
