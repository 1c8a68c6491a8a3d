// "估价单查询": the saved quotations by date, customer, handler and job state, the print view of
// one, export and print of the list, and the three deletes through the server, which keeps the
// quotations a job is using. In picker mode (setPickerMode) "选中" takes the place of "删除单据",
// the state filter is fixed and settled quotations are left out; the hosting dialog reads chosen().
#pragma once

#include "repair/repair_entries.h"
#include "shell/U_Public_tabs.h"

#include <QStringList>
#include <client_dataset.h>

class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
namespace grids {
class DataGrid;
}

class TF_wx_QuotationsCX : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_wx_QuotationsCX(QWidget *parent = nullptr);

    ClientDataSet CDS_QuotationsCX;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_khmc = nullptr; // 客户名称：
    QComboBox *AdvComboBox_jbr = nullptr;  // 经办人：
    QComboBox *AdvComboBox_zt = nullptr;   // 单据状态：
    QPushButton *BitBtn_cx = nullptr;      // 查询
    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_View = nullptr;   // 查看单据
    QPushButton *Button_Delete = nullptr; // 删除单据, drops the delete menu
    QPushButton *Button_Close = nullptr;
    QPushButton *Button_Choose = nullptr; // 选中, picker mode only
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu_Delete = nullptr;

    // `newOnly` also puts the state filter on "新开的单据".
    void setPickerMode(bool newOnly);

    void QueryClick();
    void ViewClick();
    void DeleteSelected();
    void DeleteQueried();
    void DeleteAll();
    void ChooseClick();
    void FormKeyDown(QKeyEvent *event) override;

    std::optional<repair::ChosenQuotation> chosen() const { return m_chosen; }

signals:
    void choiceMade();
    void exitRequested();

private:
    bool hasCurrentRow();
    // Deletes the named quotations (all of them when `all`) on the server and shows how many it kept
    // because a job uses them; the ids the server did delete are gone from the list afterwards.
    bool deleteQuotations(const QStringList &ids, bool all);

    bool m_picker = false;
    std::optional<repair::ChosenQuotation> m_chosen;
};
