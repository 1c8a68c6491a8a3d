// Loading 100 000 rows x 20 columns into a ClientDataSet and showing them in a DataGrid under the
// offscreen platform: model reset, first paint, scroll to the end and a title-click sort, each
// beside its floor (the dataset load alone; a QTableView over a trivial model of the same size).
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100000;
constexpr int fieldCount = 20;

// Ten text and ten number columns (currency and float alternating), as a parts list has.
const DataPacket &samplePacket()
{
    static const DataPacket packet = [] {
        QList<FieldDef> fields;
        for (int c = 0; c < fieldCount; ++c) {
            if (c % 2 == 0)
                fields << FieldDef{u"T%1"_s.arg(c), FieldType::String, 40};
            else
                fields << FieldDef{u"N%1"_s.arg(c), c % 4 == 1 ? FieldType::Currency : FieldType::Float, 0};
        }
        DataPacket p(fields);
        p.reserveRows(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            const int row = p.appendRow();
            for (int c = 0; c < fieldCount; ++c) {
                if (c % 2 == 0)
                    p.setText(row, c, u"配件%1-%2"_s.arg((r * 7919) % rowCount).arg(c));
                else if (c % 4 == 1)
                    p.setCurrency(row, c, Currency::fromUnits(qint64(r) * 1234 % 9999991));
                else
                    p.setNumber(row, c, (r % 1000) * 0.25);
            }
        }
        return p;
    }();
    return packet;
}

QList<grids::GridColumn> sampleColumns()
{
    QList<grids::GridColumn> columns;
    for (const FieldDef &f : samplePacket().fields()) {
        grids::GridColumn c{f.name, f.name, 70, true, {}, {}, grids::FooterKind::None, {}};
        if (f.type != FieldType::String) {
            c.footer = grids::FooterKind::Sum;
            c.displayFormat = u"#,##0.00"_s;
        }
        columns << c;
    }
    return columns;
}

void pump()
{
    QCoreApplication::processEvents();
}

// Floor: the dataset load alone.
void BM_DataSetLoad(benchmark::State &state)
{
    for (auto _ : state) {
        ClientDataSet ds;
        ds.loadPacket(samplePacket());
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}
BENCHMARK(BM_DataSetLoad)->Unit(benchmark::kMillisecond);

// Load, model reset and first paint of the set-up grid.
void BM_GridLoadAndFirstPaint(benchmark::State &state)
{
    QWidget form;
    auto *grid = new grids::DataGrid(&form);
    grid->setColumns(sampleColumns());
    U_Public::SetDBGrid(&form);
    form.resize(1200, 800);
    grid->resize(1200, 800);
    ClientDataSet ds;
    grid->setDataSet(&ds);
    form.show();
    pump();
    for (auto _ : state) {
        ds.loadPacket(samplePacket());
        grid->grab(); // paints cells, titles, indicator and footer
    }
}
BENCHMARK(BM_GridLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

class TrivialModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return m_rows; }
    int columnCount(const QModelIndex & = {}) const override { return columnCount_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() + index.column()) : QVariant();
    }
    void reset(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    static constexpr int columnCount_ = fieldCount;
    int m_rows = 0;
};

// Floor: a plain QTableView over a trivial model, reset and painted.
void BM_PlainViewResetAndFirstPaint(benchmark::State &state)
{
    TrivialModel model;
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(17);
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    pump();
    for (auto _ : state) {
        model.reset(0);
        model.reset(rowCount);
        view.grab();
    }
}
BENCHMARK(BM_PlainViewResetAndFirstPaint)->Unit(benchmark::kMillisecond);

struct ShownGrid
{
    QWidget form;
    grids::DataGrid *grid = new grids::DataGrid(&form);
    ClientDataSet ds;
    ShownGrid()
    {
        grid->setColumns(sampleColumns());
        U_Public::SetDBGrid(&form);
        form.resize(1200, 800);
        grid->resize(1200, 800);
        ds.loadPacket(samplePacket());
        grid->setDataSet(&ds);
        form.show();
        pump();
    }
};

void BM_GridScrollToEnd(benchmark::State &state)
{
    ShownGrid g;
    for (auto _ : state) {
        g.grid->verticalScrollBar()->setValue(0);
        g.grid->grab();
        g.grid->scrollToBottom();
        g.grid->grab();
    }
}
BENCHMARK(BM_GridScrollToEnd)->Unit(benchmark::kMillisecond);

void BM_PlainViewScrollToEnd(benchmark::State &state)
{
    TrivialModel model;
    model.reset(rowCount);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    pump();
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(0);
        view.grab();
        view.scrollToBottom();
        view.grab();
    }
}
BENCHMARK(BM_PlainViewScrollToEnd)->Unit(benchmark::kMillisecond);

// A title click on a text column and the repaint; alternates descending and ascending.
void BM_GridTitleClickSort(benchmark::State &state)
{
    ShownGrid g;
    for (auto _ : state) {
        emit g.grid->horizontalHeader()->sectionClicked(0);
        g.grid->grab();
    }
}
BENCHMARK(BM_GridTitleClickSort)->Unit(benchmark::kMillisecond);

// Floor of the sort: the same index on the dataset alone.
void BM_DataSetSortAlone(benchmark::State &state)
{
    ClientDataSet ds;
    ds.loadPacket(samplePacket());
    bool descending = false;
    for (auto _ : state) {
        ds.setIndex({SortKey{u"T0"_s, descending}}, u"px"_s);
        descending = !descending;
        benchmark::DoNotOptimize(ds.visibleRows().data());
    }
}
BENCHMARK(BM_DataSetSortAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    samplePacket();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
