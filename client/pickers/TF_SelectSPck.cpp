/*
 * Lets the operator gather sales lines from two candidate lists, all parts and those sold to one
 * counterparty, into CDS_Select. The opener calls setRequest for the counterparty, price level,
 * rate and locks, and after OK reads lines(). Query() fills the list of the tab in front;
 * SelectPart() prices its current row, asks for the quantity and appends a line. Changes to price,
 * rate, quantity or remark in the lower grid go through lineEdited(), which keeps the total in
 * step. Save() accepts once there is a line, and reject() asks before lines are dropped.
 */
#include "pickers/TF_SelectSPck.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_trees.h"
#include "pickers/pickers_entries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <master_data/master_data_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using pickers::PriceLevel;

namespace {

// First entry of the warehouse box. Query() recognizes it by its index 0, not by this text.
constexpr char16_t allWarehouses[] = u"所有仓库";
constexpr int lastPriceOfEitherKind = 1; // Get_khxsje: customers and members alike

// The picked-lines grid edits its price, rate, quantity and remark as text and hands what was
// typed to the picker, which decides what is stored.
class PickedLineDelegate : public QStyledItemDelegate
{
public:
    using Editable = std::function<bool(const QString &field)>;
    using Apply = std::function<void(int row, const QString &field, const QString &text)>;
    // The grid becomes the parent and so deletes the delegate; setItemDelegate does not take
    // ownership.
    PickedLineDelegate(grids::DataGrid *grid, Editable editable, Apply apply)
        : QStyledItemDelegate(grid), m_grid(grid), m_editable(std::move(editable)), m_apply(std::move(apply))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Returning no editor is what makes a cell read-only.
        if (!m_editable(field(index))) {
            return nullptr;
        }
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // Nothing is written to the model here. The text goes to the callback, which stores it in
        // the dataset. The cast holds because createEditor makes nothing but QLineEdits.
        m_apply(index.row(), field(index), static_cast<QLineEdit *>(editor)->text());
    }

private:
    // For a column out of range, value() gives a default column instead of failing.
    QString field(const QModelIndex &index) const { return m_grid->columns().value(index.column()).fieldName; }
    grids::DataGrid *m_grid;
    Editable m_editable;
    Apply m_apply;
};

grids::GridColumn number(const QString &field, const QString &title, int width, const QString &format)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.displayFormat = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The two pages differ in the middle. The counterparty page shows the last sale date, quantity
// sold and warehouse it left from; the other shows the warehouse and its stock.
QList<grids::GridColumn> partColumns(bool counterpartyPage)
{
    QList<grids::GridColumn> columns = {
        kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
        kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),    kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
        kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70),   kit::textColumn(u"cx"_s, u"配件类型"_s, 80),
        kit::textColumn(u"P_tm"_s, u"条码"_s, 100),
    };
    if (counterpartyPage) {
        columns << kit::dateColumn(u"rq"_s, u"最后销售日期"_s, 90) << number(u"xssl"_s, u"销售数量"_s, 60, {})
                << kit::textColumn(u"w_name"_s, u"出货仓库"_s, 80);
    } else {
        columns << kit::textColumn(u"w_name"_s, u"仓库名称"_s, 80) << number(u"part_sl"_s, u"库存数量"_s, 60, {});
    }
    columns << number(u"P_TradePrice1"_s, u"批发价格1"_s, 70, u"0.00"_s)
            << number(u"P_TradePrice2"_s, u"批发价格2"_s, 70, u"0.00"_s)
            << number(u"P_TradePrice3"_s, u"批发价格3"_s, 70, u"0.00"_s)
            << number(u"P_RetailPrice"_s, u"零售价"_s, 70, u"0.00"_s)
            << kit::textColumn(u"P_Sycx"_s, u"适用车型"_s, 100) << kit::textColumn(u"hjwz"_s, u"货架位置"_s, 70)
            << kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80));
    return columns;
}

// A field the rows lack gives an empty text, so SelectPart can use the same code for both lists
// even where their queries return different fields.
QString text(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asString() : QString();
}

// As text(), but a missing field gives a default Currency.
Currency money(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asCurrency() : Currency();
}

} // namespace

// Builds the widgets and runs no query: the candidate lists stay empty until the operator
// searches, changes a filter or picks a category.
TF_SelectSPck::TF_SelectSPck(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectSPck"_s);
    setWindowTitle(u"选择配件"_s);
    setWindowState(Qt::WindowMaximized);

    // 退出 has no key in this list, because QDialog itself answers Esc by calling reject().
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Query", u"查询", Qt::Key_F3, [this] { Query(); }},
                                    {u"Button_Select", u"选中", Qt::Key_F8, [this] { SelectPart(); }},
                                    {u"Button_Save", u"保存", Qt::Key_F5, [this] { Save(); }},
                                    {u"Button_Exit", u"退出", {}, [this] { reject(); }},
                                });
    Button_Query = tools.buttons[0];
    Button_Select = tools.buttons[1];
    Button_Save = tools.buttons[2];
    Button_Exit = tools.buttons[3];
    const QString hints[] = {u"快捷键是：F3"_s, u"快捷键是：F8"_s, u"快捷键是：F5"_s, u"快捷键是：Esc"_s};
    for (int i = 0; i < 4; ++i) {
        tools.buttons[i]->setToolTip(hints[i]);
        // An auto-default button could be pressed by Enter in a dialog; here Enter belongs to the
        // search field and the lists.
        tools.buttons[i]->setAutoDefault(false);
    }

    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"可以输入配件编码、名称、拼音简码查询。快捷键是：F2"_s);
    AdvEdit1->setMinimumWidth(180);
    // Lets eventFilter see the keys before the field does.
    AdvEdit1->installEventFilter(this);
    auto *focusSearch = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // F2 works only while the focus is inside this dialog.
    focusSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(focusSearch, &QShortcut::activated, this, [this] {
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    });
    CheckBox1 = new QCheckBox(u"隐藏0库存配件"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    // The clicked signal comes from the user alone, so setting the box in code runs no query.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Query(); });
    Button1 = new QPushButton(u"销售临时配件"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setAutoDefault(false);
    // Shown only if setRequest says the opener offers temporary parts.
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { TemporaryPart(); });
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvComboBox_ck->addItem(QString::fromUtf16(allWarehouses));
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    AdvComboBox_ck->setCurrentIndex(0);
    connect(AdvComboBox_ck, &QComboBox::activated, this, [this] { Query(); });

    auto *topBar = new QHBoxLayout;
    topBar->addLayout(tools.layout);
    topBar->addWidget(new QLabel(u"配件编码或名称："_s, this));
    topBar->addWidget(AdvEdit1);
    topBar->addWidget(new QLabel(u"用↑、↓箭头移动数据，回车选中数据。"_s, this));
    topBar->addWidget(CheckBox1);
    topBar->addWidget(Button1);
    topBar->addWidget(new QLabel(u"仓库名称："_s, this));
    topBar->addWidget(AdvComboBox_ck);
    topBar->addStretch();

    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Splx(RzTreeView1);
    // The tree may have loaded nothing, and then there is no item to expand or make current.
    if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
        // The root is current from the start, so that the tree's first focus runs no query.
        RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
    }
    // Connected after the root was made current, so that step does not reach categoryChosen.
    connect(RzTreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { categoryChosen(node); });

    CDS_Spxx = new ClientDataSet(this);
    CDS_Spxx->setObjectName(u"CDS_Spxx"_s);
    CDS_Spxx_kh = new ClientDataSet(this);
    CDS_Spxx_kh->setObjectName(u"CDS_Spxx_kh"_s);
    CDS_Select = new ClientDataSet(this);
    CDS_Select->setObjectName(u"CDS_Select"_s);
    // No query fills this dataset, so its fields are laid out here; the lines are appended one by
    // one.
    CDS_Select->createDataSet(pickers::pickedLineFields());
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Spxx, partColumns(false));
    DBGridEh2 = kit::grid(this, u"DBGridEh2"_s, CDS_Spxx_kh, partColumns(true));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(DBGridEh1, u"所有配件"_s);
    PageControl1->addTab(DBGridEh2, u"该客户销售过的配件"_s);
    // Both lists share the key filter, double click and menu. SelectPart works on the list in
    // front, so it does not need to know which grid sent the event.
    for (grids::DataGrid *g : {DBGridEh1, DBGridEh2}) {
        g->installEventFilter(this);
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { SelectPart(); });
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &at) { PopupMenu1->popup(g->viewport()->mapToGlobal(at)); });
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    // The grid is looked up when the entry is used, so the choice applies to the tab shown at that
    // moment.
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(frontGrid()); });

    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编号"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"合计："_s;
    grids::GridColumn quantity = number(u"sl"_s, u"数量"_s, 60, {});
    quantity.footer = grids::FooterKind::Sum;
    grids::GridColumn total = number(u"zje"_s, u"总金额"_s, 80, u"0.00"_s);
    total.footer = grids::FooterKind::Sum;
    DBGridEh3 = kit::grid(
        this, u"DBGridEh3"_s, CDS_Select,
        {kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 80), code, kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80)),
         number(u"dj"_s, u"单价"_s, 70, u"0.00"_s), number(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s), quantity, total,
         kit::textColumn(u"bz"_s, u"备注"_s, 140)},
        1);
    // Price and rate look up their locks at each attempt to edit, since setRequest runs after this
    // constructor. Quantity and remark are open to editing, and the other columns are refused.
    DBGridEh3->setItemDelegate(new PickedLineDelegate(
        DBGridEh3,
        [this](const QString &field) {
            if (field == u"dj"_s) {
                return !m_priceLocked;
            }
            if (field == u"dzl"_s) {
                return !m_rateLocked;
            }
            return field == u"sl"_s || field == u"bz"_s;
        },
        [this](int row, const QString &field, const QString &typed) { lineEdited(row, field, typed); }));
    SpeedButton_dj = new QToolButton(this);
    SpeedButton_dj->setObjectName(u"SpeedButton_dj"_s);
    SpeedButton_dj->setText(u"单价…"_s);
    SpeedButton_dj->setToolTip(u"选择价格"_s);
    connect(SpeedButton_dj, &QToolButton::clicked, this, [this] { ChoosePrice(); });
    Button_Delete = new QPushButton(u"删除"_s, this);
    Button_Delete->setObjectName(u"Button_Delete"_s);
    Button_Delete->setAutoDefault(false);
    connect(Button_Delete, &QPushButton::clicked, this, [this] { DeleteLine(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"删除该商品"_s, this, [this] { DeleteLine(); });
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGridEh3->viewport()->mapToGlobal(at)); });

    auto *picked = new QWidget(this);
    auto *pickedLayout = new QVBoxLayout(picked);
    pickedLayout->setContentsMargins(0, 0, 0, 0);
    auto *pickedBar = new QHBoxLayout;
    pickedBar->addWidget(new QLabel(u"下表中为已选中的配件，可以直接在表格中修改价格或数量。"_s, picked));
    pickedBar->addStretch();
    pickedBar->addWidget(SpeedButton_dj);
    pickedBar->addWidget(Button_Delete);
    pickedLayout->addLayout(pickedBar);
    pickedLayout->addWidget(DBGridEh3);

    auto *lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(PageControl1);
    lists->addWidget(picked);
    // The candidates get three fifths of any extra height and the picked lines two fifths.
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);
    auto *body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(RzTreeView1);
    body->addWidget(lists);
    body->setStretchFactor(1, 1);
    body->setSizes({180, 1000});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topBar);
    layout->addWidget(body, 1);
    layout->addWidget(new QLabel(u"  F2-输入商品编码 F3-查询 F8-选中 F5-保存 Esc-退出"_s, this));
    resize(1200, 700);
    U_Public::SetDBGrid(this);
    // Needs the grids to be built and named already. It is the counterpart of the save in done().
    grids::restoreGridLayouts(*this);
}

// Has to run before the operator starts picking: SelectPart and the counterparty page read the
// values stored here. It starts no query itself.
void TF_SelectSPck::setRequest(const pickers::SalesPickerRequest &request)
{
    setWindowTitle(request.caption);
    kcmc = request.warehouse;
    xszk = request.defaultRate;
    khmrsj = request.priceLevel;
    dw_name = request.counterpartyName;
    dw_id = request.counterpartyId;
    Button1->setVisible(request.offerTemporaryPart);
    Button1->setText(request.temporaryPartCaption);
    m_priceLocked = request.priceLocked;
    m_rateLocked = request.rateLocked;
    // The price chooser would change a locked price as well.
    SpeedButton_dj->setEnabled(!m_priceLocked);
}

// Reads what the dataset holds. Text still in an open cell editor is missing from it, which is why
// Save() posts that first.
QList<pickers::PickedLine> TF_SelectSPck::lines() const
{
    return pickers::pickedLines(CDS_Select->packet());
}

// Relies on the order of the addTab calls: index 0 is the list of all parts, the other tab that of
// the counterparty. frontGrid() has to follow the same rule.
ClientDataSet &TF_SelectSPck::front() const
{
    return PageControl1->currentIndex() == 0 ? *CDS_Spxx : *CDS_Spxx_kh;
}

grids::DataGrid *TF_SelectSPck::frontGrid() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

void TF_SelectSPck::Query()
{
    const core::WaitCursor wait;
    pickers::PartFilter filter;
    filter.search = AdvEdit1->text();
    filter.categoryCodes = SelectID;
    // Index 0 passes an empty warehouse name, and a later index passes the name shown.
    filter.warehouse = AdvComboBox_ck->currentIndex() > 0 ? AdvComboBox_ck->currentText() : QString();
    filter.hideZeroStock = CheckBox1->isChecked();
    // Only the tab in front is loaded. The other keeps the rows of its own last query, and
    // switching tabs does not start one.
    if (PageControl1->currentIndex() == 0) {
        U_Public::Select_SQL(pickers::allPartsSql(filter, U_Public::Get_WareList()), *CDS_Spxx);
    } else {
        U_Public::Select_SQL(pickers::counterpartyPartsSql(filter, dw_id), *CDS_Spxx_kh);
    }
    // With the text selected, the next typing replaces it.
    AdvEdit1->selectAll();
}

void TF_SelectSPck::categoryChosen(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    // There is no node when the tree loses its current item, and a node may carry no data; the
    // filter then stays as it was.
    if (!data) {
        return;
    }
    // The root clears the filter. For another node the quoted code is followed directly by what
    // GetString(node) returns: no separator is added here, so that text has to bring its own.
    SelectID = data->Num == SystemCell::rootCode ? QString() : sql::quoted(data->Num) + U_Public::GetString(node);
    Query();
}

void TF_SelectSPck::searchEntered()
{
    Query();
    // Counted after the query. No row sends the operator back to the text, one row is picked at
    // once, and several move the focus to the grid for a choice by arrow keys and Enter.
    const int found = front().RecordCount();
    if (found == 0) {
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    } else if (found == 1) {
        SelectPart();
    } else {
        frontGrid()->setFocus();
    }
}

void TF_SelectSPck::SelectPart()
{
    ClientDataSet &rows = front();
    // RecNo() below 1 means that no row is current, even if there are rows.
    if (rows.IsEmpty() || rows.RecNo() < 1) {
        return;
    }
    const QString code = text(rows, u"P_ID");
    pickers::SalesLineRequest request;
    request.partId = code;
    request.partName = text(rows, u"P_Name");
    request.partSize = text(rows, u"P_Type");
    request.brand = text(rows, u"P_Brand");
    const pickers::PartPrices prices{money(rows, u"P_TradePrice1"), money(rows, u"P_TradePrice2"),
                                     money(rows, u"P_TradePrice3"), money(rows, u"P_RetailPrice"),
                                     money(rows, u"P_Member_Price")};
    // Fetched whatever the price level is, because it is also offered among the other prices
    // below.
    const Currency lastPrice = U_Public::Get_khxsje(dw_id, code, lastPriceOfEitherKind);
    const bool member = khmrsj == int(PriceLevel::Member);
    // The starting price is settled in this order: a list price if the level has one, else the
    // last price charged, else the member price. If none applies, the request keeps its default
    // price.
    if (const std::optional<Currency> listed = pickers::listPrice(khmrsj, prices)) {
        request.price = *listed;
    } else if (khmrsj == int(PriceLevel::LastCharged)) {
        request.price = lastPrice;
    } else if (member) {
        request.price = U_Public::GetHylxdj(dw_id, prices.retail, prices.member);
    }
    request.quantity = 1;
    // A member's rate is looked up with the part's P_Specifications and the default rate; a
    // customer gets the default rate xszk as it is.
    request.rate = member ? U_Public::GetHyPjDzl(dw_id, text(rows, u"P_Specifications"), xszk) : xszk;
    request.otherPrices = {{u"批发价格1："_s, prices.trade1},
                           {u"批发价格2："_s, prices.trade2},
                           {u"批发价格3："_s, prices.trade3},
                           {u"零售价格："_s, prices.retail},
                           {u"最近售价："_s, lastPrice}};
    request.priceEditable = !m_priceLocked;
    // The total follows the price lock, since a free total would be another way to change the
    // price.
    request.totalEditable = !m_priceLocked;
    request.rateEditable = !m_rateLocked;
    request.warehouse = text(rows, u"w_name");
    request.counterparty = member ? pickers::SalesCounterparty::Member : pickers::SalesCounterparty::Customer;
    request.counterpartyId = dw_id;
    request.counterpartyName = dw_name;

    // If the dialog gives no entry, no line is added and the focus still returns to the search
    // field below.
    if (const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request)) {
        const core::WaitCursor wait;
        pickers::PickedLine line;
        line.partId = code;
        line.partName = request.partName;
        line.unit = text(rows, u"P_Unit");
        line.size = request.partSize;
        line.brand = request.brand;
        line.barcode = text(rows, u"P_Tm");
        line.origin = text(rows, u"P_Address");
        // Price, quantity, rate, remark and warehouse come from the dialog, where the operator may
        // have changed them; the description of the part comes from the candidate row.
        line.price = entry->price.toDouble();
        line.quantity = entry->quantity;
        line.rate = entry->rate;
        // Computed with the same function as in lineEdited(), so a line's total is formed the same
        // way when it is picked and when it is changed.
        line.total = pickers::pickedTotal(line.price, line.quantity, line.rate);
        line.remark = entry->remark;
        line.notStocked = int(rows.FieldByName(u"Kc_SP").asInteger());
        line.partClass = text(rows, u"cx");
        line.warehouse = entry->warehouse;
        pickers::appendPickedLine(*CDS_Select, line);
    }
    AdvEdit1->selectAll();
    AdvEdit1->setFocus();
}

// Adds a line for a part that does not come from the candidate lists. Such lines share one fixed
// part code, so their name and remark tell them apart. The rate is fixed at 1, and the cost is set
// here, which SelectPart does not do.
void TF_SelectSPck::TemporaryPart()
{
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
    if (!part) {
        return;
    }
    pickers::PickedLine line;
    line.partId = QString::fromUtf16(pickers::temporaryPartCode);
    line.partName = part->name;
    line.unit = part->unit;
    line.price = part->price.toDouble();
    line.quantity = part->quantity;
    line.rate = 1;
    line.total = pickers::pickedTotal(line.price, line.quantity, 1);
    line.remark = part->remark;
    line.notStocked = 1;
    line.warehouse = part->warehouse;
    line.cost = part->cost;
    pickers::appendPickedLine(*CDS_Select, line);
}

void TF_SelectSPck::lineEdited(int row, const QString &field, const QString &typed)
{
    if (row < 0 || row >= CDS_Select->RecordCount()) {
        return;
    }
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The fields below are those
    // of the current record.
    CDS_Select->setRecNo(row + 1);
    // The remark is handled before the number check, as it may hold any text. It is cut to the
    // size of its field: with a size of 50, the first 50 characters are kept.
    if (field == u"bz"_s) {
        CDS_Select->Edit();
        CDS_Select->FieldByName(u"bz").setString(typed.left(CDS_Select->FieldByName(u"bz").def().size));
        CDS_Select->Post();
        return;
    }
    const std::optional<double> value = sql::numberFromInput(typed.trimmed());
    if (!value) {
        return; // not a number: the cell keeps its value
    }
    // The quantity dialog refuses a rate above 1; typing one here must not get past it.
    if (const QString why = master_data::rateRefusal(*value); field == u"dzl"_s && !why.isEmpty()) {
        core::dialogs().inform(why);
        return;
    }
    // Starts from the stored values and then replaces the one that was typed, so the total below
    // has all three factors.
    double price = CDS_Select->FieldByName(u"dj").asFloat();
    double quantity = CDS_Select->FieldByName(u"sl").asFloat();
    double rate = CDS_Select->FieldByName(u"dzl").asFloat();
    if (field == u"dj"_s) {
        price = pickers::roundTo4(*value);
    } else if (field == u"sl"_s) {
        quantity = *value;
    } else if (field == u"dzl"_s) {
        rate = *value;
    } else {
        return;
    }
    // The factors and the total go into one Edit and Post, so they do not drift apart. On a line
    // with price 10, quantity 3 and rate 0.9, typing 4 as the quantity stores 10, 4 and 0.9 and
    // takes the total from pickedTotal(10, 4, 0.9).
    CDS_Select->Edit();
    CDS_Select->FieldByName(u"dj").setFloat(price);
    CDS_Select->FieldByName(u"sl").setFloat(quantity);
    CDS_Select->FieldByName(u"dzl").setFloat(rate);
    CDS_Select->FieldByName(u"zje").setFloat(pickers::pickedTotal(price, quantity, rate));
    CDS_Select->Post();
}

void TF_SelectSPck::ChoosePrice()
{
    // The lock is tested here too, although setRequest disables the button, so the method keeps to
    // it however it is called.
    if (m_priceLocked || CDS_Select->IsEmpty() || CDS_Select->RecNo() < 1) {
        return;
    }
    // Remembered so that the chosen price goes to this line even if the current record moves while
    // the dialog is open.
    const int row = CDS_Select->RecNo();
    const QString code = CDS_Select->FieldByName(u"P_ID").asString();
    QList<master_data::PriceOption> prices;
    {
        // The block ends the wait cursor before the price dialog opens.
        const core::WaitCursor wait;
        ClientDataSet part;
        Currency trade1, trade2, trade3, retail;
        // If the query fails or finds no part, the four prices keep their initial value, and the
        // list is still offered along with the last price.
        if (U_Public::Select_SQL(pickers::partPricesSql(code), part) && !part.IsEmpty()) {
            // Read by position, so partPricesSql has to return the three trade prices and then the
            // retail price, in that order.
            trade1 = part.fieldAt(0).asCurrency();
            trade2 = part.fieldAt(1).asCurrency();
            trade3 = part.fieldAt(2).asCurrency();
            retail = part.fieldAt(3).asCurrency();
        }
        prices = {{u"批发价格1"_s, trade1},
                  {u"批发价格2"_s, trade2},
                  {u"批发价格3"_s, trade3},
                  {u"零售价格"_s, retail},
                  {u"最近售价"_s, U_Public::Get_khxsje(dw_id, code, lastPriceOfEitherKind)}};
    }
    const std::optional<Currency> chosen = master_data::choosePrice(prices);
    if (!chosen) {
        return;
    }
    CDS_Select->setRecNo(row);
    // Record 3 is passed as row 2, which lineEdited turns back into record 3. Going through it as
    // typed text with four decimals also updates the total.
    lineEdited(row - 1, u"dj"_s, chosen->toString(4));
}

void TF_SelectSPck::DeleteLine()
{
    // Without a current line there is nothing to delete, and the question is not asked.
    if (CDS_Select->IsEmpty() || CDS_Select->RecNo() < 1) {
        return;
    }
    if (core::dialogs().ask(QString::fromUtf16(pickers::deleteLineQuestion))) {
        CDS_Select->Delete();
    }
}

// Brings the text of an open cell editor into CDS_Select. The commit runs the delegate's
// setModelData and so lineEdited().
void TF_SelectSPck::postPendingEdit()
{
    if (QWidget *editor = DBGridEh3->indexWidget(DBGridEh3->currentIndex())) {
        // Both slots are protected in the view, hence the calls by name. The commit has to come
        // first, as closing with NoHint stores nothing.
        QMetaObject::invokeMethod(DBGridEh3, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(DBGridEh3, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void TF_SelectSPck::Save()
{
    // Saving by key does not take the focus from an open cell, so what was typed there is posted
    // before the lines are read.
    postPendingEdit();
    if (lines().isEmpty()) {
        core::dialogs().inform(QString::fromUtf16(pickers::nothingPicked));
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

// 退出, Esc and closing the window all arrive here. An empty list leaves without a question; with
// lines, a refusal keeps the dialog open and the lines in place.
void TF_SelectSPck::reject()
{
    if (!CDS_Select->IsEmpty() && !core::dialogs().ask(QString::fromUtf16(pickers::leaveWithLines))) {
        return;
    }
    QDialog::reject();
}

bool TF_SelectSPck::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the search field and the two candidate grids, so the last branch
    // below deals with the grids. Returning true keeps a key from the widget.
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == AdvEdit1) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            searchEntered();
            return true;
        // Space takes the current row and is not typed into the search text.
        case Qt::Key_Space:
            SelectPart();
            return true;
        // The arrows move the current record of the list in front while the focus stays in the
        // field, so typing can go on.
        case Qt::Key_Up:
            front().Prior();
            return true;
        case Qt::Key_Down:
            front().Next();
            return true;
        default:
            break;
        }
    } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SelectPart();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_SelectSPck::done(int result)
{
    // Both accept() and a confirmed reject() end in done(), so the column layouts are kept
    // whichever way the dialog is left.
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}
