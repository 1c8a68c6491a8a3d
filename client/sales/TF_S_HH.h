// TF_S_HH "销售换货": parts taken back from a customer and other parts handed out in one settled
// bill. The returned lines and the issued lines sit on two tabs; the difference between their
// totals is collected from the customer or paid back by the shop, and a negative debt is kept as
// the customer's prepayment. The amount rules live in sales/sales_exchange.h.
#pragma once

#include "sales/exchange_line_tab.h"
#include "shell/U_Public_tabs.h"

#include <QHash>
#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace U_Record {
struct TPrintck;
}
namespace sales {
struct ExchangeTotals;
}

class TF_S_HH : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_S_HH(QWidget *parent = nullptr);

    QString KhID;                       // the customer; empty when none
    int khmrsj = 0;                     // the customer's price level
    QString lxdz;                       // the customer's address
    QHash<QString, bool> Settlement_qk; // on-account flags of the payment methods (sales)

    // --- controls (design names)
    QLineEdit *AdvEdit_khmc = nullptr;     // 客户名称：
    QPushButton *SpeedButton_kh = nullptr; // 查找客户
    QLineEdit *AdvEdit_lxdh = nullptr;     // 联系电话：
    QLineEdit *AdvEdit_lxr = nullptr;      // 联系人：
    QLabel *Label_khqk = nullptr;          // "客户欠款：" or "客户预付："
    QLineEdit *AdvEdit_khqk = nullptr;     // the customer's balance, unsigned
    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QPushButton *SpeedButton_jbr = nullptr; // adds a handler
    QComboBox *AdvComboBox_fkfs = nullptr;
    QPushButton *SpeedButton_fkfs = nullptr; // adds a payment method
    QCheckBox *CheckBox_hkrq = nullptr;      // 还款日期
    QDateEdit *DateTimePicker_hkrq = nullptr;
    QTabWidget *PageControl1 = nullptr;
    ExchangeLineTab *TabSheet_t = nullptr; // 选择要退回的配件
    ExchangeLineTab *TabSheet_s = nullptr; // 选择要换出的配件
    QLineEdit *AdvEdit_tm_t = nullptr;     // 条码(F2)：
    QLineEdit *AdvEdit_tm_s = nullptr;     // 条码(F3)：
    QComboBox *AdvComboBox_ck_t = nullptr; // 退回仓库：, hidden
    QComboBox *AdvComboBox_ck_s = nullptr; // 换出仓库：, hidden
    QLineEdit *AdvEdit_tje = nullptr;      // 退回总额：
    QLineEdit *AdvEdit_sje = nullptr;      // 换出总额：
    QLineEdit *AdvEdit8 = nullptr;         // 应收金额：, the difference, hidden
    QLabel *Label_ssje = nullptr;          // "实收金额：" or "实退金额："
    QLineEdit *AdvEdit_ssje = nullptr;     // paid
    QLineEdit *AdvEdit_yhje = nullptr;     // 优惠金额：
    QLineEdit *AdvEdit_qkje = nullptr;     // 欠款金额：
    QCheckBox *CheckBox_yfk = nullptr;     // 扣除预付款：, always disabled
    QLineEdit *AdvEdit_yfk = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;     // 备注：
    QCheckBox *CheckBox2 = nullptr;      // 保存后打印单据
    QPushButton *Button_print = nullptr; // 打印
    QPushButton *BitBtn_save = nullptr;  // 保存(F5)
    QPushButton *BitBtn_quit = nullptr;  // 退出(Esc)

    ClientDataSet &CDS_XSTH; // the returned lines
    ClientDataSet &CDS_XS;   // the issued lines
    ClientDataSet CDS_HH_DJ; // the header

    void SelectKH(const QString &kh);
    void InsertData();
    bool SaveXS();
    void NextSheet();
    void Load_PrintData(U_Record::TPrintck &Print_Rec);

    void findCustomer();
    void addHandler();
    void addPaymentMethod();
    void paymentMethodChanged();
    // "保存(F5)": the checks in order, then SaveXS; true when the server took the bill.
    bool save();
    // "打印": a preview of the exchange as it stands, once it issues a line.
    void printBill();
    sales::ExchangeTotals totals() const;

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QVBoxLayout *into);
    void buildAmounts(QVBoxLayout *into);
    void buildSaveRow(QVBoxLayout *into);
    void openSettings();
    void totalsChanged();
    void differenceRule();
    void recomputeDebt();
    void showLinesTab(int index);
    void remember(const QString &key, const QString &value);
    double valueOf(QLineEdit *field) const;
    void show2(QLineEdit *field, double value) const;
    ExchangeLineTab::Customer customer() const;

    double m_returned = -1; // the totals last shown; -1 before the first
    double m_issued = -1;
};
