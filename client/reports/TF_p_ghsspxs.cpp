/*
 * Shows two linked grids for one supplier: the upper one has each part's purchases, sales and
 * stock, the lower one the documents of the part in the current upper row. A search turns the
 * typed supplier into an id, runs three queries and merges their packets into ClientDataSet1. It
 * then refreshes the lower grid, as does a click in the upper grid or on a record-kind button. The
 * lower grid follows the upper dataset's cursor, so the upper rows have to be loaded or closed
 * first.
 */
#include "reports/TF_p_ghsspxs.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "reports/counterparty_box.h"
#include "reports/supplier_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

TF_p_ghsspxs::TF_p_ghsspxs(QWidget *parent) : ReportTab(parent)
{
    setObjectName(u"F_p_ghsspxs"_s);
    setWindowTitle(u"供货商商品销售查询"_s);
    // The callbacks read DBGridEh2 through this when a tool is used, so they can be set up here,
    // before the grid exists.
    const kit::ToolRow tools = reportTools(
        *this, [this] { U_Public::SaveExcel(DBGridEh2); }, [this] { U_Public::PrintGrid(DBGridEh2, windowTitle()); });

    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    // The span starts on the first of the current month: a tab opened on the 17th begins at the
    // 1st.
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1));
    supplier = new CounterpartyBox(this, Counterparties::Suppliers, u"AdvEditBtn_ghs"_s, u"SpeedButton2"_s,
                                   u"可以输入供货商编号、名称、简码查询"_s);
    AdvEdit_cx = new QLineEdit(this);
    AdvEdit_cx->setObjectName(u"AdvEdit_cx"_s);
    AdvEdit_cx->setToolTip(u"也可以输入相关信息进行查询"_s);
    // The other filters join the row that dateRange made, so dates has to be filled before this
    // point.
    QHBoxLayout *filters = dates.row;
    addFilter(filters, u"供货商名称："_s, supplier);
    addFilter(filters, u"查询条件："_s, AdvEdit_cx);
    endFilterRow(filters, BitBtn1);

    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    // The part of a title before the bar is shared by neighbouring columns and sorts them into
    // part, purchase, sales and stock groups.
    DBGridEh2 = kit::grid(
        this, u"DBGridEh2"_s, &ClientDataSet1,
        {kit::labelled(kit::textColumn(u"ghsmc"_s, u"商品信息|供货商名称"_s, 140)),
         kit::counted(kit::textColumn(u"spid"_s, u"商品信息|商品编码"_s)),
         kit::textColumn(u"spmc"_s, u"商品信息|商品名称"_s, 140), kit::textColumn(u"dw"_s, u"商品信息|单位"_s, 40),
         kit::textColumn(u"gg"_s, u"商品信息|规格"_s), kit::textColumn(u"pp"_s, u"商品信息|品牌"_s),
         kit::quantityColumn(u"jhsl"_s, u"进货信息|进货数量"_s), kit::moneyColumn(u"jhzje"_s, u"进货信息|进货总额"_s),
         kit::quantityColumn(u"xssl"_s, u"销售信息|销售数量"_s), kit::moneyColumn(u"xszje"_s, u"销售信息|销售总额"_s),
         kit::moneyColumn(u"xscb"_s, u"销售信息|销售成本"_s), kit::moneyColumn(u"xslr"_s, u"销售信息|销售利润"_s),
         kit::quantityColumn(u"kcsl"_s, u"库存结余|库存数量"_s), kit::moneyColumn(u"kczje"_s, u"库存结余|库存总值"_s)});
    reportGridMenu(DBGridEh2, [this] { return windowTitle(); });

    auto *lines = new QWidget(this);
    Label4 = new QLabel(lines);
    Label4->setObjectName(u"Label4"_s);
    // The three buttons have the same parent, so Qt makes them exclusive without a button group.
    // Moving one to another parent would let two be checked at once.
    RadioButton1 = new QRadioButton(u"所有记录"_s, lines);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"进货记录"_s, lines);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton3 = new QRadioButton(u"销售记录"_s, lines);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"该商品变动明细"_s, lines));
    bar->addSpacing(20);
    bar->addWidget(new QLabel(u"商品编号："_s, lines));
    bar->addWidget(Label4);
    bar->addSpacing(20);
    bar->addWidget(RadioButton1);
    bar->addWidget(RadioButton2);
    bar->addWidget(RadioButton3);
    bar->addStretch();
    CDS_MX.setObjectName(u"CDS_MX"_s);
    // Unit price and discount rate are left out of the totals because their sum means nothing: 2
    // pieces at 5.00 and 3 at 6.00 cost 28.00, which 5.00 + 6.00 doesn't tell.
    DBGridEh4 = kit::grid(
        lines, u"DBGridEh4"_s, &CDS_MX,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
         kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
         kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
         kit::textColumn(u"P_Type"_s, u"规格"_s), kit::textColumn(u"P_Brand"_s, u"型号"_s),
         kit::hidden(kit::textColumn(u"Useful_Life"_s, u"有效期"_s)),
         kit::hidden(kit::textColumn(u"P_Address"_s, u"地产"_s)), kit::unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
         kit::unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)), kit::quantityColumn(u"sl"_s, u"数量"_s),
         kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    // Keeps the document number and date in view while the wide grid scrolls sideways, so these
    // two have to stay the first columns.
    DBGridEh4->setFrozenColumns(2);
    auto *linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addLayout(bar);
    linesLayout->addWidget(DBGridEh4, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(DBGridEh2);
    split->addWidget(lines);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(split, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_p_ghsspxs::BitBtn1Click);
    connect(AdvEdit_cx, &QLineEdit::returnPressed, this, &TF_p_ghsspxs::BitBtn1Click);
    connect(supplier, &CounterpartyBox::chosen, this, [this] {
        BitBtn1Click();
        supplier->edit->setFocus();
    });
    connect(supplier, &CounterpartyBox::blankEnter, this, &TF_p_ghsspxs::BitBtn1Click);
    connect(DBGridEh2, &QAbstractItemView::clicked, this, &TF_p_ghsspxs::DBGridEh2CellClick);
    // setChecked doesn't emit clicked, so the default set above starts no query. The slot reads
    // the checked button itself, which lets one slot serve all three.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) {
        connect(r, &QRadioButton::clicked, this, &TF_p_ghsspxs::DBGridEh2CellClick);
    }
    finishGrids(true);
}

// Blank input, spaces included, leaves both grids as they are. A failed query at any stage closes
// the upper dataset, so no rows of an earlier search stay beside the new criteria.
void TF_p_ghsspxs::BitBtn1Click()
{
    const QString name = supplier->edit->text();
    if (name.trimmed().isEmpty()) {
        core::dialogs().inform(chooseSupplier, u"系统提示"_s);
        supplier->edit->setFocus();
        return;
    }
    // Created after the blank check, so the message box doesn't come up under the wait cursor.
    const core::WaitCursor wait;
    const DayRange days = daysOf(dates);
    ClientDataSet found, purchases, sales, stock;
    if (!U_Public::Select_SQL(supplierIdSql(name), found)) {
        ClientDataSet1.close();
        DBGridEh2CellClick();
        return;
    }
    // A text that matches no supplier gives an empty id, and the three queries still run with it.
    const QString id = found.IsEmpty() ? QString() : found.FieldByName(u"Provide_id").asString();
    // The chain stops at the first query that fails, and the merge below needs all three results.
    const bool loaded = U_Public::Select_SQL(supplierPurchasesSql(days, id, AdvEdit_cx->text()), purchases) &&
                        U_Public::Select_SQL(supplierSalesSql(days, id, AdvEdit_cx->text()), sales) &&
                        U_Public::Select_SQL(supplierStockSql(id), stock);
    if (!loaded) {
        ClientDataSet1.close();
    } else {
        ClientDataSet1.loadPacket(supplierPartRows({purchases.packet(), sales.packet(), stock.packet(), id, name}));
        ClientDataSet1.First();
    }
    // Runs after success and failure alike: with ClientDataSet1 closed or empty it clears the part
    // label and closes the lower grid.
    DBGridEh2CellClick();
}

void TF_p_ghsspxs::DBGridEh2CellClick()
{
    if (!ClientDataSet1.active() || ClientDataSet1.IsEmpty()) {
        Label4->clear();
        CDS_MX.close();
        return;
    }
    const core::WaitCursor wait;
    const QString part = ClientDataSet1.FieldByName(u"spid").asString();
    Label4->setText(part);
    // All records is the fallback when neither of the other two buttons is checked.
    const LineChoice choice = RadioButton2->isChecked()   ? LineChoice::Purchases
                              : RadioButton3->isChecked() ? LineChoice::Sales
                                                          : LineChoice::All;
    if (!U_Public::Select_SQL(supplierPartLinesSql(daysOf(dates), part, choice), CDS_MX)) {
        CDS_MX.close();
    }
}
