/*
 * Fills in the purchase side of the two-page part picker in PartPickerBase: the first page lists
 * all parts, the second those of one supplier. The constructor sets up the widgets and runs a
 * first query, then setPick brings in the supplier, the history kind and the locks. The SQL
 * overrides combine these with the search text and category, and lineRequest turns a candidate row
 * into the data for the quantity dialog. SpeedButton2Click adds a new part and picks it at once.
 */
#include "pickers/TF_SelectSP.h"

#include "base/U_Public.h"
#include "kit/grid_columns.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int partsGroup = 1;
constexpr int addPartRight = 2;

// Both pages share this layout and differ only in the ninth column: the stock quantity on the
// first, the last delivery date on the second. The footer text under the code labels the count
// under the name.
QList<grids::GridColumn> candidateColumns(const grids::GridColumn &stockOrDate)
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
            kit::textColumn(u"cx"_s, u"配件类型"_s, 90),
            kit::textColumn(u"P_Sycx"_s, u"适用车型"_s, 100),
            stockOrDate,
            pickers::priceColumn(u"P_PurchasePrice1"_s, u"计划进价1"_s),
            pickers::priceColumn(u"P_PurchasePrice2"_s, u"计划进价2"_s),
            pickers::priceColumn(u"P_PurchasePrice3"_s, u"计划进价3"_s),
            kit::textColumn(u"hjwz"_s, u"货架位置"_s, 80),
            kit::textColumn(u"P_Address"_s, u"产地"_s, 80),
            kit::textColumn(u"P_StockUp"_s, u"库存上限"_s, 70),
            kit::textColumn(u"P_StockDown"_s, u"库存下限"_s, 70),
            kit::textColumn(u"P_BZ"_s, u"备注"_s, 120)};
}

} // namespace

TF_SelectSP::TF_SelectSP(QWidget *parent) : PartPickerBase(parent, u"F_SelectSP"_s)
{
    // Created before build(), which takes it in its list of extra buttons.
    SpeedButton2 = new QPushButton(u"新增"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setToolTip(u"快捷键是：F9"_s);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_SelectSP::SpeedButton2Click);
    build({u"所有配件", u"该供货商供过货的配件", u"DBGridEh6",
           u"可以输入配件编码、名称、条码、拼音简码查询。快捷键是：F2",
           u"  F2-输入配件编码 F3-查询 F8-选中 F9-新增 F5-保存 Esc-退出",
           candidateColumns(kit::textColumn(u"sl"_s, u"库存数量"_s, 70)),
           candidateColumns(kit::dateColumn(u"rq"_s, u"最后供货日期"_s, 90)), pickers::pickedLineColumns(true)},
          {SpeedButton2});
    connect(new QShortcut(Qt::Key_F9, this), &QShortcut::activated, this, &TF_SelectSP::SpeedButton2Click);
    SpeedButton6->setToolTip(u"快捷键是：F3"_s);
    SpeedButton1->setToolTip(u"快捷键是：F8"_s);
    SpeedButton7->setToolTip(u"快捷键是：F5"_s);
    SpeedButton3->setToolTip(u"快捷键是：Esc"_s);
    PopupMenu1->addAction(u"新    增"_s, this, [this] { SpeedButton2Click(); });
    PopupMenu1->addAction(u"保    存"_s, this, [this] { SpeedButton7Click(); });
    // The menu leaves without asking: the operator chose to discard the lines.
    PopupMenu1->addAction(u"退    出"_s, this, [this] { reject(); });
    PopupMenu2->addAction(u"删除该商品"_s, this, [this] { deleteLine(); });
    // The object is already a TF_SelectSP here, so virtual calls from the base reach the overrides
    // below; from the base's own constructor they would not. The supplier is still unset, and
    // firstPageSql does not need it.
    SpeedButton6Click();
}

void TF_SelectSP::setPick(const pickers::PurchasePick &pick)
{
    DW_ID = pick.supplierId;
    dw_name = pick.supplierName;
    m_history = pick.history;
    // Builds on the present title, so setPick is meant to run once for each dialog.
    setWindowTitle(pickers::withSupplier(windowTitle(), dw_name));
    setPriceLocked(pick.priceLocked);
    setSupplierPageVisible(pick.supplierPage);
}

QString TF_SelectSP::firstPageSql()
{
    return pickers::purchaseCandidatesSql(U_Public::Ware_Name, AdvEdit1->text(), SelectID);
}

QString TF_SelectSP::secondPageSql()
{
    return pickers::supplierPartsSql(DW_ID, AdvEdit1->text(), SelectID);
}

master_data::LineRequest TF_SelectSP::lineRequest(ClientDataSet &candidates)
{
    // The helper fills the request from the candidate row; the supplier and the history kind are
    // not part of that row and are added from what setPick stored.
    master_data::LineRequest request = pickers::purchaseLineRequest(candidates);
    request.history = m_history;
    request.counterpartyId = DW_ID;
    request.counterpartyName = dw_name;
    return request;
}

void TF_SelectSP::SpeedButton2Click()
{
    if (!core::checkRight(partsGroup, addPartRight)) {
        return;
    }
    const std::optional<QString> code = master_data::addPart();
    if (!code) {
        return;
    }
    SpeedButton6Click();
    // With the supplier page in front, the query above leaves the first page's rows without the
    // new part, so they are loaded here as well.
    if (!onFirstPage()) {
        U_Public::Select_SQL(firstPageSql(), CDS_Spxx);
    }
    // The search text and category still apply. A part they exclude is saved but not found here,
    // and then no line is picked.
    if (CDS_Spxx.Locate({u"P_ID"_s}, {code->trimmed()})) {
        pick(CDS_Spxx);
    }
}
