/*
 * Shows what members consumed in two tabs, the single lines and the totals per member. The
 * constructor builds the filter row and both grids, restores their layouts and runs the first
 * query. BitBtn1Click makes one filter and fills both datasets with it, while export and print act
 * on the grid of the open tab through gridInFront. Closing the screen saves the grid layouts
 * again.
 */
#include "reports/TF_MemberXF.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "reports/member_consumption.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

TF_MemberXF::TF_MemberXF(QWidget *parent) : core::TabScreen(parent)
{
    // The name is also the key under which grid layouts are restored here and saved in closeEvent.
    // Set it before the restore; changing it cuts users off from their saved layouts.
    setObjectName(u"F_MemberXF"_s);
    setWindowTitle(u"会员消费统计"_s);
    // 退出 is given no shortcut here because FormKeyDown handles Escape.
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"导出", Qt::Key_F2, [this] { ExportClick(); }},
                                                           {u"Button2", u"打印", Qt::Key_F3, [this] { PrintClick(); }},
                                                           {u"Button3", u"退出", {}, [this] { close(); }},
                                                       });

    // Created before the date row, which takes it as an argument, though endFilterRow is what
    // finishes the row with it.
    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1), u"统计日期："_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"可以输入会员编号、姓名查询"_s);
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setToolTip(u"可以输入商品编码、名称查询"_s);
    addFilter(dates.row, u"会员编号："_s, AdvEdit1);
    addFilter(dates.row, u"商品编码："_s, AdvEdit2);
    endFilterRow(dates.row, BitBtn1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    CDS_Hyxf.setObjectName(u"CDS_Hyxf"_s);
    // Unit prices such as zhj and Dj are kept out of the footer sums; adding them over lines gives
    // no meaningful figure.
    grids::GridColumn price = unsummed(kit::moneyColumn(u"zhj"_s, u"售价"_s));
    DBGridEh1 =
        kit::grid(PageControl1, u"DBGridEh1"_s, &CDS_Hyxf,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140)),
                   kit::textColumn(u"DW_ID"_s, u"会员编号"_s), kit::textColumn(u"DW_Name"_s, u"会员姓名"_s),
                   kit::textColumn(u"InvoiceNO"_s, u"联系电话"_s), kit::textColumn(u"Car_NO"_s, u"车牌号码"_s),
                   kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), unsummed(kit::moneyColumn(u"Dj"_s, u"单价"_s)),
                   unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)), price, quantityColumn(u"sl"_s, u"数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"Chain_Name"_s, u"消费分店"_s)});
    PageControl1->addTab(DBGridEh1, u"会员消费明细"_s);
    CDS_Hyhz.setObjectName(u"CDS_Hyhz"_s);
    DBGridEh2 = kit::grid(PageControl1, u"DBGridEh2"_s, &CDS_Hyhz,
                          {kit::labelled(kit::textColumn(u"DW_ID"_s, u"会员编号"_s)),
                           kit::counted(kit::textColumn(u"DW_Name"_s, u"会员姓名"_s, 120)),
                           quantityColumn(u"xssl"_s, u"销售数量"_s), kit::moneyColumn(u"xsje"_s, u"销售总额"_s, 100)});
    PageControl1->addTab(DBGridEh2, u"会员消费汇总"_s);
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2}) {
        // The title is looked up when it is needed, not when the menu is made, so one lambda
        // serves both grids: with the first tab open it gives 会员消费明细.
        reportGridMenu(grid, [this] { return PageControl1->tabText(PageControl1->currentIndex()); });
    }

    auto *status = new QLabel(u"  F2-导出 F3-打印 Esc-退出"_s, this);
    status->setObjectName(u"RzStatusBar1"_s);
    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(dates.row);
    main->addWidget(PageControl1, 1);
    main->addWidget(status);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_MemberXF::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_MemberXF::BitBtn1Click);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_MemberXF::BitBtn1Click);

    U_Public::SetDBGrid(this);
    // Needs both grids with their columns in place, since it applies the saved layout to them.
    grids::restoreGridLayouts(*this, objectName());
    // Fills the screen on opening, for the month so far.
    BitBtn1Click();
}

// Both tabs are refreshed whichever is open, so changing tabs needs no query and the two show the
// same selection.
void TF_MemberXF::BitBtn1Click()
{
    const core::WaitCursor wait;
    // The fields are filled by position: days, member text, product text. The last two are both
    // strings, so swapping them would compile and search the wrong things.
    const MemberConsumptionFilter f{daysOf(dates), AdvEdit1->text(), AdvEdit2->text()};
    U_Public::Select_SQL(memberLinesSql(f), CDS_Hyxf);
    U_Public::Select_SQL(memberTotalsSql(f), CDS_Hyhz);
}

// Depends on the order of the addTab calls: index 0 is the line grid, any other index the totals.
grids::DataGrid *TF_MemberXF::gridInFront() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

void TF_MemberXF::ExportClick()
{
    U_Public::SaveExcel(gridInFront());
}

void TF_MemberXF::PrintClick()
{
    // The tab text is the print title, so the totals print as 会员消费汇总.
    U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
}

void TF_MemberXF::FormKeyDown(QKeyEvent *event)
{
    // Escape ends here and doesn't reach the base class; other keys are passed on.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_MemberXF::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the event, while the grids are sure to be there.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
