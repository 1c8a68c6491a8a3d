/*
 * Sums the stock per warehouse and shows it as a grid or a pie chart, with a pivot on a second
 * tab. Query() loads CDS_hz and then calls DrawChart(), so both views come from the same rows and
 * switching between them needs no new query. A click on a measure button runs DrawChart() alone,
 * which rebuilds the slices from the rows already loaded. Without the cost right, the cost total
 * is hidden in the grid and its button is missing from the chart page.
 */
#include "inventory/TF_kc_kcfbqk.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "inventory/cost_right.h"
#include "inventory/stock_overview.h"
#include "inventory/stock_pivot.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_kc_kcfbqk::TF_kc_kcfbqk(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_kc_kcfbqk"_s);
    setWindowTitle(u"库存分布情况"_s);
    // Evaluated at the click and not here, where PageControl1, DBGridEh1 and Pivot are still null.
    // On the first tab it gives DBGridEh1 even while the chart is showing, so export and print
    // there work on the list.
    const auto gridInFront = [this] { return PageControl1->currentIndex() == 0 ? DBGridEh1 : Pivot->DBGrid; };
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"SpeedButton1", u"导出", {}, [gridInFront] { U_Public::SaveExcel(gridInFront()); }},
                   {u"SpeedButton2",
                    u"打印",
                    {},
                    [this, gridInFront] {
                        // The text of the front tab serves as the heading, so it matches the grid
                        // being printed.
                        U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
                    }},
                   {u"SpeedButton3", u"退出", {}, [this] { close(); }},
               });
    tools.buttons[0]->setToolTip(u"快捷键是：F2"_s);
    tools.buttons[1]->setToolTip(u"快捷键是：F3"_s);
    tools.buttons[2]->setToolTip(u"快捷键是：Esc"_s);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *summaryTab = new QWidget(PageControl1);
    BitBtn1 = new QPushButton(u"查询"_s, summaryTab);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    AdvComboBox1 =
        kit::filterList(summaryTab, u"AdvComboBox1"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { Query(); });
    RadioButton1 = new QRadioButton(u"表格显示"_s, summaryTab);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"图表显示"_s, summaryTab);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"仓库名称："_s, summaryTab));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(BitBtn1);
    filters->addSpacing(20);
    filters->addWidget(RadioButton1);
    filters->addWidget(RadioButton2);
    filters->addStretch();

    Pages = new QStackedWidget(summaryTab);
    CDS_hz = new ClientDataSet(this);
    CDS_hz->setObjectName(u"CDS_hz"_s);
    grids::GridColumn name = kit::textColumn(u"w_name"_s, u"仓库名称"_s, 140);
    name.footer = grids::FooterKind::Text;
    name.footerText = u"记录数："_s;
    grids::GridColumn quantity = kit::textColumn(u"zsl"_s, u"库存数量"_s, 90);
    quantity.alignment = Qt::AlignRight;
    quantity.footer = grids::FooterKind::Sum;
    DBGridEh1 = kit::grid(Pages, u"DBGridEh1"_s, CDS_hz,
                          {name, quantity, kit::moneyColumn(u"zcb"_s, u"库存总成本"_s, 110),
                           kit::moneyColumn(u"zje"_s, u"库存销售总值"_s, 110)});
    Pages->addWidget(DBGridEh1);
    // Only "zcb" is valued at cost; the sales value "zje" stays visible to everyone.
    inventory::hideCostColumns(DBGridEh1, {u"zcb"});

    auto *chartPage = new QWidget(Pages);
    // Qt makes radio buttons exclusive among those with the same parent. These three belong to
    // chartPage and the two view buttons to summaryTab, so choosing a measure leaves the choice of
    // view alone.
    RadioButton3 = new QRadioButton(u"按库存数量显示"_s, chartPage);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    RadioButton3->setChecked(true);
    RadioButton4 = new QRadioButton(u"按成本总值显示"_s, chartPage);
    RadioButton4->setObjectName(u"RadioButton4"_s);
    // Goes with the hidden "zcb" column: without the right the chart cannot be switched to costs
    // either.
    RadioButton4->setVisible(inventory::costsShown());
    RadioButton5 = new QRadioButton(u"按销售总值显示"_s, chartPage);
    RadioButton5->setObjectName(u"RadioButton5"_s);
    Series1 = new QPieSeries(this);
    auto *chart = new QChart;
    chart->setTitle(u"库存分布图表"_s);
    // The chart takes ownership of the series and the view below takes ownership of the chart;
    // Series1 is kept only so that DrawChart() can refill it.
    chart->addSeries(Series1);
    chart->legend()->setAlignment(Qt::AlignRight);
    DBChart1 = new QChartView(chart, chartPage);
    DBChart1->setObjectName(u"DBChart1"_s);
    auto *measures = new QHBoxLayout;
    measures->addWidget(RadioButton3);
    measures->addWidget(RadioButton4);
    measures->addWidget(RadioButton5);
    measures->addStretch();
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addLayout(measures);
    chartLayout->addWidget(DBChart1, 1);
    // Added second, so the chart is page 1 and the grid page 0, the numbers the RadioButton1
    // handler uses.
    Pages->addWidget(chartPage);

    auto *summaryLayout = new QVBoxLayout(summaryTab);
    summaryLayout->addLayout(filters);
    summaryLayout->addWidget(Pages, 1);
    PageControl1->addTab(summaryTab, u"库存分布情况"_s);

    Pivot = new inventory::StockPivot(PageControl1, u"DBGridEh2"_s, u"CDS_mx"_s);
    PageControl1->addTab(Pivot, u"库存分布明细"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_kc_kcfbqk::Query);
    // Watching one button of the exclusive pair is enough, as it toggles off when the other is
    // chosen.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { Pages->setCurrentIndex(on ? 0 : 1); });
    for (QRadioButton *r : {RadioButton3, RadioButton4, RadioButton5}) {
        // Uses clicked and not toggled, because a change of measure toggles two buttons and would
        // draw the chart twice.
        connect(r, &QRadioButton::clicked, this, &TF_kc_kcfbqk::DrawChart);
    }
    U_Public::SetDBGrid(this);
}

void TF_kc_kcfbqk::Query()
{
    const core::WaitCursor wait;
    const QString warehouse = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    U_Public::Select_SQL(inventory::warehouseSummarySql(warehouse, U_Public::Get_Selectck(AdvComboBox1)), *CDS_hz);
    // The slices are copies of the figures, so they have to be rebuilt after each load.
    DrawChart();
}

void TF_kc_kcfbqk::DrawChart()
{
    const core::WaitCursor wait;
    // Cleared before the check below, so an inactive dataset leaves an empty chart instead of old
    // slices.
    Series1->clear();
    if (!CDS_hz->active()) {
        return;
    }
    // Quantity is the fallback when neither the cost nor the sales button is checked.
    const QString measure = RadioButton4->isChecked() ? u"zcb"_s : RadioButton5->isChecked() ? u"zje"_s : u"zsl"_s;
    const DataPacket &rows = CDS_hz->packet();
    const int name = rows.fieldIndex(u"w_name");
    const int value = rows.fieldIndex(measure);
    // The total needs a pass of its own, since every label shows a share of the whole.
    double total = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        total += rows.number(r, value);
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double v = rows.number(r, value);
        // With values 30 and 10 the total is 40 and the first label ends in "75.0% 30.00". A total
        // of 0 gives shares of 0 instead of a division by zero.
        const double share = total != 0 ? v / total * 100 : 0;
        QPieSlice *slice = Series1->append(
            u"%1 %2% %3"_s.arg(rows.text(r, name)).arg(share, 0, 'f', 1).arg(QString::number(v, 'f', 2)), v);
        // The colours start again from the first when there are more warehouses than palette
        // entries.
        slice->setColor(U_Public::ys[size_t(r) % U_Public::ys.size()]);
        slice->setLabelVisible(true);
    }
}

void TF_kc_kcfbqk::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}
