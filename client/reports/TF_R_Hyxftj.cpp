/*
 * Runs one filter bar over three pages of member consumption and queries only the page in front.
 * The filter widgets are read into a MemberBillFilter, a SQL builder turns it into a statement,
 * and U_Public::Select_SQL loads the page's data set. The first and last pages are pairs: when the
 * cursor moves in the bills, the lines below are loaded again by the bill's DJ_ID. Switching pages
 * runs no query, so a page keeps the rows of its own last query even when the filters have changed
 * since.
 */
#include "reports/TF_R_Hyxftj.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Shared by both grids of bill lines, so they show a bill alike. The unit price is unsummed
// because its total would mean nothing: 2 at 30.00 and 1 at 50.00 come to 110.00 in the total
// column, while the prices alone would add up to 80.00.
QList<grids::GridColumn> billLineColumns()
{
    return {kit::labelled(kit::textColumn(u"T_ID"_s, u"项目编号"_s)),
            kit::counted(kit::textColumn(u"T_Name"_s, u"项目名称"_s, 140)),
            kit::textColumn(u"lx"_s, u"消费类型"_s, 70),
            unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
            quantityColumn(u"sl"_s, u"消费数量/次数"_s, 90),
            kit::moneyColumn(u"zje"_s, u"合计"_s),
            kit::textColumn(u"tcyg"_s, u"提成员工"_s, 140)};
}

} // namespace

TF_R_Hyxftj::TF_R_Hyxftj(QWidget *parent) : reports::ReportTab(reports::GridLayouts::Kept, parent)
{
    setObjectName(u"F_R_Hyxftj"_s);
    setWindowTitle(u"会员消费统计"_s);
    // The callbacks ask for the grid and caption when a button is pressed, so the toolbar can be
    // made before the tabs exist.
    const kit::ToolRow tools = exportPrintQuit(
        *this, [this] { U_Public::SaveExcel(gridInFront()); },
        [this] { U_Public::PrintGrid(gridInFront(), pageCaption()); }, true, u"F6"_s, u"F5"_s);

    // Made before the date range, which takes the button as an argument.
    BitBtn1 = queryButton(this);
    dates = dateRange(this, BitBtn1, QDate::currentDate());
    branches = branchList(this, u"AdvComboBox1"_s);
    AdvEdit1 = searchField(this, u"AdvEdit1"_s, u"可以输入会员卡号、会员姓名、姓名简码查询"_s);
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    // filter() tells these two entries apart by position, so they must stay at 0 and 1, with the
    // member types from 2 on.
    AdvComboBox2->addItems({u"所有类型"_s, u"散客"_s});
    // Without a result the list keeps its two fixed entries and the page still works.
    if (const auto types = query::rows(u"SELECT M_T_Name FROM Member_Type ORDER BY id"_s)) {
        for (types->First(); !types->Eof(); types->Next()) {
            AdvComboBox2->addItem(types->FieldByName(u"M_T_Name").asString());
        }
    }
    CheckBox1 = new QCheckBox(u"只显示挂账记录"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    addFilter(dates.row, u"分店名称："_s, branches.box);
    addFilter(dates.row, u"会员卡号："_s, AdvEdit1);
    addFilter(dates.row, u"会员类型："_s, AdvComboBox2);
    dates.row->addWidget(CheckBox1);
    endFilterRow(dates.row, BitBtn1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    const grids::GridColumn points = quantityColumn(u"Consumption_Integral"_s, u"本次积分"_s);
    CDS_Hz.setObjectName(u"CDS_Hz"_s);
    DBGridEh1 =
        kit::grid(PageControl1, u"DBGridEh1"_s, &CDS_Hz,
                  {kit::labelled(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"车主姓名"_s)), kit::textColumn(u"CpNO"_s, u"车牌号码"_s),
                   kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140), kit::moneyColumn(u"YS"_s, u"消费金额"_s),
                   kit::moneyColumn(u"SS"_s, u"实收金额"_s), kit::moneyColumn(u"YH"_s, u"优惠金额"_s),
                   kit::moneyColumn(u"xj"_s, u"现金"_s), kit::moneyColumn(u"czk"_s, u"储值卡"_s),
                   kit::moneyColumn(u"xyk"_s, u"信用卡"_s), kit::moneyColumn(u"djq"_s, u"代金券"_s),
                   kit::moneyColumn(u"wx"_s, u"微信"_s), kit::moneyColumn(u"zfb"_s, u"支付宝"_s), points,
                   kit::moneyColumn(u"qk"_s, u"挂账金额"_s), kit::textColumn(u"tel"_s, u"联系电话"_s),
                   kit::textColumn(u"U_Name"_s, u"操作员"_s, 70), kit::textColumn(u"Chain_Name"_s, u"消费分店"_s),
                   kit::textColumn(u"BZ"_s, u"备注"_s, 150)});
    CDS_Hz_Mx.setObjectName(u"CDS_Hz_Mx"_s);
    DBGridEh2 = kit::grid(PageControl1, u"DBGridEh2"_s, &CDS_Hz_Mx, billLineColumns());
    // The order of the addTab calls is relied on elsewhere: BitBtn1Click and gridInFront go by
    // index 0, 1 and the rest, and the check box shows at index 1. DBGridEh1 must be assigned by
    // now, because billsWithLines compares against it.
    PageControl1->addTab(billsWithLines(DBGridEh1, DBGridEh2), u"消费汇总表"_s);

    CDS_Mx.setObjectName(u"CDS_Mx"_s);
    DBGridEh3 =
        kit::grid(PageControl1, u"DBGridEh3"_s, &CDS_Mx,
                  {kit::labelled(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"车主名称"_s)), kit::textColumn(u"CpNO"_s, u"车牌号码"_s),
                   kit::textColumn(u"Date_Time"_s, u"消费时间"_s, 140), kit::textColumn(u"T_ID"_s, u"项目编号"_s),
                   kit::textColumn(u"T_Name"_s, u"项目名称"_s, 140), kit::textColumn(u"lx"_s, u"消费类型"_s, 70),
                   unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)), quantityColumn(u"sl"_s, u"消费数量/次数"_s, 90),
                   kit::moneyColumn(u"zje"_s, u"合计"_s), kit::moneyColumn(u"cb"_s, u"成本"_s),
                   kit::moneyColumn(u"lr"_s, u"利润"_s), kit::textColumn(u"Chain_Name"_s, u"消费分店"_s),
                   kit::textColumn(u"tcyg"_s, u"提成员工"_s, 140)});
    PageControl1->addTab(DBGridEh3, u"消费明细"_s);

    CDS_Gz.setObjectName(u"CDS_Gz"_s);
    DBGridEh4 =
        kit::grid(PageControl1, u"DBGridEh4"_s, &CDS_Gz,
                  {kit::labelled(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"车主姓名"_s)), kit::textColumn(u"CpNO"_s, u"车牌号码"_s),
                   kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140), kit::moneyColumn(u"YS"_s, u"消费金额"_s),
                   kit::moneyColumn(u"YH"_s, u"优惠金额"_s), points, kit::moneyColumn(u"qk"_s, u"挂账金额"_s),
                   kit::textColumn(u"tel"_s, u"联系电话"_s), kit::textColumn(u"U_Name"_s, u"操作员"_s, 70),
                   kit::textColumn(u"Chain_Name"_s, u"消费分店"_s), kit::textColumn(u"BZ"_s, u"备注"_s, 150)});
    CDS_Gz_Mx.setObjectName(u"CDS_Gz_Mx"_s);
    DBGridEh5 = kit::grid(PageControl1, u"DBGridEh5"_s, &CDS_Gz_Mx, billLineColumns());
    PageControl1->addTab(billsWithLines(DBGridEh4, DBGridEh5), u"会员挂账统计"_s);
    // The menu goes on the main grid of each page; the caption is looked up when asked for, so it
    // is that of the page then in front.
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh3, DBGridEh4}) {
        gridMenu(grid, [this] { return pageCaption(); });
    }

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(dates.row);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_R_Hyxftj::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_R_Hyxftj::BitBtn1Click);
    // activated and clicked come from the user's own choice, not from changes made in code, so
    // filling a list or setting the box by program starts no query. Choosing the same entry again
    // does run it again.
    connect(branches.box, &QComboBox::activated, this, &TF_R_Hyxftj::BitBtn1Click);
    connect(AdvComboBox2, &QComboBox::activated, this, &TF_R_Hyxftj::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_R_Hyxftj::BitBtn1Click);
    // Hiding the box keeps its tick, and filter() reads it whichever page is in front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { CheckBox1->setVisible(page == 1); });
    // Keeps the lower grid on the current bill as the user moves through the upper one.
    connect(&CDS_Hz, &ClientDataSet::cursorMoved, this, [this] { loadLines(CDS_Hz, CDS_Hz_Mx); });
    connect(&CDS_Gz, &ClientDataSet::cursorMoved, this, [this] { loadLines(CDS_Gz, CDS_Gz_Mx); });
    // The first tab became current before currentChanged was connected, so the starting state is
    // set by hand.
    CheckBox1->setVisible(false);

    U_Public::SetDBGrid(this);
    // Needs the grids and the object name set above, as the layouts are restored under that name.
    grids::restoreGridLayouts(*this, objectName());
}

// Stacks the bills over their lines as one tab page. The grids were created under PageControl1 and
// move to the new page, which then owns them. Spare height is shared 3 to 2, so about 300 and 200
// of 500 pixels.
QWidget *TF_R_Hyxftj::billsWithLines(grids::DataGrid *bills, grids::DataGrid *lines)
{
    auto *page = new QWidget(PageControl1);
    bills->setParent(page);
    lines->setParent(page);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"  消费明细记录"_s, page));
    bar->addStretch();
    auto *exportLines = new QLabel(u"<a href=\"#\">导出数据</a>"_s, page);
    exportLines->setObjectName(bills == DBGridEh1 ? u"Label_Export1"_s : u"Label_Export2"_s);
    // The "#" target only makes the text a link, so that a click emits linkActivated; the captured
    // grid is the lower one, which the toolbar does not export.
    connect(exportLines, &QLabel::linkActivated, this, [lines] { U_Public::SaveExcel(lines); });
    bar->addWidget(exportLines);
    bar->addSpacing(8);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bills, 3);
    layout->addLayout(bar);
    layout->addWidget(lines, 2);
    return page;
}

// Takes a snapshot of the filter widgets without changing them; BitBtn1Click hands it to the
// builder of the page in front.
MemberBillFilter TF_R_Hyxftj::filter() const
{
    MemberBillFilter f;
    f.days = daysOf(dates);
    f.chainId = branches.chosen();
    f.search = AdvEdit1->text();
    // Index 0 leaves kind at its default. With two types in the table they sit at 2 and 3, and
    // index 3 gives OfType with the second type's name; memberType is set in that case alone.
    if (AdvComboBox2->currentIndex() == 1) {
        f.kind = MemberKind::WalkIn;
    } else if (AdvComboBox2->currentIndex() > 1) {
        f.kind = MemberKind::OfType;
        f.memberType = AdvComboBox2->currentText();
    }
    f.owingOnly = CheckBox1->isChecked();
    return f;
}

void TF_R_Hyxftj::BitBtn1Click()
{
    const core::WaitCursor wait;
    const MemberBillFilter f = filter();
    switch (PageControl1->currentIndex()) {
    case 0:
        U_Public::Select_SQL(memberBillsSql(f), CDS_Hz);
        // Loads the lines outright, so they follow the new result, even an empty one, without
        // depending on a cursor signal.
        loadLines(CDS_Hz, CDS_Hz_Mx);
        break;
    case 1:
        U_Public::Select_SQL(consumptionLinesSql(f), CDS_Mx);
        break;
    default:
        U_Public::Select_SQL(owingBillsSql(f), CDS_Gz);
        loadLines(CDS_Gz, CDS_Gz_Mx);
        break;
    }
}

// With no current bill the query still runs, with an empty bill number, so the lines of an earlier
// bill are not simply left standing. The checks come first because DJ_ID can be read only from an
// open set with a record.
void TF_R_Hyxftj::loadLines(ClientDataSet &bills, ClientDataSet &lines)
{
    const QString bill = bills.active() && !bills.IsEmpty() ? bills.FieldByName(u"DJ_ID").asString() : QString();
    U_Public::Select_SQL(billLinesSql(bill), lines);
}

// Uses the same index mapping as BitBtn1Click; the two must change together. On the paired pages
// it gives the bills, not the lines.
grids::DataGrid *TF_R_Hyxftj::gridInFront() const
{
    const int page = PageControl1->currentIndex();
    return page == 0 ? DBGridEh1 : page == 1 ? DBGridEh3 : DBGridEh4;
}

// The tab text doubles as the print title and the grid menu's caption, so renaming a tab changes
// these too.
QString TF_R_Hyxftj::pageCaption() const
{
    return PageControl1->tabText(PageControl1->currentIndex());
}
