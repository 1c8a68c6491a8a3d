// "会员消费": one consumption bill of a member, or of a walk-in customer, built from service items,
// products and the member's packages, with the staff commissions of each line, the totals, the
// payment and its charge window, the temporary save, the receipt, the SMS and the total on the
// customer pole display.
#pragma once

#include "member_consumption/checkout_amounts.h"
#include "member_consumption/consumption_entries.h"

#include <QDialog>
#include <memory>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace grids {
class DataGrid;
}
namespace pole_display {
class PoleDisplay;
}
namespace member_consumption {
class CommissionLineDialog;
}

class TF_Consumption_Hyxf : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Consumption_Hyxf(QWidget *parent = nullptr);
    ~TF_Consumption_Hyxf() override;

    // Fills the window for the counter's member or walk-in customer.
    void setRequest(const member_consumption::CheckoutRequest &request);
    member_consumption::CheckoutResult checkoutResult() const;
    pole_display::PoleDisplay *display() const { return m_display.get(); }

    // member header
    QLabel *Label2 = nullptr; // card number
    QLabel *Label4 = nullptr; // owner's name
    QLabel *Label6 = nullptr; // member type
    QLabel *Label8 = nullptr; // card balance text
    Currency knje;
    Currency ljxf;
    int hyjf = 0;
    QString lxdh;
    QString CpNO;
    Currency WXZK = Currency::fromInteger(1);
    Currency PJZK = Currency::fromInteger(1);
    bool KX_Com = false;
    member_consumption::Settlement amounts; // ys, ss, yh, xj, ssxj, czk, xyk, djq, wx, zfb, zl

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 单项服务
    QWidget *TabSheet2 = nullptr; // 产品消费
    QWidget *TabSheet3 = nullptr; // 套餐消费
    QWidget *TabSheet4 = nullptr; // 散客信息登记
    // services
    QLineEdit *AdvEdit2 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *Button_FwXg = nullptr;
    QPushButton *Button_FwSc = nullptr;
    ClientDataSet *CDS_Services_Xf = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    // products
    QLineEdit *AdvEdit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *Button_CpXg = nullptr;
    QPushButton *Button_CpSc = nullptr;
    ClientDataSet *CDS_Product_Xf = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    // packages
    ClientDataSet *CDS_Tcxx_Xf = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr;
    // walk-in
    QLineEdit *AdvEdit5 = nullptr;  // 顾客姓名：
    QLineEdit *AdvEdit6 = nullptr;  // 联系电话：
    QLineEdit *AdvEdit9 = nullptr;  // 车牌号码：
    QLineEdit *AdvEdit7 = nullptr;  // 联系地址：
    QLineEdit *AdvEdit8 = nullptr;  // 备注信息：
    QCheckBox *CheckBox2 = nullptr; // 保存为意向会员
    ClientDataSet *CDS_Ygtc = nullptr;
    // pickers
    QFrame *Panel_Fw = nullptr;
    ClientDataSet *CDS_Services = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;
    QFrame *Panel_Cp = nullptr;
    ClientDataSet *CDS_Product = nullptr;
    grids::DataGrid *DBGridEh5 = nullptr;
    // totals
    QLabel *Label10 = nullptr; // 服务合计：
    QLabel *Label12 = nullptr; // 产品合计：
    QLabel *Label14 = nullptr; // 套餐合计：
    QLabel *Label16 = nullptr; // 合计金额：
    // 会员交费
    QLineEdit *AdvEdit10 = nullptr; // 本单费用合计
    QLineEdit *AdvEdit3 = nullptr;  // 本单消费积分, hidden
    QLineEdit *AdvEdit4 = nullptr;  // 消费备注：
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QRadioButton *RadioButton_Wx = nullptr;
    QRadioButton *RadioButton_Zfb = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
    QRadioButton *RadioButton7 = nullptr;
    QPushButton *Button1 = nullptr; // 结账(F5)
    QPushButton *Button2 = nullptr; // 取消(Esc)
    QCheckBox *CheckBox1 = nullptr; // 保存后打印小票
    QComboBox *AdvComboBox4 = nullptr;

    void SearchServices();
    void chooseService();
    void SearchProducts();
    void chooseProduct();
    void EditServiceClick();
    void DeleteServiceClick();
    void EditProductClick();
    void DeleteProductClick();
    // Ticks or unticks the current package line, with its dialog when ticked.
    void setPackageTicked(bool ticked);
    void PackageDoubleClick();
    void Button1Click();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *servicePage();
    QWidget *productPage();
    QWidget *packagePage();
    QWidget *walkInPage();
    QWidget *paymentGroup();
    QFrame *picker(const QString &name, ClientDataSet *rows, grids::DataGrid *&grid, QList<QString> columns);
    void hidePickers();

    // The service and product pages differ only in these.
    struct LinePage
    {
        ClientDataSet *lines;
        member_consumption::CommissionOf kind;
        const char16_t *nameField;
        const char16_t *priceField;
        QString editCaption;
        QString deleteQuestion;
    };
    LinePage page(member_consumption::CommissionOf kind) const;
    void postLine(const LinePage &p, member_consumption::CommissionLineDialog &dialog);
    void editLine(member_consumption::CommissionOf kind);
    void deleteLine(member_consumption::CommissionOf kind);
    bool editPackageUse(bool changing);
    void fillStaff(member_consumption::CommissionLineDialog &dialog, qint64 id, member_consumption::CommissionOf kind);
    void replaceCommissions(qint64 id, const QString &code, member_consumption::CommissionOf kind,
                            ClientDataSet &staff);
    void removeCommissions(qint64 id, member_consumption::CommissionOf kind);
    void linesChanged();
    void packagesChanged();
    void totalEdited();

    member_consumption::Payment payment() const;
    bool settle(const member_consumption::Settlement &s);
    void park();
    void printReceipt(const QString &number);
    void sendMessage();

    member_consumption::LineIds m_lineIds;
    bool m_walkIn = false;
    member_consumption::CheckoutResult m_result;
    std::unique_ptr<pole_display::PoleDisplay> m_display;
};
