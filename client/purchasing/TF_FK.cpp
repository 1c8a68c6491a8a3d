/*
 * Shows what is owed and paid to suppliers on four tabs: totals by supplier, a ledger of bills,
 * payment vouchers and a line statement. BitBtn1Click reads the filter strip through filter() and
 * queries the tab in front; on the first two tabs it then loads the detail of the current row. The
 * buttons, grid menus and double clicks act on the current row of that tab's dataset, so they
 * depend on fields of the query result that no column shows, such as Dj_zt. Choosing a supplier or
 * saving a payment queries again, while a deleted voucher is just taken out of the loaded rows.
 */
#include "purchasing/TF_FK.h"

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
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print.h"
#include "purchasing/TF_FK_FKD.h"
#include "purchasing/TF_FK_Procedure.h"
#include "purchasing/purchase_line_columns.h"
#include "routines/U_Public_dates.h"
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
#include <QVBoxLayout>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int purchaseGroup = 2;
constexpr int payRight = 7; // 添加付款单
// Dj_zt code of a payment in the ledger and voucher datasets. The statement numbers its lines
// differently in Zt, where 3 is a return.
constexpr int paymentKind = 3;

// Compared with PageControl1->currentIndex(), so the order must follow the order in which the
// constructor adds the tabs.
enum Tab { Summary, Ledger, Vouchers, Statement };

QList<grids::GridColumn> headerMoneyColumns()
{
    // Shared by the summary's detail grid and the ledger grid, so both queries have to deliver
    // these six fields under the same names.
    return {kit::moneyColumn(u"YF_je"_s, u"应付金额"_s), kit::moneyColumn(u"SF_je"_s, u"实付金额"_s),
            kit::moneyColumn(u"YH_je"_s, u"优惠金额"_s), kit::moneyColumn(u"yfk_je"_s, u"预付款扣除"_s),
            kit::moneyColumn(u"qk"_s, u"欠款金额"_s),    kit::moneyColumn(u"yf"_s, u"我方预付"_s)};
}

QString text(ClientDataSet &ds, QStringView field)
{
    // A closed or empty dataset gives an empty text, which lets callers such as PayClick ask for
    // the current row without checking first.
    return ds.active() && !ds.IsEmpty() ? ds.FieldByName(field).asString() : QString();
}

} // namespace

TF_FK::TF_FK(QWidget *parent) : ledger::LedgerScreen({u"F_FK"_s, u"付款账务"_s, u"付款"_s, u"供货商"_s}, parent)
{
    QHBoxLayout *tools = buildTools([this] { PayClick(); }, [this] { ViewClick(); });
    QWidget *filters = buildFilterStrip();

    // 0 应付款统计
    CDS_YFKTJ.setObjectName(u"CDS_YFKTJ"_s);
    CDS_YFKTJ_Mx.setObjectName(u"CDS_YFKTJ_Mx"_s);
    QList<grids::GridColumn> detailColumns{kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                                           kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
                                           kit::textColumn(u"Sm"_s, u"单据说明"_s),
                                           kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70)};
    detailColumns << headerMoneyColumns() << kit::textColumn(u"BZ"_s, u"备注"_s, 150);
    addSummaryTab({u"应付款统计"_s,
                   {u"显示所有账务"_s},
                   u"显示所有账务是统计出供货商所有的应付、实付、优惠、欠款金额，与查询条件中的日期、经办人无关。"
                   "应付余额=欠款金额-我方预付+预付款扣除。"_s,
                   &CDS_YFKTJ,
                   {kit::labelled(kit::textColumn(u"Provide_id"_s, u"供货商编号"_s)),
                    kit::counted(kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 180)),
                    kit::moneyColumn(u"YF"_s, u"应付金额"_s), kit::moneyColumn(u"SF"_s, u"实付金额"_s),
                    kit::moneyColumn(u"YH"_s, u"优惠金额"_s), kit::moneyColumn(u"yfk"_s, u"预付款扣除"_s),
                    kit::moneyColumn(u"je"_s, u"应付金额"_s)},
                   &CDS_YFKTJ_Mx,
                   detailColumns});

    // 1 应付实付款明细账
    auto *ledger = new QWidget(PageControl1);
    CDS_Yfsfmx.setObjectName(u"CDS_Yfsfmx"_s);
    QList<grids::GridColumn> ledgerColumns{kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                                           kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
                                           kit::textColumn(u"Sm"_s, u"单据说明"_s),
                                           kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70)};
    ledgerColumns << headerMoneyColumns() << kit::textColumn(u"rk_jrrq"_s, u"制单日期"_s, 140)
                  << kit::textColumn(u"BZ"_s, u"备注"_s, 150);
    DBGridEh3 = kit::grid(ledger, u"DBGridEh3"_s, &CDS_Yfsfmx, ledgerColumns);
    auto *lines = new QGroupBox(u"该单据配件明细"_s, ledger);
    Label_djh = new QLabel(lines);
    Label_djh->setObjectName(u"Label_djh"_s);
    CDS_Yfsfmx_mx.setObjectName(u"CDS_Yfsfmx_mx"_s);
    // Filled by loadLedgerLines for the bill selected in DBGridEh3, not by the tab's own query.
    DBGridEh4 = kit::grid(lines, u"DBGridEh4"_s, &CDS_Yfsfmx_mx, purchasing::purchaseBillLineColumns());
    auto *linesLayout = new QVBoxLayout(lines);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(u"单据号码："_s, lines));
    numberRow->addWidget(Label_djh, 1);
    linesLayout->addLayout(numberRow);
    linesLayout->addWidget(DBGridEh4);
    auto *ledgerSplit = new QSplitter(Qt::Vertical, ledger);
    ledgerSplit->addWidget(DBGridEh3);
    ledgerSplit->addWidget(lines);
    auto *ledgerLayout = new QVBoxLayout(ledger);
    ledgerLayout->addWidget(ledgerSplit);
    PageControl1->addTab(ledger, u"应付实付款明细账"_s);

    // 2 付款单明细
    CDS_Fkd.setObjectName(u"CDS_Fkd"_s);
    DBGridEh5 =
        kit::grid(PageControl1, u"DBGridEh5"_s, &CDS_Fkd,
                  {kit::labelled(kit::textColumn(u"ID"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
                   kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 160),
                   kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70), kit::moneyColumn(u"sf"_s, u"付款金额"_s),
                   kit::moneyColumn(u"yh"_s, u"优惠金额"_s), kit::textColumn(u"Settlement"_s, u"付款方式"_s),
                   kit::textColumn(u"sm"_s, u"备注说明"_s, 150), kit::textColumn(u"rk_jrrq"_s, u"制单日期"_s, 140)});
    PageControl1->addTab(DBGridEh5, u"付款单明细"_s);

    // 3 应付款对账
    CDS_Yfkdz.setObjectName(u"CDS_Yfkdz"_s);
    // The unit price dj is kept out of the totals, since a sum of prices means nothing; sl and zje
    // are the figures that add up.
    DBGridEh6 =
        kit::grid(PageControl1, u"DBGridEh6"_s, &CDS_Yfkdz,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
                   kit::textColumn(u"DW_Name"_s, u"供货商名称"_s, 160), kit::textColumn(u"Ztsm"_s, u"单据类型"_s),
                   kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
                   kit::unsummed(kit::moneyColumn(u"dj"_s, u"进价"_s)), kit::quantityColumn(u"sl"_s, u"进货数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"jrrq"_s, u"制单日期"_s, 140),
                   kit::hidden(kit::textColumn(u"ys"_s, u"颜色"_s)), kit::hidden(kit::textColumn(u"pz"_s, u"配置"_s))});
    PageControl1->addTab(DBGridEh6, u"应付款对账"_s);

    // One main grid for each tab, in the order of the Tab values. The detail grids DBGridEh2 and
    // DBGridEh4 are not tab grids and get their menus separately below.
    setTabGrids({DBGridEh1, DBGridEh3, DBGridEh5, DBGridEh6});
    layOut(tools, filters);

    // grid menus
    const auto common = [this](QMenu &menu, grids::DataGrid *grid) { addGridActions(menu, grid); };
    kit::popupBuiltMenuOn(DBGridEh1, [this, common](QMenu &menu) {
        common(menu, DBGridEh1);
        // A summary row stands for a supplier and not for a bill, so there is nothing to open;
        // ViewClick likewise returns at once on this tab.
        menu.addAction(u"查看单据"_s)->setEnabled(false);
        menu.addAction(u"查看应收账明细"_s, this, [this] { ShowSupplierOn(Ledger); });
        menu.addAction(u"查看付款单明细"_s, this, [this] { ShowSupplierOn(Vouchers); });
    });
    kit::popupBuiltMenuOn(DBGridEh3, [this, common](QMenu &menu) {
        common(menu, DBGridEh3);
        menu.addAction(u"查看单据"_s, this, &TF_FK::ViewClick);
        // Payments have no payment history, so the entry is greyed for them. ShowHistory repeats
        // the same test before it opens anything.
        menu.addAction(u"付款过程"_s, this, &TF_FK::ShowHistory)->setEnabled(historyAvailable());
        QMenu *kinds = menu.addMenu(u"单据过滤"_s);
        // The numbers are Dj_zt codes: 1 purchase, 2 return, 3 payment, with 0 standing for all
        // bills.
        kinds->addAction(u"所有单据"_s, this, [this] { FilterLedger(0); });
        kinds->addAction(u"进货单"_s, this, [this] { FilterLedger(1); });
        kinds->addAction(u"退货单"_s, this, [this] { FilterLedger(2); });
        kinds->addAction(u"付款单"_s, this, [this] { FilterLedger(paymentKind); });
    });
    kit::popupBuiltMenuOn(DBGridEh5, [this, common](QMenu &menu) {
        common(menu, DBGridEh5);
        menu.addAction(u"查看单据"_s, this, &TF_FK::ViewClick);
        menu.addAction(u"删除付款单"_s, this, &TF_FK::DeleteVoucher);
    });
    kit::popupBuiltMenuOn(DBGridEh6, [this, common](QMenu &menu) {
        common(menu, DBGridEh6);
        menu.addAction(u"查看单据"_s, this, &TF_FK::ViewClick);
    });
    for (grids::DataGrid *grid : {DBGridEh2, DBGridEh4}) {
        kit::popupBuiltMenuOn(grid, [this, grid](QMenu &menu) { addGridActions(menu, grid, true); });
    }

    // clicked, unlike toggled, is not emitted when code changes the box, so just the operator's
    // own click starts a query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_FK::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_FK::chooseSupplier);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_FK::searchSupplier);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_FK::loadSummaryDetail);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { ShowSupplierOn(Ledger); });
    connect(DBGridEh3, &QAbstractItemView::clicked, this, &TF_FK::loadLedgerLines);
    for (grids::DataGrid *grid : {DBGridEh3, DBGridEh5, DBGridEh6}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, &TF_FK::ViewClick);
    }

    U_Public::SetDBGrid(this);
    // Runs last, when the grids and their columns exist. closeEvent saves under the same
    // objectName, so the name must not change in between.
    grids::restoreGridLayouts(*this, objectName());
}

purchasing::PayablesFilter TF_FK::filter() const
{
    // The first entry of the person box, or no selection, means no restriction and is passed as an
    // empty text. Dates go out as yyyy-MM-dd whatever format the screen displays.
    return {DateTimePicker1->date().toString(u"yyyy-MM-dd"_s), DateTimePicker2->date().toString(u"yyyy-MM-dd"_s),
            AdvEdit1->text(), AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString(),
            CheckBox1->isChecked()};
}

void TF_FK::BitBtn1Click()
{
    // Just the tab in front is queried; the others keep the rows of their last query, even if the
    // filters have changed since.
    const purchasing::PayablesFilter f = filter();
    switch (PageControl1->currentIndex()) {
    case Summary:
        if (U_Public::Select_SQL(purchasing::payablesSummarySql(f), CDS_YFKTJ)) {
            loadSummaryDetail();
        }
        break;
    case Ledger:
        // A kind filter set from the ledger's menu is cleared first. Left in place, it could hide
        // rows of the new result, for example showing just returns after a fresh query.
        CDS_Yfsfmx.setFilter({});
        if (U_Public::Select_SQL(purchasing::payablesLedgerSql(f), CDS_Yfsfmx)) {
            loadLedgerLines();
        }
        break;
    case Vouchers:
        U_Public::Select_SQL(purchasing::payablesVouchersSql(f), CDS_Fkd);
        break;
    case Statement:
        U_Public::Select_SQL(purchasing::payablesStatementSql(f), CDS_Yfkdz);
        break;
    default:
        break;
    }
}

void TF_FK::loadSummaryDetail()
{
    // Without a current supplier the detail is closed and its heading cleared, so bills of an
    // earlier supplier do not stay on screen.
    if (!CDS_YFKTJ.active() || CDS_YFKTJ.IsEmpty()) {
        CDS_YFKTJ_Mx.close();
        Label_mx->clear();
        return;
    }
    // This copy with the dates in ShortDateFormat serves the heading alone. The query below takes
    // a fresh filter(), because its SQL is built with yyyy-MM-dd dates.
    purchasing::PayablesFilter f = filter();
    f.from = DateTimePicker1->date().toString(U_Public::ShortDateFormat);
    f.to = DateTimePicker2->date().toString(U_Public::ShortDateFormat);
    Label_mx->setText(purchasing::payablesDetailHeading(text(CDS_YFKTJ, u"Provide_Name"), f));
    U_Public::Select_SQL(purchasing::payablesDetailSql(text(CDS_YFKTJ, u"Provide_id"), filter()), CDS_YFKTJ_Mx);
}

void TF_FK::loadLedgerLines()
{
    if (!CDS_Yfsfmx.active() || CDS_Yfsfmx.IsEmpty()) {
        CDS_Yfsfmx_mx.close();
        Label_djh->clear();
        return;
    }
    const QString id = text(CDS_Yfsfmx, u"id");
    Label_djh->setText(id);
    // A payment has no part lines, so the lower grid is closed instead of queried; the bill number
    // set just above stays visible.
    if (CDS_Yfsfmx.FieldByName(u"Dj_zt").asInteger() == paymentKind) {
        CDS_Yfsfmx_mx.close();
        return;
    }
    U_Public::Select_SQL(purchasing::purchaseBillLinesSql(id), CDS_Yfsfmx_mx);
}

void TF_FK::FilterLedger(int kind)
{
    filterByKind(CDS_Yfsfmx, kind);
    // Filtering can change the current row or leave none, so the lines are loaded again to match
    // what the ledger now shows.
    loadLedgerLines();
}

void TF_FK::ShowSupplierOn(int tab)
{
    showPartyOn(CDS_YFKTJ, u"Provide_Name", tab);
}

void TF_FK::PayClick()
{
    if (!core::checkRight(purchaseGroup, payRight)) {
        return;
    }
    // Stays empty when the tab has no current row; the voucher then opens without a supplier and
    // Select_Ghs is skipped.
    QString supplier;
    switch (PageControl1->currentIndex()) {
    case Summary:
        supplier = text(CDS_YFKTJ, u"Provide_id");
        break;
    case Ledger:
        supplier = text(CDS_Yfsfmx, u"Provide_id");
        break;
    case Vouchers:
        supplier = text(CDS_Fkd, u"Provide_id");
        break;
    case Statement:
        // The statement query names the supplier's id DW_ID, where the other three use Provide_id.
        supplier = text(CDS_Yfkdz, u"DW_ID");
        break;
    default:
        break;
    }
    TF_FK_FKD voucher(this);
    {
        // The inner block ends the wait cursor before the dialog runs; otherwise the operator
        // would fill in the voucher under an hourglass.
        const core::WaitCursor wait;
        voucher.GhsID = supplier;
        if (!supplier.isEmpty()) {
            voucher.Select_Ghs(supplier);
        }
    }
    // A saved payment changes the amounts owed, so the current tab is queried again; a cancelled
    // one leaves the rows as they are.
    if (core::dialogs().exec(voucher) == QDialog::Accepted) {
        BitBtn1Click();
    }
}

void TF_FK::ViewClick()
{
    // Points at the dataset of the current tab, and further down also tells the statement from the
    // other two, whose kind codes differ.
    ClientDataSet *rows = nullptr;
    QString kindField = u"Dj_zt"_s;
    switch (PageControl1->currentIndex()) {
    case Ledger:
        rows = &CDS_Yfsfmx;
        break;
    case Vouchers:
        rows = &CDS_Fkd;
        break;
    case Statement:
        rows = &CDS_Yfkdz;
        kindField = u"Zt"_s;
        break;
    default:
        return;
    }
    if (!rows->active() || rows->IsEmpty()) {
        return;
    }
    const QString id = rows->FieldByName(u"id").asString();
    const int kind = int(rows->FieldByName(kindField).asInteger());
    // Headers count 1 receipt, 2 return, 3 payment; the statement's lines 2 receipt, 3 return.
    const int receipt = rows == &CDS_Yfkdz ? 2 : 1;
    // The same code can open different documents. Kind 2 equals receipt + 1 in the ledger and
    // opens a return, but equals receipt in the statement and opens a purchase. Kind 3 in the
    // statement is a return and is caught by the second branch; from the ledger or the vouchers it
    // reaches the last one as a payment. Other codes open nothing.
    if (kind == receipt) {
        U_Print::Print_Cgjh_Cx(id, true);
    } else if (kind == receipt + 1) {
        U_Print::Print_Cgth_Cx(id, true);
    } else if (kind == paymentKind && rows != &CDS_Yfkdz) {
        U_Print::Print_Ghsfkd_Cx(id);
    }
}

bool TF_FK::historyAvailable() const
{
    // The order of the tests matters: the field is read just when a current row exists. The cast
    // is there because FieldByName is called on a member of a const method; the dataset is only
    // read.
    return CDS_Yfsfmx.active() && !CDS_Yfsfmx.IsEmpty() &&
           const_cast<ClientDataSet &>(CDS_Yfsfmx).FieldByName(u"Dj_zt").asInteger() != paymentKind;
}

void TF_FK::ShowHistory()
{
    if (!historyAvailable()) {
        return;
    }
    TF_FK_Procedure history(this);
    {
        const core::WaitCursor wait;
        const auto money = [this](QStringView field) { return CDS_Yfsfmx.FieldByName(field).asCurrency().toString(2); };
        // Filled by position with ten texts, five plain fields and then five amounts with two
        // decimals. Since all are strings, swapping two of them would compile and show a figure
        // under the wrong caption.
        const PaidBill bill{text(CDS_Yfsfmx, u"Provide_Name"),
                            text(CDS_Yfsfmx, u"Date_Time"),
                            text(CDS_Yfsfmx, u"id"),
                            text(CDS_Yfsfmx, u"bz"),
                            text(CDS_Yfsfmx, u"Personnel_Name"),
                            money(u"YF_je"),
                            money(u"SF_je"),
                            money(u"YH_je"),
                            money(u"qk"),
                            money(u"yfk_je")};
        // When the history cannot be shown, the dialog is never opened. Either way the wait cursor
        // is gone before exec.
        if (!history.showBill(bill)) {
            return;
        }
    }
    core::dialogs().exec(history);
}

void TF_FK::DeleteVoucher()
{
    if (!CDS_Fkd.active() || CDS_Fkd.IsEmpty()) {
        return;
    }
    // The checks that need no server come before the question, so the operator is not asked to
    // confirm something that would then be refused.
    if (CDS_Fkd.FieldByName(u"Dj_zt").asInteger() != paymentKind) {
        core::dialogs().inform(u"非付款单不能删除，请选择付款单！"_s, u"系统信息"_s);
        return;
    }
    // Opening balance entries are recognised by this exact remark in sm, so the text must stay
    // identical to what is stored in the data.
    if (CDS_Fkd.FieldByName(u"sm").asString() == u"期初建账"_s) {
        core::dialogs().inform(u"期初建账的单据不能删除！"_s, u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(u"确定要删除该付款单吗？"_s, u"系统提示"_s)) {
        return;
    }
    const QString id = CDS_Fkd.FieldByName(u"id").asString();
    const core::WaitCursor wait;
    // The row leaves the grid just after the server call succeeded. Delete then removes it from
    // the loaded dataset without a new query, so the other vouchers stay as they were loaded.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Fkd(U_Public::Client_Database, U_Public::Result_Str, id, U_Public::U_Name);
        })) {
        CDS_Fkd.Delete();
    }
}

void TF_FK::chooseSupplier()
{
    // Nothing is changed when the picker returns no supplier: the box keeps its text and no query
    // runs.
    if (const std::optional<pickers::ChosenSupplier> chosen = pickers::selectSupplier()) {
        AdvEdit1->setText(chosen->name);
        BitBtn1Click();
        AdvEdit1->setFocus();
    }
}

// Enter in the supplier box: a blank box runs the query, a single match is chosen, anything else
// opens the supplier picker.
void TF_FK::searchSupplier()
{
    const QString typed = AdvEdit1->text().trimmed();
    if (typed.isEmpty()) {
        BitBtn1Click();
        return;
    }
    ClientDataSet found;
    // A failed search ends here; going on would treat the failure like a search without matches
    // and open the picker.
    if (!U_Public::Select_SQL(pickers::supplierPickerSql(typed, {}), found)) {
        return;
    }
    // One match is taken over with its full name, so typing part of a name is enough. Zero or
    // several matches fall through to the picker.
    if (found.RecordCount() == 1) {
        AdvEdit1->setText(found.FieldByName(u"Provide_Name").asString());
        BitBtn1Click();
        return;
    }
    chooseSupplier();
}

void TF_FK::closeEvent(QCloseEvent *event)
{
    // Layouts are saved before the base class handles the event, while the grids still have the
    // widths and order the operator left; the constructor restores them next time.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
