/*
 * Hosts six repair query pages under one toolbar: bills, service lines, part lines, staff results,
 * vehicle states and bookings. The toolbar acts on the current page through the WxCxTab interface,
 * while the context menus are built once and attached to the pages' grids. The constructor records
 * the designed grid layouts, and the first show applies them, then the remembered ones, and
 * finally hides cost columns from operators without the right. Closing saves the remembered
 * layouts under the same section names that the first show reads.
 */
#include "repair/TF_wx_cx.h"

#include "base/U_Public.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair/wx_cx_booking_tab.h"
#include "repair/wx_cx_columns.h"
#include "repair/wx_cx_customer_picker.h"
#include "repair/wx_cx_parts_tab.h"
#include "repair/wx_cx_service_tab.h"
#include "repair/wx_cx_staff_tab.h"
#include "repair/wx_cx_vehicle_tab.h"
#include "routines/U_Public_dates.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
constexpr int costRight = 20; // 维修查询显示成本和利润
// Besides naming the screen, this is the section under which grid layouts are kept, so changing it
// would orphan the layouts already saved.
const QString formName = u"F_wx_cx"_s;

} // namespace

TF_wx_cx::TF_wx_cx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(formName);
    setWindowTitle(u"维修查询"_s);
    // Loaded before the pages, because the first three receive the lists in their constructors.
    m_lists = repair::loadWxCxLists();

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button_Export", u"导出", {}, [this] { ExportClick(); }},
                                                           {u"Button_Print", u"打印", {}, [this] { PrintClick(); }},
                                                           {u"Button_Fjz", u"反结账", {}, [this] { FjzClick(); }},
                                                           {u"Button_View", u"查看单据", {}, [this] { ViewClick(); }},
                                                           {u"Button_Close", u"退出", {}, [this] { close(); }},
                                                       });
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    // These indexes follow the order of the button list above.
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_Fjz = tools.buttons[2];
    Button_View = tools.buttons[3];
    Button_Close = tools.buttons[4];

    Label_Yy = new QLabel(u"1、在公众号设置中启用公众号功能。  2、在公众号设置---->公众号预约设置中设置相应的参数。\n"
                          "3、会员可以在公众号中提交预约信息。4、在下列表格中右击鼠标可以修改预约状态。"_s,
                          this);
    Label_Yy->setObjectName(u"Label_Yy"_s);
    Label_Yy->setStyleSheet(u"color: blue;"_s);
    Label_Yy->setVisible(false);

    // One picker serves the first three pages, so it must exist before them and is hidden when the
    // page changes.
    picker = new repair::WxCxCustomerPicker(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    billTab = new repair::WxCxBillTab(m_lists, *picker);
    serviceTab = new repair::WxCxServiceTab(m_lists, *picker);
    partsTab = new repair::WxCxPartsTab(m_lists, *picker);
    // The order must match the captions below and the page constants such as Bills, PartLines and
    // Bookings, which are compared with tab indexes.
    m_pages = {billTab,
               serviceTab,
               partsTab,
               new repair::WxCxStaffTab,
               new repair::WxCxVehicleTab,
               new repair::WxCxBookingTab};
    const QString captions[] = {u"维修单查询"_s,   u"维修项目查询"_s, u"维修用料查询"_s,
                                u"维修员工业绩"_s, u"维修车辆状态"_s, u"车辆预约查询"_s};
    for (int i = 0; i < m_pages.size(); ++i) {
        // The pages are created without a parent; addTab puts them into the tab widget, which owns
        // them from then on.
        PageControl1->addTab(m_pages[i], captions[i]);
    }

    // One menu serves the date ranges of all pages: the page is looked up when a preset is
    // clicked, not when the menu is built.
    PopupMenu_Date = U_Public::createDatePresetMenu(this, [this](int zt) {
        repair::WxCxTab *p = currentPage();
        U_Public::Set_Select_Date(p->fromDate(), p->toDate(), p->queryButton(), zt);
    });
    for (repair::WxCxTab *p : std::as_const(m_pages)) {
        QPushButton *more = p->morePresetsButton();
        connect(more, &QPushButton::clicked, this,
                [this, more] { PopupMenu_Date->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    }
    // Needs the pages, as it attaches menus to their grids.
    buildMenus();
    // Connected after the tabs were added, so the index change caused by the first addTab doesn't
    // reach pageChanged. The call at the end of the constructor sets the initial state instead.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_wx_cx::pageChanged);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(Label_Yy);
    layout->addWidget(PageControl1, 1);
    U_Public::SetDBGrid(this);
    // Grids whose layout is not remembered under the form name keep the designed one, whatever the
    // docking restores.
    for (grids::DataGrid *grid : findChildren<grids::DataGrid *>()) {
        m_designedLayouts.insert(grid, grids::layoutText(*grid));
    }
    // Starts from all grids and takes out the remembered ones, so a newly added grid keeps its
    // designed layout unless its page lists it.
    for (repair::WxCxTab *p : std::as_const(m_pages)) {
        for (grids::DataGrid *grid : p->rememberedGrids()) {
            m_designedLayouts.remove(grid);
        }
    }
    pageChanged(Bills);
}

repair::WxCxTab *TF_wx_cx::page(int index) const
{
    // value() returns a null pointer for an index outside the list, such as the -1 of a tab widget
    // without a current page.
    return m_pages.value(index);
}

repair::WxCxTab *TF_wx_cx::currentPage() const
{
    return page(PageControl1->currentIndex());
}

void TF_wx_cx::buildMenus()
{
    // Returns a handler that holds its own copy of the grid pointer, as the parameter is gone by
    // the time the menu is used.
    const auto chooser = [](grids::DataGrid *grid) { return [grid] { U_Public::SeTtitle(grid); }; };
    // Export and print look up the current page when triggered, so the same entries suit each
    // menu.
    const auto common = [this](QMenu *menu) {
        menu->addAction(u"导    出"_s, this, [this] { ExportClick(); });
        menu->addAction(u"打    印"_s, this, [this] { PrintClick(); });
        menu->addAction(u"查看单据"_s, this, [this] { ViewClick(); });
        menu->addAction(u"反 结 账"_s, this, [this] { FjzClick(); });
    };

    PopupMenu_Wxd = new QMenu(this);
    PopupMenu_Wxd->setObjectName(u"PopupMenu_Wxd"_s);
    PopupMenu_Wxd->addAction(u"设置显示列"_s, this, chooser(billTab->DBGridEh_Wxd));
    common(PopupMenu_Wxd);
    PopupMenu_Wxd->addAction(u"查看该单的维修项目"_s, this, [this] { showServiceLines(Bills); });
    PopupMenu_Wxd->addAction(u"查看该单的用料"_s, this, [this] { showPartLines(Bills); });
    N_Upload = PopupMenu_Wxd->addAction(u"电子档案数据上传"_s, this, [this] { UploadClick(); });
    // The setting is read once, while the menu is built; a later change shows when the screen is
    // opened again.
    N_Upload->setVisible(U_Public::Qcdzda.Qy);
    PopupMenu_Wxd->addAction(u"打印维修单(虚开配件或维修)"_s, this, [this] { EditedCopyClick(); });
    kit::popupMenuOn(billTab->DBGridEh_Wxd, PopupMenu_Wxd);

    PopupMenu_Items = new QMenu(this);
    PopupMenu_Items->setObjectName(u"PopupMenu_Items"_s);
    PopupMenu_Items->addAction(u"设置显示列"_s, this, chooser(serviceTab->DBGridEh_Items));
    common(PopupMenu_Items);
    PopupMenu_Items->addAction(u"查看该单的用料"_s, this, [this] { showPartLines(ServiceLines); });
    kit::popupMenuOn(serviceTab->DBGridEh_Items, PopupMenu_Items);
    // Pages can name further grids that share the service line menu.
    for (repair::WxCxTab *p : std::as_const(m_pages)) {
        for (grids::DataGrid *grid : p->gridsWithServiceLineMenu()) {
            kit::popupMenuOn(grid, PopupMenu_Items);
        }
    }

    PopupMenu_Pj = new QMenu(this);
    PopupMenu_Pj->setObjectName(u"PopupMenu_Pj"_s);
    PopupMenu_Pj->addAction(u"设置显示列"_s, this, chooser(partsTab->DBGridEh_Pj));
    common(PopupMenu_Pj);
    PopupMenu_Pj->addAction(u"查看该单的维修项目"_s, this, [this] { showServiceLines(PartLines); });
    PopupMenu_Pj->addAction(u"查看该配件的进货信息"_s, this, [this] { PurchaseRecordsClick(); });
    kit::popupMenuOn(partsTab->DBGridEh_Pj, PopupMenu_Pj);

    for (grids::DataGrid *grid : {billTab->DBGridEh_Wxd, serviceTab->DBGridEh_Items, partsTab->DBGridEh_Pj}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ViewClick(); });
    }
}

void TF_wx_cx::pageChanged(int index)
{
    // Settlement can be reversed from the first three pages, up to PartLines; on the staff,
    // vehicle and booking pages the button is disabled.
    Button_Fjz->setEnabled(index <= PartLines);
    Label_Yy->setVisible(index == Bookings);
    // The shared picker would otherwise stay open over a page it wasn't opened for.
    picker->hide();
}

void TF_wx_cx::ExportClick()
{
    U_Public::SaveExcel(currentPage()->mainGrid());
}

void TF_wx_cx::PrintClick()
{
    U_Public::PrintGrid(currentPage()->mainGrid(), PageControl1->tabText(PageControl1->currentIndex()));
}

// Gives each operator a bill grid layout of their own: for the operator name 张三 the section is
// F_wx_cx张三. The other remembered grids use the form name alone and so share one layout.
QString TF_wx_cx::billGridSection() const
{
    return formName + U_Public::U_Name;
}

// The order counts: designed layouts first, then those under the form name, and the bill grid
// last, so that the operator's own section has the final word.
void TF_wx_cx::restoreLayouts()
{
    for (auto it = m_designedLayouts.cbegin(); it != m_designedLayouts.cend(); ++it) {
        grids::applyLayoutText(*it.key(), it.value());
    }
    for (repair::WxCxTab *p : std::as_const(m_pages)) {
        for (grids::DataGrid *grid : p->rememberedGrids()) {
            grids::restoreGridLayout(*grid, formName);
        }
    }
    grids::restoreGridLayout(*billTab->DBGridEh_Wxd, billGridSection());
}

// Must run after restoreLayouts, since a restored layout could make these columns visible again.
void TF_wx_cx::hideCostsWithoutRight()
{
    if (core::hasRight(repairRights, costRight)) {
        return;
    }
    const auto hide = [](grids::DataGrid *grid, const auto &fields) {
        for (const char16_t *field : fields) {
            const int column = grid->columnIndex(QStringView(field));
            // A negative index means the grid has no such column, and the field is skipped.
            if (column >= 0) {
                grid->setColumnVisible(column, false);
            }
        }
    };
    hide(billTab->DBGridEh_Wxd, repair::billCostFields);
    hide(partsTab->DBGridEh_Pj, repair::partCostFields);
}

void TF_wx_cx::showEvent(QShowEvent *event)
{
    core::TabScreen::showEvent(event);
    // The rest is for the first show alone. Repeating it when the tab is shown again would undo
    // the column changes made since and move the focus.
    if (m_shown) {
        return;
    }
    m_shown = true;
    restoreLayouts();
    hideCostsWithoutRight();
    billTab->AdvEdit_cp->setFocus();
}

void TF_wx_cx::closeEvent(QCloseEvent *event)
{
    // Uses the same section as restoreLayouts; the two must change together or the saved layout
    // won't be found.
    grids::saveGridLayout(*billTab->DBGridEh_Wxd, billGridSection());
    for (repair::WxCxTab *p : std::as_const(m_pages)) {
        for (grids::DataGrid *grid : p->rememberedGrids()) {
            grids::saveGridLayout(*grid, formName);
        }
    }
    core::TabScreen::closeEvent(event);
}

void TF_wx_cx::FormKeyDown(QKeyEvent *event)
{
    // Needs a real event, as it is read without a null test; the exit button here calls close()
    // directly.
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
