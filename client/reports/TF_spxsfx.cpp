/*
 * Finds parts that have not sold since they were bought, by one of two conditions picked with
 * radio buttons. Purchases, sales and stock are read by three separate queries and combined on the
 * client by partSalesAnalysis, whose result fills the grid. The button or Enter in the day box
 * starts the query; switching the radio button alone does not.
 */
#include "reports/TF_spxsfx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "reports/report_parts.h"
#include "reports/screen_parts.h"
#include "reports/slow_movers.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

TF_spxsfx::TF_spxsfx(QWidget *parent) : reports::ReportTab(reports::GridLayouts::NotKept, parent)
{
    setObjectName(u"F_spxsfx"_s);
    setWindowTitle(u"商品销售分析"_s);
    const kit::ToolRow tools = exportPrintQuit(
        *this, [this] { U_Public::SaveExcel(DBGridEh1); },
        [this] { U_Public::PrintGrid(DBGridEh1, u"商品销售分析"_s); }, false, u"F2"_s, u"F3"_s);

    // Both radio buttons have the same parent, which makes them exclusive without a button group.
    // One is checked from the start, so a condition is always chosen.
    RadioButton1 = new QRadioButton(u"显示最后一次进货后"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    AdvEdit1 = new QLineEdit(u"0"_s, this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaximumWidth(60);
    // The line edit does not own its validator, so it is made the parent to have it deleted. With
    // a validator set, Enter starts the query only for a number from 0 to 36500; an empty box does
    // not react to it.
    AdvEdit1->setValidator(new QIntValidator(0, 36500, AdvEdit1));
    RadioButton2 = new QRadioButton(u"进货后一直未销售的商品"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    BitBtn1 = queryButton(this);
    auto *filters = new QHBoxLayout;
    filters->addWidget(RadioButton1);
    filters->addWidget(AdvEdit1);
    filters->addWidget(new QLabel(u"天内未销售的商品"_s, this));
    filters->addSpacing(20);
    filters->addWidget(RadioButton2);
    endFilterRow(filters, BitBtn1);

    ClientDataSet1.setObjectName(u"ClientDataSet1"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &ClientDataSet1,
        {kit::labelled(kit::textColumn(u"p_id"_s, u"商品编号"_s)),
         kit::counted(kit::textColumn(u"p_name"_s, u"商品名称"_s, 160)), kit::textColumn(u"dw"_s, u"单位"_s, 40),
         kit::textColumn(u"gg"_s, u"规格"_s), kit::textColumn(u"pp"_s, u"品牌"_s),
         quantityColumn(u"kcsl"_s, u"库存数量"_s), kit::textColumn(u"jhrq"_s, u"最后进货日期"_s, 140),
         kit::textColumn(u"xsrq"_s, u"最后销售日期"_s, 140), kit::textColumn(u"dwname"_s, u"最后进货单位"_s, 160),
         kit::textColumn(u"bz"_s, u"备注"_s, 150)});
    gridMenu(DBGridEh1, [] { return u"商品销售分析"_s; });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(DBGridEh1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_spxsfx::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_spxsfx::BitBtn1Click);
    U_Public::SetDBGrid(this);
}

// The || chain stops at the first failed read, so the remaining queries are not sent.
void TF_spxsfx::BitBtn1Click()
{
    const core::WaitCursor wait;
    ClientDataSet purchases, sales, stock;
    // Any failed read leaves the list empty rather than half-built.
    if (!U_Public::Select_SQL(lastPurchasesSql(), purchases) || !U_Public::Select_SQL(lastSalesSql(), sales) ||
        !U_Public::Select_SQL(partStockSql(), stock)) {
        // Three empty packets go through the same analysis, so the grid is loaded by the same
        // route as after a successful read.
        ClientDataSet1.loadPacket(partSalesAnalysis({}, {}, {}, SlowMode::UnsoldSincePurchase, 0));
        return;
    }
    const SlowMode mode = RadioButton2->isChecked() ? SlowMode::UnsoldSincePurchase : SlowMode::NotSoldWithinDays;
    // The day count is passed in both modes. "30" gives 30, and an empty box, which the button
    // does let through, gives 0.
    ClientDataSet1.loadPacket(
        partSalesAnalysis(purchases.packet(), sales.packet(), stock.packet(), mode, AdvEdit1->text().toInt()));
}
