/*
 * Reports sales per day or per month over a date range, as a grid with detail lines or as a line
 * chart. BitBtn1Click runs four queries over the same filter and merges them into one row per
 * period in ClientDataSet1, which both the grid and the chart read. RadioButton7Click redraws the
 * chart from those rows without asking the database again. Clicking a grid row passes its rq text
 * to two further queries that fill the part and service pages below. The Period given to the
 * constructor decides the names, the presets and how the rows are grouped.
 */
#include "reports/period_report.h"

#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "reports/report_chart.h"
#include "reports/report_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

// Both kinds of report share this layout. The widgets passed on as arguments have to be created
// before the calls that take them, whereas the lambdas read the members only when they run.
PeriodReport::PeriodReport(Period period, QWidget *parent) : ReportTab(parent), m_period(period)
{
    const bool daily = period == Period::Day;
    setObjectName(daily ? u"F_s_xsrb"_s : u"F_s_xsyb"_s);
    setWindowTitle(daily ? u"销售日报"_s : u"销售月报"_s);
    const kit::ToolRow tools = reportTools(
        *this, [this] { U_Public::SaveExcel(DBGridEh1); }, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });

    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    // The range opens on the current month so far, from its first day to today.
    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s, QDate(today.year(), today.month(), 1));
    DateTimePicker2 = kit::dateField(this, u"DateTimePicker2"_s, today);
    // datePresetButton receives the two date fields and the query button as pointers, so all three
    // must exist by now.
    BitBtn_More = daily ? kit::datePresetButton(this, DateTimePicker1, DateTimePicker2, BitBtn1) : monthlyPresets();
    AdvComboBox_czy = kit::loadedFilterList(
        this, u"AdvComboBox_czy"_s, u"所有操作员"_s,
        [](QComboBox *box) {
            // This dataset belongs to the shared data module, and the loop below moves its current
            // row, so code elsewhere cannot count on the position being kept.
            ClientDataSet &operators = *DM->CDS_Czy;
            // Without loaded operators no names are added, and the report can still be run for all
            // of them.
            if (!operators.active()) {
                return;
            }
            for (operators.First(); !operators.Eof(); operators.Next()) {
                box->addItem(operators.FieldByName(u"U_Name").asString());
            }
        },
        [this] { BitBtn1Click(); });
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"查询日期："_s, this));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(BitBtn_More);
    addFilter(filters, u"操作员："_s, AdvComboBox_czy);
    RadioButton1 = new QRadioButton(u"表格显示"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"图表显示"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    filters->addWidget(BitBtn1);
    filters->addSpacing(20);
    filters->addWidget(RadioButton1);
    filters->addWidget(RadioButton2);
    filters->addStretch();

    Notebook1 = new QStackedWidget(this);
    auto *listPage = new QWidget(Notebook1);
    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    // The field names are the link to periodRows. The columns wxje and mrje come from the service
    // queries for kinds 6 and 46 in BitBtn1Click, which pass the same names.
    DBGridEh1 = kit::grid(listPage, u"DBGridEh1"_s, &ClientDataSet1,
                          {kit::countedWithCaption(kit::textColumn(u"rq"_s, u"日期"_s, 90)),
                           kit::quantityColumn(u"xssl"_s, u"销售数量"_s), kit::moneyColumn(u"xsje"_s, u"销售金额"_s),
                           kit::moneyColumn(u"xscb"_s, u"销售成本"_s), kit::moneyColumn(u"xslr"_s, u"销售利润"_s),
                           kit::moneyColumn(u"wxje"_s, u"维修服务"_s), kit::moneyColumn(u"mrje"_s, u"美容服务"_s),
                           kit::moneyColumn(u"ysje"_s, u"应收金额"_s), kit::moneyColumn(u"ssje"_s, u"实收金额"_s),
                           kit::moneyColumn(u"yhje"_s, u"优惠金额"_s), kit::moneyColumn(u"qkje"_s, u"欠款金额"_s),
                           kit::moneyColumn(u"yfkje"_s, u"预付款支付"_s), kit::moneyColumn(u"xj"_s, u"现金支付"_s),
                           kit::moneyColumn(u"czk"_s, u"储值卡支付"_s), kit::moneyColumn(u"xyk"_s, u"银行卡支付"_s),
                           kit::moneyColumn(u"djq"_s, u"代金券支付"_s), kit::moneyColumn(u"jf"_s, u"积分支付"_s)});
    reportGridMenu(DBGridEh1, [this] { return windowTitle(); });
    Label4 = new QLabel(listPage);
    Label4->setObjectName(u"Label4"_s);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(u"当前日期："_s, listPage));
    periodRow->addWidget(Label4, 1);
    PageControl1 = new QTabWidget(listPage);
    PageControl1->setObjectName(u"PageControl1"_s);
    CDS_Mx.setObjectName(u"CDS_Mx"_s);
    // This page and the next stay without rows until a period is clicked in the upper grid. Unit
    // price and discount rate are left unsummed because adding them across lines gives no
    // meaningful figure; zje carries the total.
    DBGridEh4 = kit::grid(
        PageControl1, u"DBGridEh4"_s, &CDS_Mx,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
         kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 120), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
         kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
         kit::unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)), kit::quantityColumn(u"sl"_s, u"销售数量"_s),
         kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    DBGridEh4->setFrozenColumns(2);
    PageControl1->addTab(DBGridEh4, u"配件销售记录"_s);
    CDS_FwMx.setObjectName(u"CDS_FwMx"_s);
    DBGridEh8 = kit::grid(
        PageControl1, u"DBGridEh8"_s, &CDS_FwMx,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)), kit::textColumn(u"P_id"_s, u"维修项目代码"_s),
         kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 140), kit::unsummed(kit::moneyColumn(u"dj"_s, u"服务单价"_s)),
         kit::unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)), kit::quantityColumn(u"sl"_s, u"数量/次数"_s),
         kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    PageControl1->addTab(DBGridEh8, u"服务项目记录"_s);
    auto *detail = new QWidget(listPage);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(periodRow);
    detailLayout->addWidget(PageControl1, 1);
    auto *split = new QSplitter(Qt::Vertical, listPage);
    split->addWidget(DBGridEh1);
    split->addWidget(detail);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(split);

    auto *chartPage = new QWidget(Notebook1);
    Chart1 = new ReportChart(u"Chart1"_s, daily ? u"销售日报图表"_s : u"销售月报图表"_s, chartPage);
    // Radio buttons with the same parent exclude each other. This pair belongs to chartPage and
    // the table/chart pair to the tab itself, so choosing a measure does not change the page;
    // giving all four one parent would join them into a single group.
    RadioButton7 = new QRadioButton(u"按销售总额显示"_s, chartPage);
    RadioButton7->setObjectName(u"RadioButton7"_s);
    RadioButton7->setChecked(true);
    RadioButton8 = new QRadioButton(u"按销售利润显示"_s, chartPage);
    RadioButton8->setObjectName(u"RadioButton8"_s);
    auto *radios = new QHBoxLayout;
    radios->addWidget(RadioButton7);
    radios->addWidget(RadioButton8);
    radios->addStretch();
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addLayout(radios);
    chartLayout->addWidget(Chart1, 1);
    // The order fixes the page numbers used by the radio buttons below: 0 is the list and 1 is the
    // chart.
    Notebook1->addWidget(listPage);
    Notebook1->addWidget(chartPage);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(Notebook1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &PeriodReport::BitBtn1Click);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &PeriodReport::DBGridEh1CellClick);
    // Both buttons share one slot, which looks at RadioButton7 to tell which measure is wanted.
    // clicked is not emitted by setChecked, so the initial setting above draws nothing.
    connect(RadioButton7, &QRadioButton::clicked, this, &PeriodReport::RadioButton7Click);
    connect(RadioButton8, &QRadioButton::clicked, this, &PeriodReport::RadioButton7Click);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Notebook1->setCurrentIndex(0); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { Notebook1->setCurrentIndex(1); });

    finishGrids(true);
}

// Builds the preset button of the monthly report. The menu is a child of the button and goes away
// with it.
QPushButton *PeriodReport::monthlyPresets()
{
    auto *button = new QPushButton(u"…"_s, this);
    button->setObjectName(u"BitBtn_More"_s);
    button->setToolTip(u"更多查询"_s);
    button->setFixedWidth(24);
    auto *menu = new QMenu(button);
    // The position of a caption is the number handed to monthlyPreset, so reordering the captions
    // alone would make them select the wrong ranges.
    const QString captions[] = {u"本月"_s, u"上月"_s, u"本年"_s, u"所有"_s};
    for (int preset = 0; preset < 4; ++preset) {
        // `preset` is captured by value because the loop variable is gone when the action runs.
        // The current date is read at the click, so "本月" is right even in a tab opened last month.
        menu->addAction(captions[preset], this, [this, preset] {
            const DayRange span = monthlyPreset(preset, QDate::currentDate());
            DateTimePicker1->setDate(span.from);
            DateTimePicker2->setDate(span.to);
            // Pressing the button in code takes the same path as a user's click, including the
            // date check.
            BitBtn1->click();
        });
    }
    connect(button, &QPushButton::clicked, button,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

// Reloads the summary rows and redraws the chart. A range of a single day is accepted; an end
// before the start is reported and leaves the previous result as it was.
void PeriodReport::BitBtn1Click()
{
    const DayRange days{DateTimePicker1->date(), DateTimePicker2->date()};
    if (days.to < days.from) {
        core::dialogs().inform(startAfterEnd, u"系统信息"_s);
        return;
    }
    const core::WaitCursor wait;
    // Entry 0 is "所有操作员" and passes an empty operator name.
    PeriodFilter f{m_period, days, AdvComboBox_czy->currentIndex() > 0 ? AdvComboBox_czy->currentText() : QString()};
    ClientDataSet parts, money, repair, carCare;
    // The && chain stops at the first query that fails. All four are needed because every summary
    // row combines their figures, and a partial set would show zeros that look like real results.
    const bool loaded = U_Public::Select_SQL(periodPartSalesSql(f), parts) &&
                        U_Public::Select_SQL(periodMoneySql(f), money) &&
                        U_Public::Select_SQL(periodServiceSql(f, 6, u"wxje"_s), repair) &&
                        U_Public::Select_SQL(periodServiceSql(f, 46, u"mrje"_s), carCare);
    // Grid and chart are emptied together so that neither keeps showing the previous range.
    if (!loaded) {
        ClientDataSet1.close();
        Chart1->clearChart();
        return;
    }
    // The packets are told apart by their position: part sales, money, repair, car care.
    ClientDataSet1.loadPacket(
        periodRows(m_period, days, {parts.packet(), money.packet(), repair.packet(), carCare.packet()}));
    // The chart is redrawn even while the list page is in front, so switching pages needs no
    // further work.
    RadioButton7Click();
}

// Draws one point per period, sales amount or profit, and serves both radio buttons as well as the
// end of a query. It walks ClientDataSet1 itself, so the grid's current row moves with it.
void PeriodReport::RadioButton7Click()
{
    const core::WaitCursor wait;
    QList<ChartPoint> points;
    if (ClientDataSet1.active()) {
        const QString value = RadioButton7->isChecked() ? u"xsje"_s : u"xslr"_s;
        for (ClientDataSet1.First(); !ClientDataSet1.Eof(); ClientDataSet1.Next()) {
            points << ChartPoint{ClientDataSet1.FieldByName(u"rq").asString(),
                                 ClientDataSet1.FieldByName(value).asFloat()};
        }
        // The walk ends past the last row; going back to the first gives the grid a current row
        // again.
        ClientDataSet1.First();
    }
    // With the dataset closed the list is empty, and the chart is given no points.
    Chart1->showLine(points);
}

void PeriodReport::DBGridEh1CellClick()
{
    if (!ClientDataSet1.active() || ClientDataSet1.IsEmpty()) {
        Label4->clear();
        CDS_Mx.close();
        return;
    }
    const core::WaitCursor wait;
    // The text is both the caption and the key of the two detail queries: a day in the daily
    // report, a month in the monthly one.
    const QString rq = ClientDataSet1.FieldByName(u"rq").asString();
    Label4->setText(rq);
    // The two detail queries are independent, unlike the chain in BitBtn1Click: if one fails, its
    // own page is closed and the other is still filled.
    if (!U_Public::Select_SQL(periodPartLinesSql(rq), CDS_Mx)) {
        CDS_Mx.close();
    }
    if (!U_Public::Select_SQL(periodServiceLinesSql(rq), CDS_FwMx)) {
        CDS_FwMx.close();
    }
}

} // namespace reports
