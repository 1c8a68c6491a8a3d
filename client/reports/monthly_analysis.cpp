/*
 * Shows one row per part with its quantity and amount for each month of the current year, for
 * purchases or for sales depending on the side given to the constructor. The filter widgets lead
 * to BitBtn1Click, which gathers them into a SummaryFilter, runs the grouped query and loads the
 * pivoted rows into ClientDataSet1. The grid displays that dataset, and N1Click charts its current
 * row, so a chart needs a successful query first. The chosen category is held in SelectID, apart
 * from the text shown for it.
 */
#include "reports/monthly_analysis.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "reports/TF_p_jjfx_tb.h"
#include "reports/category_choice.h"
#include "reports/counterparty_box.h"
#include "reports/report_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The field names must match those monthlyPartRows creates: sl1 to sl12 and je1 to je12 beside the
// totals zsl and zje.
QList<grids::GridColumn> analysisColumns()
{
    QList<grids::GridColumn> columns{kit::labelled(kit::textColumn(u"spid"_s, u"商品信息|商品编码"_s)),
                                     kit::counted(kit::textColumn(u"spmc"_s, u"商品信息|商品名称"_s, 140)),
                                     kit::textColumn(u"dw"_s, u"商品信息|单位"_s, 40),
                                     kit::textColumn(u"gg"_s, u"商品信息|规格"_s),
                                     kit::quantityColumn(u"zsl"_s, u"本年总额|数量"_s),
                                     kit::moneyColumn(u"zje"_s, u"本年总额|金额"_s)};
    const int thisMonth = QDate::currentDate().month();
    for (int m = 1; m <= 12; ++m) {
        grids::GridColumn sl = kit::quantityColumn(u"sl%1"_s.arg(m), monthCaption(m) + u"|数量"_s);
        grids::GridColumn je = kit::moneyColumn(u"je%1"_s.arg(m), monthCaption(m) + u"|金额"_s);
        // Months still to come are hidden rather than left out: in May the columns of June to
        // December exist but do not show.
        if (m > thisMonth) {
            sl = kit::hidden(sl);
            je = kit::hidden(je);
        }
        columns << sl << je;
    }
    return columns;
}

} // namespace

MonthlyAnalysis::MonthlyAnalysis(MonthlySide side, QWidget *parent) : ReportTab(parent), m_side(side)
{
    const bool purchases = side == MonthlySide::Purchases;
    setObjectName(purchases ? u"F_p_jhyfx"_s : u"F_s_xsyfx"_s);
    setWindowTitle(purchases ? u"商品进货月分析"_s : u"商品销售月分析"_s);
    auto *chartMenu = new QMenu(this);
    chartMenu->addAction(u"按金额显示"_s, this, [this] { N1Click(0); });
    chartMenu->addAction(u"按数量显示"_s, this, [this] { N1Click(1); });
    // The grid does not exist yet at this point. The lambdas capture `this` and read DBGridEh2
    // when the button is pressed, by which time it has been created.
    const kit::ToolRow tools = reportTools(
        *this, [this] { U_Public::SaveExcel(DBGridEh2); }, [this] { U_Public::PrintGrid(DBGridEh2, windowTitle()); },
        kit::Tool{u"Button4", u"图表分析", {}, [] {}});
    // Button4 has an empty action of its own because its click opens a menu, connected below.
    // Index 2 relies on the extra tool following export and print in the row.
    QAbstractButton *chartButton = tools.buttons[2];
    connect(chartButton, &QAbstractButton::clicked, this,
            [chartButton, chartMenu] { chartMenu->popup(chartButton->mapToGlobal(QPoint(0, chartButton->height()))); });

    BitBtn1 = queryButton(this);
    const ChoiceBox category = choiceBox(this, u"splx"_s, u"商品类型"_s);
    splx = category.edit;
    SpeedButton1 = category.button;
    AdvComboBox_ck =
        kit::filterList(this, u"AdvComboBox_ck"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { BitBtn1Click(); });
    counterparty = purchases ? new CounterpartyBox(this, Counterparties::Suppliers, u"AdvEditBtn_ghs"_s,
                                                   u"SpeedButton2"_s, u"可以输入供货商编号、名称、简码查询"_s)
                             : new CounterpartyBox(this, Counterparties::Customers, u"khmc"_s, u"SpeedButton2"_s,
                                                   u"可以输入客户编号、名称、简码查询"_s);
    partText = new QLineEdit(this);
    partText->setObjectName(purchases ? u"AdvEdit_cx"_s : u"AdvEdit1"_s);
    partText->setToolTip(u"也可以输入相关信息进行查询"_s);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"商品类型："_s, this));
    filters->addLayout(category.row);
    addFilter(filters, u"仓库名称："_s, AdvComboBox_ck);
    addFilter(filters, purchases ? u"供货商名称："_s : u"客户名称："_s, counterparty);
    addFilter(filters, u"商品信息："_s, partText);
    endFilterRow(filters, BitBtn1);

    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    DBGridEh2 = kit::grid(this, u"DBGridEh2"_s, &ClientDataSet1, analysisColumns());
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack, which works because exec() returns only after it has closed.
    // The position arrives in viewport coordinates, hence the mapping through the viewport.
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(DBGridEh2);
        QMenu *chart = menu.addMenu(u"图表分析"_s);
        chart->addAction(u"按金额"_s, this, [this] { N1Click(0); });
        chart->addAction(u"按数量"_s, this, [this] { N1Click(1); });
        menu.addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh2); });
        menu.addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh2, windowTitle()); });
        menu.exec(DBGridEh2->viewport()->mapToGlobal(at));
    });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(DBGridEh2, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &MonthlyAnalysis::BitBtn1Click);
    connect(partText, &QLineEdit::returnPressed, this, &MonthlyAnalysis::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &MonthlyAnalysis::chooseCategory);
    connect(counterparty, &CounterpartyBox::blankEnter, this, &MonthlyAnalysis::BitBtn1Click);
    // After a choice the purchase side keeps the focus in the counterparty field, while the sales
    // side moves on to the part text.
    connect(counterparty, &CounterpartyBox::chosen, this, [this, purchases] {
        BitBtn1Click();
        (purchases ? counterparty->edit : partText)->setFocus();
    });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { N1Click(0); });
    finishGrids(false);
}

// Cancelling leaves the old category and the old rows in place. The text and the codes must be set
// together, because the query filters on SelectID and does not look at splx.
void MonthlyAnalysis::chooseCategory()
{
    const std::optional<CategoryChoice> chosen = choosePartCategory(this);
    if (!chosen) {
        return;
    }
    splx->setText(chosen->text);
    SelectID = chosen->codes;
    BitBtn1Click();
    partText->setFocus();
}

void MonthlyAnalysis::BitBtn1Click()
{
    const core::WaitCursor wait;
    SummaryFilter f;
    // Entry 0 stands for all warehouses, so the name stays empty there and no single warehouse is
    // asked for.
    if (AdvComboBox_ck->currentIndex() > 0) {
        f.warehouse = AdvComboBox_ck->currentText();
    }
    // The complete list of names is passed even when one warehouse is picked; it starts at 1 to
    // leave out the "所有仓库" entry.
    for (int i = 1; i < AdvComboBox_ck->count(); ++i) {
        f.warehouses << AdvComboBox_ck->itemText(i);
    }
    f.counterparty = counterparty->text();
    f.partText = partText->text();
    f.categoryCodes = SelectID;
    ClientDataSet groups;
    // On failure the dataset is closed, so figures from an earlier query do not remain under the
    // new filters and N1Click has nothing to chart.
    if (!U_Public::Select_SQL(monthlyPartsSql(m_side, QDate::currentDate().year(), f), groups)) {
        ClientDataSet1.close();
        return;
    }
    // Turns the groups per month into columns: a part with quantity 2 in March and 3 in May
    // becomes one row with sl3 = 2, sl5 = 3 and zsl = 5.
    ClientDataSet1.loadPacket(monthlyPartRows(m_side, groups.packet()));
    ClientDataSet1.First();
}

void MonthlyAnalysis::N1Click(int tag)
{
    if (!ClientDataSet1.active() || ClientDataSet1.IsEmpty()) {
        return;
    }
    QList<ChartPoint> points;
    // All twelve months are read, hidden columns included. Months without movement hold the zero
    // that monthlyPartRows put there, so the chart always has twelve points.
    for (int m = 1; m <= 12; ++m) {
        const QString field = (tag == 0 ? u"je%1"_s : u"sl%1"_s).arg(m);
        points << ChartPoint{monthLabel(m), ClientDataSet1.FieldByName(field).asFloat()};
    }
    showChartWindow(this, u"商品月分析图(商品名称："_s + ClientDataSet1.FieldByName(u"spmc").asString() + u")"_s,
                    points);
}

} // namespace reports
