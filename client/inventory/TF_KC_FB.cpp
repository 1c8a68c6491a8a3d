/*
 * Answers where one part lies and how it sells. The constructor builds an empty stock grid and a
 * fixed table of labels and value cells; OpenDate then fills both, with one stock query for the
 * grid and three sales queries for the table. setPart must come before OpenDate, as the queries
 * are built from m_partId. The stock totals are summed from the rows loaded for the grid, so they
 * agree with what it lists.
 */
#include "inventory/TF_KC_FB.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "inventory/cost_right.h"
#include "inventory/report_columns.h"
#include "inventory/stock_distribution.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Three periods of three figures make rows 0 to 8, and the two stock totals are rows 9 and 10. The
// label list and the row numbers in OpenDate rely on this layout.
constexpr int statisticsRows = 11;

QString money(double value)
{
    return u"￥"_s + QString::number(value, 'f', 2);
}

// The row colours in bands of three: today, this month, this year, the stock.
QColor bandColour(int row)
{
    // Integer division gives the band: rows 3 to 5 give 1, and rows 9 and 10 give 3, which falls
    // to the default.
    const QPalette palette = QApplication::palette();
    switch (row / 3) {
    case 0:
        return palette.color(QPalette::ToolTipBase);
    case 1:
        return QColor(255, 239, 223);
    case 2:
        // The classic inactive-caption-text grey; a palette's text colour would hide the black text.
        return QColor(212, 208, 200);
    default:
        return QColor(192, 220, 192);
    }
}

} // namespace

TF_KC_FB::TF_KC_FB(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_KC_FB"_s);
    setWindowTitle(u"商品分布"_s);
    resize(620, 420);
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"商品名称："_s, this));
    nameRow->addWidget(Label2, 1);

    CDS_Kcfb = new ClientDataSet(this);
    CDS_Kcfb->setObjectName(u"CDS_Kcfb"_s);
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Kcfb,
                          {kit::labelled(kit::textColumn(u"w_name"_s, u"库存名称"_s, 110)),
                           inventory::columns::quantity(u"Part_SL"_s, u"库存数量"_s),
                           inventory::columns::price(u"Part_CB"_s, u"成本价"_s),
                           inventory::columns::amount(u"zje"_s, u"库存总额"_s)});
    // The average cost and the stock value built on it are covered together, as either one with
    // the quantity would reveal the other.
    inventory::hideCostColumns(DBGridEh1, {u"Part_CB", u"zje"});
    StringGrid1 = new QTableWidget(statisticsRows, 2, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 110);
    StringGrid1->setColumnWidth(1, 110);
    StringGrid1->setFixedWidth(226);
    const QStringList labels{u"本日销售数量："_s, u"本日销售总额："_s, u"本日销售利润："_s, u"本月销售数量："_s,
                             u"本月销售总额："_s, u"本月销售利润："_s, u"本年销售数量："_s, u"本年销售总额："_s,
                             u"本年销售利润："_s, u"库存总数量："_s,   u"库存总金额："_s};
    for (int r = 0; r < statisticsRows; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? labels[r] : QString());
            item->setBackground(bandColour(r));
            // Each cell gets its item here, so OpenDate can set texts without testing for a null
            // item.
            StringGrid1->setItem(r, c, item);
        }
        StringGrid1->setRowHeight(r, 22);
    }
    auto *grids = new QHBoxLayout;
    grids->addWidget(DBGridEh1, 1);
    grids->addWidget(StringGrid1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(grids, 1);
    U_Public::SetDBGrid(this);
}

void TF_KC_FB::setPart(const QString &partId, const QString &partName)
{
    m_partId = partId;
    Label2->setText(partName);
}

void TF_KC_FB::OpenDate()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(inventory::partStockSql(m_partId, U_Public::Get_WareList()), *CDS_Kcfb);
    const QDate today = QDate::currentDate();
    // Each period ends today and they overlap: on 17 May they start on 17 May, 1 May and 1
    // January, so today's sales count in all three.
    const QDate starts[] = {today, QDate(today.year(), today.month(), 1), QDate(today.year(), 1, 1)};
    for (int period = 0; period < 3; ++period) {
        ClientDataSet sales;
        double quantity = 0, amount = 0, profit = 0;
        // A failed or empty query leaves the three figures at 0, so no value of an earlier part
        // stays in the cells.
        if (U_Public::Select_SQL(inventory::partSalesSql(m_partId, starts[period], today), sales) && !sales.IsEmpty()) {
            quantity = sales.FieldByName(u"sl").asFloat();
            amount = sales.FieldByName(u"je").asFloat();
            profit = sales.FieldByName(u"lr").asFloat();
        }
        // Period 1, this month, fills rows 3, 4 and 5.
        StringGrid1->item(period * 3, 1)->setText(QString::number(quantity));
        StringGrid1->item(period * 3 + 1, 1)->setText(money(amount));
        StringGrid1->item(period * 3 + 2, 1)->setText(money(profit));
    }
    double stock = 0, value = 0;
    // The dataset is inactive when the stock could not be loaded; the totals then stay 0.
    if (CDS_Kcfb->active()) {
        stock = CDS_Kcfb->sum(u"Part_SL");
        value = CDS_Kcfb->sum(u"zje");
    }
    StringGrid1->item(9, 1)->setText(QString::number(stock));
    // The cell is left blank rather than 0 when costs are not shown, since the total would give
    // away what the hidden columns hold.
    StringGrid1->item(10, 1)->setText(inventory::costsShown() ? money(value) : QString());
}
