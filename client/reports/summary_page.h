// One tab of a summary report: the summary list with its footer, the key of the current row and
// the bill lines behind it, and on a second page the bar chart of the summary with "按总金额显示"
// and "按总数量显示".
#pragma once

#include "grids/dataset_model.h"

#include <QWidget>
#include <client_dataset.h>

class QLabel;
class QRadioButton;
class QStackedWidget;

namespace grids {
class DataGrid;
}

namespace reports {

class ReportChart;

struct SummaryPageShape
{
    QString caption;                 // the tab
    QString summarySet, summaryGrid; // ClientDataSet1, DBGridEh2
    QList<grids::GridColumn> summaryColumns;
    QString detailSet, detailGrid; // CDS_Sphz_mx, DBGridEh5
    QList<grids::GridColumn> detailColumns;
    QString keyCaption; // "商品编号："
    QString keyField;   // what the key label shows: spid, splx, khmc, ygmc
    QString labelField; // what a bar is labelled with
    QString chartTitle;
    QString quantityField = QStringLiteral("zsl");
};

class SummaryPage : public QWidget
{
    Q_OBJECT

public:
    SummaryPage(const SummaryPageShape &shape, QWidget *parent);

    ClientDataSet summary, detail;
    grids::DataGrid *summaryGrid = nullptr;
    grids::DataGrid *detailGrid = nullptr;
    QLabel *keyLabel = nullptr;
    ReportChart *chart = nullptr;
    QRadioButton *byAmount = nullptr, *byQuantity = nullptr;
    QStackedWidget *pages = nullptr;

    void showChart(bool chartPage);
    // The merged rows, ordered by zje descending; the chart is redrawn and the last row is current.
    void showSummary(const DataPacket &rows);
    // A failed query: summary, chart and detail emptied.
    void clearSummary();
    void redrawChart();
    const SummaryPageShape &shape() const { return m_shape; }

signals:
    // The current summary row changed by a click, or a query ended: its lines are wanted.
    void detailWanted();

private:
    SummaryPageShape m_shape;
};

} // namespace reports
