// "配件销售": the parts sale. The operator chooses a customer or member, collects lines through the
// part picker, the quick search, a temporary part, a temporary bill, an order or a spreadsheet,
// settles the amounts and saves the bill temporarily or as a settled sale. Docked in a tab (Tag not
// 0) it starts a new bill after each save; opened modally by another screen (Tag 0) a successful
// save closes it with the OK result.
#pragma once

#include "sales/sale_amounts.h"
#include "sales/sale_handover.h"
#include "sales/sale_save.h"
#include "shell/U_Public_tabs.h"

#include <QHash>
#include <pickers/sales_part_picker.h>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace grids {
class DataGrid;
}
namespace U_Record {
struct TPrintck;
}

class TF_S_XS : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_S_XS(QWidget *parent = nullptr);

    // 0 when opened modally by another screen; the docked screen's tab sets it.
    int Tag = 1;
    // Set once a save of the modal screen succeeded: the opener takes it as the OK result.
    bool saved = false;

    // Form state.
    QString KhID;
    int khmrsj = 0;
    double xszk = 1;
    Currency C_Xyed;
    QString lxdz;
    QHash<QString, bool> Settlement_qk;
    QString Temp_id;
    QString XSDD_ID;

    // Counterparty bar.
    QToolButton *SpeedButton_Kh = nullptr;
    QToolButton *SpeedButton_Hy = nullptr;
    QStackedWidget *Notebook1 = nullptr;
    QLineEdit *AdvEdit_khmc = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;
    QLabel *Label_khqk = nullptr;
    QLineEdit *AdvEdit_khqk = nullptr;
    QLineEdit *AdvEdit_lxdz = nullptr;
    QLineEdit *AdvEdit_Hymc = nullptr;
    QLineEdit *AdvEdit_Hykh = nullptr;
    QLineEdit *AdvEdit_Hylx = nullptr;
    QLineEdit *AdvEdit_Knje = nullptr;
    QLineEdit *AdvEdit_Hylxdh = nullptr;
    QWidget *Panel_Detail = nullptr;
    QLineEdit *AdvEdit_khlx = nullptr;
    QLineEdit *AdvEdit_khbz = nullptr;
    QLineEdit *AdvEdit_kh_ywy = nullptr;

    // Bill bar.
    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QCheckBox *CheckBox_hkrq = nullptr;
    QDateEdit *DateTimePicker_hkrq = nullptr;

    // Lines.
    QLineEdit *AdvEdit_tm = nullptr;
    QLineEdit *AdvEdit_dzl = nullptr;
    QPushButton *Button_Temp = nullptr; // 销售临时配件
    ClientDataSet *CDS_XS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QWidget *Panel4 = nullptr;
    ClientDataSet *CDS_Sp = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;

    // Amounts.
    QLineEdit *AdvEdit_ysje = nullptr;
    QLineEdit *AdvEdit_ssje = nullptr;
    QLineEdit *AdvEdit_yhje = nullptr;
    QLineEdit *AdvEdit_qkje = nullptr;
    QCheckBox *CheckBox_yfk = nullptr;
    QLineEdit *AdvEdit_yfk = nullptr;
    QLineEdit *AdvEdit_fp = nullptr;

    // Courier bar.
    QGroupBox *RzGroupBox7 = nullptr;
    QComboBox *AdvComboBox_Kdmc = nullptr;
    QLineEdit *AdvEdit_Kdlxr = nullptr;
    QLineEdit *AdvEdit_Kdlxdh = nullptr;
    QLineEdit *AdvEdit_Kdje = nullptr;
    QLineEdit *AdvEdit_Kddh = nullptr;

    // Bottom bar.
    QLineEdit *AdvEdit_bz = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 保存后打印单据
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    QPushButton *Button_Excel = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *N_bdzk = nullptr; // 本单折扣
    QAction *N_kdxx = nullptr; // 本单快递信息

    // Published operations.
    void SelectKH(const QString &kh);
    void SelectHy(const QString &card);
    void appendLine(const pickers::PickedLine &line);
    void preload(const sales::SalePreload &p);
    void loadTemporaryBill(const sales::ChosenBill &bill);
    void loadSalesOrder(const sales::ChosenBill &bill);

    // Commands.
    void AddLines();   // 添加配件, F8
    void EditLine();   // 修改配件, F9
    void DeleteLine(); // 删除配件, F10
    void QuickSearch();
    void TakeSearchRow(); // 选中 of the quick-search list
    void TemporaryPart();
    void BillDiscount();
    void BillRateEntered();
    void ChoosePrice();
    void OpenTemporaryBill();
    void OpenSalesOrder();
    void ImportExcel();
    void PrintBill();
    void AddCourier();
    void AddHandler();
    void AddPaymentMethod();
    void FindCustomer();
    void FindMember();
    void Button1Click();
    void NextSheet();

    void ReadCard(); // F12
    // True when the screen may close: no lines, a successful save, or the operator confirmed.
    bool mayLeave();

    const sales::SaleAmounts &amounts() const { return m_amounts; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool memberMode() const;
    void setMemberMode(bool member);
    void Set_KhYfk();
    void Set_HyCzk();
    void prepareDeduction(bool enabled);
    void showAmounts();
    void linesChanged();
    void paidTyped();
    void discountTyped();
    void deductionClicked();
    void paymentMethodChosen();
    // The chosen payment method's rule, without remembering it.
    void applyPaymentMethod();
    void courierChosen();
    void lineEdited(int row, const QString &field, const QString &text);
    void replaceLines(const QString &sql);
    void loadCombosAndDefaults();
    bool SaveTempXS();
    bool SaveXS();
    bool CheckXyed();
    void Send_KhSms();
    void Load_PrintData(U_Record::TPrintck &print);
    sales::SaleHeader header() const;
    Currency amountOf(const QLineEdit *edit) const;
    Currency deductibleBalance() const;
    std::optional<pickers::PickedLine> currentLine() const;

    sales::SaleAmounts m_amounts;
    bool m_leaving = false;
};
