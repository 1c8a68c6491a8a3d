// "快修单": the quick repair order. The operator chooses a customer or member and the vehicle,
// enters the service lines with the staff who did them and the parts fitted, and settles the
// charges; the bill is saved temporarily or settled. A settled bill sends the consumption message,
// goes to the maintenance-record archive and is printed; either save starts a new bill.
#pragma once

#include "repair/repair_amounts.h"
#include "repair/repair_entries.h"
#include "shell/U_Public_tabs.h"

#include <QHash>
#include <currency.h>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace grids {
class DataGrid;
}
namespace U_Record {
struct TPrint_Wxd;
}
namespace repair {
class ServiceLineEditor;
}
namespace pickers {
struct SaveModeRequest;
}

class TF_wx_wxd : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_wx_wxd(QWidget *parent = nullptr);

    // Form state.
    QString KhID;
    Currency PJZK = Currency::fromUnits(10000);
    Currency WXZK = Currency::fromUnits(10000);
    int khmrsj = 0;
    double KhHyjf = 0;
    Currency C_Xyed;
    QString Quotations_ID;
    QString Temp_ID;
    QString T_Cphm;
    QString mrWxlb;
    QHash<QString, bool> Settlement_qk; // on-account flag per payment-method name

    // Header.
    QToolButton *SpeedButton_Kh = nullptr; // 客户
    QToolButton *SpeedButton_Hy = nullptr; // 会员
    QLabel *Label_khmc = nullptr;          // 客户名称： / 会员姓名：
    QLineEdit *AdvEdit_khmc = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLabel *Label_khqk = nullptr; // 客户欠款： / 客户预付： / 卡内余额：
    QLineEdit *AdvEdit_khqk = nullptr;
    QComboBox *AdvComboBox_cphm = nullptr; // 车牌号码
    QLineEdit *AdvEdit_cx = nullptr;       // 品牌车型
    QComboBox *AdvComboBox_wxlb = nullptr; // 维修类别
    QDateTimeEdit *DateTimePicker_jcsj = nullptr;
    QDateTimeEdit *DateTimePicker_yjsj = nullptr;
    QLineEdit *AdvEdit_yl = nullptr; // 现存油量, hidden
    QLineEdit *AdvEdit_lcs = nullptr;
    QLineEdit *AdvEdit_fdjh = nullptr;
    QLineEdit *AdvEdit_cjh = nullptr;
    QLineEdit *AdvEdit_sxrdh = nullptr;
    QLineEdit *AdvEdit_gzms = nullptr;
    QListWidget *CheckListBox_gzms = nullptr;
    QWidget *Panel_gzms = nullptr;
    QCheckBox *CheckBox_xcby = nullptr; // 下次保养
    QDateEdit *DateTimePicker_xcby = nullptr;
    QLineEdit *AdvEdit_xcbylc = nullptr;
    QComboBox *AdvComboBox_bxgs = nullptr;
    QPlainTextEdit *Memo_bxgs = nullptr;
    QWidget *Panel_bxgs = nullptr;
    QLineEdit *AdvEdit_dsy = nullptr;
    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_ys = nullptr; // 车身颜色
    QGroupBox *GroupBox_header = nullptr;
    QPushButton *Button_more = nullptr; // 更多信息
    QPushButton *Button_less = nullptr; // 隐藏信息
    QWidget *Panel_search = nullptr;    // the name search's list
    ClientDataSet *CDS_Kh = nullptr;
    grids::DataGrid *DBGrid_Kh = nullptr;

    // Service lines.
    ClientDataSet *CDS_Wx_Items = nullptr;
    ClientDataSet *CDS_Wx_Items_Ygtc = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit_wxxm = nullptr; // quick search
    QWidget *Panel_wxxm = nullptr;
    ClientDataSet *CDS_Items = nullptr;
    grids::DataGrid *DBGrid_Items = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // Part lines.
    ClientDataSet *CDS_Pj = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QLineEdit *AdvEdit_pj = nullptr; // quick search
    QWidget *Panel_pj = nullptr;
    ClientDataSet *CDS_Sp = nullptr;
    grids::DataGrid *DBGrid_Sp = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // Footer.
    QLineEdit *AdvEdit_pjje = nullptr;
    QLineEdit *AdvEdit_wxje = nullptr;
    QLineEdit *AdvEdit_qtje = nullptr;
    QLineEdit *AdvEdit_glfbl = nullptr;
    QLineEdit *AdvEdit_glf = nullptr;
    QLineEdit *AdvEdit_sjbl = nullptr;
    QLineEdit *AdvEdit_sj = nullptr;
    QLineEdit *AdvEdit_zje = nullptr;
    QLineEdit *AdvEdit_ssje = nullptr;
    QLineEdit *AdvEdit_yhje = nullptr;
    QLineEdit *AdvEdit_yhzk = nullptr;
    QLineEdit *AdvEdit_qkje = nullptr;
    QCheckBox *CheckBox_hkrq = nullptr;
    QDateEdit *DateTimePicker_hkrq = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QCheckBox *CheckBox_yfk = nullptr;
    QLineEdit *AdvEdit_yfk = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QComboBox *AdvComboBox_Jdy = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 保存后打印单据
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    QPushButton *Button3 = nullptr; // 预览报表
    QPushButton *Button4 = nullptr; // 打开
    QMenu *PopupMenu_open = nullptr;

    // Counterparty and vehicle.
    void setMemberMode(bool member);
    bool memberMode() const;
    void FindKh(); // Enter in the name field
    void PickCounterparty();
    void TakeSearchRow();
    void takeCustomer(ClientDataSet &row, const QString &plate = {}, const QString &tempId = {});
    void takeMember(ClientDataSet &row, const QString &plate = {}, const QString &tempId = {});
    void plateLeft(); // the plate combo lost the focus
    virtual void OpenCar(const QString &plate, const QString &tempId);
    void ReadCard();

    // Service lines.
    void AddItems();     // 添加维修
    void EditItem();     // 修改维修
    void DeleteItem();   // 删除维修
    void QuickItem();    // Enter in the service quick search
    void TakeItemRow();  // 选中 of its list
    void NewItem();      // 新增维修项目
    void ItemDiscount(); // 本单折扣 of the service lines

    // Part lines.
    void AddParts();         // 添加配件
    void EditPart();         // 修改配件
    void DeletePart();       // 删除配件
    void QuickPart();        // Enter in the part quick search
    void TakePartRow();      // 选中 of its list
    void TemporaryPart();    // 销售临时配件
    void TransferredPart();  // 调货配件销售
    void PartsFromReceipt(); // 选择进货单
    void PartDiscount();     // 本单折扣 of the part lines

    // Footer and save.
    virtual void Button1Click();
    virtual void PreviewBill(); // 预览报表
    void OpenTemporaryBill();
    void loadTemporaryBill(const repair::TemporaryRepairBill &bill);
    void NextSheet();
    bool mayLeave();
    void EditInsurers(); // 编辑保险公司
    void SaveInsurers();

    const repair::RepairAmounts &amounts() const { return m_amounts; }

protected:
    // A form built like this one, with its own name.
    TF_wx_wxd(QWidget *parent, const QString &formName);
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The settlement builds on these.
    void buildHeader(QWidget *header);
    void buildServiceSide(QWidget *side);
    void buildPartSide(QWidget *side);
    QWidget *buildFooter();
    void loadLists();
    void clearCounterparty();
    void showBalance(Currency balance, const QString &caption, bool deductible);
    void fillVehicle(ClientDataSet &row);
    // The lines of the open quotation Quotations_ID of `plate` as the vehicle opens, onto the emptied
    // grids; the quick repair order takes those whose service item or part is still there.
    virtual void loadQuotationLines(const QString &plate);
    void selectCategory(const QString &category);
    bool confirmDiscard();
    // Adds one service line; `source` offers p_ID, R_name, dj, sl, bz, R_Expense, R_FetchMoney,
    // R_BZ, tcyg and optionally dzl and ID.
    void appendService(ClientDataSet &source, const QString &tempId = {});
    void appendPart(ClientDataSet &source);
    double itemRate(const QString &itemId) const;
    void partEdited(int row, const QString &field, const QString &text);
    void linesChanged();
    void showAmounts();
    // Asked before a bill with lines is closed.
    virtual QString leaveQuestion() const;
    // The decimals of the footer's amounts.
    virtual int amountDecimals() const;
    void chargesTyped();
    void paidTyped();
    void discountTyped();
    void billRateTyped();
    void deductionClicked();
    void paymentMethodChosen();
    // The field checks of the save in their order: true after a refusal was shown.
    bool fieldsRefused();
    // The save-mode dialog's amounts.
    pickers::SaveModeRequest saveModeRequest() const;
    // After a settled save: the consumption message, the archive upload, a new bill and the print.
    void afterSettlement(const QString &number);
    bool registerPlate();
    bool CheckXyed();
    bool SaveTemp();
    bool SaveWxd();
    virtual void sendSms();
    void uploadToArchive(const QString &number);
    void fillPrint(U_Record::TPrint_Wxd &print) const;
    // CDS_Dj rebuilt from the screen, just before either save.
    void fillHeader();
    Currency amountOf(const QLineEdit *edit) const;
    bool partPricesLocked() const; // repair right 3

    repair::RepairAmounts m_amounts;
    ClientDataSet *CDS_Dj = nullptr;
    repair::ServiceLineEditor *m_serviceLines = nullptr; // behind the service line actions

private:
    bool m_leaving = false;
    QHash<QObject *, QWidget *> m_enterNext; // Enter in the key moves the focus to the value
};
