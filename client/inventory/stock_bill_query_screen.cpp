/*
 * Shows saved bills in an upper grid and the lines of one of them in a lower grid, with
 * m_transfers choosing captions, columns, SQL and preview. Query turns the filter widgets into a
 * bill list in CDS_Dj; LoadLines then takes the id of that dataset's current row and fills CDS_MX.
 * ViewBill works from the same current row. The constructor runs the first query itself, once the
 * widgets and both datasets exist.
 */
#include "inventory/stock_bill_query_screen.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString allWarehouses = u"所有仓库"_s;
const QString allStaff = u"所有员工"_s;

// Takes the footer off a ready-made column; used for the unit price, where a sum over the lines
// would mean nothing.
grids::GridColumn plain(grids::GridColumn c)
{
    c.footer = grids::FooterKind::None;
    return c;
}
grids::GridColumn summed(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::textColumn(field, title, 70);
    c.alignment = Qt::AlignRight;
    c.footer = grids::FooterKind::Sum;
    return c;
}

QStringList activeStaff()
{
    // Load_Ygxx fills a combo box, so a local one that is never shown collects the names and is
    // destroyed on return.
    QComboBox staff;
    U_Public::Load_Ygxx(&staff, 1, false);
    QStringList names;
    for (int i = 0; i < staff.count(); ++i) {
        names << staff.itemText(i);
    }
    return names;
}

// Entry 0 stands for "all". It and a list without selection (-1) both give an empty string, which
// the SQL builders take as no chosen value.
QString chosen(const QComboBox *list)
{
    return list->currentIndex() > 0 ? list->currentText() : QString();
}

} // namespace

StockBillQueryScreen::StockBillQueryScreen(bool transfers, QWidget *parent)
    : core::TabScreen(parent), m_transfers(transfers)
{
    setObjectName(transfers ? u"F_KC_ChangeCX"_s : u"F_BsByCX"_s);
    setWindowTitle(transfers ? u"库存调拔查询"_s : u"报损报溢查询"_s);

    // The handlers reach the grid through the screen when they run, so they may name DBGridEh1
    // although it is created further down.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"SpeedButton1", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"SpeedButton2", u"打印", Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"SpeedButton3", u"查看单据", Qt::Key_F4, [this] { ViewBill(); }},
                   {u"SpeedButton5", u"退出", {}, [this] { close(); }},
               });

    // Created ahead of its place in the row because dateRange takes the button as an argument.
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *filters = new QHBoxLayout;
    const kit::DateRange range = kit::dateRange(this, filters, BitBtn1);
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    // Query reads all filters afresh, so one callback serves every list.
    const auto rerun = [this] { Query(); };
    AdvComboBox1 = kit::filterList(this, u"AdvComboBox1"_s, allWarehouses, U_Public::Ware_Name, rerun);
    AdvComboBox2 = kit::filterList(this, u"AdvComboBox2"_s, allStaff, activeStaff(), rerun);
    // The order of the two kinds after "所有" has to match the kinds array in filter(): entry 1 is
    // loss, entry 2 surplus.
    AdvComboBox3 = transfers ? kit::filterList(this, u"AdvComboBox3"_s, allWarehouses, U_Public::Ware_Name, rerun)
                             : kit::filterList(this, u"AdvComboBox3"_s, u"所有"_s, {u"报损单"_s, u"报溢单"_s}, rerun);
    filters->addWidget(new QLabel(transfers ? u"调出仓库："_s : u"仓库名称："_s, this));
    filters->addWidget(AdvComboBox1);
    if (transfers) {
        filters->addWidget(new QLabel(u"调入仓库："_s, this));
        filters->addWidget(AdvComboBox3);
    }
    filters->addWidget(new QLabel(u"经办人："_s, this));
    filters->addWidget(AdvComboBox2);
    if (!transfers) {
        filters->addWidget(new QLabel(u"类型："_s, this));
        filters->addWidget(AdvComboBox3);
    }
    filters->addWidget(BitBtn1);
    filters->addStretch();

    CDS_Dj = new ClientDataSet(this);
    CDS_Dj->setObjectName(u"CDS_Dj"_s);
    QList<grids::GridColumn> billColumns;
    if (transfers) {
        billColumns = {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 130)),
                       kit::counted(kit::textColumn(u"Date_Time"_s, u"调拔日期"_s, 140)),
                       kit::textColumn(u"W_Name"_s, u"调出仓库"_s),
                       kit::textColumn(u"w_name_kcdb"_s, u"调入仓库"_s),
                       kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 80),
                       summed(u"zsl"_s, u"调拔数量"_s),
                       kit::textColumn(u"InvoiceNO"_s, u"备注"_s, 160)};
    } else {
        // zt is selected with these fields but has no column; ViewBill reads it from the dataset
        // to tell loss from surplus.
        billColumns = {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 130)),
                       kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
                       kit::textColumn(u"ztsm"_s, u"说明"_s, 80),
                       kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
                       kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 80),
                       summed(u"zsl"_s, u"数量"_s),
                       kit::moneyColumn(u"zje"_s, u"总金额"_s, 90),
                       kit::textColumn(u"InvoiceNO"_s, u"备注"_s, 160)};
    }
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Dj, billColumns);

    CDS_MX = new ClientDataSet(this);
    CDS_MX->setObjectName(u"CDS_MX"_s);
    // Both kinds of line query return the same field names, since linesSql sets the aliases; one
    // column list therefore serves both, with only the price caption changing.
    DBGridEh4 = kit::grid(
        this, u"DBGridEh4"_s, CDS_MX,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 130)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
         kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
         kit::textColumn(u"P_Type"_s, u"规格"_s), kit::textColumn(u"P_Brand"_s, u"品牌"_s),
         kit::hidden(kit::textColumn(u"Useful_Life"_s, u"有效期"_s)),
         kit::hidden(kit::textColumn(u"P_Address"_s, u"地产"_s)),
         plain(kit::moneyColumn(u"Dj"_s, transfers ? u"单价"_s : u"售价"_s)), summed(u"sl"_s, u"数量"_s),
         kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 120)});

    Label_djh = new QLabel(this);
    Label_djh->setObjectName(u"Label_djh"_s);
    SpeedButton_mx = new QPushButton(u"导出"_s, this);
    SpeedButton_mx->setObjectName(u"SpeedButton_mx"_s);
    connect(SpeedButton_mx, &QPushButton::clicked, this, [this] { U_Public::SaveExcel(DBGridEh4); });
    // Heading and line grid share one widget so that the splitter moves them together.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QHBoxLayout;
    heading->addWidget(
        new QLabel(transfers ? u"该调拨单的商品明细  单据号："_s : u"该单据的商品明细  单据号："_s, lower));
    heading->addWidget(Label_djh, 1);
    heading->addWidget(SpeedButton_mx);
    lowerLayout->addLayout(heading);
    lowerLayout->addWidget(DBGridEh4);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(DBGridEh1);
    split->addWidget(lower);

    auto *status = new QLabel(u"  F2-导出 F3-打印 F4-查看单据 Esc-退出"_s, this);
    status->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(status);

    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Built anew for each request and destroyed when the handler returns; exec blocks until
        // the menu is closed, so the local object lives long enough.
        QMenu menu(DBGridEh1);
        menu.addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
        menu.addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
        menu.addAction(u"查看单据"_s, this, &StockBillQueryScreen::ViewBill);
        menu.addSeparator();
        menu.addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
        // The requested position of a scroll area is relative to its viewport, hence the viewport
        // does the mapping.
        menu.exec(DBGridEh1->viewport()->mapToGlobal(at));
    });
    connect(BitBtn1, &QPushButton::clicked, this, &StockBillQueryScreen::Query);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &StockBillQueryScreen::LoadLines);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &StockBillQueryScreen::ViewBill);

    U_Public::SetDBGrid(this);
    Query();
    // Keyed by the object name, which differs between the two bill types, so each keeps its own
    // column layout. closeEvent saves under the same key.
    grids::restoreGridLayouts(*this, objectName());
}

inventory::StockBillQueryFilter StockBillQueryScreen::filter() const
{
    inventory::StockBillQueryFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.warehouse = chosen(AdvComboBox1);
    // Filled in every case, though the SQL uses it only while no single warehouse is chosen.
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox1);
    f.handler = chosen(AdvComboBox2);
    if (m_transfers) {
        f.receivingWarehouse = chosen(AdvComboBox3);
    } else {
        const inventory::LossSurplusKind kinds[] = {inventory::LossSurplusKind::Both, inventory::LossSurplusKind::Loss,
                                                    inventory::LossSurplusKind::Surplus};
        // The bounds turn a missing selection (-1) into 0, which lists both kinds, and keep the
        // index inside the array.
        f.kind = kinds[qBound(0, AdvComboBox3->currentIndex(), 2)];
    }
    return f;
}

void StockBillQueryScreen::Query()
{
    const core::WaitCursor wait;
    const inventory::StockBillQueryFilter f = filter();
    // When the select reports failure the lower part is left alone. After a success LoadLines also
    // runs for an empty result, so that it can clear the old lines.
    if (U_Public::Select_SQL(m_transfers ? inventory::transferBillsSql(f) : inventory::lossSurplusBillsSql(f),
                             *CDS_Dj)) {
        LoadLines();
    }
}

void StockBillQueryScreen::LoadLines()
{
    // Without this branch the number and lines of an earlier bill would remain below an empty
    // list.
    if (!CDS_Dj->active() || CDS_Dj->IsEmpty()) {
        Label_djh->clear();
        CDS_MX->close();
        return;
    }
    const QString id = CDS_Dj->FieldByName(u"id").asString();
    Label_djh->setText(id);
    U_Public::Select_SQL(m_transfers ? inventory::transferLinesSql(id) : inventory::lossSurplusLinesSql(id), *CDS_MX);
}

void StockBillQueryScreen::ViewBill()
{
    if (!CDS_Dj->active() || CDS_Dj->IsEmpty()) {
        return;
    }
    const QString id = CDS_Dj->FieldByName(u"id").asString();
    // Has to return before the switch: the transfer list selects no zt field.
    if (m_transfers) {
        U_Print::Print_Kcdb_Cx(id, true);
        return;
    }
    // zt is the stored ledger kind, taken from the bill's row and not from the type filter, which
    // may be set to both kinds. Other values open nothing.
    switch (bills::LedgerKind(CDS_Dj->FieldByName(u"zt").asInteger())) {
    case bills::LedgerKind::Loss:
        U_Print::Print_Kcbs_Cx(id, true);
        break;
    case bills::LedgerKind::Surplus:
        U_Print::Print_Kcby_Cx(id, true);
        break;
    default:
        break;
    }
}

void StockBillQueryScreen::FormKeyDown(QKeyEvent *event)
{
    // The exit button is registered without a key, so Esc is handled here; it is not passed on,
    // while other keys go to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void StockBillQueryScreen::closeEvent(QCloseEvent *event)
{
    // Saved while the grids still exist and before the base class handles the closing.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
