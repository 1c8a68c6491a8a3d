/*
 * Supplies the purchase side of a summary screen: captions, columns, three pages and the
 * statements behind them. The screen itself comes from SummaryScreen, which reaches this code
 * through the overridden methods. The tab number ties it together: groupsSql, merged and linesSql
 * all use it to pick a grouping. The pages, purchaseGroupings and the key list in linesSql must
 * therefore keep one order: part, category, supplier.
 */
#include "reports/TF_P_cghz.h"

#include "kit/grid_columns.h"
#include "reports/counterparty_box.h"
#include "reports/purchase_summary.h"

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Shared by the category and supplier pages: quantity and amount for receipts, for returns and for
// both together. Both summaries must therefore deliver the same six field names.
QList<grids::GridColumn> purchaseFigures()
{
    return {kit::quantityColumn(u"jhsl"_s, u"进货数量"_s), kit::moneyColumn(u"jhje"_s, u"进货总额"_s),
            kit::quantityColumn(u"thsl"_s, u"退货数量"_s), kit::moneyColumn(u"thje"_s, u"退货总额"_s),
            kit::quantityColumn(u"zsl"_s, u"数量合计"_s),  kit::moneyColumn(u"zje"_s, u"金额合计"_s)};
}

// Called once per page, so each line grid gets a column list of its own. The purchase price is
// left out of the sums because it is a unit price.
QList<grids::GridColumn> purchaseLineColumns()
{
    return {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
            kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
            kit::textColumn(u"DW_Name"_s, u"供货商名称"_s, 140),
            kit::textColumn(u"P_ID"_s, u"商品编码"_s),
            kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
            kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
            kit::textColumn(u"P_Type"_s, u"规格"_s),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"地产"_s)),
            kit::unsummed(kit::moneyColumn(u"dj"_s, u"进价"_s)),
            kit::quantityColumn(u"sl"_s, u"进货数量"_s),
            kit::moneyColumn(u"zje"_s, u"总金额"_s),
            kit::textColumn(u"bz"_s, u"备注"_s, 120)};
}

SummaryScreenShape purchaseShape()
{
    SummaryScreenShape s;
    s.objectName = u"F_P_cghz"_s;
    s.caption = u"采购汇总报表"_s;
    // Order matters: kindsAt passes a position on to purchaseKindsAt, so 0 has to stay all bills,
    // 1 receipts and 2 returns.
    s.kindItems = {u"所有单据"_s, u"进货单据"_s, u"退货单据"_s};
    s.counterparties = Counterparties::Suppliers;
    s.counterpartyCaption = u"供货商名称："_s;
    s.counterpartyEdit = u"AdvEditBtn_ghs"_s;
    s.counterpartyHint = u"可以输入供货商编号、名称、简码查询"_s;
    s.partTextCaption = u"查询条件："_s;
    s.partTextHint = u"也可以输入相关信息进行查询"_s;
    s.categoryStart = u"所有类型"_s;
    return s;
}

// Indexed by tab number without a range check, so tab must be 0 to 2. A further page needs an
// entry here and one in the keys of linesSql.
constexpr PurchaseGrouping purchaseGroupings[] = {PurchaseGrouping::Part, PurchaseGrouping::Category,
                                                  PurchaseGrouping::Supplier};

} // namespace

TF_P_cghz::TF_P_cghz(QWidget *parent) : SummaryScreen(purchaseShape(), parent)
{
    // The part page has its own list instead of purchaseFigures: it shows three quantities but a
    // single amount, and an average price that is not summed.
    const QList<grids::GridColumn> parts{kit::labelled(kit::textColumn(u"spid"_s, u"商品编码"_s)),
                                         kit::counted(kit::textColumn(u"spmc"_s, u"商品名称"_s, 140)),
                                         kit::textColumn(u"dw"_s, u"单位"_s, 40),
                                         kit::textColumn(u"gg"_s, u"规格"_s),
                                         kit::textColumn(u"pp"_s, u"品牌"_s),
                                         kit::textColumn(u"splx"_s, u"商品类型"_s),
                                         kit::quantityColumn(u"jhsl"_s, u"进货数量"_s),
                                         kit::quantityColumn(u"thsl"_s, u"退货数量"_s),
                                         kit::quantityColumn(u"zsl"_s, u"总数量"_s),
                                         kit::unsummed(kit::moneyColumn(u"dj"_s, u"平均单价"_s)),
                                         kit::moneyColumn(u"zje"_s, u"总金额"_s)};
    // Entries are filled by position, so a missing string shifts all that follow. In the column
    // lists + binds tighter than <<, so the hidden id goes on last: 1 name, 6 figures and 1 id
    // make 8 columns.
    addPages({
        {u"按商品汇总"_s, u"ClientDataSet1"_s, u"DBGridEh2"_s, parts, u"CDS_Sphz_mx"_s, u"DBGridEh5"_s,
         purchaseLineColumns(), u"商品编号："_s, u"spid"_s, u"spmc"_s, u"商品汇总图表"_s},
        {u"按商品类型汇总"_s, u"ClientDataSet2"_s, u"DBGridEh7"_s,
         QList<grids::GridColumn>{kit::textColumn(u"splx"_s, u"商品类型"_s, 120)} + purchaseFigures()
             << kit::hidden(kit::textColumn(u"lxid"_s, u"lxid"_s)),
         u"CDS_Splx_mx"_s, u"DBGridEh1"_s, purchaseLineColumns(), u"商品类型："_s, u"splx"_s, u"splx"_s,
         u"商品类型图表"_s},
        {u"按供货商汇总"_s, u"ClientDataSet3"_s, u"DBGridEh3"_s,
         QList<grids::GridColumn>{kit::textColumn(u"ghsmc"_s, u"供货商名称"_s, 160)} + purchaseFigures()
             << kit::hidden(kit::textColumn(u"ghsid"_s, u"ghsid"_s)),
         u"CDS_Ghshz_mx"_s, u"DBGridEh4"_s, purchaseLineColumns(), u"供货商名称："_s, u"ghsmc"_s, u"ghsmc"_s,
         u"供货商汇总图表"_s},
    });
}

QString TF_P_cghz::groupsSql(int tab, const SummaryFilter &f) const
{
    return purchaseSummarySql(purchaseGroupings[tab], f);
}

// Must use the same grouping as groupsSql for that tab, because the packet holds the groups of
// that statement.
DataPacket TF_P_cghz::merged(int tab, const DataPacket &groups) const
{
    return mergePurchaseSummary(purchaseGroupings[tab], groups);
}

QString TF_P_cghz::linesSql(int tab, const SummaryFilter &f, ClientDataSet &current) const
{
    // The lines are looked up by id and not by the name shown, so groups with equal names stay
    // apart. On tab 1 the current row's lxid is read, on tab 2 its ghsid; each summary has to
    // deliver its own key field.
    static const char16_t *keys[] = {u"spid", u"lxid", u"ghsid"};
    return purchaseSummaryLinesSql(purchaseGroupings[tab], f, current.FieldByName(keys[tab]).asString());
}

QList<int> TF_P_cghz::kindsAt(int item) const
{
    return purchaseKindsAt(item);
}
