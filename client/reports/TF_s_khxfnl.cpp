/*
 * Ranks customers or customer categories by their purchases and lists the sales lines behind them,
 * on three tabs with one dataset each. A search queries just the tab in front. The two ranking
 * tabs pass the result through mergeCustomerRanking, sort it and redraw their chart from the same
 * rows; the lines tab loads its dataset directly. Each ranking tab is a stack of grid and chart,
 * and one pair of radio buttons switches both stacks together.
 */
#include "reports/TF_s_khxfnl.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "reports/counterparty_box.h"
#include "reports/customer_ranking.h"
#include "reports/report_chart.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// The values equal the tab positions, so the tabs have to be added in this order. ByCustomer and
// ByCategory (0 and 1) also index pages, charts and byAmount; Lines (2) lies outside those arrays
// and must not be used with them.
enum Page { ByCustomer, ByCategory, Lines };
// Serves as the start text of the category box and as the node text that chooseCategory takes for
// no restriction, so it has to match the tree's caption exactly.
const QString allCustomers = u"所有客户"_s;

// Both ranking grids share these columns and differ in the first one alone. Sorting and charts
// rely on zje, and the quantity chart on zsl, so renaming either field affects BitBtn1Click and
// redrawChart too.
QList<grids::GridColumn> rankingColumns(const QString &field, const QString &title)
{
    return {kit::labelled(kit::textColumn(field, title, 160)), kit::quantityColumn(u"xssl"_s, u"销售数量"_s),
            kit::moneyColumn(u"xsje"_s, u"销售总额"_s),        kit::quantityColumn(u"thsl"_s, u"退货数量"_s),
            kit::moneyColumn(u"thje"_s, u"退货总额"_s),        kit::quantityColumn(u"zsl"_s, u"数量合计"_s),
            kit::moneyColumn(u"zje"_s, u"金额合计"_s),         kit::moneyColumn(u"cb"_s, u"销售成本"_s),
            kit::moneyColumn(u"lr"_s, u"销售利润"_s)};
}

} // namespace

TF_s_khxfnl::TF_s_khxfnl(QWidget *parent) : ReportTab(parent)
{
    setObjectName(u"F_s_khxfnl"_s);
    setWindowTitle(u"客户消费能力排行"_s);
    // Looks the grid up when a tool is used, not now: the tab widget and the grids don't exist
    // yet. The array order has to follow the tab order.
    const auto gridInFront = [this] {
        grids::DataGrid *shown[] = {DBGridEh1, DBGridEh2, DBGridEh3};
        return shown[PageControl1->currentIndex()];
    };
    const kit::ToolRow tools = reportTools(
        *this, [gridInFront] { U_Public::SaveExcel(gridInFront()); },
        [this, gridInFront] {
            U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
        });

    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1));
    const ChoiceBox category = choiceBox(this, u"AdvEditBtn1"_s, allCustomers);
    AdvEditBtn1 = category.edit;
    SpeedButton1 = category.button;
    customer = new CounterpartyBox(this, Counterparties::Customers, u"AdvEditBtn2"_s, u"SpeedButton2"_s,
                                   u"可以输入客户编号、名称、简码查询"_s);
    // These two have the tab itself as parent and the amount and quantity buttons have their chart
    // page, so Qt keeps each pair exclusive on its own.
    RadioButton1 = new QRadioButton(u"表格显示"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"图表显示"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    QHBoxLayout *filters = dates.row;
    filters->addWidget(new QLabel(u"客户类型："_s, this));
    filters->addLayout(category.row);
    addFilter(filters, u"客户信息："_s, customer);
    filters->addWidget(BitBtn1);
    filters->addSpacing(20);
    filters->addWidget(RadioButton1);
    filters->addWidget(RadioButton2);
    filters->addStretch();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    ClientDataSet3.setObjectName(u"ClientDataSet3"_s);
    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    ClientDataSet2.setObjectName(u"ClientDataSet2"_s);
    const QString captions[] = {u"按客户排行"_s, u"按客户类型排行"_s};
    // Tab 0 shows ClientDataSet3 and tab 1 ClientDataSet1; the numbers in the names don't follow
    // the tabs. BitBtn1Click and redrawChart repeat this pairing and have to change with it.
    ClientDataSet *sets[] = {&ClientDataSet3, &ClientDataSet1};
    for (int p = 0; p < 2; ++p) {
        pages[p] = new QStackedWidget(PageControl1);
        grids::DataGrid *grid =
            kit::grid(pages[p], p == 0 ? u"DBGridEh1"_s : u"DBGridEh2"_s, sets[p],
                      p == 0 ? rankingColumns(u"khmc"_s, u"客户名称"_s) : rankingColumns(u"khlx"_s, u"客户类型"_s));
        reportGridMenu(grid, [this] { return PageControl1->tabText(PageControl1->currentIndex()); });
        (p == 0 ? DBGridEh1 : DBGridEh2) = grid;
        auto *chartPage = new QWidget(pages[p]);
        charts[p] = new ReportChart(u"DBChart%1"_s.arg(p + 1), u"客户汇总图表"_s, chartPage);
        byAmount[p] = new QRadioButton(u"按总金额显示"_s, chartPage);
        byAmount[p]->setChecked(true);
        // Not kept in a member: redrawChart takes an unchecked byAmount to mean quantity.
        auto *byQuantity = new QRadioButton(u"按总数量显示"_s, chartPage);
        auto *radios = new QHBoxLayout;
        radios->addWidget(byAmount[p]);
        radios->addWidget(byQuantity);
        radios->addStretch();
        auto *chartLayout = new QVBoxLayout(chartPage);
        chartLayout->setContentsMargins(0, 0, 0, 0);
        chartLayout->addLayout(radios);
        chartLayout->addWidget(charts[p], 1);
        // The grid has to go in first: the display switch below uses index 0 for the grid and 1
        // for the chart.
        pages[p]->addWidget(grid);
        pages[p]->addWidget(chartPage);
        PageControl1->addTab(pages[p], captions[p]);
        // p is captured by value, so each button keeps the page it was made for after the loop
        // moves on.
        connect(byAmount[p], &QRadioButton::clicked, this, [this, p] { redrawChart(p); });
        connect(byQuantity, &QRadioButton::clicked, this, [this, p] { redrawChart(p); });
    }
    DBGridEh3 =
        kit::grid(PageControl1, u"DBGridEh3"_s, &ClientDataSet2,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
                   kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 120), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
                   kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::unsummed(kit::moneyColumn(u"Dj"_s, u"单价"_s)),
                   kit::unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)),
                   kit::quantityColumn(u"sl"_s, u"销售数量"_s), kit::moneyColumn(u"zje"_s, u"总金额"_s),
                   kit::moneyColumn(u"lr"_s, u"利润"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    PageControl1->addTab(DBGridEh3, u"客户消费明细"_s);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_s_khxfnl::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_s_khxfnl::chooseCategory);
    connect(customer, &CounterpartyBox::chosen, this, [this] {
        BitBtn1Click();
        customer->edit->setFocus();
    });
    connect(customer, &CounterpartyBox::blankEnter, this, &TF_s_khxfnl::BitBtn1Click);
    const auto display = [this] {
        // Switches both ranking tabs at once, so the choice still holds when the user changes
        // tabs. Nothing is queried, as the chart is already drawn by the last search.
        for (QStackedWidget *p : pages) {
            p->setCurrentIndex(RadioButton2->isChecked() ? 1 : 0);
        }
    };
    connect(RadioButton1, &QRadioButton::clicked, this, display);
    connect(RadioButton2, &QRadioButton::clicked, this, display);
    // The lines tab has no chart, so the grid and chart buttons are hidden while it is in front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        RadioButton1->setVisible(page != Lines);
        RadioButton2->setVisible(page != Lines);
    });
    finishGrids(true);
}

// Lets the user pick a node of the customer category tree in a modal dialog, then stores the
// filter text and searches again. Cancelling returns before anything is changed.
void TF_s_khxfnl::chooseCategory()
{
    QDialog drop(this);
    drop.setObjectName(u"F_Report_khlx"_s);
    drop.setWindowTitle(u"客户类型"_s);
    auto *tree = new QTreeWidget(&drop);
    tree->setObjectName(u"RzTreeView1"_s);
    tree->setHeaderHidden(true);
    U_Public::LoadTree_Khlx(tree);
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
    auto *buttons = new QDialogButtonBox(&drop);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &drop, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &drop, &QDialog::reject);
    // A double click accepts at once, as the confirm button does.
    connect(tree, &QTreeWidget::itemDoubleClicked, &drop, &QDialog::accept);
    auto *layout = new QVBoxLayout(&drop);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    if (core::dialogs().exec(drop) != QDialog::Accepted) {
        return;
    }
    SelectKHID.clear();
    QTreeWidgetItem *node = tree->currentItem();
    if (!node) {
        return;
    }
    AdvEditBtn1->setText(node->text(0));
    // For the node of all customers SelectKHID stays empty, as cleared above.
    if (node->text(0) != allCustomers) {
        const TTree_NodeDate *own = SystemCell::nodeData(node);
        // Joins GetString's text for the node with the node's own quoted number, then cuts the
        // first character, the leading comma. If GetString returns nothing and the number is 12,
        // the joined text is a comma and the quoted 12, and just the quoted 12 remains. A node
        // without data contributes a quoted empty string.
        SelectKHID = (U_Public::GetString(node) + u","_s + sql::quoted(own ? own->Num : QString())).mid(1);
    }
    BitBtn1Click();
    AdvEditBtn1->setFocus();
}

// Loads the tab in front with the current filters; the other two keep what they loaded last. A
// failed query closes the tab's dataset, so old rows don't pass for the new result.
void TF_s_khxfnl::BitBtn1Click()
{
    const core::WaitCursor wait;
    const CustomerRankingFilter f{daysOf(dates), customer->text(), SelectKHID};
    const int page = PageControl1->currentIndex();
    // Has to return here, because the code below indexes charts with the page and there is no
    // entry for the lines.
    if (page == Lines) {
        if (!U_Public::Select_SQL(customerRankingLinesSql(f), ClientDataSet2)) {
            ClientDataSet2.close();
        }
        return;
    }
    ClientDataSet &target = page == ByCustomer ? ClientDataSet3 : ClientDataSet1;
    const CustomerRanking ranking = page == ByCustomer ? CustomerRanking::ByCustomer : CustomerRanking::ByCategory;
    ClientDataSet groups;
    if (!U_Public::Select_SQL(customerRankingSql(ranking, f), groups)) {
        target.close();
        // The chart holds its own copy of the bars, so closing the dataset alone would leave the
        // old ones on screen.
        charts[page]->clearChart();
        return;
    }
    target.close();
    target.loadPacket(mergeCustomerRanking(ranking, groups.packet()));
    if (!target.IsEmpty()) {
        // Sorts on the total amount before the redraw, which walks the rows in index order; that
        // way the bars come in the same order as the grid's rows.
        target.setIndex({{u"zje"_s, true}}, u"px"_s);
    }
    redrawChart(page);
}

// Draws from the rows already loaded, without a query; page has to be 0 or 1. For page 1 with
// quantity chosen it takes khlx as label and zsl as value from ClientDataSet1. A closed or empty
// dataset gives a chart without bars.
void TF_s_khxfnl::redrawChart(int page)
{
    ClientDataSet &rows = page == ByCustomer ? ClientDataSet3 : ClientDataSet1;
    const QString label = page == ByCustomer ? u"khmc"_s : u"khlx"_s;
    const QString value = byAmount[page]->isChecked() ? u"zje"_s : u"zsl"_s;
    QList<ChartPoint> bars;
    if (rows.active()) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            bars << ChartPoint{rows.FieldByName(label).asString(), rows.FieldByName(value).asFloat()};
        }
        // The walk ends behind the last row, so the cursor is put back on the first one for the
        // grid.
        rows.First();
    }
    charts[page]->showBars(bars);
}
