/*
 * Runs the shared part of a picker dialog in which the operator searches candidates on two pages
 * and collects lines in a lower grid. The constructor creates the datasets, and build then makes
 * the widgets on top of them. A search fills the dataset of the open page from that page's SQL;
 * picking a row passes its request through the quantity dialog and appends the result to
 * CDS_Select. That dataset holds the whole selection until the dialog closes, and edits in its
 * grid bring the totals up to date. The open tab decides which dataset and grid each action uses.
 */
#include "pickers/part_picker_base.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_layout.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_trees.h"
#include "pickers/picker_keys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

grids::GridColumn fixedColumn(const QString &field, const QString &title, int width)
{
    return kit::textColumn(field, title, width);
}

grids::GridColumn priceColumn(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::textColumn(field, title, 80);
    // The format affects only what is shown: a stored 12.3457 appears as 12.35.
    c.displayFormat = u"0.00"_s;
    return c;
}

QList<grids::GridColumn> pickedLineColumns(bool withCategory)
{
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编号"_s, 100);
    code.footer = grids::FooterKind::Text;
    // The label under the code and the count under the name read together as one footer, so these
    // two columns should stay side by side.
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"配件名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn life = kit::textColumn(u"Useful_Life"_s, u"有效期"_s, 80);
    life.visible = false;
    grids::GridColumn origin = kit::textColumn(u"P_Address"_s, u"产地"_s, 80);
    origin.visible = false;
    grids::GridColumn price = priceColumn(u"dj"_s, u"单价"_s);
    grids::GridColumn quantity = kit::textColumn(u"sl"_s, u"数量"_s, 70);
    quantity.footer = grids::FooterKind::Sum;
    grids::GridColumn total = kit::moneyColumn(u"zje"_s, u"总金额"_s, 90);
    grids::GridColumn remove = kit::buttonColumn(u"删除"_s);
    QList<grids::GridColumn> columns{code, name, kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50)};
    if (withCategory) {
        columns << kit::textColumn(u"cx"_s, u"配件类型"_s, 90);
    }
    columns << kit::textColumn(u"P_Type"_s, u"规格"_s, 90) << kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80) << life
            << origin << price << quantity << total << kit::textColumn(u"bz"_s, u"备注"_s, 140) << remove;
    return columns;
}

} // namespace pickers

PartPickerBase::PartPickerBase(QWidget *parent, const QString &objectName) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(u"选择配件"_s);
    CDS_Spxx.setObjectName(u"CDS_Spxx"_s);
    CDS_Spxx_Ghs.setObjectName(u"CDS_Spxx_Ghs"_s);
    CDS_Select.setObjectName(u"CDS_Select"_s);
    // The candidate datasets get one column so that they exist, empty, before the first query;
    // picking then finds no row and returns. CDS_Select is filled by appending lines, not by a
    // query, and so needs its full field list here.
    CDS_Spxx.createDataSet({{u"P_ID"_s, FieldType::String, 50}});
    CDS_Spxx_Ghs.createDataSet({{u"P_ID"_s, FieldType::String, 50}});
    CDS_Select.createDataSet(pickers::pickedStockLineFields());
}

// Has to run before anything that uses the widgets, such as setSupplierPageVisible, since the
// constructor creates none of them.
void PartPickerBase::build(const Layout &layout, QList<QPushButton *> extra)
{
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(200);
    AdvEdit1->setToolTip(QString::fromUtf16(layout.searchHint));
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton6", u"查询", Qt::Key_F3, [this] { SpeedButton6Click(); }},
                                    {u"SpeedButton1", u"选中", Qt::Key_F8, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton7", u"保存", Qt::Key_F5, [this] { SpeedButton7Click(); }},
                                    {u"SpeedButton3", u"退出", {}, [this] { SpeedButton3Click(); }},
                                });
    // The indexes follow the order of the list above; moving an entry there means changing them
    // here.
    SpeedButton6 = tools.buttons[0];
    SpeedButton1 = tools.buttons[1];
    SpeedButton7 = tools.buttons[2];
    SpeedButton3 = tools.buttons[3];
    m_toolBar = tools.layout;
    m_toolBar->insertWidget(0, new QLabel(u"配件编码或名称："_s, this));
    m_toolBar->insertWidget(1, AdvEdit1);
    for (int i = 0; i < extra.size(); ++i) {
        // The label and the search field take places 0 and 1, followed by the search and pick
        // buttons at 2 and 3. Starting at 4 puts the extra buttons, in their given order, in front
        // of the save button.
        m_toolBar->insertWidget(4 + i, extra[i]);
    }
    m_toolBar->addWidget(new QLabel(u"用↑、↓箭头移动数据，回车选中数据。"_s, this));
    connect(new QShortcut(Qt::Key_F2, this), &QShortcut::activated, AdvEdit1, [this] { AdvEdit1->setFocus(); });

    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Splx(RzTreeView1);
    pickers::expandFirst(RzTreeView1);
    // Connected only after the tree is loaded and expanded, so that filling it does not start a
    // query. When categoryCodes gives nothing for a node, the previous category and list stay.
    connect(RzTreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (const std::optional<QString> codes = pickers::categoryCodes(node)) {
            SelectID = *codes;
            SpeedButton6Click();
        }
    });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    DBGridEh1 = kit::grid(PageControl1, u"DBGridEh1"_s, &CDS_Spxx, layout.firstColumns);
    supplierGrid =
        kit::grid(PageControl1, QString::fromUtf16(layout.secondGridName), &CDS_Spxx_Ghs, layout.secondColumns);
    PageControl1->addTab(DBGridEh1, QString::fromUtf16(layout.firstPage));
    PageControl1->addTab(supplierGrid, QString::fromUtf16(layout.secondPage));
    for (grids::DataGrid *grid : {DBGridEh1, supplierGrid}) {
        pickers::takeOnEnter(grid, [this] { SpeedButton1Click(); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &at) { PopupMenu1->popup(grid->viewport()->mapToGlobal(at)); });
    }
    // The dataset is fetched through a function, not bound once, so the search field follows the
    // page that is open at that moment.
    pickers::watchSearchField(
        AdvEdit1, [this] { return &activeCandidates(); }, [this] { searchAndMove(); }, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this,
                          [this] { U_Public::SeTtitle(onFirstPage() ? DBGridEh1 : supplierGrid); });
    PopupMenu1->addAction(u"选    中"_s, this, [this] { SpeedButton1Click(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);

    DBGridEh3 = kit::grid(this, u"DBGridEh3"_s, &CDS_Select, layout.lineColumns, 1);
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGridEh3->viewport()->mapToGlobal(at)); });
    // Columns are found by field name because their positions differ between pickers: the optional
    // cx column moves dj, sl and bz one place to the right.
    for (int column = 0; column < layout.lineColumns.size(); ++column) {
        const QString field = layout.lineColumns[column].fieldName;
        if (field == u"dj"_s) {
            // The lock is read through a function whenever the cell needs it, so setPriceLocked
            // also works after build.
            DBGridEh3->setItemDelegateForColumn(
                column, new grids::PriceCell(
                            DBGridEh3, [this] { return m_priceLocked; }, [this] { choosePrice(); }));
        } else if (field != u"sl"_s && field != u"bz"_s) {
            // Fields other than dj, sl and bz come from the part or are calculated, so they are
            // shown but not edited.
            DBGridEh3->setItemDelegateForColumn(column, new grids::ShownOnlyCell(DBGridEh3));
        }
    }
    grids::useButtonColumn(DBGridEh3, u"删除"_s, [this] { deleteLine(); });
    connect(DBGridEh3->dataSetModel(), &grids::DataSetModel::valuesChanged, this, [this] {
        // refreshTotals writes to the same dataset that raised this signal. The flag ignores the
        // changes it causes itself; without it the handler would call itself again.
        if (m_refreshing) {
            return;
        }
        m_refreshing = true;
        pickers::refreshTotals(CDS_Select);
        m_refreshing = false;
    });

    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(new QLabel(u"下表中为已选中的配件，可以直接在表格中修改价格或数量。"_s, lower));
    lowerLayout->addWidget(DBGridEh3, 1);
    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(PageControl1);
    right->addWidget(lower);
    right->setSizes({400, 250});
    auto *split = new QSplitter(this);
    split->addWidget(RzTreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 1100});
    StatusBar1 = new QLabel(QString::fromUtf16(layout.status), this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    auto *main = new QVBoxLayout(this);
    main->addLayout(m_toolBar);
    main->addWidget(split, 1);
    main->addWidget(StatusBar1);
    U_Public::SetDBGrid(this);
    // Applied after SetDBGrid so that these settings hold for the candidate grids whatever the
    // general setup chose.
    for (grids::DataGrid *grid : {DBGridEh1, supplierGrid}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->horizontalHeader()->setSectionsMovable(false);
    }
    // The grids need their columns before a saved layout can be put back; done() is where it is
    // saved.
    grids::restoreGridLayouts(*this);
    resize(1200, 700);
    setWindowState(Qt::WindowMaximized);
}

void PartPickerBase::done(int result)
{
    // accept and reject both end in done, so the column layout is kept whether the selection is
    // saved or abandoned.
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}

QList<pickers::PickedStockLine> PartPickerBase::chosen()
{
    // Nothing empties CDS_Select when the dialog is rejected, so the caller has to check the
    // dialog's result before using these lines.
    return pickers::pickedStockLines(CDS_Select);
}

void PartPickerBase::setPriceLocked(bool locked)
{
    m_priceLocked = locked;
}

void PartPickerBase::setSupplierPageVisible(bool visible)
{
    PageControl1->setTabVisible(1, visible);
    // Searching and picking follow the current tab, so a hidden supplier page must not remain the
    // current one.
    if (!visible) {
        PageControl1->setCurrentIndex(0);
    }
}

bool PartPickerBase::onFirstPage() const
{
    // Anything but index 1 counts as the first page, including -1, which QTabWidget reports when
    // it has no current tab.
    return PageControl1->currentIndex() != 1;
}

ClientDataSet &PartPickerBase::activeCandidates()
{
    return onFirstPage() ? CDS_Spxx : CDS_Spxx_Ghs;
}

void PartPickerBase::SpeedButton6Click()
{
    const core::WaitCursor wait;
    // Only the open page is queried. Nothing in build reacts to a change of tab, so the other page
    // keeps its old rows until a search is made there.
    if (onFirstPage()) {
        U_Public::Select_SQL(firstPageSql(), CDS_Spxx);
    } else {
        U_Public::Select_SQL(secondPageSql(), CDS_Spxx_Ghs);
    }
}

void PartPickerBase::searchAndMove()
{
    SpeedButton6Click();
    // The record count is read after the query has run, because afterSearch has to work from the
    // new result.
    pickers::afterSearch(activeCandidates().RecordCount(), AdvEdit1, onFirstPage() ? DBGridEh1 : supplierGrid,
                         [this] { SpeedButton1Click(); });
}

void PartPickerBase::SpeedButton1Click()
{
    pick(activeCandidates());
}

void PartPickerBase::pick(ClientDataSet &candidates)
{
    // Without a current row there is nothing for lineRequest to read.
    if (candidates.IsEmpty()) {
        return;
    }
    master_data::LineRequest request = lineRequest(candidates);
    // Set after lineRequest returns, so the lock wins over whatever the request contained.
    request.priceEditable = !m_priceLocked;
    // When the quantity dialog returns no entry, nothing is appended. The focus goes back to the
    // search field either way, ready for the next part.
    if (const std::optional<master_data::LineEntry> entry = master_data::enterLine(request)) {
        pickers::appendPickedStockLine(CDS_Select, pickers::pickedStockLine(candidates, *entry));
    }
    AdvEdit1->setFocus();
}

void PartPickerBase::SpeedButton7Click()
{
    // The dialog can be accepted only with at least one line, so after a save the caller does not
    // get an empty list from chosen().
    if (CDS_Select.IsEmpty()) {
        core::dialogs().inform(u"还没有选择商品，请先选择商品再保存！"_s, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

void PartPickerBase::SpeedButton3Click()
{
    // With nothing selected the dialog closes at once; the question is asked only when lines would
    // be lost.
    if (!CDS_Select.IsEmpty() && !core::dialogs().ask(u"已经选择了商品，是否要退出?"_s, u"系统提示"_s)) {
        return;
    }
    reject();
}

void PartPickerBase::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject straight away on Escape, skipping the question about the selected
    // lines, so the key is handled before the base class sees it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        SpeedButton3Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PartPickerBase::choosePrice()
{
    if (CDS_Select.IsEmpty() || m_priceLocked) {
        return;
    }
    ClientDataSet prices;
    // A failed query and a part without a price row end the same way: no menu appears and the line
    // keeps its price.
    if (!U_Public::Select_SQL(pickers::linePricesSql(CDS_Select.FieldByName(u"P_ID").asString()), prices) ||
        prices.IsEmpty()) {
        return;
    }
    const std::optional<Currency> price = master_data::choosePrice(pickers::linePriceOptions(prices));
    if (!price) {
        return;
    }
    // The row must be in edit state before its fields are set. The same price, rounded to four
    // decimals, goes into dj and into the total, so the two cannot drift apart.
    CDS_Select.Edit();
    CDS_Select.FieldByName(u"dj").setFloat(price->rounded(4).toDouble());
    CDS_Select.FieldByName(u"zje").setFloat(pickers::pickedLineTotal(price->rounded(4).toDouble(),
                                                                     CDS_Select.FieldByName(u"sl").asFloat(),
                                                                     CDS_Select.FieldByName(u"dzl").asFloat()));
    CDS_Select.Post();
}

void PartPickerBase::deleteLine()
{
    // The empty check comes first, so no question is asked when there is no line to delete.
    if (CDS_Select.IsEmpty() || !core::dialogs().ask(u"是否要删除该商品信息?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Select.Delete();
}
