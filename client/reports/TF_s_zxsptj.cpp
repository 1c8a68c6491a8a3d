/*
 * Lists purchased, sold and stocked quantities per part for one warehouse or all of them. The
 * constructor builds the filter row and the grid; the button, Enter in the part box and a choice
 * of warehouse all lead to BitBtn1Click. That reads into a temporary dataset, passes the packet
 * through withTurnover and only then replaces the rows on screen.
 */
#include "reports/TF_s_zxsptj.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "reports/report_parts.h"
#include "reports/screen_parts.h"
#include "reports/slow_movers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

TF_s_zxsptj::TF_s_zxsptj(QWidget *parent) : reports::ReportTab(reports::GridLayouts::NotKept, parent)
{
    setObjectName(u"F_s_zxsptj"_s);
    setWindowTitle(u"滞销商品查询"_s);
    // The actions read DBGridEh1 when they are triggered, so they can be set up here before the
    // grid is created.
    const kit::ToolRow tools = exportPrintQuit(
        *this, [this] { U_Public::SaveExcel(DBGridEh1); }, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); },
        false, u"F2"_s, u"F3"_s);

    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setMinimumWidth(120);
    // This entry must stay first, because BitBtn1Click takes index 0 to mean every warehouse.
    AdvComboBox1->addItem(u"所有仓库"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    BitBtn1 = queryButton(this);
    auto *filters = new QHBoxLayout;
    addFilter(filters, u"仓库名称："_s, AdvComboBox1);
    addFilter(filters, u"商品编码："_s, AdvEdit1);
    endFilterRow(filters, BitBtn1);

    CDS.setObjectName(u"CDS"_s);
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS,
                          {kit::labelled(kit::textColumn(u"p_id"_s, u"商品编号"_s)),
                           kit::counted(kit::textColumn(u"p_name"_s, u"商品名称"_s, 160)),
                           kit::textColumn(u"P_Unit"_s, u"单位"_s, 40), quantityColumn(u"jhsl"_s, u"进货数量"_s),
                           quantityColumn(u"xssl"_s, u"销售数量"_s), quantityColumn(u"kcsl"_s, u"库存数量"_s),
                           kit::textColumn(u"bl"_s, u"周转比率"_s, 80)});
    // Counts from the left, so the part's code and name are the two frozen columns; reordering the
    // list above changes which ones are.
    DBGridEh1->setFrozenColumns(2);
    gridMenu(DBGridEh1, [this] { return windowTitle(); });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(DBGridEh1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_s_zxsptj::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_s_zxsptj::BitBtn1Click);
    connect(AdvComboBox1, &QComboBox::activated, this, &TF_s_zxsptj::BitBtn1Click);
    U_Public::SetDBGrid(this);
}

void TF_s_zxsptj::BitBtn1Click()
{
    const core::WaitCursor wait;
    // "All" is sent as the full list of names. With warehouses A and B, index 0 gives both and
    // index 2 gives only B; -1, nothing selected, also counts as all.
    const QStringList warehouses =
        AdvComboBox1->currentIndex() <= 0 ? U_Public::Ware_Name : QStringList{AdvComboBox1->currentText()};
    ClientDataSet read;
    // A failed query keeps the rows shown before.
    if (U_Public::Select_SQL(slowMoversSql(warehouses, AdvEdit1->text()), read)) {
        CDS.loadPacket(withTurnover(read.packet()));
    }
}
