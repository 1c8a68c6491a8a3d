/*
 * Shows stock as a cross table, with the part columns at the left, a group of columns for each
 * warehouse and the totals at the right. A warehouse's position in m_items numbers its fields,
 * F_1_sl for the first, and the same list goes to foldPivot, so columns and data meet through that
 * number. Query rebuilds the columns on each run, because the chosen warehouse and the right to
 * see costs change them.
 */
#include "inventory/stock_pivot.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "inventory/cost_right.h"
#include "inventory/stock_distribution.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

namespace {

constexpr int inventoryGroup = 5;

grids::GridColumn summed(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::textColumn(field, title, 60);
    c.alignment = Qt::AlignRight;
    c.footer = grids::FooterKind::Sum;
    return c;
}

// The text before the bar is the heading these columns share. The footer of the first column holds
// the label "记录数：" and that of the second the count, so the two read as one phrase.
QList<grids::GridColumn> partColumns()
{
    grids::GridColumn id = kit::textColumn(u"P_ID"_s, u"商品信息|商品编码"_s);
    id.footer = grids::FooterKind::Text;
    id.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"商品信息|商品名称"_s, 140);
    name.footer = grids::FooterKind::Count;
    return {id, name, kit::textColumn(u"P_Unit"_s, u"商品信息|单位"_s, 40)};
}

} // namespace

StockPivot::StockPivot(QWidget *parent, const QString &gridName, const QString &dataSetName) : QWidget(parent)
{
    // Entry 0 is the "all" caption, which makes a warehouse's index here equal to its index in the
    // box.
    m_items = QStringList{u"所有仓库"_s} + U_Public::Ware_Name;
    BitBtn = new QPushButton(u"查询"_s, this);
    BitBtn->setObjectName(u"BitBtn_fb"_s);
    AdvComboBox = kit::filterList(this, u"AdvComboBox_fb"_s, m_items.first(), U_Public::Ware_Name, [this] { Query(); });
    AdvEdit = new QLineEdit(this);
    AdvEdit->setObjectName(u"AdvEdit_fb"_s);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"仓库名称："_s, this));
    filters->addWidget(AdvComboBox);
    filters->addWidget(new QLabel(u"商品编码或名称："_s, this));
    filters->addWidget(AdvEdit, 1);
    filters->addWidget(BitBtn);
    CDS = new ClientDataSet(this);
    CDS->setObjectName(dataSetName);
    // Gives the grid its fields before the first query. Entry 0 is no warehouse, hence the minus
    // one: three warehouses make four items and pivotFields(3).
    CDS->createDataSet(pivotFields(int(m_items.size()) - 1));
    DBGrid = kit::grid(this, gridName, CDS, partColumns());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    layout->addWidget(DBGrid, 1);
    connect(BitBtn, &QPushButton::clicked, this, &StockPivot::Query);
    connect(AdvEdit, &QLineEdit::returnPressed, this, &StockPivot::Query);
}

void StockPivot::Query()
{
    // A queryRight of 0 or less means no right is checked. Without warehouses there is nothing to
    // lay out, and the grid stays as it is.
    if ((queryRight > 0 && !core::checkRight(inventoryGroup, queryRight)) || m_items.size() <= 1) {
        return;
    }
    const core::WaitCursor wait;
    const bool costs = inventory::costsShown();
    QList<grids::GridColumn> columns = partColumns();
    const int chosen = AdvComboBox->currentIndex();
    // A chosen warehouse keeps its own number: picking the second of three shows only the F_2_
    // fields, not F_1_.
    for (int i = 1; i < m_items.size(); ++i) {
        if (chosen > 0 && i != chosen) {
            continue;
        }
        const QString group = m_items[i] + u'|';
        const QString prefix = u"F_%1_"_s.arg(i);
        columns << summed(prefix + u"sl"_s, group + u"数量"_s);
        if (costs) {
            columns << summed(prefix + u"cb"_s, group + u"成本价"_s)
                    << summed(prefix + u"cbzj"_s, group + u"成本总额"_s);
        }
        columns << summed(prefix + u"xsj"_s, group + u"销售价"_s) << summed(prefix + u"xszj"_s, group + u"销售总值"_s);
    }
    columns << summed(u"sl"_s, u"合计|总数量"_s);
    if (costs) {
        columns << summed(u"cbzj"_s, u"合计|成本总额"_s);
    }
    columns << summed(u"xszj"_s, u"合计|销售总值"_s);
    const QString warehouse = chosen > 0 ? AdvComboBox->currentText() : QString();
    const QString permitted = U_Public::Get_Selectck(AdvComboBox);
    ClientDataSet names, rows;
    // The names come first because the stock query is built from them. If this read fails, the
    // loop is skipped and the short circuit below keeps the second query from running.
    bool read = U_Public::Select_SQL(pivotWarehousesSql(warehouse, permitted), names);
    QStringList spellings;
    for (names.First(); read && !names.Eof(); names.Next()) {
        spellings << names.FieldByName(u"w_name").asString();
    }
    spellings = listedSpellings(spellings, m_items);
    read = read && U_Public::Select_SQL(pivotStockSql(spellings, warehouse, permitted, AdvEdit->text()), rows);
    if (read) {
        foldPivot(rows, spellings, *CDS, m_items);
    } else {
        // A failed read leaves an empty dataset with the same fields, so figures of an earlier
        // filter do not stay under the new columns.
        CDS->close();
        CDS->createDataSet(pivotFields(int(m_items.size()) - 1));
    }
    DBGrid->setDataSet(CDS);
    DBGrid->setColumns(columns);
    // The three columns of partColumns(); the number has to follow any change there.
    DBGrid->setFrozenColumns(3);
    AdvEdit->selectAll();
}

} // namespace inventory
