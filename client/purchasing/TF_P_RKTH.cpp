/*
 * Searches settled purchase receipts and returns in four tabs: a bill list with its lines, totals
 * per part, a journal of lines and totals per class. The filter boxes are gathered by filter(),
 * and BitBtn1Click() turns them into the query of the tab in front, so code that wants another tab
 * refreshed must switch to it first. From the bill list a bill can be viewed, reversed or deleted
 * on the server. After usePickerMode() the same screen only offers the bill list and reports the
 * chosen bill through onPicked.
 */
#include "purchasing/TF_P_RKTH.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/class_panel.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_trees.h"
#include "printing/U_Print.h"
#include "purchasing/payables.h"
#include "purchasing/purchase_line_columns.h"
#include "purchasing/supplier_panel.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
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
#include <pickers/pickers_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int purchaseGroup = 2;
constexpr int reverseOrDeleteRight = 23; // 反结账或删除单据

// The values are tab indexes, so they must follow the order of the addTab() calls in the
// constructor. The grid array in gridInFront() relies on the same order.
enum Tab { Bills, ByPart, Journal, ByClass };

} // namespace

TF_P_RKTH::TF_P_RKTH(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_P_RKTH"_s);
    setWindowTitle(u"进退货查询"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"导出", Qt::Key_F2, [this] { ExportClick(); }},
                                    {u"SpeedButton2", u"打印", Qt::Key_F3, [this] { PrintClick(); }},
                                    {u"SpeedButton3", u"查看单据", Qt::Key_F4, [this] { ViewClick(); }},
                                    {u"SpeedButton_fjz", u"反结账", {}, [this] { ReverseClick(); }},
                                    {u"SpeedButton6", u"删除单据", {}, [this] { DeleteClick(); }},
                                    {u"SpeedButton16", u"选中", {}, [this] { PickClick(); }},
                                    {u"SpeedButton5", u"退出", {}, [this] { close(); }},
                                });
    // Buttons are taken by their position in the list above, counted from 0. Inserting or moving
    // an entry there means adjusting these three indexes.
    SpeedButton_fjz = tools.buttons[3];
    SpeedButton6 = tools.buttons[4];
    SpeedButton16 = tools.buttons[5];
    // Picking makes sense only when another screen waits for a bill, so the button stays hidden
    // until usePickerMode() shows it.
    SpeedButton16->hide();

    // the filter bar
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *firstRow = new QHBoxLayout;
    // BitBtn1 is passed in here, which is why the search button is created before the date boxes
    // although it is placed at the end of the second row.
    const kit::DateRange dates = kit::dateRange(this, firstRow, BitBtn1, u"单据日期："_s);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    const auto rerun = [this] { BitBtn1Click(); };
    // The first entry of each of these lists means "all". filter() relies on that and treats index
    // 0 as no restriction.
    AdvComboBox1 = kit::filterList(this, u"AdvComboBox1"_s, u"所有仓库"_s, U_Public::Ware_Name, rerun);
    AdvComboBox2 = kit::loadedFilterList(
        this, u"AdvComboBox2"_s, u"所有员工"_s, [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, false); }, rerun);
    AdvComboBox3 = kit::loadedFilterList(
        this, u"AdvComboBox3"_s, u"所有分店"_s, [this](QComboBox *c) { U_Public::Load_Chain(c, FD_id); }, rerun);
    // Makes room for the "all branches" entry at the top of the list, so that list index and id
    // index agree: entry 1 is the first loaded branch and its id is now FD_id[1]. It has to follow
    // the load that fills FD_id.
    FD_id.insert(0, QString());
    AdvEdit_splx = new QLineEdit(kit::allClasses, this);
    AdvEdit_splx->setObjectName(u"AdvEdit_splx"_s);
    AdvEdit_splx->setReadOnly(true);
    SpeedButton_splx = new QPushButton(u">"_s, this);
    SpeedButton_splx->setObjectName(u"SpeedButton_splx"_s);
    AdvEdit_ghs = new QLineEdit(this);
    AdvEdit_ghs->setObjectName(u"AdvEdit_ghs"_s);
    AdvEdit_ghs->setToolTip(u"可以输入供货商编号、名称、简码查询"_s);
    // The filter lets the Up and Down keys move through the supplier panel while the cursor stays
    // in this box; see eventFilter().
    AdvEdit_ghs->installEventFilter(this);
    SpeedButton_ghs = new QPushButton(u">"_s, this);
    SpeedButton_ghs->setObjectName(u"SpeedButton_ghs"_s);
    for (QPushButton *b : {SpeedButton_splx, SpeedButton_ghs}) {
        b->setFixedWidth(24);
    }
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"也可以输入其它的相关信息进行查询"_s);
    firstRow->addWidget(new QLabel(u"仓库名称："_s, this));
    firstRow->addWidget(AdvComboBox1);
    firstRow->addWidget(new QLabel(u"经办人："_s, this));
    firstRow->addWidget(AdvComboBox2);
    firstRow->addWidget(new QLabel(u"所属分店："_s, this));
    firstRow->addWidget(AdvComboBox3);
    firstRow->addStretch();
    auto *secondRow = new QHBoxLayout;
    secondRow->addWidget(new QLabel(u"商品类型："_s, this));
    secondRow->addWidget(AdvEdit_splx);
    secondRow->addWidget(SpeedButton_splx);
    secondRow->addWidget(new QLabel(u"供货商名称："_s, this));
    secondRow->addWidget(AdvEdit_ghs);
    secondRow->addWidget(SpeedButton_ghs);
    secondRow->addWidget(new QLabel(u"单据号/配件："_s, this));
    secondRow->addWidget(AdvEdit1, 1);
    secondRow->addWidget(BitBtn1);

    // the drop panels
    Panel_splx = new kit::ClassPanel(this, [this](QTreeWidgetItem *node) { chooseClass(node); });
    RzTreeView1 = Panel_splx->RzTreeView1;
    // The same button opens and closes the class panel. The panel sits in the main layout above
    // the tabs, so showing it pushes them down instead of covering them.
    connect(SpeedButton_splx, &QPushButton::clicked, this,
            [this] { Panel_splx->setVisible(!Panel_splx->isVisible()); });
    Panel_ghs = new purchasing::SupplierPanel(this, [this](const QString &name) { supplierChosen(name); });
    connect(SpeedButton_ghs, &QPushButton::clicked, Panel_ghs, &purchasing::SupplierPanel::showAll);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // 0 进退货单查询
    auto *bills = new QWidget(PageControl1);
    CDS_DJ.setObjectName(u"CDS_DJ"_s);
    // The grid is bound to the address of the member dataset, so a new query into CDS_DJ is shown
    // here without building the grid again.
    DBGridEh1 = kit::grid(
        bills, u"DBGridEh1"_s, &CDS_DJ,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
         kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 150), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
         kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70), kit::moneyColumn(u"YF_je"_s, u"应付金额"_s),
         kit::moneyColumn(u"SF_je"_s, u"实付金额"_s), kit::moneyColumn(u"YH_je"_s, u"优惠金额"_s),
         kit::moneyColumn(u"yfk_je"_s, u"预付款扣除"_s), kit::moneyColumn(u"qk"_s, u"欠款金额"_s),
         kit::textColumn(u"Settlement"_s, u"付款方式"_s), kit::textColumn(u"u_name"_s, u"操作员"_s, 70),
         kit::textColumn(u"InvoiceNO"_s, u"发票号"_s), kit::textColumn(u"rk_jrrq"_s, u"制单日期"_s, 140),
         kit::textColumn(u"BZ"_s, u"备注"_s, 150), kit::textColumn(u"Chain_Name"_s, u"分店名称"_s)});
    Label_djh = new QLabel(bills);
    Label_djh->setObjectName(u"Label_djh"_s);
    CDS_DJ_MX.setObjectName(u"CDS_DJ_MX"_s);
    DBGridEh2 = kit::grid(bills, u"DBGridEh2"_s, &CDS_DJ_MX, purchasing::purchaseBillLineColumns());
    auto *lower = new QWidget(bills);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(u"该单据商品明细"_s, lower));
    heading->addSpacing(20);
    heading->addWidget(new QLabel(u"单据号码："_s, lower));
    heading->addWidget(Label_djh, 1);
    lowerLayout->addLayout(heading);
    lowerLayout->addWidget(DBGridEh2);
    auto *split = new QSplitter(Qt::Vertical, bills);
    split->addWidget(DBGridEh1);
    split->addWidget(lower);
    auto *billsLayout = new QVBoxLayout(bills);
    billsLayout->addWidget(split);
    PageControl1->addTab(bills, u"进退货单查询"_s);

    // 1 进退货汇总查询
    CDS_HZ.setObjectName(u"CDS_HZ"_s);
    // The average price column is kept out of the footer sums, since adding up averages of
    // different parts gives no useful figure. Quantity and total amount can be added.
    DBGridEh3 = kit::grid(
        PageControl1, u"DBGridEh3"_s, &CDS_HZ,
        {kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::counted(kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150)),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s), kit::textColumn(u"NoteName"_s, u"配件类型"_s),
         kit::quantityColumn(u"rksl"_s, u"进货数量"_s), kit::unsummed(kit::moneyColumn(u"rkje"_s, u"平均进价"_s)),
         kit::moneyColumn(u"zje"_s, u"总金额"_s)});
    PageControl1->addTab(DBGridEh3, u"进退货汇总查询"_s);

    // 2 进退货流水查询
    CDS_LS.setObjectName(u"CDS_LS"_s);
    DBGridEh4 =
        kit::grid(PageControl1, u"DBGridEh4"_s, &CDS_LS,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
                   kit::textColumn(u"DW_Name"_s, u"供货商名称"_s, 150), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
                   kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s), kit::hidden(kit::textColumn(u"T_P_Tm"_s, u"条码"_s)),
                   kit::hidden(kit::textColumn(u"Useful_Life"_s, u"有效期"_s)),
                   kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s)), kit::textColumn(u"P_Sycx"_s, u"适用车型"_s),
                   kit::unsummed(kit::moneyColumn(u"dj"_s, u"进价"_s)), kit::quantityColumn(u"sl"_s, u"进货数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"jrrq"_s, u"制单时间"_s, 140),
                   kit::textColumn(u"u_name"_s, u"操作员"_s, 70), kit::textColumn(u"Chain_Name"_s, u"分店名称"_s)});
    PageControl1->addTab(DBGridEh4, u"进退货流水查询"_s);

    // 3 进货分类查询
    CDS_FL.setObjectName(u"CDS_FL"_s);
    // This dataset gets its columns here because its rows are not the result of a query:
    // loadClasses() computes them and appends them one by one. The field names must match those it
    // writes.
    CDS_FL.createDataSet({{u"splx"_s, FieldType::String, 50},
                          {u"jhsl"_s, FieldType::Float, 0},
                          {u"jhje"_s, FieldType::Currency, 0},
                          {u"thsl"_s, FieldType::Float, 0},
                          {u"thje"_s, FieldType::Currency, 0},
                          {u"zsl"_s, FieldType::Float, 0},
                          {u"zje"_s, FieldType::Currency, 0}});
    DBGridEh5 = kit::grid(PageControl1, u"DBGridEh5"_s, &CDS_FL,
                          {kit::textColumn(u"splx"_s, u"配件类型"_s, 150),
                           kit::quantityColumn(u"jhsl"_s, u"进货数量"_s), kit::moneyColumn(u"jhje"_s, u"进货总额"_s),
                           kit::quantityColumn(u"thsl"_s, u"退货数量"_s), kit::moneyColumn(u"thje"_s, u"退货总额"_s),
                           kit::quantityColumn(u"zsl"_s, u"数量合计"_s), kit::moneyColumn(u"zje"_s, u"金额合计"_s)});
    PageControl1->addTab(DBGridEh5, u"进货分类查询"_s);

    auto *status = new QLabel(u"  F2-导出 F3-打印 F4-查看单据 Esc-退出"_s, this);
    status->setObjectName(u"RzStatusBar1"_s);
    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(firstRow);
    main->addLayout(secondRow);
    main->addWidget(Panel_splx);
    main->addWidget(Panel_ghs);
    main->addWidget(PageControl1, 1);
    main->addWidget(status);

    // grid menus
    const auto common = [this](QMenu &menu, grids::DataGrid *grid) {
        // The grid pointer is captured by value because the actions run long after this helper has
        // returned. The print action reads the tab's caption at the moment of the click and uses
        // it as the title.
        menu.addAction(u"设置显示列"_s, this, [grid] { U_Public::SeTtitle(grid); });
        menu.addAction(u"导    出"_s, this, [grid] { U_Public::SaveExcel(grid); });
        menu.addAction(u"打    印"_s, this, [this, grid] {
            U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex()));
        });
    };
    // The menu builder takes its own copy of common, which is a local of the constructor and gone
    // by the time a menu is opened.
    kit::popupBuiltMenuOn(DBGridEh1, [this, common](QMenu &menu) {
        common(menu, DBGridEh1);
        menu.addAction(u"反 结 账"_s, this, &TF_P_RKTH::ReverseClick);
        menu.addAction(u"查看单据"_s, this, &TF_P_RKTH::ViewClick);
        menu.addAction(u"查看本单明细"_s, this, [this] {
            if (CDS_DJ.active() && !CDS_DJ.IsEmpty()) {
                ShowInJournal(CDS_DJ.FieldByName(u"id").asString());
            }
        });
    });
    kit::popupBuiltMenuOn(DBGridEh3, [this, common](QMenu &menu) {
        common(menu, DBGridEh3);
        // A summary row adds up one part over many bills, so there is no single bill to view. The
        // entry stays in the menu but is disabled.
        menu.addAction(u"查看单据"_s)->setEnabled(false);
        menu.addAction(u"查看该商品明细"_s, this, [this] {
            if (CDS_HZ.active() && !CDS_HZ.IsEmpty()) {
                ShowInJournal(CDS_HZ.FieldByName(u"P_ID").asString());
            }
        });
    });
    kit::popupBuiltMenuOn(DBGridEh4, [this, common](QMenu &menu) {
        common(menu, DBGridEh4);
        menu.addAction(u"查看单据"_s, this, &TF_P_RKTH::ViewClick);
    });
    kit::popupBuiltMenuOn(DBGridEh2, [this](QMenu &menu) {
        menu.addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    });

    connect(BitBtn1, &QPushButton::clicked, this, &TF_P_RKTH::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_P_RKTH::BitBtn1Click);
    connect(AdvEdit_ghs, &QLineEdit::returnPressed, this, &TF_P_RKTH::searchSupplier);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_P_RKTH::loadLines);
    // The mode is looked up at the time of the double click, so usePickerMode() can be called
    // after the constructor and still change what the click does.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { TH_ZT == 1 ? PickClick() : ViewClick(); });
    connect(DBGridEh3, &QAbstractItemView::doubleClicked, this, [this] {
        if (CDS_HZ.active() && !CDS_HZ.IsEmpty()) {
            ShowInJournal(CDS_HZ.FieldByName(u"P_ID").asString());
        }
    });
    connect(DBGridEh4, &QAbstractItemView::doubleClicked, this, [this] {
        if (CDS_LS.active() && !CDS_LS.IsEmpty()) {
            // Narrows the journal to the part of the clicked row by putting its code in the search
            // box and searching again. The other filters stay as they are.
            AdvEdit1->setText(CDS_LS.FieldByName(u"P_ID").asString());
            BitBtn1Click();
        }
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        AdvEdit_splx->setEnabled(tab != Bills);
        SpeedButton_splx->setEnabled(tab != Bills);
    });
    // The bill list is in front from the start, and the handler above was connected after the tabs
    // were added. It has therefore not run yet, and the class filter must be switched off by hand.
    AdvEdit_splx->setEnabled(false);
    SpeedButton_splx->setEnabled(false);

    U_Public::SetDBGrid(this);
    // Comes last because the grids must exist before their layouts can be restored. The object
    // name is the key under which closeEvent() saves them, so changing it would make this look for
    // layouts under a different name.
    grids::restoreGridLayouts(*this, objectName());
}

void TF_P_RKTH::usePickerMode()
{
    // This value reaches the query through filter(), and it makes a double click pick the bill
    // instead of viewing it.
    TH_ZT = 1;
    // Only the bill list stays visible, since PickClick() works on its current row. Deleting is
    // taken away as well, so that the user can choose a bill here but not remove it with the
    // button.
    for (int tab : {ByClass, Journal, ByPart}) {
        PageControl1->setTabVisible(tab, false);
    }
    SpeedButton6->hide();
    SpeedButton16->show();
}

purchasing::PurchaseQueryFilter TF_P_RKTH::filter() const
{
    purchasing::PurchaseQueryFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.warehouse = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    // Passed along in addition to the chosen warehouse, so that the query still knows the
    // permitted ones when "all warehouses" is selected and f.warehouse is empty.
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox1);
    f.handler = AdvComboBox2->currentIndex() > 0 ? AdvComboBox2->currentText() : QString();
    const int branch = AdvComboBox3->currentIndex();
    // The index is checked against the id list as well, so a list entry without an id, or no
    // selection at all (-1), means no branch filter instead of a read outside the list.
    f.branchId = branch > 0 && branch < FD_id.size() ? FD_id[branch] : QString();
    f.classCodes = SelectID;
    f.supplier = AdvEdit_ghs->text();
    f.search = AdvEdit1->text();
    f.picker = TH_ZT == 1;
    return f;
}

void TF_P_RKTH::BitBtn1Click()
{
    const purchasing::PurchaseQueryFilter f = filter();
    switch (PageControl1->currentIndex()) {
    case Bills: {
        purchasing::PurchaseQueryFilter bills = f;
        bills.classCodes.clear(); // the class filter is not one of the bill list's
        // The lines are reloaded only when the new list has arrived. After a failed query the
        // lower grid is not touched.
        if (U_Public::Select_SQL(purchasing::purchaseBillsSql(bills), CDS_DJ)) {
            loadLines();
        }
        break;
    }
    case ByPart:
        U_Public::Select_SQL(purchasing::purchasePartSummarySql(f), CDS_HZ);
        break;
    case Journal:
        U_Public::Select_SQL(purchasing::purchaseJournalSql(f), CDS_LS);
        break;
    case ByClass:
        loadClasses(f);
        break;
    default:
        break;
    }
}

void TF_P_RKTH::loadLines()
{
    if (!CDS_DJ.active() || CDS_DJ.IsEmpty()) {
        // With no current bill the lines and the number are cleared, otherwise the lower grid
        // would go on showing a bill that is no longer in the list.
        CDS_DJ_MX.close();
        Label_djh->clear();
        return;
    }
    const QString id = CDS_DJ.FieldByName(u"id").asString();
    Label_djh->setText(id);
    U_Public::Select_SQL(purchasing::purchaseBillLinesSql(id), CDS_DJ_MX);
}

void TF_P_RKTH::loadClasses(const purchasing::PurchaseQueryFilter &f)
{
    ClientDataSet rows;
    if (!U_Public::Select_SQL(purchasing::purchaseClassRowsSql(f), rows)) {
        return; // CDS_FL keeps its rows
    }
    // The rows are copied out first because the folding needs them all together: received and
    // returned goods arrive as separate rows, told apart by zt, and end up side by side in one
    // total per class.
    QList<purchasing::ClassRow> read;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        read << purchasing::ClassRow{rows.FieldByName(u"splx").asString(), int(rows.FieldByName(u"zt").asInteger()),
                                     rows.FieldByName(u"sl").asFloat(), rows.FieldByName(u"je").asCurrency()};
    }
    // Emptied only after the query succeeded, which is what keeps the former totals on the screen
    // when it fails.
    CDS_FL.emptyDataSet();
    for (const purchasing::ClassTotal &t : purchasing::foldClassRows(read)) {
        CDS_FL.Append();
        CDS_FL.FieldByName(u"splx").setString(t.className);
        CDS_FL.FieldByName(u"jhsl").setFloat(t.receivedQuantity);
        CDS_FL.FieldByName(u"jhje").setCurrency(t.received);
        CDS_FL.FieldByName(u"thsl").setFloat(t.returnedQuantity);
        CDS_FL.FieldByName(u"thje").setCurrency(t.returned);
        CDS_FL.FieldByName(u"zsl").setFloat(t.quantity());
        CDS_FL.FieldByName(u"zje").setCurrency(t.amount());
        CDS_FL.Post();
    }
    // Appending leaves the cursor on the last row, so it is put back to the top for the user.
    CDS_FL.First();
}

void TF_P_RKTH::ChooseClass()
{
    // Mind the names: this method differs from chooseClass() only in the case of one letter. This
    // one asks the panel to confirm its selection, the other is the handler given to the panel in
    // the constructor.
    Panel_splx->confirm();
}

void TF_P_RKTH::chooseClass(QTreeWidgetItem *node)
{
    if (!node) {
        SelectID.clear();
        Panel_splx->show(); // nothing chosen: the panel stays for a choice
        return;
    }
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // The root can be recognised by its caption or by its code, and both mean no class filter.
    // Node data may be absent, so the pointer is tested before the code is compared.
    if (node->text(0) == kit::allClasses || (data && data->Num == SystemCell::rootCode)) {
        AdvEdit_splx->setText(kit::allClasses);
        SelectID.clear();
    } else {
        AdvEdit_splx->setText(node->text(0));
        SelectID = kit::classFilter(node);
    }
    // SelectID must be set before this call, since filter() reads it when the query is built. On
    // the bill list the class has no effect, because the search drops it there.
    BitBtn1Click();
    AdvEdit1->setFocus();
}

void TF_P_RKTH::ShowInJournal(const QString &text)
{
    // Serves for a bill number as well as a part code, because the search box accepts both. The
    // text and the tab must be in place before the search, which reads the box and queries the tab
    // in front.
    AdvEdit1->setText(text);
    PageControl1->setCurrentIndex(Journal);
    BitBtn1Click();
}

purchasing::SettledBillRow TF_P_RKTH::currentBill()
{
    // Reads the current row without checking that there is one. Callers must first make sure that
    // CDS_DJ is open and not empty, as ReverseClick() and DeleteClick() do.
    return {CDS_DJ.FieldByName(u"id").asString(), int(CDS_DJ.FieldByName(u"Dj_zt").asInteger()),
            CDS_DJ.FieldByName(u"W_Name").asString(), CDS_DJ.FieldByName(u"YF_je").asCurrency()};
}

void TF_P_RKTH::ReverseClick()
{
    // The right is checked first, so a user without it is stopped before any dialog about the bill
    // appears.
    if (!core::checkRight(purchaseGroup, reverseOrDeleteRight) || !CDS_DJ.active() || CDS_DJ.IsEmpty()) {
        return;
    }
    const pickers::BillSummary summary{
        CDS_DJ.FieldByName(u"id").asString(), CDS_DJ.FieldByName(u"Provide_Name").asString(),
        CDS_DJ.FieldByName(u"Date_Time").asString(), CDS_DJ.FieldByName(u"W_Name").asString()};
    if (!pickers::confirmReverseSettlement(summary, u"供货商名称："_s)) {
        return;
    }
    const core::WaitCursor wait;
    // Reversing sends a fixed reason, whereas DeleteClick() sends the one the user typed.
    // Otherwise both describe the bill in the same way and differ in the server method called.
    const DataPacket packet = purchasing::reversalPacket(currentBill(), U_Public::U_Name, u"反结账"_s);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Fjz_Rkd(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        core::dialogs().inform(u"反结账单据完成，删除记录可以在临时单据查询中查找！"_s, u"系统信息"_s);
        // The search refreshes only the tab in front, and this action can be started from another
        // one. The bill list is therefore brought forward, reloaded so that the reversed bill is
        // up to date, and the user's tab is put back. The lists on the other tabs keep their rows
        // until the next search.
        const int tab = PageControl1->currentIndex();
        PageControl1->setCurrentIndex(Bills);
        BitBtn1Click();
        PageControl1->setCurrentIndex(tab);
    }
}

void TF_P_RKTH::DeleteClick()
{
    if (!core::checkRight(purchaseGroup, reverseOrDeleteRight)) {
        return;
    }
    // Deleting is possible only with the bill list in front, so the user sees the bill in
    // question. It also means that the plain search after the deletion reloads the right list.
    if (PageControl1->currentIndex() != Bills || !CDS_DJ.active() || CDS_DJ.IsEmpty()) {
        return;
    }
    const pickers::BillSummary summary{
        CDS_DJ.FieldByName(u"id").asString(), CDS_DJ.FieldByName(u"Provide_Name").asString(),
        CDS_DJ.FieldByName(u"Date_Time").asString(), CDS_DJ.FieldByName(u"W_Name").asString()};
    const std::optional<QString> reason = pickers::askDeleteReason(summary);
    // No value means the user backed out of the dialog, and nothing is sent to the server.
    if (!reason) {
        return;
    }
    const core::WaitCursor wait;
    const DataPacket packet = purchasing::reversalPacket(currentBill(), U_Public::U_Name, *reason);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Delete_Rkd(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        core::dialogs().inform(u"删除单据完成，删除记录可以在临时单据查询中查找！"_s, u"系统信息"_s);
        BitBtn1Click();
    }
}

void TF_P_RKTH::PickClick()
{
    if (!CDS_DJ.active() || CDS_DJ.IsEmpty()) {
        return;
    }
    const QString refusal = purchasing::pickRefusal(int(CDS_DJ.FieldByName(u"Dj_zt").asInteger()),
                                                    int(CDS_DJ.FieldByName(u"TH_Zt").asInteger()));
    // An empty text means the bill may be picked. Anything else is the reason why not, which is
    // shown while the screen stays open for another choice.
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        return;
    }
    // The receiver is optional. It gets no arguments and has to read the chosen bill from the
    // current row, so the row must not move before it is called.
    if (onPicked) {
        onPicked();
    }
}

void TF_P_RKTH::ViewClick()
{
    if (PageControl1->currentIndex() == Bills) {
        if (!CDS_DJ.active() || CDS_DJ.IsEmpty()) {
            return;
        }
        const QString id = CDS_DJ.FieldByName(u"id").asString();
        const qint64 kind = CDS_DJ.FieldByName(u"Dj_zt").asInteger();
        // The two tabs number their documents differently: the bill list uses 1 and 2 where the
        // journal uses 2 and 3. A 2 thus opens Print_Cgth_Cx here but Print_Cgjh_Cx in the journal
        // branch, so the conditions must not be merged. Other codes open nothing, and neither do
        // the two summary tabs.
        if (kind == 1) {
            U_Print::Print_Cgjh_Cx(id, true);
        } else if (kind == 2) {
            U_Print::Print_Cgth_Cx(id, true);
        }
    } else if (PageControl1->currentIndex() == Journal) {
        if (!CDS_LS.active() || CDS_LS.IsEmpty()) {
            return;
        }
        const QString id = CDS_LS.FieldByName(u"id").asString();
        const qint64 kind = CDS_LS.FieldByName(u"Zt").asInteger();
        if (kind == 2) {
            U_Print::Print_Cgjh_Cx(id, true);
        } else if (kind == 3) {
            U_Print::Print_Cgth_Cx(id, true);
        }
    }
}

grids::DataGrid *TF_P_RKTH::gridInFront() const
{
    // One grid per tab, in tab order. DBGridEh2 is left out because it shares the first tab with
    // the bill list, so export and print take the list and not the lines. An index outside 0 to 3,
    // such as -1 for no tab, gives null, which the callers test for.
    grids::DataGrid *grids[] = {DBGridEh1, DBGridEh3, DBGridEh4, DBGridEh5};
    const int tab = PageControl1->currentIndex();
    return tab >= 0 && tab < 4 ? grids[tab] : nullptr;
}

void TF_P_RKTH::ExportClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::SaveExcel(grid);
    }
}

void TF_P_RKTH::PrintClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

void TF_P_RKTH::supplierChosen(const QString &name)
{
    // The name goes into the box first, because the search reads the supplier from there. The
    // focus then returns to the box so that another supplier can be typed at once.
    AdvEdit_ghs->setText(name);
    BitBtn1Click();
    AdvEdit_ghs->setFocus();
}

void TF_P_RKTH::searchSupplier()
{
    const QString typed = AdvEdit_ghs->text().trimmed();
    // With the panel open, Enter works on its list: a single match is taken at once, and with
    // several the focus moves into the list for a choice.
    if (Panel_ghs->isVisible()) {
        const int found = Panel_ghs->search(typed);
        if (found == 1) {
            Panel_ghs->choose();
        } else if (found > 1) {
            Panel_ghs->DBGridEh_ghs->setFocus();
        }
        return; // nothing found: the focus stays in the box
    }
    // With the panel closed, Enter on an empty box simply searches without a supplier, and a box
    // of blanks counts as empty here because the text was trimmed.
    if (typed.isEmpty()) {
        BitBtn1Click();
        return;
    }
    const int found = Panel_ghs->search(typed);
    if (found == 1) {
        Panel_ghs->choose();
    } else if (found >= 0) {
        Panel_ghs->show();
    }
}

bool TF_P_RKTH::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast below, which is valid only for key events. With the
    // panel hidden the keys go their normal way.
    if (watched == AdvEdit_ghs && event->type() == QEvent::KeyPress && Panel_ghs->isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Panel_ghs->moveCurrent(key == Qt::Key_Up ? -1 : 1);
            // Returning true keeps the key from the text box, so it moves the row in the panel and
            // does nothing else.
            return true;
        }
    }
    return core::TabScreen::eventFilter(watched, event);
}

void TF_P_RKTH::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape ends here and is not passed on to the base class; other keys are.
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_P_RKTH::closeEvent(QCloseEvent *event)
{
    // Counterpart of the restore at the end of the constructor, using the same object name. It
    // runs before the base class handles the closing, while the grids still exist.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
