/*
 * Searches sales and return bills and shows them on four tabs: bills with their lines, totals per
 * part, a journal of single lines, and totals per part category. The filter boxes are gathered
 * into one SalesFilter, turned into SQL for the current tab, and run into the data set that tab's
 * grid is bound to. Viewing, reversing, deleting and courier changes then work on the current
 * record of such a data set, so a query has to come first. Changes to a bill are followed by a
 * fresh query. In picker mode the same screen hands one sale back through m_chosen and closes the
 * dialog around it.
 */
#include "sales/TF_S_XS_TH.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "printing/U_Print.h"
#include "sales/sales_form_parts.h"
#include "transport/TServerMethods1Client.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <pickers/pickers_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Right numbers are looked up within group 3. Reversing a settlement and deleting a bill both ask
// for right 29; the cost and profit columns depend on right 30.
constexpr int salesRights = 3;
constexpr int reverseRight = 29;
constexpr int costRight = 30;
// Combined with the user's name to form the key of the bill grid's saved layout. The constructor
// and closeEvent must build the same key, or the layout saved on closing is not found again.
const QString section = u"F_S_XS_TH"_s;
// Also a marker: chooseCategory compares the chosen node's text with it, and a match means no
// category filter.
const QString allTypes = u"所有类型"_s;

// The values are tab positions, so they must follow the order of the addTab calls and of the array
// in currentGrid.
enum Page { Bills = 0, ByPart = 1, Journal = 2, ByCategory = 3 };

// Takes the column by value, so the caller's column is left as it was and the copy with a sum in
// its footer is returned. It can wrap number() directly.
grids::GridColumn summed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Sum;
    return c;
}

grids::GridColumn number(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

QComboBox *combo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(100);
    return c;
}

// Returns the menu empty for the caller to fill; the owner widget deletes it. The click position
// is relative to the grid's viewport, not its frame, hence the mapping through viewport(); mapping
// through the grid itself would shift the menu by the header's size.
QMenu *gridMenu(grids::DataGrid *grid, QWidget *owner, const QString &name)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(name);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    return menu;
}

} // namespace

// Builds the widgets first, then the grids and menus, and connects signals last, so that filling
// the boxes sets off no query. The screen opens with no data until the user runs a search.
TF_S_XS_TH::TF_S_XS_TH(QWidget *parent, int tag) : core::TabScreen(parent), Tag(tag)
{
    setObjectName(u"F_S_XS_TH"_s);
    setWindowTitle(u"销售及退货查询"_s);
    // Only ClientDataSet1 gets its lasting name here; the other five are named right after the
    // loop.
    for (ClientDataSet *data : {&CDS_XSTHD, &CDS_XSTHD_mx, &CDS_XTHZ, &CDS_XTLS, &ClientDataSet1, &CDS_kh}) {
        data->setObjectName(data == &ClientDataSet1 ? u"ClientDataSet1"_s : QString());
    }
    CDS_XSTHD.setObjectName(u"CDS_XSTHD"_s);
    CDS_XSTHD_mx.setObjectName(u"CDS_XSTHD_mx"_s);
    CDS_XTHZ.setObjectName(u"CDS_XTHZ"_s);
    CDS_XTLS.setObjectName(u"CDS_XTLS"_s);
    CDS_kh.setObjectName(u"CDS_kh"_s);

    const QDate today = QDate::currentDate();
    // The range starts as the current month so far: opened on 17 May, it runs from 1 May to 17
    // May.
    DateTimePicker1 = sales::dateEdit(this, u"DateTimePicker1"_s, QDate(today.year(), today.month(), 1));
    DateTimePicker2 = sales::dateEdit(this, u"DateTimePicker2"_s, today);
    BitBtn_cx = sales::namedButton(this, u"BitBtn_cx"_s, u"查询"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"也可以输入其它的相关信息进行查询"_s);
    AdvComboBox_Chain = combo(this, u"AdvComboBox_Chain"_s);
    AdvComboBox_Chain->addItem(u"所有分店"_s);
    // Runs parallel to the branch box: entry 0 is empty and stands for all branches, and box entry
    // n has its id at FD_id[n]. Any change to the box's entries must be made here as well.
    FD_id = {QString()};
    QStringList branchIds;
    U_Public::Load_Chain(AdvComboBox_Chain, branchIds);
    // Load_Chain replaces the list; put "所有分店" back in front.
    if (AdvComboBox_Chain->findText(u"所有分店"_s) != 0) {
        // findText gives -1 when the entry is gone and 0 when it is still in front. Inserting a
        // second one in the latter case would push each branch name one place away from its id in
        // FD_id.
        AdvComboBox_Chain->insertItem(0, u"所有分店"_s);
    }
    FD_id.append(branchIds);
    AdvComboBox_Chain->setCurrentIndex(0);
    AdvComboBox_ck = combo(this, u"AdvComboBox_ck"_s);
    AdvComboBox_ck->addItem(u"所有仓库"_s);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    AdvComboBox_ck->setCurrentIndex(0);
    AdvComboBox_jbr = combo(this, u"AdvComboBox_jbr"_s);
    U_Public::Load_Ygxx(AdvComboBox_jbr, 1, false);
    // Inserted after the staff are loaded so that it lands at index 0, which filter() reads as no
    // restriction on the handler.
    AdvComboBox_jbr->insertItem(0, u"所有员工"_s);
    AdvComboBox_jbr->setCurrentIndex(0);
    AdvEditBtn1 = new QLineEdit(allTypes, this);
    AdvEditBtn1->setObjectName(u"AdvEditBtn1"_s);
    AdvEditBtn1->setReadOnly(true);
    SpeedButton_lx = sales::namedButton(this, u"SpeedButton_lx"_s, u"..."_s);
    SpeedButton_lx->setFixedWidth(28);
    AdvEditBtn2 = new QLineEdit(this);
    AdvEditBtn2->setObjectName(u"AdvEditBtn2"_s);
    AdvEditBtn2->setToolTip(u"可以输入客户或会员编号、名称、简码查询"_s);
    SpeedButton_kh = sales::namedButton(this, u"SpeedButton_kh"_s, u"..."_s);
    SpeedButton_kh->setFixedWidth(28);
    AdvComboBox_Khlx1 = combo(this, u"AdvComboBox_Khlx1"_s);
    // The order carries meaning: index minus one is the counterparty kind, so the entries give -1
    // for both, 0 for customers and 1 for members. The label texts in the handler further down
    // follow the same order.
    AdvComboBox_Khlx1->addItems({allTypes, u"客户"_s, u"会员"_s});

    QHBoxLayout *row1 = sales::dateRangeRow(this, DateTimePicker1, DateTimePicker2, BitBtn_cx);
    row1->addWidget(new QLabel(u"单据号/配件："_s, this));
    row1->addWidget(AdvEdit1, 1);
    row1->addWidget(new QLabel(u"所属分店："_s, this));
    row1->addWidget(AdvComboBox_Chain);
    row1->addWidget(new QLabel(u"仓库名称："_s, this));
    row1->addWidget(AdvComboBox_ck);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(u"经办人："_s, this));
    row2->addWidget(AdvComboBox_jbr);
    row2->addWidget(new QLabel(u"配件类型："_s, this));
    row2->addWidget(AdvEditBtn1);
    row2->addWidget(SpeedButton_lx);
    Label_kh = new QLabel(u"客户/会员："_s, this);
    row2->addWidget(Label_kh);
    row2->addWidget(AdvEditBtn2);
    row2->addWidget(SpeedButton_kh);
    row2->addWidget(new QLabel(u"客户类型："_s, this));
    row2->addWidget(AdvComboBox_Khlx1);
    row2->addWidget(BitBtn_cx);
    row2->addStretch();

    // The handlers look up PageControl1 and the grids when a button is pressed, which is why the
    // buttons can be made before those widgets exist.
    const kit::ToolRow tools = kit::toolButtons(
        *this,
        {
            {u"Button_Export", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(currentGrid()); }},
            {u"Button_Print", u"打印", Qt::Key_F3,
             [this] { U_Public::PrintGrid(currentGrid(), PageControl1->tabText(PageControl1->currentIndex())); }},
            {u"Button_View", u"查看单据", Qt::Key_F4, [this] { ViewClick(); }},
            {u"Button_Fjz", u"反结账", {}, [this] { FjzClick(); }},
            {u"Button_Delete", u"删除单据", {}, [this] { DeleteClick(); }},
            {u"Button_Choose", u"选中", {}, [this] { ChooseClick(); }},
            {u"Button_Exit", u"退出", {}, [this] { leave(); }},
        });
    // Esc reaches FormKeyDown through the main window (and closes a modal use as any dialog).
    tools.buttons[6]->setToolTip(u"退出 (Esc)"_s);
    // These positions follow the order of the button table above. A row inserted there before the
    // last one means adjusting the numbers here and the one used for the exit button's tip.
    Button_Fjz = tools.buttons[3];
    Button_Delete = tools.buttons[4];
    Button_Choose = tools.buttons[5];
    // Stays hidden in normal use; setPickerMode brings it back.
    Button_Choose->hide();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *billsPage = new QWidget;
    // Column positions are used as numbers elsewhere: 14 and 15 (cost and profit) in showEvent, 21
    // to 23 in the loop below. Adding or moving a column before them means changing those numbers
    // too.
    DBGridEh1 = kit::grid(billsPage, u"DBGridEh1"_s, &CDS_XSTHD,
                          {kit::textColumn(u"id"_s, u"单据号"_s, 120),
                           kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 130),
                           kit::textColumn(u"C_Name"_s, u"客户/会员"_s, 120),
                           kit::textColumn(u"khlx"_s, u"客户类型"_s, 60),
                           kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
                           kit::moneyColumn(u"YS_je"_s, u"应收金额"_s),
                           kit::moneyColumn(u"SS_je"_s, u"实收金额"_s),
                           kit::moneyColumn(u"YH_je"_s, u"优惠金额"_s),
                           kit::moneyColumn(u"yfk_je"_s, u"预付款扣除"_s),
                           kit::moneyColumn(u"qk"_s, u"欠款金额"_s),
                           kit::moneyColumn(u"FK_Xj"_s, u"现金"_s),
                           kit::moneyColumn(u"FK_Czk"_s, u"储值卡"_s),
                           kit::moneyColumn(u"FK_Xyk"_s, u"信用卡"_s),
                           kit::moneyColumn(u"FK_Djq"_s, u"代金券"_s),
                           kit::moneyColumn(u"XS_CB"_s, u"销售成本"_s),
                           kit::moneyColumn(u"lr"_s, u"利润"_s),
                           kit::textColumn(u"Settlement"_s, u"付款方式"_s, 70),
                           kit::textColumn(u"InvoiceNO"_s, u"发票号"_s, 80),
                           kit::textColumn(u"ck_jrrq"_s, u"制单日期"_s, 130),
                           kit::textColumn(u"u_name"_s, u"操作员"_s, 60),
                           kit::textColumn(u"bz"_s, u"备注"_s, 120),
                           kit::textColumn(u"Kdmc"_s, u"快递名称"_s, 80),
                           kit::moneyColumn(u"Kdje"_s, u"快递金额"_s),
                           kit::textColumn(u"Kddh"_s, u"快递电话"_s, 90),
                           kit::textColumn(u"Chain_Name"_s, u"分店名称"_s, 90)});
    // Counted from 0, these are the courier's name, charge and phone. They start hidden but stay
    // in the grid, and the column settings in its menu work on the same grid.
    for (int hidden : {21, 22, 23}) {
        DBGridEh1->setColumnVisible(hidden, false);
    }
    Label_djh = new QLabel(u"单据号码："_s, billsPage);
    Label_djh->setObjectName(u"Label_djh"_s);
    DBGridEh2 =
        kit::grid(billsPage, u"DBGridEh2"_s, &CDS_XSTHD_mx,
                  {kit::textColumn(u"id"_s, u"单据号"_s, 120), kit::textColumn(u"Date_Time"_s, u"日期"_s, 130),
                   kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 80), kit::textColumn(u"P_ID"_s, u"配件编码"_s, 90),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 120), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                   kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 90), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::textColumn(u"P_Address"_s, u"地产"_s, 70),
                   kit::moneyColumn(u"Dj"_s, u"售价"_s), number(u"dzl"_s, u"折扣率"_s, 60),
                   summed(number(u"sl"_s, u"销售数量"_s)), kit::moneyColumn(u"zje"_s, u"总金额"_s),
                   kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    // Column 9 is P_Address.
    DBGridEh2->setColumnVisible(9, false);
    auto *billsLayout = new QVBoxLayout(billsPage);
    billsLayout->addWidget(DBGridEh1, 3);
    billsLayout->addWidget(Label_djh);
    billsLayout->addWidget(DBGridEh2, 2);
    // Created without a parent, as are the two grids after it; addTab gives them to the tab
    // widget, which then owns them. Columns 7 and 9 are cost and profit and are addressed by
    // number in showEvent.
    DBGridEh3 =
        kit::grid(nullptr, u"DBGridEh3"_s, &CDS_XTHZ,
                  {kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
                   kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::textColumn(u"NoteName"_s, u"配件类型"_s, 80),
                   summed(number(u"xssl"_s, u"销售数量"_s)), kit::moneyColumn(u"xscb"_s, u"销售成本"_s),
                   kit::moneyColumn(u"xsje"_s, u"销售总额"_s), kit::moneyColumn(u"lr"_s, u"利润"_s)});
    DBGridEh4 = kit::grid(nullptr, u"DBGridEh4"_s, &CDS_XTLS,
                          {kit::textColumn(u"id"_s, u"单据号"_s, 120),
                           kit::textColumn(u"Date_Time"_s, u"日期"_s, 130),
                           kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 110),
                           kit::textColumn(u"khlx"_s, u"客户类型"_s, 60),
                           kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 80),
                           kit::textColumn(u"P_ID"_s, u"配件编码"_s, 90),
                           kit::textColumn(u"P_Name"_s, u"配件名称"_s, 120),
                           kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                           kit::textColumn(u"p_tm"_s, u"条码"_s, 90),
                           kit::textColumn(u"p_type"_s, u"规格"_s, 80),
                           kit::textColumn(u"P_Brand"_s, u"型号"_s, 70),
                           kit::textColumn(u"P_Sycx"_s, u"适用车型"_s, 90),
                           kit::moneyColumn(u"Dj"_s, u"单价"_s),
                           number(u"dzl"_s, u"折扣率"_s, 60),
                           summed(number(u"sl"_s, u"销售数量"_s)),
                           kit::moneyColumn(u"zje"_s, u"总金额"_s),
                           kit::moneyColumn(u"zcb"_s, u"成本"_s),
                           kit::moneyColumn(u"lr"_s, u"利润"_s),
                           kit::textColumn(u"bz"_s, u"备注"_s, 100),
                           kit::textColumn(u"U_Name"_s, u"操作员"_s, 60),
                           kit::textColumn(u"P_Address"_s, u"产地"_s, 70),
                           kit::textColumn(u"Chain_Name"_s, u"分店名称"_s, 90),
                           kit::textColumn(u"Settlement"_s, u"付款方式"_s, 70)});
    // Counted from 0: barcode, cost, place of origin and payment method. Column 16, the cost, is
    // also among those showEvent hides from users without the cost right.
    for (int hidden : {8, 16, 20, 22}) {
        DBGridEh4->setColumnVisible(hidden, false);
    }
    // Bound to a data set that is not loaded straight from a query: QueryClick folds two results
    // into ClientDataSet1 for it.
    DBGridEh5 = kit::grid(nullptr, u"DBGridEh5"_s, &ClientDataSet1,
                          {kit::textColumn(u"splx"_s, u"配件类型"_s, 140), summed(number(u"xssl"_s, u"销售数量"_s)),
                           kit::moneyColumn(u"xsje"_s, u"销售总额"_s), summed(number(u"thsl"_s, u"退货数量"_s)),
                           kit::moneyColumn(u"thje"_s, u"退货总额"_s), summed(number(u"zsl"_s, u"数量合计"_s)),
                           kit::moneyColumn(u"zje"_s, u"金额合计"_s)});
    // Tab order must match the Page values, since QueryClick, ViewClick and currentGrid decide by
    // tab index.
    PageControl1->addTab(billsPage, u"销退货单查询"_s);
    PageControl1->addTab(DBGridEh3, u"销退货汇总查询"_s);
    PageControl1->addTab(DBGridEh4, u"销退货流水查询"_s);
    PageControl1->addTab(DBGridEh5, u"销售分类查询"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    auto *status = new QLabel(u"  F2-导出 F3-打印 F4-查看单据 Esc-退出"_s, this);
    status->setObjectName(u"StatusBar1"_s);
    layout->addWidget(status);

    PopupMenu1 = gridMenu(DBGridEh1, this, u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, u"销退货单查询"_s); });
    PopupMenu1->addAction(u"反 结 账"_s, this, [this] { FjzClick(); });
    PopupMenu1->addAction(u"查看单据"_s, this, [this] { ViewClick(); });
    PopupMenu1->addAction(u"查看本单明细"_s, this, [this] { ShowBillLines(); });
    PopupMenu1->addAction(u"复制单据号"_s, this, [this] { CopyNumber(); });
    PopupMenu1->addAction(u"修改本单快递"_s, this, [this] { ChangeCourier(); });
    gridMenu(DBGridEh2, this, u"PopupMenu2"_s)->addAction(u"设置显示列"_s, this, [this] {
        U_Public::SeTtitle(DBGridEh2);
    });
    QMenu *summaryMenu = gridMenu(DBGridEh3, this, u"PopupMenu3"_s);
    summaryMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    summaryMenu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh3); });
    summaryMenu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh3, u"销退货汇总查询"_s); });
    // A row of this grid totals a part and has no bill number, so there is no bill to open; the
    // entry has no handler and stays grey.
    summaryMenu->addAction(u"查看单据"_s)->setEnabled(false);
    summaryMenu->addAction(u"查看该配件明细"_s, this, [this] { ShowPartLines(); });
    QMenu *journalMenu = gridMenu(DBGridEh4, this, u"PopupMenu4"_s);
    journalMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh4); });
    journalMenu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh4); });
    journalMenu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh4, u"销退货流水查询"_s); });
    journalMenu->addAction(u"查看单据"_s, this, [this] { ViewClick(); });

    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_S_XS_TH::QueryClick);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_S_XS_TH::QueryClick);
    // activated fires when the user picks an entry, not when code sets the index, so setting a box
    // from code does not start a query.
    for (QComboBox *box : {AdvComboBox_Chain, AdvComboBox_ck, AdvComboBox_jbr}) {
        connect(box, &QComboBox::activated, this, &TF_S_XS_TH::QueryClick);
    }
    connect(AdvComboBox_Khlx1, &QComboBox::activated, this, [this](int kind) {
        const char16_t *labels[] = {u"客户/会员：", u"客户信息：", u"会员信息："};
        Label_kh->setText(QString::fromUtf16(labels[qBound(0, kind, 2)]));
        QueryClick();
    });
    connect(SpeedButton_lx, &QPushButton::clicked, this, &TF_S_XS_TH::chooseCategory);
    // The empty search text opens the list unfiltered by name, whatever is typed in the box beside
    // the button.
    connect(SpeedButton_kh, &QPushButton::clicked, this, [this] { showCounterparties({}); });
    connect(AdvEditBtn2, &QLineEdit::returnPressed, this, &TF_S_XS_TH::CounterpartyEntered);
    // Typing drops the id picked earlier, so filter() falls back to the typed name. textEdited
    // does not fire for setText, and chooseCounterparty relies on this: with textChanged, writing
    // the name would wipe the id it had just stored.
    connect(AdvEditBtn2, &QLineEdit::textEdited, this, [this] { m_counterpartyId.clear(); });
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_S_XS_TH::LoadBillLines);
    // TH_ZT is 1 in picker mode, where a double-click takes the sale instead of opening it.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { TH_ZT == 1 ? ChooseClick() : ViewClick(); });
    connect(DBGridEh3, &QAbstractItemView::doubleClicked, this, &TF_S_XS_TH::ShowPartLines);
    // Narrows the journal to the part of the clicked row by putting its number in the search box;
    // the tab is already the journal, so the query reloads this same grid.
    connect(DBGridEh4, &QAbstractItemView::doubleClicked, this, [this] {
        if (!CDS_XTLS.IsEmpty()) {
            AdvEdit1->setText(CDS_XTLS.FieldByName(u"P_ID").asString());
            QueryClick();
        }
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_S_XS_TH::pageChanged);
    U_Public::SetDBGrid(this);
    grids::restoreGridLayout(*DBGridEh1, section + U_Public::U_Name);
    // The tabs were added before currentChanged was connected, so the first page's state has to be
    // set by hand.
    pageChanged(Bills);
}

// Hides cost and profit from users without the cost right, once, on first showing. This comes
// after the constructor has restored the saved layout, so a layout saved with these columns
// visible does not bring them back at that point. The category grid has no cost or profit column
// and needs no handling.
void TF_S_XS_TH::showEvent(QShowEvent *event)
{
    core::TabScreen::showEvent(event);
    if (m_costsChecked) {
        return;
    }
    m_costsChecked = true;
    if (!core::hasRight(salesRights, costRight)) {
        for (int column : {14, 15}) {
            DBGridEh1->setColumnVisible(column, false);
        }
        for (int column : {7, 9}) {
            DBGridEh3->setColumnVisible(column, false);
        }
        for (int column : {16, 17}) {
            DBGridEh4->setColumnVisible(column, false);
        }
    }
}

// Call it after construction and before the screen is shown. Hidden tabs keep their index, so the
// Page values still hold, and the bill tab remains the current one.
void TF_S_XS_TH::setPickerMode()
{
    TH_ZT = 1;
    for (int page : {ByPart, Journal, ByCategory}) {
        PageControl1->setTabVisible(page, false);
    }
    Button_Delete->hide();
    Button_Choose->show();
}

// Category and warehouse can be changed on the line-based tabs, while reversing and deleting need
// the bill list. Disabling a box does not empty it: filter() still copies its value on the bill
// tab. Changing tab starts no query, so a page shows its last result until the next search.
void TF_S_XS_TH::pageChanged(int page)
{
    const bool lines = page != Bills;
    AdvEditBtn1->setEnabled(lines);
    SpeedButton_lx->setEnabled(lines);
    AdvComboBox_ck->setEnabled(lines);
    Button_Fjz->setEnabled(!lines);
    Button_Delete->setEnabled(!lines);
}

// The array follows the Page order. DBGridEh2 is left out because it shares the first tab with the
// bill list, so export and print on that tab take the bills, not the lines under them.
grids::DataGrid *TF_S_XS_TH::currentGrid() const
{
    grids::DataGrid *grids[] = {DBGridEh1, DBGridEh3, DBGridEh4, DBGridEh5};
    return grids[qBound(0, PageControl1->currentIndex(), 3)];
}

// Takes a snapshot of the boxes. Index 0 of the branch, handler and warehouse boxes becomes an
// empty string, meaning no restriction.
sales::SalesFilter TF_S_XS_TH::filter() const
{
    sales::SalesFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.text = AdvEdit1->text().trimmed();
    // With the third box entry chosen (index 2), this takes the second loaded branch id, since
    // FD_id starts with the empty one. value() gives an empty string for an index out of range,
    // such as -1 when nothing is selected.
    f.branchId = FD_id.value(AdvComboBox_Chain->currentIndex());
    f.handler = AdvComboBox_jbr->currentIndex() > 0 ? AdvComboBox_jbr->currentText() : QString();
    f.counterpartyKind = AdvComboBox_Khlx1->currentIndex() - 1;
    const QString name = AdvEditBtn2->text().trimmed();
    // A picked id takes precedence over the text and brings its own kind along, which may be set
    // even while the type box stands on all types. Without an id, the typed text is passed as a
    // name; the two are never filled together.
    if (!m_counterpartyId.isEmpty()) {
        f.counterpartyId = m_counterpartyId;
        f.chosenKind = m_counterpartyKind;
    } else {
        f.counterpartyName = name;
    }
    f.warehouse = AdvComboBox_ck->currentIndex() > 0 ? AdvComboBox_ck->currentText() : QString();
    f.listedWarehouses = U_Public::Get_Selectck(AdvComboBox_ck);
    f.categoryCodes = SelectID;
    return f;
}

// Refreshes the data set of the current tab and leaves the others with their earlier results. Code
// that switches tabs and wants new rows must therefore switch first and call this afterwards.
void TF_S_XS_TH::QueryClick()
{
    const core::WaitCursor wait;
    const sales::SalesFilter f = filter();
    switch (PageControl1->currentIndex()) {
    case Bills:
        U_Public::Select_SQL(sales::salesBillsSql(f), CDS_XSTHD);
        // The new bill list has a different current record, so the lines below must be reloaded or
        // they would still belong to the old one.
        LoadBillLines();
        break;
    case ByPart:
        U_Public::Select_SQL(sales::partSummarySql(f), CDS_XTHZ);
        break;
    case Journal:
        U_Public::Select_SQL(sales::lineJournalSql(f), CDS_XTLS);
        break;
    // Catalogue parts and temporary parts come from separate queries. If the first fails the
    // second is not sent, and unless both succeed ClientDataSet1 keeps what it held, so the page
    // never shows half a total.
    default: {
        ClientDataSet catalogue;
        ClientDataSet temporary;
        if (U_Public::Select_SQL(sales::categorySalesSql(f), catalogue) &&
            U_Public::Select_SQL(sales::temporaryPartSalesSql(f), temporary)) {
            sales::foldCategories(catalogue, temporary, ClientDataSet1);
        }
    }
    }
}

// Shows the lines of the current bill and is called after a query as well as on a click. Without a
// current bill the line data set is closed and the number cleared, so no lines of an earlier bill
// stay on screen.
void TF_S_XS_TH::LoadBillLines()
{
    if (!CDS_XSTHD.active() || CDS_XSTHD.IsEmpty()) {
        CDS_XSTHD_mx.close();
        Label_djh->setText(u"单据号码："_s);
        return;
    }
    const QString id = CDS_XSTHD.FieldByName(u"id").asString();
    Label_djh->setText(u"单据号码："_s + id);
    // A Dj_zt of 2 marks a return, the same test ViewClick uses to pick the return's print view;
    // the flag tells billLinesSql which kind of bill it is reading.
    U_Public::Select_SQL(sales::billLinesSql(id, CDS_XSTHD.FieldByName(u"Dj_zt").asInteger() == 2), CDS_XSTHD_mx);
}

// Opens the bill of the current row on the bill or journal tab; on the other two tabs it does
// nothing, as their rows have no bill number.
void TF_S_XS_TH::ViewClick()
{
    if (PageControl1->currentIndex() == Bills && CDS_XSTHD.active() && !CDS_XSTHD.IsEmpty()) {
        const QString id = CDS_XSTHD.FieldByName(u"id").asString();
        CDS_XSTHD.FieldByName(u"Dj_zt").asInteger() == 2 ? U_Print::Print_Xsth_Cx(id, true)
                                                         : U_Print::Print_Xsck_Cx(id, true);
    } else if (PageControl1->currentIndex() == Journal && CDS_XTLS.active() && !CDS_XTLS.IsEmpty()) {
        const QString id = CDS_XTLS.FieldByName(u"id").asString();
        // The journal has its own codes: a return is 5 in Zt here but 2 in Dj_zt in the bill list.
        // Mixing up the two fields would open returns as sales.
        CDS_XTLS.FieldByName(u"Zt").asInteger() == 5 ? U_Print::Print_Xsth_Cx(id, true)
                                                     : U_Print::Print_Xsck_Cx(id, true);
    }
}

// Searches the journal for the bill's number. The tab has to change before QueryClick, which would
// otherwise reload the bill list. The date range and the other filters stay in force.
void TF_S_XS_TH::ShowBillLines()
{
    if (CDS_XSTHD.active() && !CDS_XSTHD.IsEmpty()) {
        AdvEdit1->setText(CDS_XSTHD.FieldByName(u"id").asString());
        PageControl1->setCurrentIndex(Journal);
        QueryClick();
    }
}

// Works as ShowBillLines does, but with the part number of the summary row, so the journal shows
// the single lines behind its totals.
void TF_S_XS_TH::ShowPartLines()
{
    if (CDS_XTHZ.active() && !CDS_XTHZ.IsEmpty()) {
        AdvEdit1->setText(CDS_XTHZ.FieldByName(u"P_ID").asString());
        PageControl1->setCurrentIndex(Journal);
        QueryClick();
    }
}

void TF_S_XS_TH::CopyNumber()
{
    if (CDS_XSTHD.active() && !CDS_XSTHD.IsEmpty()) {
        QApplication::clipboard()->setText(CDS_XSTHD.FieldByName(u"id").asString());
    }
}

void TF_S_XS_TH::ChangeCourier()
{
    if (!CDS_XSTHD.active() || CDS_XSTHD.IsEmpty()) {
        return;
    }
    // Filled by position, so the order must match the fields of SaleCourier: id, name, date,
    // amount due, courier name, courier charge, cost, courier phone.
    sales::SaleCourier courier{
        CDS_XSTHD.FieldByName(u"id").asString(),        CDS_XSTHD.FieldByName(u"C_Name").asString(),
        CDS_XSTHD.FieldByName(u"Date_Time").asString(), CDS_XSTHD.FieldByName(u"YS_je").asCurrency(),
        CDS_XSTHD.FieldByName(u"Kdmc").asString(),      CDS_XSTHD.FieldByName(u"Kdje").asCurrency(),
        CDS_XSTHD.FieldByName(u"XS_CB").asCurrency(),   CDS_XSTHD.FieldByName(u"Kddh").asString()};
    if (!sales::changeSaleCourier(courier)) {
        return;
    }
    // The row number is read before the query, which replaces the records and their current
    // position. Being on row 7, the user is put back on row 7.
    const int row = CDS_XSTHD.RecNo();
    QueryClick();
    CDS_XSTHD.setRecNo(row);
    // QueryClick has already loaded lines, but for the row current at that moment; moving to
    // another row calls for loading them again.
    LoadBillLines();
}

// Shared last step of reversing and deleting: packs the current bill, the user's name and the
// reason into CDS_Fjz and sends it to one of two server calls. It reads the current record without
// checking, so callers must first make sure there is one. The result tells them whether to report
// success and query again.
bool TF_S_XS_TH::settledBillCall(bool reverse, const QString &reason)
{
    const core::WaitCursor wait;
    sales::fillSettledBill(CDS_Fjz,
                           {CDS_XSTHD.FieldByName(u"id").asString(), int(CDS_XSTHD.FieldByName(u"Dj_zt").asInteger()),
                            CDS_XSTHD.FieldByName(u"W_Name").asString(), U_Public::U_Name,
                            CDS_XSTHD.FieldByName(u"YS_je").asCurrency(), reason});
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return reverse ? server.Update_Fjz_Ckd(U_Public::Client_Database, U_Public::Result_Str, CDS_Fjz.packet())
                       : server.Update_Delete_Ckd(U_Public::Client_Database, U_Public::Result_Str, CDS_Fjz.packet());
    });
}

// The right is checked first, then the record, then the user confirms; nothing is sent if one of
// these fails. The list is queried again afterwards because the server has changed the bill.
void TF_S_XS_TH::FjzClick()
{
    if (!core::checkRight(salesRights, reverseRight) || !CDS_XSTHD.active() || CDS_XSTHD.IsEmpty()) {
        return;
    }
    const pickers::BillSummary bill{
        CDS_XSTHD.FieldByName(u"id").asString(), CDS_XSTHD.FieldByName(u"C_Name").asString(),
        CDS_XSTHD.FieldByName(u"Date_Time").asString(), CDS_XSTHD.FieldByName(u"W_Name").asString()};
    if (!pickers::confirmReverseSettlement(bill, u"客户名称："_s)) {
        return;
    }
    if (settledBillCall(true, u"反结账"_s)) {
        core::dialogs().inform(QString::fromUtf16(sales::reverseDone));
        QueryClick();
    }
}

// Uses the right for reversing settlements, not one of its own. The tab is checked as well, since
// CDS_XSTHD keeps its current record while another tab is in front.
void TF_S_XS_TH::DeleteClick()
{
    if (!core::checkRight(salesRights, reverseRight) || PageControl1->currentIndex() != Bills || !CDS_XSTHD.active() ||
        CDS_XSTHD.IsEmpty()) {
        return;
    }
    const QString id = CDS_XSTHD.FieldByName(u"id").asString();
    // Bills whose number starts with LS are turned away with a message before a reason is asked
    // for, so the user does not type one in vain.
    if (id.startsWith(u"LS"_s)) {
        core::dialogs().inform(QString::fromUtf16(sales::frontDeskBill));
        return;
    }
    const std::optional<QString> reason = pickers::askDeleteReason({id, CDS_XSTHD.FieldByName(u"C_Name").asString(),
                                                                    CDS_XSTHD.FieldByName(u"Date_Time").asString(),
                                                                    CDS_XSTHD.FieldByName(u"W_Name").asString()});
    // Tests whether an answer was given at all, not whether it has text: an optional holding an
    // empty string counts as given and goes on.
    if (!reason) {
        return;
    }
    if (settledBillCall(false, *reason)) {
        core::dialogs().inform(QString::fromUtf16(sales::deleteDone));
        QueryClick();
    }
}

// Offers the current bill as the sale to take back. pickRefusal judges it by its Dj_zt and th_zt;
// if it returns a text, that is shown and the dialog stays open for another choice.
void TF_S_XS_TH::ChooseClick()
{
    if (!CDS_XSTHD.active() || CDS_XSTHD.IsEmpty()) {
        return;
    }
    if (const std::optional<QString> refusal = sales::pickRefusal(int(CDS_XSTHD.FieldByName(u"Dj_zt").asInteger()),
                                                                  int(CDS_XSTHD.FieldByName(u"th_zt").asInteger()))) {
        core::dialogs().inform(*refusal);
        return;
    }
    // Must be set before accept(), which ends the dialog and lets the caller go on to read the
    // choice. The values are given by position and must follow the field order of SaleToReturn.
    m_chosen = sales::SaleToReturn{CDS_XSTHD.FieldByName(u"id").asString(),
                                   CDS_XSTHD.FieldByName(u"C_id").asString(),
                                   CDS_XSTHD.FieldByName(u"Date_Time").asString(),
                                   CDS_XSTHD.FieldByName(u"W_Name").asString(),
                                   CDS_XSTHD.FieldByName(u"Personnel_Name").asString(),
                                   CDS_XSTHD.FieldByName(u"Settlement").asString(),
                                   CDS_XSTHD.FieldByName(u"bz").asString()};
    // When the screen sits in a normal window the cast gives null, and the choice is stored
    // without closing anything.
    if (auto *dialog = qobject_cast<QDialog *>(window())) {
        dialog->accept();
    }
}

// Lets the user pick a part category from a tree and queries at once. Cancelling returns before
// SelectID is touched, so the earlier category filter stays.
void TF_S_XS_TH::chooseCategory()
{
    QDialog drop(this);
    drop.setObjectName(u"F_S_XS_TH_splx"_s);
    drop.setWindowTitle(u"配件类型"_s);
    auto *tree = new QTreeWidget(&drop);
    tree->setObjectName(u"RzTreeView1"_s);
    tree->setHeaderHidden(true);
    U_Public::LoadTree_Splx(tree);
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
    auto *buttons = new QDialogButtonBox(&drop);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"Button_Ok"_s);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole)->setObjectName(u"Button_Cancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, &drop, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &drop, &QDialog::reject);
    connect(tree, &QTreeWidget::itemDoubleClicked, &drop, &QDialog::accept);
    auto *layout = new QVBoxLayout(&drop);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    if (core::dialogs().exec(drop) != QDialog::Accepted) {
        return;
    }
    // Cleared before the node is looked at, so choosing the node for all types leaves the list
    // empty, which means no category filter.
    SelectID.clear();
    if (QTreeWidgetItem *node = tree->currentItem()) {
        AdvEditBtn1->setText(node->text(0));
        if (node->text(0) != allTypes) {
            // Codes: the node's descendants (",'a','b'") and then its own.
            const TTree_NodeDate *own = SystemCell::nodeData(node);
            // With descendants a and b and own code c, the text grows to ,'a','b','c' and loses
            // its first comma in the next line, leaving a list ready for SQL. A node without
            // descendants gives just its own code.
            SelectID = U_Public::GetString(node) + u","_s + sql::quoted(own ? own->Num : QString());
            SelectID.remove(0, 1);
        }
    }
    QueryClick();
    AdvEdit1->setFocus();
}

// Both ways of choosing, from the list and by typing a text with a single match, end here. The id
// and kind must be stored before QueryClick, because filter() reads them.
void TF_S_XS_TH::chooseCounterparty(const QString &id, int kind, const QString &name)
{
    m_counterpartyId = id;
    m_counterpartyKind = kind;
    AdvEditBtn2->setText(name);
    QueryClick();
    AdvEditBtn2->setFocus();
}

// Shows customers and members in a dialog, narrowed by the type box and the search text. The grid
// is bound to CDS_kh, so its current record is the selection, and a failed query ends the method
// before a dialog appears.
void TF_S_XS_TH::showCounterparties(const QString &search)
{
    const int kind = AdvComboBox_Khlx1->currentIndex() - 1;
    if (!U_Public::Select_SQL(sales::counterpartyListSql(kind, search, {}), CDS_kh)) {
        return;
    }
    QDialog drop(this);
    drop.setObjectName(u"F_S_XS_TH_kh"_s);
    drop.setWindowTitle(u"客户/会员"_s);
    drop.resize(560, 360);
    grids::DataGrid *list =
        kit::grid(&drop, u"DBGridEh6"_s, &CDS_kh,
                  {kit::textColumn(u"id"_s, u"编号"_s, 90), kit::textColumn(u"mc"_s, u"名称"_s, 140),
                   kit::textColumn(u"lx"_s, u"类型"_s, 50), kit::textColumn(u"dh"_s, u"电话"_s, 100),
                   kit::textColumn(u"dz"_s, u"地址"_s, 150)});
    auto *buttons = new QDialogButtonBox(&drop);
    buttons->addButton(u"选中"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"Button_Ok"_s);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole)->setObjectName(u"Button_Cancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, &drop, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &drop, &QDialog::reject);
    connect(list, &QAbstractItemView::doubleClicked, &drop, &QDialog::accept);
    // Choosing a customer category lists the active customers of it and its sub-categories.
    auto *tree = new QTreeWidget(&drop);
    tree->setObjectName(u"RzTreeView2"_s);
    tree->setHeaderHidden(true);
    tree->setMaximumWidth(180);
    // Loaded before the signal is connected, so a current item set while the tree fills does not
    // replace the list found by the search text.
    U_Public::LoadTree_Khlx(tree);
    connect(tree, &QTreeWidget::currentItemChanged, &drop, [this, kind](QTreeWidgetItem *node) {
        const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
        // With the type box on members the tree has no effect, since its categories apply to
        // customers.
        if (!data || kind == 1) {
            return;
        }
        // Node 00000001 gives an empty code list and so no category limit. For another node the
        // list is built as in chooseCategory: descendants, then its own code, with mid(1) cutting
        // off the leading comma.
        const QString codes = data->Num == u"00000001"_s
                                  ? QString()
                                  : (U_Public::GetString(node) + u","_s + sql::quoted(data->Num)).mid(1);
        // Reloads the data set under the open grid. Kind 0 asks for customers even if the type box
        // stands on all types, and the search text is dropped, so the category alone decides what
        // is listed.
        U_Public::Select_SQL(sales::counterpartyListSql(0, {}, codes), CDS_kh);
    });
    auto *body = new QHBoxLayout;
    body->addWidget(tree);
    body->addWidget(list, 1);
    auto *layout = new QVBoxLayout(&drop);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // An accepted dialog can still have an empty list, for instance after choosing a category
    // without customers; then the filter stays as it was.
    if (core::dialogs().exec(drop) == QDialog::Accepted && !CDS_kh.IsEmpty()) {
        // The kind is taken from the row, not from the type box, because with all types chosen the
        // list can hold both customers and members.
        chooseCounterparty(CDS_kh.FieldByName(u"id").asString(), int(CDS_kh.FieldByName(u"khzt").asInteger()),
                           CDS_kh.FieldByName(u"mc").asString());
    }
}

// Handles Enter in the counterparty box: empty text removes the filter, a single match is taken
// without asking, and no match or several open the list.
void TF_S_XS_TH::CounterpartyEntered()
{
    const QString text = AdvEditBtn2->text().trimmed();
    if (text.isEmpty()) {
        m_counterpartyId.clear();
        QueryClick();
        return;
    }
    // A local data set is used for the count, so CDS_kh is loaded only if the list is really
    // needed; showCounterparties then runs the search again for itself.
    ClientDataSet found;
    if (!U_Public::Select_SQL(sales::counterpartyListSql(AdvComboBox_Khlx1->currentIndex() - 1, text, {}), found)) {
        return;
    }
    if (found.RecordCount() == 1) {
        found.First();
        chooseCounterparty(found.FieldByName(u"id").asString(), int(found.FieldByName(u"khzt").asInteger()),
                           found.FieldByName(u"mc").asString());
        return;
    }
    showCounterparties(text);
}

// Tag 0 closes the whole window the screen sits in; with another value the screen closes just
// itself and the window around it stays open.
void TF_S_XS_TH::leave()
{
    if (Tag == 0) {
        window()->close();
    } else {
        close();
    }
}

void TF_S_XS_TH::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
    }
}

// Saves the layout of the bill grid alone, under the key the constructor restores it from, before
// the base class handles the closing.
void TF_S_XS_TH::closeEvent(QCloseEvent *event)
{
    grids::saveGridLayout(*DBGridEh1, section + U_Public::U_Name);
    core::TabScreen::closeEvent(event);
}
