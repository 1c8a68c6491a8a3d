// The bill-entry screen that the goods receipt, the purchase return and the purchase order share,
// and that the sales return and exchange build on: a header block (counterparty, date, warehouse,
// handler, payment method), a grid of bill lines with its picker, quick search, quantity dialog,
// price choice and grid edits, an amount block of the member's own, and the save block with the
// checks in order, the save-mode question, the temporary or settled save and the next empty bill.
// A member gives its captions, rights and messages in a Kind and overrides what differs.
// Docked in a tab it stays open after a save; shown modally by a caller that preloaded a bill
// (execModal) it closes with OK after a save.
#pragma once

#include "grids/dataset_model.h"
#include "purchasing/purchasing_entries.h"
#include "purchasing/stock_bill_packets.h"
#include "shell/U_Public_tabs.h"

#include <QHash>
#include <client_dataset.h>
#include <functional>
#include <optional>
#include <pickers/bill_dialogs.h>
#include <pickers/line_import.h>
#include <pickers/picked_lines.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace grids {
class DataGrid;
}

class StockBillEntry : public core::TabScreen
{
    Q_OBJECT

public:
    // What differs between the members besides the overridden steps.
    struct Kind
    {
        QString formName;                          // settings section and object name, "F_P_Purchase"
        QString caption;                           // "配件入库单"
        QString linesName;                         // "CDS_RK"
        QString addCaption;                        // "选择配件" or "添加配件"
        QString menuNoun = QStringLiteral("配件"); // the menu's "添加配件", "修改配件", "删除配件"
        QString warehouseCaption;                  // "入库仓库："
        QString missingWarehouse;                  // "请选择入货仓库！"
        QString closingQuestion;                   // "有商品正在入库是否确认要退出?"
        QString importQuestion;                    // empty: no import
        pickers::ImportBill importTag = pickers::ImportBill::PurchaseReceipt;
        int settleRight = 0; // purchase rights position to settle
        int priceRight = 0;  // position to change prices; 0: no such right
        int temporaryZt = 0; // zt of a temporary save; 0: none
        QString missingPart; // the quick search's "not found" notice
        QString dateCaption = QStringLiteral("单据日期：");
        bool twoWaySave = true;  // false: settled only, without the save-mode question
        bool quickSearch = true; // false: the member gives its own search field
        int rightsGroup = 2;     // entry of U_Public::Qx the positions are read from (2 purchase, 3 sales)
        int dateRight = 17;      // position to change the bill date
        QString missingLines = QStringLiteral("请选择商品信息！");
        QString deleteQuestion = QStringLiteral("是否要删除该商品信息?");
        QString counterpartyKey = QStringLiteral("GHS"); // written at every confirmed save
        bool headerWarehouse = true; // false: the warehouse combo is hidden and each line has its own
        bool rateInTotals = false;   // a grid edit totals price × quantity × rate (the sales side)
        QString temporaryPrefix = QStringLiteral("服务器返回提示！"); // a refused temporary save
        int settlementSide = 0; // on-account flags of the payment methods: 0 purchases, 1 sales
    };

    // Shows the screen modally, for a caller that preloaded a bill; Accepted when it was saved.
    int execModal();
    bool docked() const { return m_host == nullptr; }

    // What callers use to preload a bill.
    QString GhsID;
    QString Temp_ID;
    void SelectGhs(const QString &Ghs);
    // Appends one line from the current row of any dataset with part fields.
    virtual void Update_CDS(ClientDataSet &CDS);
    // Replaces the lines with every row of `rows` through Update_CDS.
    void loadLines(ClientDataSet &rows);
    // A temporary receipt or return with its header values and lines (quantity 0 left out); the next
    // save replaces it.
    void loadTemporaryBill(const purchasing::TemporaryPurchase &bill);
    // Selects the entry of that text; a text not in the list leaves the combo without selection.
    static void selectText(QComboBox *combo, const QString &text);

    ClientDataSet &lines() { return m_lines; }

    // --- controls (design names)
    QLineEdit *AdvEdit_ghsmc = nullptr; // 供货商名称：
    QPushButton *SpeedButton_ghs = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;  // 联系人：
    QLineEdit *AdvEdit_lxdh = nullptr; // 联系电话：
    QLabel *balanceCaption = nullptr;  // "我方欠款：" or "我方预付："
    QLineEdit *AdvEdit_qk = nullptr;   // the supplier's balance
    QLineEdit *AdvEdit_lxdz = nullptr; // 联系地址：
    QDateEdit *DateTimePicker_djrq = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QComboBox *AdvComboBox_fkfs = nullptr;
    QPushButton *SpeedButton_jbr = nullptr;  // adds a handler
    QPushButton *SpeedButton_fkfs = nullptr; // adds a payment method
    QPushButton *SpeedButton_add = nullptr;
    QPushButton *SpeedButton_edit = nullptr;
    QPushButton *SpeedButton_delete = nullptr;
    QPushButton *SpeedButton_other = nullptr; // 其它操作
    QLineEdit *AdvEdit_search = nullptr;      // 编号、名称、条码、简码(F2)：
    QPushButton *SpeedButton_print = nullptr; // 打印单据
    grids::DataGrid *DBGridEh1 = nullptr;
    ClientDataSet CDS_Sp; // the quick search's hits
    QWidget *searchPanel = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr; // the hits
    QMenu *PopupMenu1 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 保存后打印单据
    QLineEdit *AdvEdit_bz = nullptr;
    QPushButton *BitBtn_import = nullptr;
    QPushButton *BitBtn_save = nullptr;
    QPushButton *BitBtn_quit = nullptr;

    // --- the operator's actions
    virtual void addLines();      // F8
    virtual void editLine();      // F9
    void deleteLine();            // F10
    void quickSearch();           // Enter in the search field
    virtual void takeSearchHit(); // 选中 in the hits panel
    virtual void choosePrice();   // "..." of the price cell
    void chooseSupplier();        // the picker
    void importLines();           // 导入Excel
    void printBill();             // 打印单据
    void addHandler();
    void addPaymentMethod();
    // "打开临时保存单" of the purchase members: with purchase right `right`, the temporary-bill list
    // of the member's kind as a picker; the chosen bill becomes this one.
    void openTemporaryBill(int right);
    // "保存(F5)": true when the server took the bill.
    bool save();
    // Esc: asks when lines are on the bill; true when the screen closed.
    bool quit();
    void NextSheet();

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Changes the lines without the grid-edit rule; the due follows afterwards.
    void changeLines(const std::function<void()> &change);
    StockBillEntry(const Kind &kind, QWidget *parent = nullptr);
    // Builds the screen into `page` (the screen itself when null); members call it at the end of
    // their constructor.
    void build(QWidget *page = nullptr);
    // Shown modally: the host that closes with OK after a save.
    QDialog *host() const { return m_host; }

    const Kind &kind() const { return m_kind; }
    bool onAccount() const;
    double lineSum() const;
    double fieldValue(QLineEdit *field) const;
    void showValue(QLineEdit *field, double value) const;
    QLineEdit *moneyField(const QString &objectName, bool readOnly);
    // The header of either packet from the screen; members add their amounts.
    purchasing::BillHeader headerFromScreen() const;
    bool rightAllows(int position) const;
    void hideSearchPanel();

    // --- what members give
    // The counterparty rows above the bill row; null keeps the supplier block. The member may place
    // the contact fields AdvEdit_lxr, AdvEdit_lxdh and AdvEdit_lxdz in them.
    virtual QLayout *counterpartyRows() { return nullptr; }
    // The counterparty a new bill starts with.
    virtual void loadDefaultCounterparty() { SelectGhs(QString()); }
    // Step 2 of the checks: false after showing the refusal.
    virtual bool counterpartyAccepted();
    // The id written under the counterparty key at a confirmed save.
    virtual QString counterpartyId() const { return GhsID; }
    // The grid's columns; the buttons "修改" and "删除" and the price cell are found by title and field.
    virtual QList<grids::GridColumn> lineColumns() const;
    // The hits panel's columns.
    virtual QList<grids::GridColumn> hitColumns() const;
    // The amount block, under the grid.
    virtual void buildAmounts(QGridLayout *rows) = 0;
    // Extra controls of the save block, before "备注：".
    virtual void buildSaveExtras(QHBoxLayout *) {}
    // Extra toolbar buttons, after "其它操作".
    virtual void buildToolExtras(QHBoxLayout *) {}
    // Extra items of the pop-up menu after "打印单据", and after "导出Excel" before "保    存".
    virtual void buildMenuExtras(QMenu *) {}
    virtual void buildMenuTail(QMenu *) {}
    virtual void dueChanged(double due) = 0;
    virtual void paymentMethodChanged() = 0;
    virtual void supplierLoaded(bool found, double balance) = 0;
    virtual QString searchSql(const QString &text) = 0;
    virtual QList<pickers::PickedStockLine> pickLines() = 0;
    // Before lines are added: false stops (the return needs its warehouse).
    virtual bool mayAddLines() { return true; }
    // Before the checks of a save: false stops (the order's right).
    virtual bool maySave() { return true; }
    // Whether the save needs a payment method (an order only with a deposit).
    virtual bool needsPaymentMethod() { return true; }
    virtual QList<FieldDef> lineFields() const { return purchasing::billLineFields(); }
    // Step 6 of the checks; false stops.
    virtual bool amountsAccepted() = 0;
    virtual QList<pickers::SaveAmount> saveAmounts() = 0;
    // The settled save through its server method; the status, with `djid` the new number.
    virtual std::optional<int> saveSettled(QString &djid) = 0;
    // True when the status means saved; shows the refusal otherwise, by default with the standard
    // prefix.
    virtual bool settledStatusSaved(int status);
    // After a settled save, before the next bill: printing and labels.
    virtual void afterSettledSave(const QString &djid) = 0;
    virtual void printBeforeSave() = 0;
    virtual QString linePriceCaption() const { return QStringLiteral("单价："); }
    // The temporary header with the member's ids.
    virtual void fillTemporaryHeader(ClientDataSet &header) = 0;
    // The lines became empty: the ids of what the bill replaces go.
    virtual void linesEmptied();
    // NextSheet's part of the member.
    virtual void clearMember() {}
    // The lines changed (post or delete).
    virtual void linesChanged() {}

    ClientDataSet m_lines;
    ClientDataSet m_settledHeader;
    ClientDataSet m_temporaryHeader;
    QHash<QString, bool> Settlement_qk;
    QVBoxLayout *m_main = nullptr;

private:
    bool saveTemporary();
    bool mayClose();
    bool saveSettledBill();
    void appendLine(const pickers::PickedStockLine &line);
    void refreshDue();
    void readSettings();
    void remember(const QString &key, const QString &value);

    Kind m_kind;
    QDialog *m_host = nullptr;
    bool m_refreshing = false;
    double m_due = 0;
};
