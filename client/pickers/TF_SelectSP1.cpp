/*
 * Fills in the stock side of the two-page part picker in PartPickerBase, for bills that take parts
 * out of one warehouse. The constructor builds the widgets without a query of its own and hides
 * the supplier page. setPick then stores the warehouse, supplier and bill kind, which the SQL
 * overrides and lineRequest read, and may start the first query. The zero-stock box narrows the
 * first page only.
 */
#include "pickers/TF_SelectSP1.h"

#include "grids/U_Public_grid.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The seven columns both pages begin with. The footer text under the code labels the count under
// the name.
QList<grids::GridColumn> leadingColumns()
{
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"配件名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    return {code,
            name,
            kit::textColumn(u"P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 90),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            kit::textColumn(u"P_Tm"_s, u"条码"_s, 100),
            kit::textColumn(u"cx"_s, u"配件类型"_s, 90)};
}

QList<grids::GridColumn> plannedPrices()
{
    return {pickers::priceColumn(u"P_PurchasePrice1"_s, u"计划进价1"_s),
            pickers::priceColumn(u"P_PurchasePrice2"_s, u"计划进价2"_s),
            pickers::priceColumn(u"P_PurchasePrice3"_s, u"计划进价3"_s)};
}

QList<grids::GridColumn> stockColumns()
{
    return leadingColumns() + plannedPrices() + QList{kit::textColumn(u"Part_SL"_s, u"库存数量"_s, 70)};
}

// Here the vehicle and date columns come before the planned prices, while the stock page puts its
// quantity after them.
QList<grids::GridColumn> supplierColumns()
{
    return leadingColumns() +
           QList{kit::textColumn(u"P_Sycx"_s, u"适用车型"_s, 100), kit::dateColumn(u"rq"_s, u"最后进货日期"_s, 90)} +
           plannedPrices();
}

} // namespace

TF_SelectSP1::TF_SelectSP1(QWidget *parent) : PartPickerBase(parent, u"F_SelectSP1"_s)
{
    // Must exist before a query can run, since firstPageSql reads its state.
    CheckBox1 = new QCheckBox(u"隐藏0库存配件"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    build({u"所有商品", u"该供货商供过货的商品", u"DBGridEh2", u"可以输入配件编码、名称、拼音简码查询。快捷键是：F2",
           u"  F2-输入商品编码 F3-查询 F8-选中 F5-保存 Esc-退出", stockColumns(), supplierColumns(),
           pickers::pickedLineColumns(false)},
          {});
    // Keeps the last two items of the tool bar to the right of the box: with 8 items it goes in at
    // index 6.
    toolBar()->insertWidget(toolBar()->count() - 2, CheckBox1);
    // The toggled signal also fires when code changes the box, so such a change re-queries too.
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_SelectSP1::SpeedButton6Click);
    SpeedButton6->setToolTip(u"快捷键是：F3"_s);
    SpeedButton1->setToolTip(u"快捷键F8"_s);
    SpeedButton7->setToolTip(u"快捷键F5"_s);
    SpeedButton3->setToolTip(u"快捷键Esc"_s);
    // The entry that saves says so: a menu item captioned "add" that closes the picker misleads.
    PopupMenu1->addAction(u"保    存"_s, this, [this] { SpeedButton7Click(); });
    PopupMenu1->addAction(u"退    出"_s, this, [this] { SpeedButton3Click(); });
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    PopupMenu2->addAction(u"删除该商品"_s, this, [this] { deleteLine(); });
    // Stays hidden until setPick says otherwise, as there is no supplier yet.
    setSupplierPageVisible(false);
}

void TF_SelectSP1::setPick(const pickers::StockPick &pick)
{
    kcmc = pick.warehouse;
    dw_id = pick.supplierId;
    dw_name = pick.supplierName;
    m_bill = pick.bill;
    setWindowTitle(pickers::stockPickerCaption(kcmc, dw_name));
    setPriceLocked(pick.priceLocked);
    setSupplierPageVisible(pick.supplierPage);
    // Has to follow the assignments above: the SQL is built from kcmc and dw_id.
    if (pick.queryFirst) {
        SpeedButton6Click();
    }
}

QString TF_SelectSP1::firstPageSql()
{
    return pickers::stockCandidatesSql(kcmc, CheckBox1->isChecked(), AdvEdit1->text(), SelectID);
}

QString TF_SelectSP1::secondPageSql()
{
    return pickers::supplierPartsSql(dw_id, AdvEdit1->text(), SelectID);
}

master_data::LineRequest TF_SelectSP1::lineRequest(ClientDataSet &candidates)
{
    // The last argument is a global setting, read anew for each pick.
    master_data::LineRequest request = pickers::stockLineRequest(candidates, m_bill, U_Public::Setup_Kcdb_Cbj);
    // Only a purchase return with a known supplier asks for that supplier's purchase history. A
    // return with an empty dw_id, or another kind of bill, keeps what stockLineRequest filled in.
    if (m_bill == pickers::StockBill::PurchaseReturn && !dw_id.isEmpty()) {
        request.history = master_data::LineHistory::Purchases;
        request.counterpartyId = dw_id;
        request.counterpartyName = dw_name;
    }
    return request;
}
