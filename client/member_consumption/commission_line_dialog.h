// The three consumption line dialogs with a staff commission: a service item, a product, and a use
// of a service package. They only collect and check the line; the opener sets the labels and
// fields before showing them and reads them after OK.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace member_consumption {

class StaffCommissionEditor;

class CommissionLineDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Service, Product, PackageService };

    double count() const;
    double price() const;
    StaffCommissionEditor *staff() const { return m_staff; }

    QLabel *Label2 = nullptr; // code
    QLabel *Label4 = nullptr; // name
    QLabel *Label6 = nullptr; // list price text (package: its unit price)
    QLabel *Label8 = nullptr; // promotion text (package: the times left)
    // service and product
    QLineEdit *AdvEdit10 = nullptr; // 销售折扣：
    QLineEdit *AdvEdit1 = nullptr;  // 优惠价格：
    // all three: 消费次数：/消费数量：, and 合计金额：or (package) 剩余次数：
    QLineEdit *AdvEdit2 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QLineEdit *AdvEdit_Bz = nullptr; // package: 消费备注：
    QPushButton *Button1 = nullptr;  // 保存(F5)
    QPushButton *Button2 = nullptr;  // 取消(Esc)

    double dj = 0;  // the list price
    double cs = 0;  // package: the times left on the member's line
    QString W_Name; // product: the warehouse the part is taken from

    void Button1Click();

protected:
    CommissionLineDialog(Kind kind, QWidget *parent);

private:
    QGroupBox *itemGroup();
    QGroupBox *amountGroup();

    Kind m_kind;
    StaffCommissionEditor *m_staff = nullptr;
};

} // namespace member_consumption

// "添加服务消费"
class TF_Consumption_xfhl : public member_consumption::CommissionLineDialog
{
public:
    explicit TF_Consumption_xfhl(QWidget *parent = nullptr) : CommissionLineDialog(Kind::Service, parent) {}
};

// "添加消费产品"
class TF_Consumption_xfcp : public member_consumption::CommissionLineDialog
{
public:
    explicit TF_Consumption_xfcp(QWidget *parent = nullptr) : CommissionLineDialog(Kind::Product, parent) {}
};

// "添加套餐消费"
class TF_Consumption_xftc : public member_consumption::CommissionLineDialog
{
public:
    explicit TF_Consumption_xftc(QWidget *parent = nullptr) : CommissionLineDialog(Kind::PackageService, parent) {}
};
