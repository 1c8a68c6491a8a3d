// "会员套餐退费": the member's package balances with something left, of which the operator ticks
// those to give back and the counts; the refund value follows, the pay-out goes through "收费窗口"
// in its refund mode and the refund is one call of Update_Member_Package_Money_TF. The card
// balance the window holds rises by the card part only once the server has taken the refund.
#pragma once

#include <QDialog>
#include <client_dataset.h>
#include <currency.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}
namespace member_money {
class CommissionPanel;
}

class TF_Member_Package_MoneyTF : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Member_Package_MoneyTF(QWidget *parent = nullptr);
    ~TF_Member_Package_MoneyTF() override;

    // The opener's member: card number (the key of the refund), name, type, balance text.
    void showMember(const QString &card, const QString &name, const QString &type, const QString &balance);
    // Fills CDS_Tcxx from the member's balances (a Select_Package_Hy result, expired ones included).
    void setBalances(ClientDataSet &balances);

    Currency knje; // the card balance; after OK raised by the card part of the pay-out
    int srzt = 0;
    QString csrq;
    QString lxdh;
    qint64 jf = 0;
    ClientDataSet CDS_Tcxx;

    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLabel *Label9 = nullptr;          // 退费总值
    QLineEdit *AdvEdit12 = nullptr;    // 退费金额：
    QLineEdit *AdvEdit3 = nullptr;     // 退费备注：
    QComboBox *AdvComboBox1 = nullptr; // 退款账户：
    QCheckBox *CheckBox1 = nullptr;    // 保存后打印小票
    QPushButton *Button3 = nullptr;    // 员工提成设置
    QPushButton *Button1 = nullptr;    // 退款(F5)
    QPushButton *Button2 = nullptr;    // 退出(Esc)
    member_money::CommissionPanel *Panel1 = nullptr;

    // Ticks or unticks a line (the dataset's visible row): ticked, all that is left is refunded.
    void tick(int row, bool ticked);
    void Button1Click();

private:
    void totalsFollow();
    Currency m_value; // 退费总值
};
