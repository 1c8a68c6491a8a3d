// "库存盘点": counts the parts of one warehouse against the book stock in three steps (the counted
// list, the uncounted parts, the profit and loss), saves the sheet open on the server or posts it,
// and lists the lines of posted sheets on its second tab. TF_PdNew, TF_OpenPD and TF_KcPd_in put a
// sheet into it.
#pragma once

#include "inventory/stock_count.h"
#include "shell/U_Public_tabs.h"

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_KcPd : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_KcPd(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

    QTabWidget *PageControl1 = nullptr;      // 商品盘点 | 历史盘点单
    QTabWidget *PageControl2 = nullptr;      // the three steps
    QLabel *Label2 = nullptr;                // 盘点仓库：
    QLabel *Label4 = nullptr;                // 盘点日期：
    QLabel *Label6 = nullptr;                // 盘点单号：
    QComboBox *AdvComboBox2 = nullptr;       // 经办人：
    QLineEdit *Edit1 = nullptr;              // 查询条件：
    QLineEdit *Edit2 = nullptr;              // 数量：
    QPushButton *Button_qd = nullptr;        // 确定
    QRadioButton *RadioButton1 = nullptr;    // 只修正盘点的商品
    QRadioButton *RadioButton2 = nullptr;    // 未盘商品按0库存修正
    ClientDataSet *ClientDataSet1 = nullptr; // the counting list
    ClientDataSet *ClientDataSet2 = nullptr; // uncounted
    ClientDataSet *ClientDataSet3 = nullptr; // profit and loss
    ClientDataSet *CDS_Pdcx = nullptr;       // history
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    grids::DataGrid *DBGridEh3 = nullptr;
    grids::DataGrid *DBGridEh4 = nullptr; // history
    QMenu *PopupMenu1 = nullptr;
    // history filters
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_ck = nullptr;  // 仓库名称：
    QComboBox *AdvComboBox_czy = nullptr; // 操作员：
    QPushButton *BitBtn1 = nullptr;       // 查询

    // The sheet a dialog made: labels, handler; its rows are in ClientDataSet1 already.
    void takeSheet(const inventory::SheetLabels &sheet);

    void NewSheet();
    void OpenSheet();
    void ImportSheet();
    void SaveOpen();
    void Post();
    void Void();
    void DeletePart();
    void ConfirmCount();
    void ToStep(int step);
    void ExportStep();
    void PrintStep();
    void QueryHistory();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    inventory::SheetHeader header() const;
    bool refused(bool backToFirstStep);
    void clearSheet();
    bool mayReplaceSheet(const QString &question);
    void search(const QString &text);
    void fillStep(ClientDataSet &target, bool counted);
    grids::DataGrid *stepGrid() const;
};
