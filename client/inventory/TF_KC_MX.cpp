/*
 * Lists the stock movements of one part and opens the bill behind a line. showFor is the way in:
 * it builds the window, hands over the part through setPart and runs it modally. The filter
 * widgets are the only input of Query, which collects them into a filter, has the SQL built from
 * it and loads CDS_MX for the grid. ViewBill works on the current row of that dataset and chooses
 * the print routine by the row's kind. Closing saves the grid layout which the constructor
 * restores next time.
 */
#include "inventory/TF_KC_MX.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/report_columns.h"
#include "inventory/stock_movement_detail.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <client_dataset.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using inventory::columns::amount;
using inventory::columns::price;
using inventory::columns::quantity;

TF_KC_MX::TF_KC_MX(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_KC_MX"_s);
    setWindowTitle(u"商品明细"_s);
    setWindowState(Qt::WindowMaximized);
    // The handlers reach DBGridEh1 through this when a button is pressed, so the row can be built
    // before the grid exists.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"SpeedButton1", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"SpeedButton2", u"打印", Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh1, u"商品明细"_s); }},
                   {u"SpeedButton3", u"查看单据", Qt::Key_F4, [this] { ViewBill(); }},
                   {u"SpeedButton4", u"退出", {}, [this] { reject(); }},
               });
    // The indexes follow the order of the button list above and have to move with it.
    tools.buttons[0]->setToolTip(u"快捷键是：F2"_s);
    tools.buttons[1]->setToolTip(u"快捷键是：F3"_s);
    tools.buttons[2]->setToolTip(u"快捷键是：F4"_s);
    tools.buttons[3]->setToolTip(u"快捷键是：Esc"_s);

    Label_spmc = new QLabel(this);
    Label_spmc->setObjectName(u"Label_spmc"_s);
    Label_kcsl = new QLabel(this);
    Label_kcsl->setObjectName(u"Label_kcsl"_s);
    auto *partRow = new QHBoxLayout;
    partRow->addWidget(new QLabel(u"商品名称："_s, this));
    partRow->addWidget(Label_spmc);
    partRow->addSpacing(30);
    partRow->addWidget(new QLabel(u"库存数量："_s, this));
    partRow->addWidget(Label_kcsl);
    partRow->addStretch();

    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *filters = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filters, BitBtn1);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // The list is built from the same names and with the same first entry as the warehouse lists
    // of the stock screen, which is why an opener can pass a bare index.
    AdvComboBox1 = kit::filterList(this, u"AdvComboBox1"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { Query(); });
    QStringList kinds;
    for (const inventory::MovementKind &k : inventory::partMovementKinds()) {
        kinds << k.caption;
    }
    // The first caption serves as the entry for no restriction and the others follow, so an index
    // in this list is also the position in partMovementKinds. Query relies on that.
    AdvComboBox2 = kit::filterList(this, u"AdvComboBox2"_s, kinds.takeFirst(), kinds, [this] { Query(); });
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(120);
    filters->addWidget(new QLabel(u"仓库名称："_s, this));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(new QLabel(u"单据类型："_s, this));
    filters->addWidget(AdvComboBox2);
    filters->addWidget(new QLabel(u"商品编号："_s, this));
    filters->addWidget(AdvEdit1);
    filters->addWidget(BitBtn1);
    filters->addStretch();

    CDS_MX = new ClientDataSet(this);
    CDS_MX->setObjectName(u"CDS_MX"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_MX,
        {kit::labelled(kit::textColumn(u"id"_s, u"商品信息|单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"商品信息|日期"_s, 130)),
         kit::textColumn(u"W_Name"_s, u"商品信息|仓库名称"_s), kit::textColumn(u"ztsm"_s, u"商品信息|单据说明"_s),
         kit::hidden(kit::textColumn(u"P_ID"_s, u"商品信息|商品编码"_s)),
         kit::textColumn(u"P_Name"_s, u"商品信息|商品名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"商品信息|单位"_s, 40), quantity(u"rsl"_s, u"入库|入库数量"_s),
         price(u"rsj"_s, u"入库|单价"_s), amount(u"rzje"_s, u"入库|总金额"_s), quantity(u"csl"_s, u"出库|出库数量"_s),
         price(u"csj"_s, u"出库|单价"_s), amount(u"czje"_s, u"出库|总金额"_s),
         quantity(u"KC_sl"_s, u"结存|结存数量"_s, false), price(u"cb"_s, u"结存|单价"_s),
         amount(u"cbzje"_s, u"结存|总金额"_s, false)});
    // The bill number and the date stay in view while the wide grid is scrolled sideways.
    DBGridEh1->setFrozenColumns(2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(partRow);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(new QLabel(u"  F2-导出 F3-打印 F4-查看单据 Esc-退出"_s, this));

    connect(BitBtn1, &QPushButton::clicked, this, &TF_KC_MX::Query);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_KC_MX::Query);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_KC_MX::ViewBill);
    auto *menu = new QMenu(this);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    menu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    menu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, u"商品明细"_s); });
    menu->addAction(u"查看单据"_s, this, &TF_KC_MX::ViewBill);
    kit::popupMenuOn(DBGridEh1, menu);

    U_Public::SetDBGrid(this);
    // Comes after the grid has its columns, as a stored layout needs them to be applied to. The
    // section name must be the one used in done.
    grids::restoreGridLayouts(*this, objectName());
}

// Query takes the part from AdvEdit1 alone; the two labels are for display. The number is set
// before the warehouse because that list has Query as its change handler, so a query started by
// the change already finds the part. An index outside the list is ignored and leaves the current
// choice.
void TF_KC_MX::setPart(const QString &partId, int warehouseIndex, const QString &partName, const QString &stock)
{
    AdvEdit1->setText(partId);
    if (warehouseIndex >= 0 && warehouseIndex < AdvComboBox1->count()) {
        AdvComboBox1->setCurrentIndex(warehouseIndex);
    }
    Label_spmc->setText(partName);
    Label_kcsl->setText(stock);
}

void TF_KC_MX::showFor(const QString &partId, int warehouseIndex, const QString &partName, const QString &quantity)
{
    // The pointer is declared outside the block so that the wait cursor ends with the block,
    // before the modal loop starts. The window is freed when this function returns, and each call
    // starts with a new one.
    std::unique_ptr<TF_KC_MX> window;
    {
        const core::WaitCursor wait;
        window = std::make_unique<TF_KC_MX>();
        window->setPart(partId, warehouseIndex, partName, quantity);
    }
    core::dialogs().exec(*window);
}

void TF_KC_MX::Query()
{
    const core::WaitCursor wait;
    inventory::PartMovementFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    // Entry 0 stands for all warehouses and becomes an empty name; the permitted warehouses are
    // passed in either case.
    f.warehouse = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox1);
    f.kind = AdvComboBox2->currentIndex();
    // Spaces around a pasted or typed number are dropped before it reaches the filter.
    f.partId = AdvEdit1->text().trimmed();
    U_Public::Select_SQL(inventory::partMovementSql(f), *CDS_MX);
    // With the text selected, the next number typed replaces the old one.
    AdvEdit1->selectAll();
}

// Also runs on a double click and from the menu, so it has to cope with a list that was never
// loaded or came back empty.
void TF_KC_MX::ViewBill()
{
    if (!CDS_MX->active() || CDS_MX->IsEmpty()) {
        return;
    }
    using bills::LedgerKind;
    const QString id = CDS_MX->FieldByName(u"id").asString();
    switch (LedgerKind(CDS_MX->FieldByName(u"zt").asInteger())) {
    // Opening stock is shown with the same print as a purchase receipt.
    case LedgerKind::OpeningStock:
    case LedgerKind::PurchaseReceipt:
        U_Print::Print_Cgjh_Cx(id, true);
        break;
    case LedgerKind::PurchaseReturn:
        U_Print::Print_Cgth_Cx(id, true);
        break;
    case LedgerKind::Sale:
        U_Print::Print_Xsck_Cx(id, true);
        break;
    case LedgerKind::SalesReturn:
        U_Print::Print_Xsth_Cx(id, true);
        break;
    case LedgerKind::RepairSale:
        U_Print::Print_Wxd_Cx(id, true, true);
        break;
    // Both sides of a transfer, out of one warehouse and into the other, lead to the same transfer
    // print.
    case LedgerKind::TransferOut:
    case LedgerKind::TransferIn:
        U_Print::Print_Kcdb_Cx(id, true);
        break;
    case LedgerKind::Loss:
        U_Print::Print_Kcbs_Cx(id, true);
        break;
    case LedgerKind::Surplus:
        U_Print::Print_Kcby_Cx(id, true);
        break;
    default: // no bill print for the other kinds
        break;
    }
}

// Esc goes through reject, and so through done, which keeps the layout saved on this way out too.
void TF_KC_MX::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept and reject both end here, and closing a visible QDialog by its frame calls reject, so
// this one place saves the layout for each of these ways. It is saved before the base class ends
// the dialog, while the grid is still as the user left it.
void TF_KC_MX::done(int result)
{
    grids::saveGridLayouts(*this, objectName());
    QDialog::done(result);
}
