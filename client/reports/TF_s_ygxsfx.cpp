/*
 * Shows staff sales on three pages that share one row of filters: totals, sold lines and
 * commission. A query runs only for the page in front, and each page fills its own dataset. Totals
 * and commissions are computed on the client from packets read into temporary datasets, while the
 * sold lines load straight into their grid's dataset. The commission page has a second grid that
 * follows the current commission row, so it is reloaded after each commission query and on each
 * click.
 */
#include "reports/TF_s_ygxsfx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "reports/category_choice.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// The values are tab positions and must match the order of the addTab calls; BitBtn1Click and the
// handler for tab changes depend on it.
enum Page { Summary, Lines, Commission };
// The value of tczt for which a staff member's commission has part lines to show.
constexpr int partCommissionMode = 1;

} // namespace

TF_s_ygxsfx::TF_s_ygxsfx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_s_ygxsfx"_s);
    setWindowTitle(u"员工销售能力分析"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"导出", {}, [this] { ExportClick(); }},
                                                           {u"Button2", u"打印", {}, [this] { PrintClick(); }},
                                                           {u"Button3", u"退出", {}, [this] { close(); }},
                                                       });
    tools.buttons[0]->setToolTip(u"快捷键是：F2"_s);
    tools.buttons[1]->setToolTip(u"快捷键是：F3"_s);
    tools.buttons[2]->setToolTip(u"快捷键是：Esc"_s);

    // Created before the date range because dateRange takes the button as an argument.
    BitBtn1 = queryButton(this);
    dates = dateRange(this, BitBtn1, QDate::currentDate());
    AdvEditBtn1 = new QLineEdit(allPartTypes, this);
    AdvEditBtn1->setObjectName(u"AdvEditBtn1"_s);
    // Read-only so that the text changes only in chooseCategory, together with the codes in
    // SelectID that really filter.
    AdvEditBtn1->setReadOnly(true);
    SpeedButton1 = new QPushButton(u">"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setFixedWidth(24);
    AdvComboBox1 = staffList(this, true);
    // The remaining filters join the layout that dateRange made, which puts them on the same row
    // as the dates.
    auto *filters = dates.row;
    addFilter(filters, u"商品类型："_s, AdvEditBtn1);
    filters->addWidget(SpeedButton1);
    addFilter(filters, u"员工名称："_s, AdvComboBox1);
    endFilterRow(filters, BitBtn1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    ClientDataSet4.setObjectName(u"ClientDataSet4"_s);
    DBGridEh1 = kit::grid(PageControl1, u"DBGridEh1"_s, &ClientDataSet4,
                          {kit::labelled(kit::textColumn(u"ygmc"_s, u"员工名称"_s, 100)),
                           quantityColumn(u"xssl"_s, u"销售数量"_s), kit::moneyColumn(u"xsje"_s, u"销售金额"_s),
                           quantityColumn(u"thsl"_s, u"退货数量"_s), kit::moneyColumn(u"thje"_s, u"退货金额"_s),
                           quantityColumn(u"zsl"_s, u"总数量"_s), kit::moneyColumn(u"zje"_s, u"总金额"_s),
                           kit::moneyColumn(u"cb"_s, u"成本"_s), kit::moneyColumn(u"lr"_s, u"利润"_s)});
    PageControl1->addTab(DBGridEh1, u"员工销售汇总"_s);

    ClientDataSet2.setObjectName(u"ClientDataSet2"_s);
    DBGridEh2 = kit::grid(
        PageControl1, u"DBGridEh2"_s, &ClientDataSet2,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
         kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 120), kit::textColumn(u"Personnel_Name"_s, u"员工名称"_s),
         kit::textColumn(u"W_Name"_s, u"仓库名称"_s), kit::textColumn(u"P_ID"_s, u"商品编码"_s),
         kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
         unsummed(kit::moneyColumn(u"Dj"_s, u"单价"_s)), unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)),
         quantityColumn(u"sl"_s, u"销售数量"_s), kit::moneyColumn(u"zje"_s, u"总金额"_s),
         kit::moneyColumn(u"lr"_s, u"利润"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    PageControl1->addTab(DBGridEh2, u"员工销售明细"_s);

    auto *commission = new QWidget(PageControl1);
    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    // Unlike the first two pages, this one holds two grids in a splitter, so its tab is a plain
    // widget. The repair, car care and overall commission columns are left out of the totals.
    DBGridEh3 = kit::grid(
        commission, u"DBGridEh3"_s, &ClientDataSet1,
        {kit::labelled(kit::textColumn(u"ygmc"_s, u"员工名称"_s, 100)), kit::moneyColumn(u"xsje"_s, u"销售总额"_s),
         kit::moneyColumn(u"xslr"_s, u"销售利润"_s), kit::textColumn(u"tcms"_s, u"销售提成模式"_s, 180),
         kit::moneyColumn(u"tcje"_s, u"销售提成"_s), unsummed(kit::moneyColumn(u"wxtc"_s, u"维修提成"_s)),
         unsummed(kit::moneyColumn(u"mrtc"_s, u"美容提成"_s)), unsummed(kit::moneyColumn(u"tczje"_s, u"提成合计"_s)),
         kit::textColumn(u"bz"_s, u"说明"_s, 200)});
    auto *detail = new QWidget(commission);
    Label_ygmc = new QLabel(detail);
    Label_ygmc->setObjectName(u"Label_ygmc"_s);
    ClientDataSet3.setObjectName(u"ClientDataSet3"_s);
    DBGridEh4 = kit::grid(detail, u"DBGridEh4"_s, &ClientDataSet3,
                          {kit::labelled(kit::textColumn(u"P_ID"_s, u"商品编号"_s)),
                           kit::counted(kit::textColumn(u"P_Name"_s, u"商品名称"_s, 160)),
                           kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
                           unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)), quantityColumn(u"sl"_s, u"数量"_s),
                           kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::moneyColumn(u"tcje"_s, u"提成金额"_s)});
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(u"员工提成明细(只显示按商品销售提成明细)"_s, detail));
    heading->addSpacing(20);
    heading->addWidget(new QLabel(u"员工名称："_s, detail));
    heading->addWidget(Label_ygmc, 1);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(heading);
    detailLayout->addWidget(DBGridEh4, 1);
    auto *split = new QSplitter(Qt::Vertical, commission);
    split->addWidget(DBGridEh3);
    split->addWidget(detail);
    auto *commissionLayout = new QVBoxLayout(commission);
    commissionLayout->addWidget(split);
    PageControl1->addTab(commission, u"员工销售提成"_s);

    // The title is fetched when the menu needs it, so it names the tab then in front. The detail
    // grid DBGridEh4 is not given this menu.
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2, DBGridEh3}) {
        reportGridMenu(grid, [this] { return PageControl1->tabText(PageControl1->currentIndex()); });
    }

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_s_ygxsfx::BitBtn1Click);
    // activated fires only on a user's choice, so setting the box from code would not start a
    // query.
    connect(AdvComboBox1, &QComboBox::activated, this, &TF_s_ygxsfx::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_s_ygxsfx::chooseCategory);
    connect(DBGridEh3, &QAbstractItemView::clicked, this, &TF_s_ygxsfx::loadCommissionDetail);
    // Commissions are queried without a category, so the picker is disabled there. The chosen
    // codes stay in SelectID and apply again on the other pages. Changing the page does not itself
    // run a query.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        const bool categories = page != Commission;
        AdvEditBtn1->setEnabled(categories);
        SpeedButton1->setEnabled(categories);
    });

    U_Public::SetDBGrid(this);
    // Comes after all grids exist and the object name is set; closeEvent saves under the same
    // name.
    grids::restoreGridLayouts(*this, objectName());
}

// The first entry of the staff box stands for everybody, so index 0, or -1 with nothing selected,
// gives an empty name; index 3 gives the text of the fourth entry.
StaffSalesFilter TF_s_ygxsfx::filter() const
{
    return {daysOf(dates), AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString(), SelectID};
}

// Cancelling the choice returns before anything is touched, so text, codes and rows stay as they
// were. Otherwise both must be set before the query, because filter() reads SelectID.
void TF_s_ygxsfx::chooseCategory()
{
    const std::optional<CategoryChoice> chosen = choosePartCategory(this);
    if (!chosen) {
        return;
    }
    AdvEditBtn1->setText(chosen->text);
    SelectID = chosen->codes;
    BitBtn1Click();
    AdvComboBox1->setFocus();
}

void TF_s_ygxsfx::BitBtn1Click()
{
    // Holds the wait cursor until the method returns, whichever page is queried.
    const core::WaitCursor wait;
    switch (PageControl1->currentIndex()) {
    case Summary:
        querySummary();
        break;
    case Lines:
        // A failed read closes the dataset, so rows from an earlier filter are not taken for the
        // new result.
        if (!U_Public::Select_SQL(staffSalesLinesSql(filter()), ClientDataSet2)) {
            ClientDataSet2.close();
        }
        break;
    case Commission:
        queryCommissions();
        break;
    default:
        break;
    }
}

// The grouped rows go into a local dataset first, since the grid shows what foldStaffSales makes
// of them and not the query result itself.
void TF_s_ygxsfx::querySummary()
{
    ClientDataSet groups;
    if (!U_Public::Select_SQL(staffSalesGroupsSql(filter()), groups)) {
        ClientDataSet4.close();
        return;
    }
    ClientDataSet4.loadPacket(foldStaffSales(groups.packet()));
    // An empty result gets no index. First() follows the index because the sort order decides
    // which row comes first.
    if (!ClientDataSet4.IsEmpty()) {
        ClientDataSet4.setIndex({{u"zje"_s, true}}, u"px"_s);
    }
    ClientDataSet4.First();
}

// All six reads or nothing: a failed one leaves the page empty rather than half computed.
void TF_s_ygxsfx::queryCommissions()
{
    StaffSalesFilter f = filter();
    // SelectID may still hold a choice made on another page, although the picker is disabled here;
    // only this copy of the filter is cleared.
    f.categoryCodes.clear();
    ClientDataSet staff, sales, parts, tiers, repair, carCare;
    // The && chain stops at the first failure, so the later queries are not sent. The tiers take
    // no filter and the staff list only the name, while the other four reads get the whole filter.
    const bool loaded =
        U_Public::Select_SQL(commissionStaffSql(f.staff), staff) &&
        U_Public::Select_SQL(commissionSalesSql(f), sales) && U_Public::Select_SQL(partCommissionSql(f), parts) &&
        U_Public::Select_SQL(commissionTiersSql(), tiers) && U_Public::Select_SQL(repairCommissionSql(f), repair) &&
        U_Public::Select_SQL(carCareCommissionSql(f), carCare);
    if (!loaded) {
        ClientDataSet1.close();
        // With ClientDataSet1 closed, this call takes the clearing branch and empties the detail
        // and its name label too.
        loadCommissionDetail();
        return;
    }
    ClientDataSet1.loadPacket(staffCommissions(
        {staff.packet(), sales.packet(), parts.packet(), tiers.packet(), repair.packet(), carCare.packet()}));
    // The detail is read for the current record, so the move to the first row has to come before
    // the load.
    ClientDataSet1.First();
    loadCommissionDetail();
}

// Follows the current row of ClientDataSet1. A row with tczt 1 gets its name shown and its part
// lines queried; any other value clears both, as does a closed or empty list.
void TF_s_ygxsfx::loadCommissionDetail()
{
    // The order matters: an inactive dataset ends the test before its rows or fields are read.
    if (!ClientDataSet1.active() || ClientDataSet1.IsEmpty() ||
        ClientDataSet1.FieldByName(u"tczt").asInteger() != partCommissionMode) {
        ClientDataSet3.close();
        Label_ygmc->clear();
        return;
    }
    const QString name = ClientDataSet1.FieldByName(u"ygmc").asString();
    Label_ygmc->setText(name);
    if (!U_Public::Select_SQL(commissionLinesSql(filter(), name), ClientDataSet3)) {
        ClientDataSet3.close();
    }
}

// On the commission page this is the upper grid, so export and print leave out the detail below
// it. Without a current tab the index is -1 and the result is null, which both callers check.
grids::DataGrid *TF_s_ygxsfx::gridInFront() const
{
    grids::DataGrid *grids[] = {DBGridEh1, DBGridEh2, DBGridEh3};
    const int page = PageControl1->currentIndex();
    return page >= 0 && page < 3 ? grids[page] : nullptr;
}

void TF_s_ygxsfx::ExportClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::SaveExcel(grid);
    }
}

void TF_s_ygxsfx::PrintClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

// Escape closes the tab and is not passed on; other keys go to the base class.
void TF_s_ygxsfx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

// The quit button and Escape both arrive here through close(), so layouts are saved either way,
// before the base class handles the event.
void TF_s_ygxsfx::closeEvent(QCloseEvent *event)
{
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
