// "派工单": the dispatch. The service work of a vehicle is handed to its mechanics, each line
// naming who does it with each one's commission. The lines come from the vehicle's open dispatch,
// else from its quotation, and more can be added; the save replaces a reloaded open dispatch.
#pragma once

#include "shell/U_Public_tabs.h"

#include <currency.h>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace grids {
class DataGrid;
}
namespace repair {
class ServiceLineEditor;
}

class TF_wx_pgd : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_wx_pgd(QWidget *parent = nullptr);

    // Form state.
    QString KhID;
    Currency wxzk = Currency::fromUnits(10000);
    QString Quotations_ID;
    QString Pgd_ID; // the open dispatch on the form; its save replaces it
    QString wxlb;   // taken over with the lines, not shown
    QString gzms;
    QString T_Cphm;

    QToolButton *SpeedButton_Kh = nullptr;
    QToolButton *SpeedButton_Hy = nullptr;
    QLabel *Label_khmc = nullptr;
    QLineEdit *AdvEdit_khmc = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLabel *Label_khqk = nullptr;
    QLineEdit *AdvEdit_khqk = nullptr;
    QComboBox *AdvComboBox_cphm = nullptr;
    QLineEdit *AdvEdit_cx = nullptr;
    QLineEdit *AdvEdit_fdjh = nullptr;
    QLineEdit *AdvEdit_cjh = nullptr;
    QDateTimeEdit *AdvDateTimePicker_yjrq = nullptr;
    QLineEdit *AdvEdit_yl = nullptr;
    QLineEdit *AdvEdit_lcs = nullptr;

    ClientDataSet *CDS_Wx_Items = nullptr;
    ClientDataSet *CDS_Wx_Items_Ygtc = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit_wxxm = nullptr;
    QWidget *Panel_wxxm = nullptr; // the quick search's list
    ClientDataSet *CDS_Items = nullptr;
    grids::DataGrid *DBGrid_Items = nullptr;

    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;
    QLineEdit *AdvEdit_wxje = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *Button1 = nullptr; // 派工(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    QPushButton *Button3 = nullptr; // 打开(F4)
    QMenu *PopupMenu_open = nullptr;

    void setMemberMode(bool member);
    bool memberMode() const;
    void PickCounterparty();
    void FindKh(); // Enter in the name field
    void ReadCard();
    void plateLeft(); // the plate field lost the focus or took Enter
    void takeCounterparty(ClientDataSet &row, const QString &plate = {}, const QString &dispatchId = {});
    void OpenCar(const QString &plate, const QString &dispatchId);

    void AddItems();
    void EditItem();
    void DeleteItem();
    void QuickItem();
    void TakeItemRow(); // 选中 of the quick search's list
    void NewItem();     // 新增维修项目
    void PrintBill();

    void OpenQuotation();
    void OpenDispatch();
    bool Button1Click();
    void NextSheet();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader(QWidget *box);
    void buildServices(QWidget *box);
    QWidget *buildFooter();
    void clearCounterparty();
    void openPicked(int kind, const QString &id, const QString &plate, const QString &dispatchId);
    // Adds one service line from a row offering p_ID, R_name, dj, sl, bz, R_Expense, R_FetchMoney,
    // R_BZ, tcyg and optionally dzl and ID.
    void appendService(ClientDataSet &source);
    void linesChanged();
    void fillHeader();

    ClientDataSet *CDS_Dj = nullptr;
    repair::ServiceLineEditor *m_serviceLines = nullptr; // behind the service line actions
    bool m_member = false;
    bool m_leaving = false;
};
