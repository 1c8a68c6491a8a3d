/*
 * Shows receivables on four tabs behind one filter strip, and lets the operator receive money,
 * preview bills and delete receipts. BitBtn1Click is the hub: it turns the controls into a
 * ReceivablesFilter through filter(), reads the tab in front and then loads the detail of the
 * current row where the tab has one. The tab index picks the query, the dataset and the kind of
 * preview. A chosen customer type, a clicked check box and a completed receipt lead back to the
 * same search. The constructor creates the widgets before connecting them, and closeEvent saves
 * the grid layouts that it restored.
 */
#include "sales/TF_SK.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "kit/tree_panel.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_trees.h"
#include "sales/TF_SK_Procedure.h"
#include "sales/customer_drop_panel.h"
#include "sales/sales_entries.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int salesGroup = 3;
constexpr int receiveRight = 7; // 添加收款单
// Serves both as the starting text of the type box and as the caption by which ChooseCustomerType
// recognises the top node, so it must equal that node's text exactly.
const QString allCustomers = u"所有客户"_s;

// The values are page indexes of PageControl1 and must follow the order in which the constructor
// adds the tabs. ReceiveClick also uses them as indexes into its array of datasets.
enum Tab { Summary, Ledger, Bills, Statement };

// Gives an empty string when the dataset is closed or has no rows, so a caller can read a field of
// the current row without testing first.
QString text(ClientDataSet &ds, QStringView field)
{
    return ds.active() && !ds.IsEmpty() ? ds.FieldByName(field).asString() : QString();
}

// The order of the tests matters: a closed dataset is ruled out before it is asked whether it is
// empty.
bool hasRow(const ClientDataSet &ds)
{
    return ds.active() && !ds.IsEmpty();
}

// The headers' columns shared by the summary's detail and the ledger.
QList<grids::GridColumn> headerColumns()
{
    return {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
            kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
            kit::textColumn(u"Sm"_s, u"单据说明"_s),
            kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
            kit::moneyColumn(u"YS_je"_s, u"应收金额"_s),
            kit::moneyColumn(u"SS_je"_s, u"实收金额"_s),
            kit::moneyColumn(u"YH_je"_s, u"优惠金额"_s),
            kit::moneyColumn(u"yfk_je"_s, u"预付款扣除"_s),
            kit::moneyColumn(u"qk"_s, u"欠款金额"_s),
            kit::moneyColumn(u"yf"_s, u"客户预付"_s),
            kit::textColumn(u"HK_Date_Time"_s, u"还款日期"_s, 90),
            kit::textColumn(u"ck_jrrq"_s, u"制单日期"_s, 140),
            kit::textColumn(u"BZ"_s, u"备注"_s, 150)};
}

// Discount rates of different lines do not add up to anything meaningful, so the column is marked
// as unsummed.
grids::GridColumn rate(const QString &field = u"dzl"_s)
{
    return kit::unsummed(kit::quantityColumn(field, u"折扣率"_s, 60));
}

// Unsummed for the same reason as the rate: only quantities and line totals can be added up. The
// title varies because service and part lines name their price differently.
grids::GridColumn unitPrice(const QString &title)
{
    return kit::unsummed(kit::moneyColumn(u"dj"_s, title));
}

} // namespace

// The order of the steps counts: each grid, check box and panel has to exist before it is handed
// to setTabGrids, layOut, buildMenus or a connect call, since those take the pointer's value at
// that moment.
TF_SK::TF_SK(QWidget *parent) : ledger::LedgerScreen({u"F_SK"_s, u"收款账务"_s, u"收款"_s, u"客户"_s}, parent)
{
    QHBoxLayout *tools = buildTools([this] { ReceiveClick(); }, [this] { ViewClick(); });
    QWidget *bar = buildFilterStrip([this](QWidget &strip, QHBoxLayout &row) {
        // The starting text agrees with the empty SelectKHID, so the first search is not limited
        // to a customer type. The box is read-only because the codes behind the text can come only
        // from a tree node.
        AdvEdit_khlx = new QLineEdit(allCustomers, &strip);
        AdvEdit_khlx->setObjectName(u"AdvEdit_khlx"_s);
        AdvEdit_khlx->setReadOnly(true);
        AdvEdit_khlx->setMaximumWidth(120);
        SpeedButton_khlx = new QPushButton(u">"_s, &strip);
        SpeedButton_khlx->setObjectName(u"SpeedButton_khlx"_s);
        SpeedButton_khlx->setFixedWidth(24);
        SpeedButton_khlx->setAutoDefault(false);
        row.addWidget(new QLabel(u"客户类型："_s, &strip));
        row.addWidget(AdvEdit_khlx);
        row.addWidget(SpeedButton_khlx);
    });
    connect(AdvEdit_khlx, &QLineEdit::returnPressed, this, [this] { AdvEdit1->setFocus(); });
    // The lambda reads Panel_khlx through this when the button is clicked, so it may be connected
    // before the panel is created below. The two Panel_kh connections rely on the same thing.
    connect(SpeedButton_khlx, &QPushButton::clicked, this,
            [this] { Panel_khlx->setVisible(!Panel_khlx->isVisible()); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Panel_kh->showAll(); });
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { Panel_kh->search(); });
    Panel_kh = new sales::CustomerDropPanel(this, AdvEdit1, [this] { BitBtn1Click(); });
    Panel_khlx = new kit::TreePanel(this, u"khlx"_s, U_Public::LoadTree_Khlx,
                                    [this](QTreeWidgetItem *node) { ChooseCustomerType(node); });

    CDS_YSKTJ.setObjectName(u"CDS_YSKTJ"_s);
    CDS_YSKTJ_mx.setObjectName(u"CDS_YSKTJ_mx"_s);
    const QList<QCheckBox *> checks = addSummaryTab(
        {u"应收款统计"_s,
         {u"显示所有欠款客户"_s, u"显示所有账务"_s},
         u"显示所有账务是统计出客户所有的应收、实收、优惠、欠款金额，与查询条件中的日期无关。"
         "应收余额=欠款金额-客户预付+预付款扣除。"_s,
         &CDS_YSKTJ,
         {kit::labelled(kit::textColumn(u"C_id"_s, u"客户编号"_s)),
          kit::counted(kit::textColumn(u"C_Name"_s, u"客户名称"_s, 180)), kit::moneyColumn(u"YS"_s, u"应收金额"_s),
          kit::moneyColumn(u"SS"_s, u"实收金额"_s), kit::moneyColumn(u"YH"_s, u"优惠金额"_s),
          kit::moneyColumn(u"yfk"_s, u"预付款扣除"_s), kit::moneyColumn(u"je"_s, u"应收余额"_s)},
         &CDS_YSKTJ_mx,
         headerColumns()});
    // The boxes come back in the order of the captions above, so index 1 is the one for all
    // accounts, which filter() reads as allTime.
    CheckBox2 = checks.value(1);
    PageControl1->addTab(buildLedgerTab(), u"应收实收明细账"_s);

    CDS_YSD.setObjectName(u"CDS_YSD"_s);
    DBGridEh6 =
        kit::grid(PageControl1, u"DBGridEh6"_s, &CDS_YSD,
                  {kit::labelled(kit::textColumn(u"ID"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
                   kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160),
                   kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70), kit::moneyColumn(u"ss"_s, u"付款金额"_s),
                   kit::moneyColumn(u"yh"_s, u"优惠金额"_s), kit::textColumn(u"Settlement"_s, u"付款方式"_s),
                   kit::textColumn(u"sm"_s, u"单据说明"_s, 150), kit::textColumn(u"ck_jrrq"_s, u"制单日期"_s, 140)});
    PageControl1->addTab(DBGridEh6, u"应收单明细"_s);

    CDS_YSKDZ.setObjectName(u"CDS_YSKDZ"_s);
    DBGridEh7 = kit::grid(
        PageControl1, u"DBGridEh7"_s, &CDS_YSKDZ,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
         kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 160), kit::textColumn(u"Ztsm"_s, u"单据类型"_s),
         kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::hidden(kit::textColumn(u"ys"_s, u"颜色"_s)),
         unitPrice(u"单价"_s), rate(), kit::quantityColumn(u"sl"_s, u"销售数量"_s),
         kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"jrrq"_s, u"制单日期"_s, 140)});
    PageControl1->addTab(DBGridEh7, u"应收款对账"_s);
    // One main grid per tab, listed in tab order: summary, ledger, bills, statement. The detail
    // grids are left out because they belong to a row of a main grid.
    setTabGrids({DBGridEh1, DBGridEh3, DBGridEh6, DBGridEh7});

    layOut(tools, bar, {Panel_khlx, Panel_kh});

    buildMenus();
    // The signal is clicked and not toggled, so a search runs when the operator changes a box but
    // not when code calls setChecked.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3}) {
        connect(box, &QCheckBox::clicked, this, &TF_SK::BitBtn1Click);
    }
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_SK::loadSummaryDetail);
    // A summary row stands for a customer and not for a bill, so a double click leads to that
    // customer's ledger. On the other three main grids it previews the bill.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { ShowCustomerOn(Ledger); });
    connect(DBGridEh3, &QAbstractItemView::clicked, this, &TF_SK::loadLedgerLines);
    for (grids::DataGrid *grid : {DBGridEh3, DBGridEh6, DBGridEh7}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, &TF_SK::ViewClick);
    }

    U_Public::SetDBGrid(this);
    // The layouts are stored under the screen's object name, and closeEvent saves with the same
    // key. A grid added to this list has to be added to the one there too.
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh6, DBGridEh7, DBGridEh5}) {
        grids::restoreGridLayout(*grid, objectName());
    }
}

// Builds the second tab: the bill headers above, and the service and part lines of the current
// header below. It also creates CheckBox3 and DBGridEh3, which the constructor connects later, so
// it must be called before those connections.
QWidget *TF_SK::buildLedgerTab()
{
    auto *ledger = new QWidget(PageControl1);
    CheckBox3 = new QCheckBox(u"显示所有欠款单据"_s, ledger);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    auto *note = new QLabel(u"显示所有欠款单据是统计出所有的有欠款的单据，与查询条件中的日期无关。"_s, ledger);
    CDS_YSKMX.setObjectName(u"CDS_YSKMX"_s);
    DBGridEh3 = kit::grid(ledger, u"DBGridEh3"_s, &CDS_YSKMX, headerColumns());
    PageControl2 = new QTabWidget(ledger);
    PageControl2->setObjectName(u"PageControl2"_s);
    CDS_YSKMX_mx1.setObjectName(u"CDS_YSKMX_mx1"_s);
    DBGridEh4 = kit::grid(PageControl2, u"DBGridEh4"_s, &CDS_YSKMX_mx1,
                          {kit::labelled(kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 110)),
                           kit::counted(kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 160)), unitPrice(u"服务单价"_s),
                           rate(), kit::quantityColumn(u"sl"_s, u"数量/次数"_s),
                           kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 150)});
    CDS_YSKMX_mx2.setObjectName(u"CDS_YSKMX_mx2"_s);
    DBGridEh5 = kit::grid(PageControl2, u"DBGridEh5"_s, &CDS_YSKMX_mx2,
                          {kit::labelled(kit::textColumn(u"w_name"_s, u"仓库名称"_s)),
                           kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s)),
                           kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
                           kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
                           kit::textColumn(u"P_Type"_s, u"规格"_s), kit::textColumn(u"P_Brand"_s, u"品牌"_s),
                           unitPrice(u"单价"_s), rate(), kit::quantityColumn(u"sl"_s, u"数量"_s),
                           kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    PageControl2->addTab(DBGridEh4, u"维修项目"_s);
    PageControl2->addTab(DBGridEh5, u"配件项目"_s);
    auto *split = new QSplitter(Qt::Vertical, ledger);
    split->addWidget(DBGridEh3);
    split->addWidget(PageControl2);
    auto *layout = new QVBoxLayout(ledger);
    auto *checks = new QHBoxLayout;
    checks->addWidget(CheckBox3);
    checks->addWidget(note, 1);
    layout->addLayout(checks);
    layout->addWidget(split, 1);
    return ledger;
}

// Attaches a context menu to five grids; they must exist already. menuOn returns its menu so that
// entries can be added after the common grid actions, while columnsMenuOn serves the detail grid,
// which gets no entries of its own.
void TF_SK::buildMenus()
{
    const auto menuOn = [this](grids::DataGrid *grid) {
        auto *menu = new QMenu(grid);
        addGridActions(*menu, grid);
        kit::popupMenuOn(grid, menu);
        return menu;
    };
    const auto columnsMenuOn = [this](grids::DataGrid *grid) {
        auto *menu = new QMenu(grid);
        addGridActions(*menu, grid, true);
        kit::popupMenuOn(grid, menu);
    };
    QMenu *summary = menuOn(DBGridEh1);
    // Disabled because the summary's row has no single bill to open; ViewClick likewise returns at
    // once on this tab.
    summary->addAction(u"查看单据"_s)->setEnabled(false);
    summary->addAction(u"查看应收实收明细"_s, this, [this] { ShowCustomerOn(Ledger); });
    summary->addAction(u"查看应收单明细"_s, this, [this] { ShowCustomerOn(Bills); });
    columnsMenuOn(DBGridEh2);

    QMenu *ledger = menuOn(DBGridEh3);
    ledger->addAction(u"查看单据"_s, this, &TF_SK::ViewClick);
    ledger->addAction(u"收款过程"_s, this, &TF_SK::ShowProcedure);
    QMenu *kinds = ledger->addMenu(u"单据过滤"_s);
    // The numbers are the kinds that FilterLedger hands on to filterByKind, with 0 standing for no
    // restriction.
    kinds->addAction(u"所有单据"_s, this, [this] { FilterLedger(0); });
    kinds->addAction(u"销售单"_s, this, [this] { FilterLedger(1); });
    kinds->addAction(u"退货单"_s, this, [this] { FilterLedger(2); });
    kinds->addAction(u"收款单"_s, this, [this] { FilterLedger(3); });

    QMenu *bills = menuOn(DBGridEh6);
    bills->addAction(u"查看单据"_s, this, &TF_SK::ViewClick);
    bills->addAction(u"删除收款单"_s, this, &TF_SK::DeleteReceipt);

    QMenu *statement = menuOn(DBGridEh7);
    statement->addAction(u"查看单据"_s, this, &TF_SK::ViewClick);
}

// Collects the current state of the controls anew at each call, so nothing has to be kept in step
// with them. Both check box flags are filled in whichever tab is in front; the query built from
// the filter decides what it uses.
sales::ReceivablesFilter TF_SK::filter() const
{
    sales::ReceivablesFilter f;
    // The fixed year-month-day form is meant for the queries, for example 2024-03-05, and does not
    // depend on the display format that loadSummaryDetail uses for its heading.
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.customer = AdvEdit1->text();
    // The first entry of the list stands for no particular handler. Index 0 and index -1, nothing
    // selected, therefore both give an empty name.
    f.handler = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    f.customerTypes = SelectKHID;
    f.allTime = CheckBox2->isChecked();
    f.owingOnly = CheckBox3->isChecked();
    return f;
}

// Reads only the tab in front; the other tabs keep the rows of their own last search. Details are
// loaded only after a successful read, so a failed one does not trigger further queries.
void TF_SK::BitBtn1Click()
{
    const sales::ReceivablesFilter f = filter();
    switch (PageControl1->currentIndex()) {
    case Summary:
        if (U_Public::Select_SQL(sales::receivablesSummarySql(f), CDS_YSKTJ)) {
            applyOwingCustomers();
            loadSummaryDetail();
        }
        break;
    case Ledger:
        // A kind chosen earlier from the ledger's filter menu is dropped, so a new search starts
        // with the bills of all kinds.
        CDS_YSKMX.setFilter({});
        if (U_Public::Select_SQL(sales::receivablesLedgerSql(f), CDS_YSKMX)) {
            loadLedgerLines();
        }
        break;
    case Bills:
        U_Public::Select_SQL(sales::receivableBillsSql(f), CDS_YSD);
        break;
    case Statement:
        U_Public::Select_SQL(sales::receivablesStatementSql(f), CDS_YSKDZ);
        break;
    default:
        break;
    }
}

// The row filter comes before the detail is read, so that the detail always belongs to the row
// the cursor stands on.
void TF_SK::applyOwingCustomers()
{
    CDS_YSKTJ.setFilter({});
    if (CheckBox1->isChecked()) {
        const int column = CDS_YSKTJ.packet().fieldIndex(u"je");
        // Keeps balances strictly above zero. Of 120.00, 0.00 and -30.00 only the first stays, so
        // customers who are settled or have paid ahead disappear. The column index is looked up
        // once outside, as the filter runs per row.
        CDS_YSKTJ.setFilter([column](const DataPacket &p, int row) { return p.currency(row, column) > Currency(); });
    }
    // Moves the cursor to the first row that passed the filter, which is the row loadSummaryDetail
    // then reads.
    CDS_YSKTJ.First();
}

// Reads the bills behind the current customer and writes the heading above them. It uses two
// filters: a copy with dates in the display format for the heading, and a fresh one with query
// dates for the SQL.
void TF_SK::loadSummaryDetail()
{
    if (!hasRow(CDS_YSKTJ)) {
        // With no customer left, for instance when the balance filter hides them all, the old
        // detail and heading must go or they would seem to belong to someone.
        CDS_YSKTJ_mx.close();
        Label_mx->clear();
        return;
    }
    sales::ReceivablesFilter shown = filter();
    shown.from = DateTimePicker1->date().toString(U_Public::ShortDateFormat);
    shown.to = DateTimePicker2->date().toString(U_Public::ShortDateFormat);
    Label_mx->setText(sales::receivablesDetailHeading(text(CDS_YSKTJ, u"C_Name"), shown));
    U_Public::Select_SQL(sales::receivablesDetailSql(text(CDS_YSKTJ, u"C_id"), filter()), CDS_YSKTJ_mx);
}

// Loads the service and part lines of the ledger's current bill with two separate queries. When
// the ledger is empty both line sets are closed, so no lines of a former bill stay visible.
void TF_SK::loadLedgerLines()
{
    if (!hasRow(CDS_YSKMX)) {
        CDS_YSKMX_mx1.close();
        CDS_YSKMX_mx2.close();
        return;
    }
    const QString id = text(CDS_YSKMX, u"id");
    U_Public::Select_SQL(sales::billServiceLinesSql(id), CDS_YSKMX_mx1);
    U_Public::Select_SQL(sales::billPartLinesSql(id), CDS_YSKMX_mx2);
}

void TF_SK::FilterLedger(int kind)
{
    // Filtering can move the cursor to another bill or leave none, so the lines are loaded again
    // right after it.
    filterByKind(CDS_YSKMX, kind);
    loadLedgerLines();
}

void TF_SK::ShowCustomerOn(int tab)
{
    showPartyOn(CDS_YSKTJ, u"C_Name", tab);
}

// Opens the receipt voucher for the customer of the current row on whichever tab is in front. The
// operator's right is checked before anything else, and the search is repeated only when
// receiveMoney reports true.
void TF_SK::ReceiveClick()
{
    if (!core::checkRight(salesGroup, receiveRight)) {
        return;
    }
    // Indexed by the tab number, so the order must be that of the Tab enum. The range test below
    // keeps an index such as -1, no page, away from the array.
    ClientDataSet *rows[] = {&CDS_YSKTJ, &CDS_YSKMX, &CDS_YSD, &CDS_YSKDZ};
    const int tab = PageControl1->currentIndex();
    if (tab < Summary || tab > Statement) {
        return;
    }
    ClientDataSet &row = *rows[tab];
    QString counterparty;
    int kind = 0;
    if (hasRow(row)) {
        // The statement's rows carry the counterparty's code in DW_ID, the other three tabs in
        // C_id. Without a current row the voucher is opened with an empty code and kind 0.
        counterparty = row.FieldByName(tab == Statement ? u"DW_ID" : u"C_id").asString();
        kind = int(row.FieldByName(u"KhHyZt").asInteger());
    }
    if (sales::receiveMoney(counterparty, kind)) {
        BitBtn1Click();
    }
}

// Previews the bill of the current row on the ledger, bills or statement tab; menus and double
// clicks share it.
void TF_SK::ViewClick()
{
    ClientDataSet *rows = nullptr;
    switch (PageControl1->currentIndex()) {
    case Ledger:
        rows = &CDS_YSKMX;
        break;
    case Bills:
        rows = &CDS_YSD;
        break;
    case Statement:
        rows = &CDS_YSKDZ;
        break;
    default:
        return;
    }
    if (!hasRow(*rows)) {
        return;
    }
    const QString id = rows->FieldByName(u"id").asString();
    // Statement rows are bill lines with their kind in Zt, while the other two tabs hold headers
    // with it in Dj_zt. Each field has its own mapping to a preview, so the two must not be
    // swapped.
    sales::showBillPreview(rows == &CDS_YSKDZ ? sales::previewOfLine(int(rows->FieldByName(u"Zt").asInteger()))
                                              : sales::previewOfHeader(int(rows->FieldByName(u"Dj_zt").asInteger())),
                           id);
}

// Passes the ledger row to the receipt history dialog as text. The dialog is filled before it is
// shown, so it does not open at all when its receipts cannot be read.
void TF_SK::ShowProcedure()
{
    if (!hasRow(CDS_YSKMX)) {
        return;
    }
    TF_SK_Procedure procedure(this);
    {
        // The inner block ends the wait cursor before exec; otherwise it would stay on while the
        // operator works in the dialog.
        const core::WaitCursor wait;
        const auto money = [this](QStringView field) { return CDS_YSKMX.FieldByName(field).asCurrency().toString(2); };
        // Filled by position, so the order must match the members of ReceivedBill: four texts
        // first, then due, received, discount and debt.
        const ReceivedBill bill{text(CDS_YSKMX, u"C_Name"),
                                text(CDS_YSKMX, u"Date_Time"),
                                text(CDS_YSKMX, u"id"),
                                text(CDS_YSKMX, u"bz"),
                                money(u"YS_je"),
                                money(u"SS_je"),
                                money(u"YH_je"),
                                money(u"qk")};
        if (!procedure.showBill(bill)) {
            return;
        }
    }
    core::dialogs().exec(procedure);
}

// Deletes the current receipt in the order refusal, question, server call. The refusal depends on
// the row's kind and description, and is settled first so that the operator is not asked about a
// row that cannot be deleted.
void TF_SK::DeleteReceipt()
{
    if (!hasRow(CDS_YSD)) {
        return;
    }
    const QString refusal = sales::receiptDeletionRefusal(int(CDS_YSD.FieldByName(u"Dj_zt").asInteger()),
                                                          CDS_YSD.FieldByName(u"sm").asString());
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(u"确定要删除该收款单吗？"_s, u"系统提示"_s)) {
        return;
    }
    const QString id = CDS_YSD.FieldByName(u"id").asString();
    const core::WaitCursor wait;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Skd(U_Public::Client_Database, U_Public::Result_Str, id, U_Public::U_Name);
        })) {
        // The row is removed from the local list only after the server call succeeded, which
        // spares another read of the list.
        CDS_YSD.Delete();
    }
}

void TF_SK::ChooseCustomerType(QTreeWidgetItem *node)
{
    // Cleared first, so choosing the top node leaves the filter empty. For another node the codes
    // are collected from the node itself by categoryCodes.
    SelectKHID.clear();
    if (!node) {
        return;
    }
    if (node->text(0) == allCustomers) {
        AdvEdit_khlx->setText(allCustomers);
    } else {
        AdvEdit_khlx->setText(node->text(0));
        SelectKHID = sales::categoryCodes(node);
    }
    Panel_khlx->hide();
    // The search comes after the new codes are stored, since filter() reads SelectKHID.
    BitBtn1Click();
    AdvEdit1->setFocus();
}

void TF_SK::closeEvent(QCloseEvent *event)
{
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh6, DBGridEh7, DBGridEh5}) {
        grids::saveGridLayout(*grid, objectName());
    }
    ledger::LedgerScreen::closeEvent(event);
}
