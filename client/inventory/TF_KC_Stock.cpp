/*
 * Shows the stock on six tabs under one shared row of tool buttons. The current tab index decides
 * which grid is exported or printed and which row the detail and distribution windows start from.
 * One class tree serves three tabs and stores its choice in a separate filter string for each,
 * which that tab's query reads. Lists are loaded with SQL built by the inventory functions, while
 * a new average cost and the deletion of a month-end closing go through server calls after a check
 * of rights.
 */
#include "inventory/TF_KC_Stock.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/TF_ChangeCB.h"
#include "inventory/TF_KC_FB.h"
#include "inventory/TF_KC_MX.h"
#include "inventory/TF_Kcyj.h"
#include "inventory/cost_right.h"
#include "inventory/stock_closing.h"
#include "inventory/stock_movement_list.h"
#include "inventory/stock_overview.h"
#include "inventory/stock_pivot.h"
#include "kit/class_panel.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "routines/U_Public_image.h"
#include "transport/TServerMethods1Client.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A right is asked for as a group and a number within it, so the constants belong in fixed pairs:
// the inventory group with seeing costs, movements and closing, the other group with export and
// cost change, the master data group with editing a part. A number with the wrong group would test
// a different right.
constexpr int inventoryGroup = 5;
constexpr int seeCostsRight = 12;
constexpr int otherGroup = 7;
constexpr int exportRight = 4;
constexpr int changeCostRight = 5;
constexpr int distributionRight = 10; // 库存分布情况
constexpr int movementRight = 11;     // 进销存变动情况
constexpr int closingRight = 15;      // 库存月结
constexpr int masterDataGroup = 1;
constexpr int editPartRight = 3; // 修改配件

// The values are tab indexes of PageControl1, so they must keep the order of the addTab calls and
// of the array in gridInFront: StockList is 0, MonthEnd is 2 and MovementList is 5.
enum Tab { StockList, Distribution, MonthEnd, ByWarehouse, ByClass, MovementList };

// The stock list's font by the row's limits.
class LimitCell : public QStyledItemDelegate
{
public:
    LimitCell(QObject *parent, ClientDataSet *rows) : QStyledItemDelegate(parent), m_rows(rows) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *model = qobject_cast<const grids::DataSetModel *>(index.model());
        const DataPacket &rows = m_rows->packet();
        // The view's row number is translated to the row in the packet, as otherwise the limits
        // could be read from another part's row. A model of another type gives -1; that and a row
        // beyond the packet keep the default look.
        const int stored = model ? model->storedRow(index.row()) : -1;
        if (stored < 0 || stored >= rows.rowCount()) {
            return;
        }
        // The values come from the row and not from the cell, so the whole line gets one colour.
        // The query therefore has to deliver both limits even though their columns are hidden by
        // default.
        const inventory::LimitColour c = inventory::limitColour(rows.number(stored, rows.fieldIndex(u"zsl")),
                                                                rows.number(stored, rows.fieldIndex(u"P_StockUp")),
                                                                rows.number(stored, rows.fieldIndex(u"P_StockDown")));
        if (c != inventory::LimitColour::None) {
            const QColor colour = c == inventory::LimitColour::AboveUpper ? QColor(Qt::red) : QColor(Qt::blue);
            option->palette.setColor(QPalette::Text, colour);
            // The highlighted text is coloured as well, so that a selected row still shows its
            // state.
            option->palette.setColor(QPalette::HighlightedText, colour);
        }
    }

private:
    ClientDataSet *m_rows;
};

// For quantities: aligned to the right like numbers, with a total in the footer.
grids::GridColumn summed(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::textColumn(field, title, 70);
    c.alignment = Qt::AlignRight;
    c.footer = grids::FooterKind::Sum;
    return c;
}
// For prices of one unit, whose total says nothing: averages of 2 and 3 do not make a cost of 5.
// The footer sum is therefore taken off. An empty format keeps the one moneyColumn sets.
grids::GridColumn plainMoney(const QString &field, const QString &title, const QString &format = {})
{
    grids::GridColumn c = kit::moneyColumn(field, title, 80);
    c.footer = grids::FooterKind::None;
    if (!format.isEmpty()) {
        c.displayFormat = format;
    }
    return c;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QComboBox *warehouses(QWidget *parent, const QString &name, std::function<void()> changed)
{
    return kit::filterList(parent, name, u"所有仓库"_s, U_Public::Ware_Name, std::move(changed));
}

// Entry 0 is 所有仓库 and a list without a choice has index -1; both give an empty string, which means
// that no single warehouse is picked.
QString chosen(const QComboBox *list)
{
    return list->currentIndex() > 0 ? list->currentText() : QString();
}

} // namespace

TF_KC_Stock::TF_KC_Stock(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_KC_Stock"_s);
    setWindowTitle(u"库存综合查询"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"导出", Qt::Key_F2, [this] { ExportClick(); }},
                                    {u"SpeedButton2", u"打印", Qt::Key_F3, [this] { PrintClick(); }},
                                    {u"SpeedButton3", u"查看明细", Qt::Key_F4, [this] { ShowDetail(); }},
                                    {u"SpeedButton4", u"商品分布", Qt::Key_F6, [this] { ShowDistribution(); }},
                                    {u"SpeedButton_cb", u"调整均价", Qt::Key_F7, [this] { ChangeCost(); }},
                                    {u"SpeedButton5", u"退出", {}, [this] { close(); }},
                                });
    // Index 4 is the place of 调整均价 in the list above; a button inserted before it would shift
    // this.
    SpeedButton_cb = tools.buttons[4];

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The one tree is shared by the tabs with a class filter; chooseClass finds out from the
    // current tab whom a choice is for.
    Panel_splx = new kit::ClassPanel(this, [this](QTreeWidgetItem *node) { chooseClass(node); });

    // 0 库存情况
    auto *stockTab = new QWidget(PageControl1);
    BitBtn1 = button(stockTab, u"BitBtn1"_s, u"查询"_s);
    AdvComboBox1 = warehouses(stockTab, u"AdvComboBox1"_s, [this] { QueryStock(); });
    AdvEditBtn1 = new QLineEdit(kit::allClasses, stockTab);
    AdvEditBtn1->setObjectName(u"AdvEditBtn1"_s);
    AdvEditBtn1->setReadOnly(true);
    auto *classButton1 = button(stockTab, u"SpeedButton_splx1"_s, u">"_s);
    classButton1->setFixedWidth(24);
    AdvEdit1 = new QLineEdit(stockTab);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    CheckBox1 = new QCheckBox(u"隐藏0库存商品"_s, stockTab);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    auto *note = new QLabel(u"红色是超过库存上限；蓝色是超过库存下限。"_s, stockTab);
    note->setStyleSheet(u"color: blue"_s);
    auto *stockFilters = new QHBoxLayout;
    stockFilters->addWidget(new QLabel(u"仓库名称："_s, stockTab));
    stockFilters->addWidget(AdvComboBox1);
    stockFilters->addWidget(new QLabel(u"商品类型："_s, stockTab));
    stockFilters->addWidget(AdvEditBtn1);
    stockFilters->addWidget(classButton1);
    stockFilters->addWidget(new QLabel(u"商品编码或名称："_s, stockTab));
    stockFilters->addWidget(AdvEdit1, 1);
    stockFilters->addWidget(BitBtn1);
    BitBtn2 = button(stockTab, u"BitBtn2"_s, u"库存月结"_s);
    stockFilters->addWidget(BitBtn2);
    stockFilters->addWidget(CheckBox1);
    stockFilters->addWidget(note);
    CDS_Kcqk = new ClientDataSet(this);
    CDS_Kcqk->setObjectName(u"CDS_Kcqk"_s);
    DBGridEh1 = kit::grid(stockTab, u"DBGridEh1"_s, CDS_Kcqk,
                          {kit::labelled(kit::textColumn(u"P_ID"_s, u"商品编码"_s)),
                           kit::counted(kit::textColumn(u"P_Name"_s, u"商品名称"_s, 150)),
                           kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),
                           kit::textColumn(u"P_Type"_s, u"规格"_s),
                           kit::textColumn(u"P_Brand"_s, u"品牌"_s),
                           kit::textColumn(u"NoteName"_s, u"商品类型"_s),
                           kit::textColumn(u"p_tm"_s, u"条码"_s),
                           kit::textColumn(u"P_Sycx"_s, u"适用车型"_s),
                           summed(u"xssl"_s, u"销售数量"_s),
                           summed(u"zsl"_s, u"库存数量"_s),
                           plainMoney(u"cb"_s, u"成本均价"_s, u"0.0000"_s),
                           kit::moneyColumn(u"zje"_s, u"成本总值"_s),
                           plainMoney(u"P_RetailPrice"_s, u"销售价"_s),
                           kit::moneyColumn(u"xsze"_s, u"售价总值"_s),
                           kit::textColumn(u"hjwz"_s, u"货架位置"_s),
                           kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s)),
                           kit::hidden(kit::textColumn(u"P_StockUp"_s, u"库存上限"_s)),
                           kit::hidden(kit::textColumn(u"P_StockDown"_s, u"库存下限"_s)),
                           kit::hidden(summed(u"Begin_SL"_s, u"期初数量"_s)),
                           kit::hidden(kit::moneyColumn(u"Begin_Cb"_s, u"期初成本"_s))});
    // A view does not own its delegate, so the grid is given as parent and frees it. The delegate
    // only borrows CDS_Kcqk, which belongs to the screen.
    DBGridEh1->setItemDelegate(new LimitCell(DBGridEh1, CDS_Kcqk));
    auto *stockLayout = new QVBoxLayout(stockTab);
    stockLayout->addLayout(stockFilters);
    stockLayout->addWidget(DBGridEh1, 1);
    PageControl1->addTab(stockTab, u"库存情况"_s);

    // 库存分布情况
    Pivot = new inventory::StockPivot(PageControl1, u"DBGridEh2"_s, u"CDS_Kcfb"_s);
    Pivot->queryRight = distributionRight;
    PageControl1->addTab(Pivot, u"库存分布情况"_s);

    // 进销存变动情况
    auto *closingTab = new QWidget(PageControl1);
    const QDate today = QDate::currentDate();
    // Only year and month are shown and used. The first is taken as the hidden day because it
    // exists in each month, so stepping through the months never has to adjust it.
    DateTimePicker3 = new QDateEdit(QDate(today.year(), today.month(), 1), closingTab);
    DateTimePicker3->setObjectName(u"DateTimePicker3"_s);
    DateTimePicker3->setDisplayFormat(u"yyyy-MM"_s);
    AdvEditBtn4 = new QLineEdit(kit::allClasses, closingTab);
    AdvEditBtn4->setObjectName(u"AdvEditBtn4"_s);
    AdvEditBtn4->setReadOnly(true);
    auto *classButton4 = button(closingTab, u"SpeedButton_splx4"_s, u">"_s);
    classButton4->setFixedWidth(24);
    AdvComboBox3 = warehouses(closingTab, u"AdvComboBox3"_s, [this] { QueryClosings(); });
    AdvEdit3 = new QLineEdit(closingTab);
    AdvEdit3->setObjectName(u"AdvEdit3"_s);
    BitBtn3 = button(closingTab, u"BitBtn3"_s, u"查询"_s);
    BitBtn_del = button(closingTab, u"BitBtn_del"_s, u"删除当月结算"_s);
    auto *closingFilters = new QHBoxLayout;
    closingFilters->addWidget(new QLabel(u"查询月份："_s, closingTab));
    closingFilters->addWidget(DateTimePicker3);
    closingFilters->addWidget(new QLabel(u"商品类型："_s, closingTab));
    closingFilters->addWidget(AdvEditBtn4);
    closingFilters->addWidget(classButton4);
    closingFilters->addWidget(new QLabel(u"仓库名称："_s, closingTab));
    closingFilters->addWidget(AdvComboBox3);
    closingFilters->addWidget(new QLabel(u"商品编码或名称："_s, closingTab));
    closingFilters->addWidget(AdvEdit3, 1);
    closingFilters->addWidget(BitBtn3);
    closingFilters->addWidget(BitBtn_del);
    ClientDataSet1 = new ClientDataSet(this);
    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    DBGridEh3 = kit::grid(
        closingTab, u"DBGridEh3"_s, ClientDataSet1,
        {kit::labelled(kit::textColumn(u"P_ID"_s, u"商品信息|商品编码"_s)),
         kit::counted(kit::textColumn(u"P_Name"_s, u"商品信息|商品名称"_s, 140)),
         kit::textColumn(u"P_Unit"_s, u"商品信息|单位"_s, 40), kit::textColumn(u"P_Type"_s, u"商品信息|规格"_s),
         kit::textColumn(u"NoteName"_s, u"商品信息|商品类型"_s), kit::textColumn(u"Yj_Ksrq"_s, u"月结时间|开始日期"_s),
         kit::textColumn(u"Yj_Jzrq"_s, u"月结时间|截止日期"_s),
         kit::textColumn(u"Yj_Rq"_s, u"月结时间|月结时间"_s, 140), summed(u"Yj_Qckc"_s, u"期初库存|数量"_s),
         kit::moneyColumn(u"Yj_Qcje"_s, u"期初库存|总额"_s), summed(u"Yj_Rksl"_s, u"本期入库|入库总数"_s),
         kit::moneyColumn(u"Yj_Rkje"_s, u"本期入库|入库总额"_s), summed(u"Yj_Cksl"_s, u"本期出库|出库总数"_s),
         kit::moneyColumn(u"Yj_Ckje"_s, u"本期出库|出库总额"_s), summed(u"Yj_Llsl"_s, u"本期领料未结算|领料数量"_s),
         kit::moneyColumn(u"Yj_Llje"_s, u"本期领料未结算|领料总额"_s), summed(u"Yj_Qmkc"_s, u"期末库存|数量"_s),
         kit::moneyColumn(u"Yj_Qmje"_s, u"期末库存|总额"_s)});
    // Code, name and unit stay in view while the figures are scrolled sideways.
    DBGridEh3->setFrozenColumns(3);
    auto *closingLayout = new QVBoxLayout(closingTab);
    closingLayout->addLayout(closingFilters);
    closingLayout->addWidget(DBGridEh3, 1);
    PageControl1->addTab(closingTab, u"进销存变动情况"_s);

    // 仓库分类汇总
    auto *warehouseTab = new QWidget(PageControl1);
    BitBtn4 = button(warehouseTab, u"BitBtn4"_s, u"查询"_s);
    AdvComboBox4 = warehouses(warehouseTab, u"AdvComboBox4"_s, [this] { QueryWarehouses(); });
    auto *warehouseFilters = new QHBoxLayout;
    warehouseFilters->addWidget(new QLabel(u"仓库名称："_s, warehouseTab));
    warehouseFilters->addWidget(AdvComboBox4);
    warehouseFilters->addWidget(BitBtn4);
    warehouseFilters->addStretch();
    CDS_Flhz = new ClientDataSet(this);
    CDS_Flhz->setObjectName(u"CDS_Flhz"_s);
    DBGridEh4 =
        kit::grid(warehouseTab, u"DBGridEh4"_s, CDS_Flhz,
                  {kit::labelled(kit::textColumn(u"w_name"_s, u"仓库名称"_s, 140)), summed(u"zsl"_s, u"库存数量"_s),
                   kit::moneyColumn(u"zcb"_s, u"库存成本"_s, 110), kit::moneyColumn(u"zje"_s, u"库存总值"_s, 110)});
    auto *warehouseLayout = new QVBoxLayout(warehouseTab);
    warehouseLayout->addLayout(warehouseFilters);
    warehouseLayout->addWidget(DBGridEh4, 1);
    PageControl1->addTab(warehouseTab, u"仓库分类汇总"_s);

    // 商品分类汇总
    auto *classTab = new QWidget(PageControl1);
    BitBtn5 = button(classTab, u"BitBtn5"_s, u"查询"_s);
    AdvEditBtn2 = new QLineEdit(kit::allClasses, classTab);
    AdvEditBtn2->setObjectName(u"AdvEditBtn2"_s);
    AdvEditBtn2->setReadOnly(true);
    auto *classButton2 = button(classTab, u"SpeedButton_splx2"_s, u">"_s);
    classButton2->setFixedWidth(24);
    auto *classFilters = new QHBoxLayout;
    classFilters->addWidget(new QLabel(u"商品类型："_s, classTab));
    classFilters->addWidget(AdvEditBtn2);
    classFilters->addWidget(classButton2);
    classFilters->addWidget(BitBtn5);
    classFilters->addStretch();
    CDS_Spflhz = new ClientDataSet(this);
    CDS_Spflhz->setObjectName(u"CDS_Spflhz"_s);
    DBGridEh5 =
        kit::grid(classTab, u"DBGridEh5"_s, CDS_Spflhz,
                  {kit::textColumn(u"P_Specifications"_s, u"类别编号"_s),
                   kit::labelled(kit::textColumn(u"NoteName"_s, u"类别名称"_s, 140)), summed(u"zsl"_s, u"库存数量"_s),
                   kit::moneyColumn(u"zcb"_s, u"库存成本"_s, 110), kit::moneyColumn(u"zje"_s, u"库存总值"_s, 110)});
    auto *classLayout = new QVBoxLayout(classTab);
    classLayout->addLayout(classFilters);
    classLayout->addWidget(DBGridEh5, 1);
    PageControl1->addTab(classTab, u"商品分类汇总"_s);

    Movements = new inventory::StockMovementList(PageControl1);
    PageControl1->addTab(Movements, u"商品变动明细"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(Panel_splx);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(new QLabel(u"  F2-导出 F3-打印 F4-查看明细 F6-商品分布 F7-调整均价 Esc-退出"_s, this));

    // All three buttons open or close the same tree; it lies above the tabs, not inside one of
    // them.
    for (QPushButton *b : {classButton1, classButton2, classButton4}) {
        connect(b, &QPushButton::clicked, this, [this] { Panel_splx->setVisible(!Panel_splx->isVisible()); });
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TF_KC_Stock::QueryStock);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_KC_Stock::QueryStock);
    // clicked is sent for the user's action only, so setting the box from code does not start a
    // query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_KC_Stock::QueryStock);
    connect(BitBtn2, &QPushButton::clicked, this, [] {
        // The right is tested before the dialog is created, so a refused user does not see it.
        if (core::checkRight(inventoryGroup, closingRight)) {
            TF_Kcyj dialog;
            core::dialogs().exec(dialog);
        }
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TF_KC_Stock::QueryClosings);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_KC_Stock::QueryClosings);
    connect(BitBtn_del, &QPushButton::clicked, this, &TF_KC_Stock::DeleteClosing);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_KC_Stock::QueryWarehouses);
    connect(BitBtn5, &QPushButton::clicked, this, &TF_KC_Stock::QueryClasses);
    // These are the grids whose current row partInFront can turn into a part; the two summaries
    // have no part in their rows.
    for (grids::DataGrid *grid : {DBGridEh1, Pivot->DBGrid, DBGridEh3}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, &TF_KC_Stock::ShowDetail);
    }
    // The cost can be changed from the stock list only. The tree is hidden because a choice made
    // in it after the change would go to the filter of the new tab. The connection is made after
    // the tabs are added, so building the screen does not trigger it.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        SpeedButton_cb->setEnabled(tab == StockList);
        Panel_splx->hide();
    });

    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack; exec returns when it is closed, so it is still there while an
    // action runs. The position arrives in viewport coordinates and is mapped through the viewport
    // for that reason.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(DBGridEh1);
        menu.addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
        menu.addAction(u"导    出"_s, this, &TF_KC_Stock::ExportClick);
        menu.addAction(u"打    印"_s, this, &TF_KC_Stock::PrintClick);
        menu.addSeparator();
        menu.addAction(u"复制编号"_s, this, [this] {
            // The menu also opens over an empty list, where there is no current part to copy.
            if (!CDS_Kcqk->IsEmpty()) {
                QApplication::clipboard()->setText(CDS_Kcqk->FieldByName(u"P_ID").asString());
            }
        });
        menu.addAction(u"复制名称"_s, this, [this] {
            if (!CDS_Kcqk->IsEmpty()) {
                QApplication::clipboard()->setText(CDS_Kcqk->FieldByName(u"P_Name").asString());
            }
        });
        menu.addAction(u"查看配件图片"_s, this, [this] {
            if (!CDS_Kcqk->IsEmpty()) {
                U_Public::Open_Image(CDS_Kcqk->FieldByName(u"P_ID").asString());
            }
        });
        menu.addAction(u"禁用该商品"_s, this, &TF_KC_Stock::DisablePart);
        menu.exec(DBGridEh1->viewport()->mapToGlobal(at));
    });
    for (grids::DataGrid *grid : {DBGridEh3, DBGridEh4, DBGridEh5}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid pointer is captured by value, as the loop variable is gone by the time the
        // signal arrives.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
            QMenu menu(grid);
            menu.addAction(u"设置显示列"_s, this, [grid] { U_Public::SeTtitle(grid); });
            menu.addAction(u"导    出"_s, this, &TF_KC_Stock::ExportClick);
            menu.addAction(u"打    印"_s, this, &TF_KC_Stock::PrintClick);
            menu.exec(grid->viewport()->mapToGlobal(at));
        });
    }

    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this, layoutSection());
    // Hiding follows the restore so that a stored layout does not have the last word on the cost
    // columns. A new column with a cost in it has to be added to these calls.
    inventory::hideCostColumns(DBGridEh1, {u"cb", u"zje", u"Begin_Cb"});
    inventory::hideCostColumns(DBGridEh4, {u"zcb"});
    inventory::hideCostColumns(DBGridEh5, {u"zcb"});
    inventory::hideCostColumns(Movements->DBGridEh6, {u"cb"});
}

// The name in U_Public::U_Name is part of the section, so each such name keeps its own grid
// layouts. The constructor and closeEvent both take the section from here; with different sections
// a saved layout would not be found again.
QString TF_KC_Stock::layoutSection() const
{
    return objectName() + U_Public::U_Name;
}

// Started by the button, the Enter key, the warehouse list, the check box, a class choice and a
// changed cost. Each run builds the filter anew from the widgets and SelectID, so no caller has to
// pass anything.
void TF_KC_Stock::QueryStock()
{
    const core::WaitCursor wait;
    inventory::StockListFilter f;
    f.warehouse = chosen(AdvComboBox1);
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox1);
    f.hideEmpty = CheckBox1->isChecked();
    f.search = AdvEdit1->text();
    // The class choice is kept in the member between queries and applies until chooseClass
    // replaces or clears it.
    f.classCodes = SelectID;
    U_Public::Select_SQL(inventory::stockListSql(f), *CDS_Kcqk);
    // Leaves the search text selected, so that the next entry overwrites it.
    AdvEdit1->selectAll();
}

void TF_KC_Stock::QueryClosings()
{
    // The right is checked here and not at the button, because the Enter key, the warehouse list
    // and the class tree lead here as well.
    if (!core::checkRight(inventoryGroup, movementRight)) {
        return;
    }
    const core::WaitCursor wait;
    inventory::ClosingListFilter f;
    f.month = DateTimePicker3->date().toString(u"yyyy-MM"_s);
    f.classCodes = SelectID3;
    f.warehouse = chosen(AdvComboBox3);
    f.search = AdvEdit3->text();
    U_Public::Select_SQL(inventory::closingListSql(f), *ClientDataSet1);
}

// Works backwards only: the chosen month must be the latest closed one. With May as the latest, a
// request for March is refused, and May has to be deleted first.
void TF_KC_Stock::DeleteClosing()
{
    if (!core::checkRight(inventoryGroup, closingRight)) {
        return;
    }
    const QString month = DateTimePicker3->date().toString(u"yyyy-MM"_s);
    if (!core::dialogs().ask(u"是否要删除["_s + month + u"]月的库存月结吗?"_s, u"系统提示"_s)) {
        return;
    }
    ClientDataSet latest;
    // If the latest month cannot be read, nothing is deleted, as the order could not be checked.
    if (!U_Public::Select_SQL(inventory::latestClosingSql(), latest)) {
        return;
    }
    // The months are compared as text, so Yj_Yf has to hold the same yyyy-MM form as the string
    // built above. No closing at all gets the same message as a month that is not the latest.
    if (latest.IsEmpty() || latest.FieldByName(u"Yj_Yf").asString() != month) {
        core::dialogs().inform(u"["_s + month + u"]不是最近的月结日期，不能删除！"_s, u"系统信息"_s);
        return;
    }
    const core::WaitCursor wait;
    // The month goes to the server as text; the success message appears only if the call reports
    // success.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Yj(U_Public::Client_Database, U_Public::Result_Str, month);
        })) {
        core::dialogs().inform(u"删除完成！"_s, u"系统信息"_s);
    }
}

void TF_KC_Stock::QueryWarehouses()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(inventory::warehouseSummarySql(chosen(AdvComboBox4), U_Public::Get_Selectck(AdvComboBox4)),
                         *CDS_Flhz);
}

void TF_KC_Stock::QueryClasses()
{
    const core::WaitCursor wait;
    // SelectID1 is the filter of this tab alone, so a class chosen for the stock list does not
    // narrow the summary.
    U_Public::Select_SQL(inventory::classSummarySql(SelectID1), *CDS_Spflhz);
}

// Called by the tree for the tab in front. The filter is cleared first, so a call without a node
// leaves no class restriction and starts no query.
void TF_KC_Stock::chooseClass(QTreeWidgetItem *node)
{
    const int tab = PageControl1->currentIndex();
    // A reference, so that clearing and assigning below change the member itself. On tab 4 it is
    // SelectID1, on tab 2 SelectID3, on the others SelectID; the text field and the query further
    // down are chosen by the same test and must stay in step.
    QString &filter = tab == ByClass ? SelectID1 : tab == MonthEnd ? SelectID3 : SelectID;
    filter.clear();
    if (!node) {
        return;
    }
    (tab == ByClass ? AdvEditBtn2 : tab == MonthEnd ? AdvEditBtn4 : AdvEditBtn1)->setText(node->text(0));
    // The field shows the node's name, while the query uses the filter text that classFilter
    // derives from the node.
    filter = kit::classFilter(node);
    if (tab == ByClass) {
        QueryClasses();
    } else if (tab == MonthEnd) {
        QueryClosings();
    } else {
        QueryStock();
        AdvEdit1->setFocus();
    }
}

// Takes the new average from a dialog, sends it to the server with the old one and reloads the
// list. The tab is tested first, so that on another tab no right is checked. Changing a cost also
// needs the right to see costs, since the dialog is given the current one.
void TF_KC_Stock::ChangeCost()
{
    if (PageControl1->currentIndex() != StockList || !core::checkRight(otherGroup, changeCostRight) ||
        !core::checkRight(inventoryGroup, seeCostsRight)) {
        return;
    }
    // The new average is sent for one named warehouse, so the 所有仓库 entry cannot be used.
    if (AdvComboBox1->currentIndex() <= 0) {
        core::dialogs().inform(u"请先选择仓库名称！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    if (!CDS_Kcqk->active() || CDS_Kcqk->IsEmpty()) {
        return;
    }
    // Read before the dialog opens; the same value is sent later as the old cost, so the server
    // gets the figure the user was shown.
    const double cost = CDS_Kcqk->FieldByName(u"cb").asFloat();
    TF_ChangeCB dialog(CDS_Kcqk->FieldByName(u"P_ID").asString(), CDS_Kcqk->FieldByName(u"P_Name").asString(),
                       AdvComboBox1->currentText(), cost);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const std::optional<Currency> typed = dialog.newCost();
    // Text that does not make an amount ends the change with a message; nothing is sent, and the
    // user starts again from the button.
    if (!typed) {
        core::dialogs().inform(u"请输入正确的成本均价！"_s, u"系统信息"_s);
        return;
    }
    const core::WaitCursor wait;
    // Carries the part, the user name, the warehouse, the old and new cost and the quantity in the
    // listed row. An old cost that does not convert to Currency is sent as the default value.
    const DataPacket packet = inventory::costChangePacket(
        {CDS_Kcqk->FieldByName(u"P_ID").asString(), U_Public::U_Name, AdvComboBox1->currentText(),
         Currency::fromDouble(cost).value_or(Currency()), *typed, CDS_Kcqk->FieldByName(u"zsl").asFloat()});
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_ChangeCB(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        // The reload moves the cursor, so the position is noted before it and set again after it.
        // It is a position and not a part: with row 8 noted and 7 rows returned, the cursor is
        // left where the reload put it.
        const int row = CDS_Kcqk->RecNo();
        QueryStock();
        if (row >= 1 && row <= CDS_Kcqk->RecordCount()) {
            CDS_Kcqk->setRecNo(row);
        }
    }
}

void TF_KC_Stock::DisablePart()
{
    // The row is tested before the right, so an empty list does not lead to a check of rights.
    if (!CDS_Kcqk->active() || CDS_Kcqk->IsEmpty() || !core::checkRight(masterDataGroup, editPartRight)) {
        return;
    }
    if (core::dialogs().ask(u"是否要禁用该商品信息?\r禁用后的商品可以在商品设置中修改。"_s, u"系统提示"_s)) {
        U_Public::Exec_SQL(inventory::disablePartSql(CDS_Kcqk->FieldByName(u"P_ID").asString()));
    }
}

// The array follows the tab order of the enum Tab, one grid for each tab.
grids::DataGrid *TF_KC_Stock::gridInFront() const
{
    grids::DataGrid *grids[] = {DBGridEh1, Pivot->DBGrid, DBGridEh3, DBGridEh4, DBGridEh5, Movements->DBGridEh6};
    // Without a current tab the index is -1; bounding it to 0 to 5 keeps the access inside the
    // array.
    return grids[qBound(0, PageControl1->currentIndex(), 5)];
}

namespace {

// The part of the current row of the stock list, the pivot or the month-end list.
struct RowPart
{
    QString id, name;
    double quantity = 0;
    // Position in the warehouse list of the tab the row comes from, handed on as it is to the
    // detail window.
    int warehouseIndex = 0;
};

// Reads the dataset's current row. The quantity field is a parameter because the lists name it
// differently: zsl in the stock list, sl in the pivot, Yj_Qmkc in the month-end list. An unloaded
// or empty list gives no part.
std::optional<RowPart> rowPart(ClientDataSet *rows, QStringView quantityField, const QComboBox *warehouses)
{
    if (!rows->active() || rows->IsEmpty()) {
        return std::nullopt;
    }
    return RowPart{rows->FieldByName(u"P_ID").asString(), rows->FieldByName(u"P_Name").asString(),
                   rows->FieldByName(quantityField).asFloat(), warehouses->currentIndex()};
}

// The summaries and the movement list give no part, so the detail and distribution buttons do
// nothing there.
std::optional<RowPart> partInFront(const TF_KC_Stock &s)
{
    switch (s.PageControl1->currentIndex()) {
    case StockList:
        return rowPart(s.CDS_Kcqk, u"zsl", s.AdvComboBox1);
    case Distribution:
        return rowPart(s.Pivot->CDS, u"sl", s.Pivot->AdvComboBox);
    case MonthEnd:
        return rowPart(s.ClientDataSet1, u"Yj_Qmkc", s.AdvComboBox3);
    default:
        return std::nullopt;
    }
}

} // namespace

void TF_KC_Stock::ShowDetail()
{
    const std::optional<RowPart> part = partInFront(*this);
    if (!part) {
        return;
    }
    // The index is passed instead of a name; it fits because both windows fill their warehouse
    // lists from U_Public::Ware_Name after the same first entry.
    TF_KC_MX::showFor(part->id, part->warehouseIndex, part->name, QString::number(part->quantity));
}

void TF_KC_Stock::ShowDistribution()
{
    const std::optional<RowPart> part = partInFront(*this);
    if (!part) {
        return;
    }
    // The data is loaded before exec, so the dialog opens filled in.
    TF_KC_FB dialog;
    dialog.setPart(part->id, part->name);
    dialog.OpenDate();
    core::dialogs().exec(dialog);
}

// Export and print share one right, and the context menus call these two methods too, so the check
// holds for both ways in.
void TF_KC_Stock::ExportClick()
{
    if (core::checkRight(otherGroup, exportRight)) {
        U_Public::SaveExcel(gridInFront());
    }
}

void TF_KC_Stock::PrintClick()
{
    if (core::checkRight(otherGroup, exportRight)) {
        // The caption of the current tab becomes the title of the printout.
        U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
    }
}

// Esc closes the screen through close, so closeEvent still saves the layouts; other keys go on to
// the base class.
void TF_KC_Stock::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_KC_Stock::closeEvent(QCloseEvent *event)
{
    // Saved before the base class gets the event, so the layouts are written whatever it decides
    // about the closing.
    grids::saveGridLayouts(*this, layoutSection());
    core::TabScreen::closeEvent(event);
}
