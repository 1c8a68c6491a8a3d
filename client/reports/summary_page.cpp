/*
 * Builds one tab of a summary report and keeps its list, key label, detail grid and bar chart in
 * step with the two datasets it owns. Merged rows enter through showSummary, which sorts them,
 * redraws the chart and then emits detailWanted. The receiver reads the current summary row, so
 * the cursor has to be placed before the signal goes out. The chart is drawn by walking the
 * summary dataset itself, with the same cursor that marks the current row.
 */
#include "reports/summary_page.h"

#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "reports/report_chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

SummaryPage::SummaryPage(const SummaryPageShape &shape, QWidget *parent) : QWidget(parent), m_shape(shape)
{
    summary.setObjectName(shape.summarySet);
    detail.setObjectName(shape.detailSet);
    pages = new QStackedWidget(this);

    auto *listPage = new QWidget(pages);
    summaryGrid = kit::grid(listPage, shape.summaryGrid, &summary, shape.summaryColumns);
    summaryGrid->setFrozenColumns(2);
    auto *detailPart = new QWidget(listPage);
    auto *heading = new QLabel(u"该商品进退明细"_s, detailPart);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setStyleSheet(u"color: blue"_s);
    keyLabel = new QLabel(detailPart);
    keyLabel->setObjectName(u"Label_key"_s);
    keyLabel->setStyleSheet(u"color: blue"_s);
    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(heading);
    headingRow->addSpacing(20);
    headingRow->addWidget(new QLabel(shape.keyCaption, detailPart));
    headingRow->addWidget(keyLabel, 1);
    detailGrid = kit::grid(detailPart, shape.detailGrid, &detail, shape.detailColumns);
    detailGrid->setFrozenColumns(2);
    auto *detailLayout = new QVBoxLayout(detailPart);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(headingRow);
    detailLayout->addWidget(detailGrid, 1);
    auto *split = new QSplitter(Qt::Vertical, listPage);
    split->addWidget(summaryGrid);
    split->addWidget(detailPart);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(split);

    auto *chartPage = new QWidget(pages);
    chart = new ReportChart(u"DBChart1"_s, shape.chartTitle, chartPage);
    byAmount = new QRadioButton(u"按总金额显示"_s, chartPage);
    byAmount->setObjectName(u"RadioButton3"_s);
    byAmount->setChecked(true);
    byQuantity = new QRadioButton(u"按总数量显示"_s, chartPage);
    byQuantity->setObjectName(u"RadioButton4"_s);
    auto *radios = new QHBoxLayout;
    radios->addWidget(byAmount);
    radios->addWidget(byQuantity);
    radios->addStretch();
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addLayout(radios);
    chartLayout->addWidget(chart, 1);

    // The order of these two calls fixes the page indexes showChart relies on: 0 is the list, 1
    // the chart.
    pages->addWidget(listPage);
    pages->addWidget(chartPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    // clicked fires once per user click; toggled would fire for both buttons of the pair and draw
    // the chart twice.
    connect(byAmount, &QRadioButton::clicked, this, &SummaryPage::redrawChart);
    connect(byQuantity, &QRadioButton::clicked, this, &SummaryPage::redrawChart);
    connect(summaryGrid, &QAbstractItemView::clicked, this, &SummaryPage::detailWanted);
}

void SummaryPage::showChart(bool chartPage)
{
    pages->setCurrentIndex(chartPage ? 1 : 0);
}

void SummaryPage::showSummary(const DataPacket &rows)
{
    summaryGrid->setUpdatesEnabled(false);
    summary.close();
    summary.loadPacket(rows);
    if (!summary.IsEmpty()) {
        summary.setIndex({{u"zje"_s, true}}, u"px"_s);
    }
    summaryGrid->setUpdatesEnabled(true);
    redrawChart();
    // With zje descending this is the row with the smallest net amount. The signal goes out for an
    // empty result too, so the receiver must cope with a summary that has no current row.
    summary.Last();
    emit detailWanted();
}

void SummaryPage::clearSummary()
{
    // No detailWanted is emitted on this path, so the detail lines and the key label have to be
    // emptied here as well.
    summary.close();
    chart->clearChart();
    detail.close();
    keyLabel->clear();
}

void SummaryPage::redrawChart()
{
    const core::WaitCursor wait;
    QList<ChartPoint> bars;
    if (summary.active()) {
        // The walk below moves the dataset's own cursor to the end. The row number is kept and set
        // again afterwards, so switching between amount and quantity does not change the user's
        // current row; 0 means there was none to return to.
        const int at = summary.RecNo();
        const QString value = byAmount->isChecked() ? u"zje"_s : m_shape.quantityField;
        for (summary.First(); !summary.Eof(); summary.Next()) {
            bars << ChartPoint{summary.FieldByName(m_shape.labelField).asString(),
                               summary.FieldByName(value).asFloat()};
        }
        if (at > 0) {
            summary.setRecNo(at);
        }
    }
    chart->showBars(bars);
}

} // namespace reports
