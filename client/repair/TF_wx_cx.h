// "维修查询": the workshop's list screen for settled repair work, six pages under one toolbar. The
// window owns the toolbar, the context menus, the date-preset menu, the quick customer picker and
// the layout memory, and drives every page through repair::WxCxTab; the actions on a bill or line
// (reverse settlement, archive upload, edited copy, purchase records, reprint, cross navigation)
// are the window's too.
#pragma once

#include "repair/wx_cx_filters.h"
#include "shell/U_Public_tabs.h"

#include <QMap>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}
namespace repair {
class WxCxBillTab;
class WxCxCustomerPicker;
class WxCxPartsTab;
class WxCxServiceTab;
class WxCxTab;
struct SettledRepairBill;
} // namespace repair

class TF_wx_cx : public core::TabScreen
{
    Q_OBJECT

public:
    // The pages in their order.
    enum Page {
        Bills,
        ServiceLines,
        PartLines,
        StaffResults,
        WorkshopVehicles,
        Bookings,
    };

    explicit TF_wx_cx(QWidget *parent = nullptr);

    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_Fjz = nullptr;  // 反结账
    QPushButton *Button_View = nullptr; // 查看单据
    QPushButton *Button_Close = nullptr;
    QLabel *Label_Yy = nullptr; // the bookings notice, on the bookings page only
    QTabWidget *PageControl1 = nullptr;
    repair::WxCxBillTab *billTab = nullptr;
    repair::WxCxServiceTab *serviceTab = nullptr;
    repair::WxCxPartsTab *partsTab = nullptr;
    repair::WxCxCustomerPicker *picker = nullptr;
    QMenu *PopupMenu_Wxd = nullptr;   // the bill grid's
    QMenu *PopupMenu_Items = nullptr; // the service-line grid's, shared by the pages that ask for it
    QMenu *PopupMenu_Pj = nullptr;    // the parts grid's
    QMenu *PopupMenu_Date = nullptr;  // the date presets of every page
    QAction *N_Upload = nullptr;      // 电子档案数据上传, present only while the upload is on

    repair::WxCxTab *page(int index) const;
    repair::WxCxTab *currentPage() const;

    void ExportClick();
    void PrintClick();
    void FjzClick();
    void ViewClick();
    // Cross navigation: the bill of the current row of `from` on the service-line or parts page.
    void showServiceLines(Page from);
    void showPartLines(Page from);
    void UploadClick();
    void EditedCopyClick();
    void PurchaseRecordsClick();
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void pageChanged(int index);
    void rerunQuery(int index);
    std::optional<repair::SettledRepairBill> billOfPage(int index);
    void restoreLayouts();
    void hideCostsWithoutRight();
    QString billGridSection() const;

    repair::WxCxLists m_lists;
    QList<repair::WxCxTab *> m_pages;
    QMap<grids::DataGrid *, QString> m_designedLayouts;
    bool m_shown = false;
};
