// TF_S_XSTH "销售退货": parts taken back from a customer or a member card and refunded, on the
// bill-entry base. Each line carries the warehouse it goes back into and, for a temporary part, its
// cost. A return may be tied to the sale it takes back (TH_ID, "打开销售单") or replace a temporary
// return (Temp_ID); an empty bill is tied to nothing. In member mode the refund may go onto the
// member's stored-value card, which asks for the member's password.
#pragma once

#include "purchasing/stock_bill_entry.h"
#include "sales/sale_handover.h"
#include "sales/sales_entries.h"

#include <pickers/sales_part_picker.h>

class QAction;
class QStackedWidget;
class QToolButton;

class TF_S_XSTH : public StockBillEntry
{
    Q_OBJECT

public:
    explicit TF_S_XSTH(QWidget *parent = nullptr);

    QString KhID;    // the customer of the customer page
    int khmrsj = 0;  // the customer's price level
    double xszk = 1; // the rate new lines start with
    QString lxdz;    // the customer's address
    QString TH_ID;   // the sale this return takes back

    QToolButton *SpeedButton_Kh = nullptr; // 客户
    QToolButton *SpeedButton_Hy = nullptr; // 会员
    QStackedWidget *Notebook1 = nullptr;   // page "1" customer, page "2" member
    QLineEdit *AdvEdit_khmc = nullptr;     // 客户名称：
    QLabel *Label_khqk = nullptr;          // "客户欠款：" or "客户预付："
    QLineEdit *AdvEdit_khqk = nullptr;
    QWidget *Panel_Detail = nullptr;
    QLineEdit *AdvEdit_khlx = nullptr;   // 客户类型：
    QLineEdit *AdvEdit_khbz = nullptr;   // 备注：
    QLineEdit *AdvEdit_kh_ywy = nullptr; // 业务员：
    QLineEdit *AdvEdit_Hymc = nullptr;   // 会员名称：
    QLineEdit *AdvEdit_Hykh = nullptr;   // 会员卡号：
    QLineEdit *AdvEdit_Hylx = nullptr;   // 会员类型：
    QLineEdit *AdvEdit_Knje = nullptr;   // 卡内余额：
    QLineEdit *AdvEdit_Hylxdh = nullptr; // 联系电话： of the member
    QPushButton *Button_Temp = nullptr;  // 退货临时配件
    QLineEdit *AdvEdit_dzl = nullptr;    // 本单折扣(F3)：, hidden

    QLineEdit *AdvEdit_yfje = nullptr;   // 本单应付金额：
    QLineEdit *AdvEdit_sfje = nullptr;   // 本单实付金额：
    QLineEdit *AdvEdit_yhje = nullptr;   // 本单优惠金额：
    QLineEdit *AdvEdit_qkje = nullptr;   // 本单欠款金额：
    QLineEdit *AdvEdit_fph = nullptr;    // 发票号：
    QCheckBox *CheckBox_HyCzk = nullptr; // 退货金额返回到会员储值卡内
    QAction *N_bdzk = nullptr;           // 本单折扣

    void SelectKH(const QString &kh);
    void SelectHy(const QString &Hy);
    bool memberMode() const;
    void setMemberMode(bool member);
    void Update_CDS(ClientDataSet &CDS) override;

    void findCustomer();
    void findMember();
    // "打开销售单": a sale not yet returned, from the sales query as a picker.
    void openSale();
    void returnSale(const sales::SaleToReturn &sale);
    // "打开临时保存单": a temporary return from the temporary-bill list (right 12).
    void openTemporaryReturn();
    void loadTemporaryReturn(const sales::ChosenBill &bill);
    void temporaryPart(); // 退货临时配件
    void Update_Bdzk(double dzl);
    void billDiscount(); // 本单折扣

    void addLines() override;
    void editLine() override;
    void takeSearchHit() override;
    void choosePrice() override;

protected:
    QLayout *counterpartyRows() override;
    void loadDefaultCounterparty() override;
    bool counterpartyAccepted() override;
    QString counterpartyId() const override { return KhID; }
    QList<grids::GridColumn> lineColumns() const override;
    QList<grids::GridColumn> hitColumns() const override;
    QList<FieldDef> lineFields() const override;
    void buildAmounts(QGridLayout *rows) override;
    void buildToolExtras(QHBoxLayout *row) override;
    void buildMenuExtras(QMenu *menu) override;
    void dueChanged(double due) override;
    void paymentMethodChanged() override;
    void supplierLoaded(bool, double) override {}
    QString searchSql(const QString &text) override;
    QList<pickers::PickedStockLine> pickLines() override { return {}; }
    bool amountsAccepted() override;
    QList<pickers::SaveAmount> saveAmounts() override;
    std::optional<int> saveSettled(QString &djid) override;
    bool settledStatusSaved(int status) override;
    void afterSettledSave(const QString &djid) override;
    void printBeforeSave() override;
    QString linePriceCaption() const override { return QStringLiteral("售价："); }
    void fillTemporaryHeader(ClientDataSet &header) override;
    void linesEmptied() override;
    void clearMember() override;

private:
    purchasing::BillHeader returnHeader() const;
    std::optional<pickers::PickedLine> currentLine();
    void appendReturnLine(const pickers::PickedLine &line);
    void replaceLines(const QString &sql);
    void recomputeDebt();
    void loadCounterpartyOf(int kind, const QString &id);
};
