/*
 * Shows opening stock, receipts, issues and closing stock per part in one grid. The query button,
 * Enter in the text field, the warehouse list's callback and a chosen class all end in Query(),
 * which packs the filters into one TStockBD and has U_Public::Load_StockBD refill ClientDataSet1,
 * the dataset behind the grid. SelectID keeps the class filter between queries, while the other
 * filters are read from their widgets each time. ShowDetail() works on the current row of that
 * dataset, so it does nothing until a query has brought rows.
 */
#include "inventory/TF_kc_jxcbdqk.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/TF_KC_MX.h"
#include "inventory/U_Public_stock.h"
#include "inventory/report_columns.h"
#include "kit/class_panel.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using inventory::columns::amount;
using inventory::columns::quantity;

namespace {

constexpr auto caption = u"进销存变动情况";

// Titles take the form "group|title", so neighbouring columns with the same first part belong
// under one heading. Field names have to match those of the dataset that Load_StockBD fills.
QList<grids::GridColumn> reportColumns()
{
    QList<grids::GridColumn> c{kit::labelled(kit::textColumn(u"spid"_s, u"商品信息|商品编码"_s)),
                               kit::counted(kit::textColumn(u"spmc"_s, u"商品信息|商品名称"_s, 140)),
                               kit::textColumn(u"dw"_s, u"商品信息|单位"_s, 40)};
    // The opening quantity is built apart from the groups below because it alone among the
    // quantities gets a fixed two-decimal format.
    grids::GridColumn opening = quantity(u"qcsl"_s, u"期初库存|数量"_s);
    opening.displayFormat = u"0.00"_s;
    c << opening << amount(u"qcje"_s, u"期初库存|总额"_s);
    const struct
    {
        const char16_t *group, *field, *quantityTitle, *amountTitle;
    } groups[] = {
        {u"本期入库", u"cg", u"采购数量", u"采购总额"},   {u"本期入库", u"xt", u"销退数量", u"销退总额"},
        {u"本期入库", u"by", u"报溢数量", u"报溢总额"},   {u"本期入库", u"dr", u"调入数量", u"调入总额"},
        {u"本期入库", u"cfrk", u"拆分入库", u"拆分金额"}, {u"本期入库", u"kbrk", u"捆绑入库", u"捆绑金额"},
        {u"本期入库", u"rkz", u"入库总数", u"入库总额"},  {u"本期出库", u"xs", u"销售数量", u"销售总额"},
        {u"本期出库", u"ct", u"采退数量", u"采退总额"},   {u"本期出库", u"bs", u"报损数量", u"报损总额"},
        {u"本期出库", u"dc", u"调出数量", u"调出总额"},   {u"本期出库", u"cfck", u"拆分出库", u"拆分金额"},
        {u"本期出库", u"kbck", u"捆绑出库", u"捆绑金额"}, {u"本期出库", u"ckz", u"出库总数", u"出库总额"},
        {u"期末库存", u"qm", u"数量", u"总额"},
    };
    for (const auto &g : groups) {
        // Each entry yields a quantity and an amount column by adding "sl" and "je" to its prefix:
        // "cg" gives "cgsl" titled "本期入库|采购数量" and "cgje" titled "本期入库|采购总额".
        const QString group = QString::fromUtf16(g.group) + u'|';
        const QString field = QString::fromUtf16(g.field);
        c << quantity(field + u"sl"_s, group + QString::fromUtf16(g.quantityTitle))
          << amount(field + u"je"_s, group + QString::fromUtf16(g.amountTitle));
    }
    return c;
}

} // namespace

TF_kc_jxcbdqk::TF_kc_jxcbdqk(QWidget *parent) : core::TabScreen(parent)
{
    // This name is also the key under which the grid layouts are restored below and saved in
    // closeEvent(), so changing it cuts the screen off from layouts already stored.
    setObjectName(u"F_kc_jxcbdqk"_s);
    setWindowTitle(QString::fromUtf16(caption));
    const kit::ToolRow tools = kit::toolButtons(
        *this,
        {
            {u"SpeedButton4", u"查看明细", {}, [this] { ShowDetail(); }},
            {u"SpeedButton1", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh3); }},
            {u"SpeedButton2", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh3, QString::fromUtf16(caption)); }},
            {u"SpeedButton3", u"退出", {}, [this] { close(); }},
        });
    // The indexes follow the order of the list above, so inserting or moving a button there means
    // adjusting them here.
    tools.buttons[1]->setToolTip(u"快捷键是：F2"_s);
    tools.buttons[2]->setToolTip(u"快捷键是：F3"_s);
    tools.buttons[3]->setToolTip(u"快捷键是：Esc"_s);

    Panel_splx = new kit::ClassPanel(this, [this](QTreeWidgetItem *node) { chooseClass(node); });
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *filters = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filters, BitBtn1);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    AdvEditBtn1 = new QLineEdit(kit::allClasses, this);
    AdvEditBtn1->setObjectName(u"AdvEditBtn1"_s);
    // Read-only, because the text only mirrors a class picked in the panel; the value that filters
    // is SelectID.
    AdvEditBtn1->setReadOnly(true);
    AdvEditBtn1->setMinimumWidth(110);
    auto *classButton = new QPushButton(u">"_s, this);
    classButton->setObjectName(u"SpeedButton_splx"_s);
    classButton->setFixedWidth(24);
    // "所有仓库" is entry 0, and Query() relies on that to tell "no warehouse filter" from a warehouse
    // name.
    AdvComboBox1 = kit::filterList(this, u"AdvComboBox1"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { Query(); });
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(140);
    filters->addWidget(new QLabel(u"商品类型："_s, this));
    filters->addWidget(AdvEditBtn1);
    filters->addWidget(classButton);
    filters->addWidget(new QLabel(u"仓库名称："_s, this));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(new QLabel(u"商品编码或名称："_s, this));
    filters->addWidget(AdvEdit1, 1);
    filters->addWidget(BitBtn1);

    ClientDataSet1 = new ClientDataSet(this);
    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    DBGridEh3 = kit::grid(this, u"DBGridEh3"_s, ClientDataSet1, reportColumns());
    // Code, name and unit stay in view while the many number columns scroll sideways.
    DBGridEh3->setFrozenColumns(3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(Panel_splx);
    layout->addWidget(DBGridEh3, 1);

    connect(classButton, &QPushButton::clicked, this, [this] { Panel_splx->setVisible(!Panel_splx->isVisible()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TF_kc_jxcbdqk::Query);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_kc_jxcbdqk::Query);
    connect(DBGridEh3, &QAbstractItemView::doubleClicked, this, &TF_kc_jxcbdqk::ShowDetail);
    auto *menu = new QMenu(this);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    menu->addAction(u"查看明细"_s, this, &TF_kc_jxcbdqk::ShowDetail);
    menu->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh3); });
    menu->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh3, QString::fromUtf16(caption)); });
    kit::popupMenuOn(DBGridEh3, menu);

    U_Public::SetDBGrid(this);
    // Has to follow the creation of the grid and the setting of the object name, since it works on
    // this screen's grids under that name.
    grids::restoreGridLayouts(*this, objectName());
}

void TF_kc_jxcbdqk::Query()
{
    const core::WaitCursor wait;
    inventory::TStockBD f;
    f.rq1 = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.rq2 = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    // An empty name stands for all warehouses; the caption of entry 0 must not reach the query as
    // if it were a warehouse.
    f.ckmc = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    f.spmc = AdvEdit1->text();
    f.splx = SelectID;
    // The result needs no check here: on failure the message has been shown and the report left
    // empty.
    U_Public::Load_StockBD(*ClientDataSet1, f);
}

void TF_kc_jxcbdqk::ShowDetail()
{
    // Before the first query, or after one without matches, there is no current row to read the
    // part from.
    if (!ClientDataSet1->active() || ClientDataSet1->IsEmpty()) {
        return;
    }
    // The warehouse is handed on as its position in the list, 0 being all of them, whereas Query()
    // passes the name.
    TF_KC_MX::showFor(ClientDataSet1->FieldByName(u"spid").asString(), AdvComboBox1->currentIndex(),
                      ClientDataSet1->FieldByName(u"spmc").asString(), ClientDataSet1->FieldByName(u"qmsl").asString());
}

void TF_kc_jxcbdqk::chooseClass(QTreeWidgetItem *node)
{
    SelectID.clear();
    if (!node) {
        return;
    }
    // Label and filter are both set before Query() runs, because Query() takes the class from
    // SelectID and not from the tree.
    AdvEditBtn1->setText(node->text(0));
    SelectID = kit::classFilter(node);
    Query();
    AdvEditBtn1->setFocus();
}

void TF_kc_jxcbdqk::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_kc_jxcbdqk::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the close, while the grid and its columns are certain to
    // exist.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
