// "派工单查询": the open dispatches (still in pgd) and the settled ones (repair bills with service
// lines), the service lines of the current one, their print views, export and print, and the
// delete of an open dispatch with its commissions. As the picker of the dispatch and of the
// settlement it shows "选中" instead of "删除单据".
#pragma once

#include "repair/repair_entries.h"
#include "shell/U_Public_tabs.h"

#include <optional>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QPushButton;
namespace grids {
class DataGrid;
}

class TF_PgdCX : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_PgdCX(QWidget *parent = nullptr);

    ClientDataSet *CDS_PgdCX = nullptr;
    ClientDataSet *CDS_PgdMx = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *AdvComboBox_khmc = nullptr;
    QComboBox *AdvComboBox_jbr = nullptr;
    QComboBox *AdvComboBox_zt = nullptr;
    QPushButton *BitBtn_cx = nullptr;
    QPushButton *Button_Delete = nullptr;
    QPushButton *Button_Choose = nullptr; // 选中, picker mode only
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;

    // Picker mode; `openOnly` keeps the list to open dispatches (the settlement's picker).
    void setPickerMode(bool openOnly);
    void QueryClick();
    void LoadDetail();
    void ViewBill();
    void DeleteBill();
    void Choose();
    // The current row as the opener takes it.
    std::optional<repair::PickedDispatch> current() const;
    // Picker mode: "选中" with a current row calls `chosen`, "退出" and Esc call `cancelled`.
    std::function<void()> chosen;
    std::function<void()> cancelled;

    void FormKeyDown(QKeyEvent *event) override;

private:
    void leave();
    bool currentSettled() const;
    bool m_openOnly = false;
};
