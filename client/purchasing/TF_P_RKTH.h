// "进退货查询": the settled receipts and returns with their lines (tab 0), a summary by part (1), the
// line journal (2) and a summary by part class (3); reverse settlement and deletion of a bill. In
// picker mode (TH_ZT 1) only the bill list shows, and "选中" takes a receipt not yet returned.
#pragma once

#include "purchasing/purchase_query.h"
#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {
class ClassPanel;
}
namespace purchasing {
class SupplierPanel;
}

namespace grids {
class DataGrid;
}

class TF_P_RKTH : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_P_RKTH(QWidget *parent = nullptr);

    int TH_ZT = 0;
    QString SelectID;
    QStringList FD_id;
    // Picker mode: the summaries hidden, "选中" in the place of "删除单据". The opener runs the
    // screen inside a dialog and reads CDS_DJ's current row after Accepted.
    void usePickerMode();
    // Set by "选中" when the current bill may be picked.
    std::function<void()> onPicked;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QComboBox *AdvComboBox2 = nullptr; // 经办人：
    QComboBox *AdvComboBox3 = nullptr; // 所属分店：
    QLineEdit *AdvEdit_splx = nullptr; // 商品类型：
    QPushButton *SpeedButton_splx = nullptr;
    QLineEdit *AdvEdit_ghs = nullptr; // 供货商名称：
    QPushButton *SpeedButton_ghs = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // 单据号/配件：
    QPushButton *BitBtn1 = nullptr; // 查询
    kit::ClassPanel *Panel_splx = nullptr;
    QTreeWidget *RzTreeView1 = nullptr;             // the part-class tree of Panel_splx
    purchasing::SupplierPanel *Panel_ghs = nullptr; // the supplier drop panel
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label_djh = nullptr;
    QPushButton *SpeedButton_fjz = nullptr; // 反结账
    QPushButton *SpeedButton6 = nullptr;    // 删除单据
    QPushButton *SpeedButton16 = nullptr;   // 选中

    ClientDataSet CDS_DJ, CDS_DJ_MX, CDS_HZ, CDS_LS, CDS_FL;
    grids::DataGrid *DBGridEh1 = nullptr; // bills
    grids::DataGrid *DBGridEh2 = nullptr; // lines of the bill
    grids::DataGrid *DBGridEh3 = nullptr; // by part
    grids::DataGrid *DBGridEh4 = nullptr; // journal
    grids::DataGrid *DBGridEh5 = nullptr; // by class

    void BitBtn1Click();
    void ReverseClick();
    void DeleteClick();
    void PickClick();
    void ViewClick();
    void ExportClick();
    void PrintClick();
    // "确定" of the class panel with the tree's current node.
    void ChooseClass();
    // Enter in the supplier box: with the panel open a search that keeps the focus when nothing is
    // found, chooses a single match or moves to the list; closed, a blank box runs the query, a
    // single match is chosen, several open the panel.
    void searchSupplier();
    // "查看本单明细" and "查看该商品明细": the text into the search box, then the journal.
    void ShowInJournal(const QString &text);

    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Up and Down in the supplier box move the open panel's list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    purchasing::PurchaseQueryFilter filter() const;
    void loadLines();
    void loadClasses(const purchasing::PurchaseQueryFilter &f);
    void chooseClass(QTreeWidgetItem *node);
    void supplierChosen(const QString &name);
    grids::DataGrid *gridInFront() const;
    purchasing::SettledBillRow currentBill();
};
