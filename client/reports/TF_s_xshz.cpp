/*
 * Describes a sales summary with four grouped pages on top of SummaryScreen, and answers its
 * questions about each page. The constructor passes on the filter wording and the column sets,
 * while the overrides choose the SQL, the row merging and the bill kinds. The page number ties
 * these together: the order of addPages, groupings and the key fields in linesSql has to agree. A
 * group row leads to its bill lines through the key linesSql reads from that row.
 */
#include "reports/TF_s_xshz.h"

#include "kit/grid_columns.h"
#include "reports/counterparty_box.h"
#include "reports/sales_summary.h"

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Only the first two fields take the prefix: figures("xs") gives xssl and xsje, while thsl, thje,
// zsl, zje, cb and lr are fixed names. The group rows must carry fields with exactly these names.
QList<grids::GridColumn> figures(const QString &in)
{
    return {kit::quantityColumn(in + u"sl"_s, u"销售数量"_s), kit::moneyColumn(in + u"je"_s, u"销售总额"_s),
            kit::quantityColumn(u"thsl"_s, u"退货数量"_s),    kit::moneyColumn(u"thje"_s, u"退货总额"_s),
            kit::quantityColumn(u"zsl"_s, u"数量合计"_s),     kit::moneyColumn(u"zje"_s, u"金额合计"_s),
            kit::moneyColumn(u"cb"_s, u"销售成本"_s),         kit::moneyColumn(u"lr"_s, u"销售利润"_s)};
}

// One column set serves the lines below all four groupings, so the lines SQL has to yield the same
// fields for each. Price and discount rate are unsummed because their totals mean nothing: lines
// at 10 and 20 are not a sale at 30.
QList<grids::GridColumn> lineColumns()
{
    return {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
            kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
            kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
            kit::textColumn(u"DW_Name"_s, u"客户/会员"_s, 120),
            kit::textColumn(u"P_ID"_s, u"商品编码"_s),
            kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
            kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
            kit::textColumn(u"P_Type"_s, u"规格"_s),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"地产"_s)),
            kit::unsummed(kit::moneyColumn(u"dj"_s, u"售价"_s)),
            kit::unsummed(kit::textColumn(u"dzl"_s, u"折扣率"_s, 60)),
            kit::quantityColumn(u"sl"_s, u"销售数量"_s),
            kit::moneyColumn(u"zje"_s, u"总金额"_s),
            kit::textColumn(u"bz"_s, u"备注"_s, 120)};
}

SummaryScreenShape screenShape()
{
    SummaryScreenShape s;
    s.objectName = u"F_s_xshz"_s;
    s.caption = u"销售汇总报表"_s;
    s.kindItems = {u"所有单据"_s, u"销售单据"_s, u"退货单据"_s, u"维修出库"_s, u"美容销售"_s};
    s.counterparties = Counterparties::CustomersAndMembers;
    s.counterpartyCaption = u"客户/会员："_s;
    s.counterpartyEdit = u"AdvEditBtn_kh"_s;
    s.counterpartyHint = u"可以输入客户或会员编号、名称、简码查询"_s;
    s.partTextCaption = u"单据号/商品："_s;
    s.partTextHint = u"也可以输入其它的相关信息进行查询"_s;
    s.categoryStart = u"商品类型"_s;
    return s;
}

// Indexed by page number, so the order must follow the addPages list; swapping two entries would
// run one page's SQL under another page's columns.
constexpr SalesGrouping groupings[] = {SalesGrouping::Part, SalesGrouping::Category, SalesGrouping::Customer,
                                       SalesGrouping::Handler};

} // namespace

TF_s_xshz::TF_s_xshz(QWidget *parent) : SummaryScreen(screenShape(), parent)
{
    // The part page has its own columns instead of figures(): it identifies a part by several
    // fields and adds an average price, which is kept out of the totals.
    QList<grids::GridColumn> parts{kit::labelled(kit::textColumn(u"spid"_s, u"商品编码"_s)),
                                   kit::counted(kit::textColumn(u"spmc"_s, u"商品名称"_s, 140)),
                                   kit::textColumn(u"dw"_s, u"单位"_s, 40),
                                   kit::textColumn(u"gg"_s, u"规格"_s),
                                   kit::textColumn(u"pp"_s, u"品牌"_s),
                                   kit::textColumn(u"splx"_s, u"商品类型"_s),
                                   kit::quantityColumn(u"xssl"_s, u"销售数量"_s),
                                   kit::quantityColumn(u"thsl"_s, u"退货数量"_s),
                                   kit::quantityColumn(u"zsl"_s, u"总数量"_s),
                                   kit::unsummed(kit::moneyColumn(u"dj"_s, u"平均单价"_s)),
                                   kit::moneyColumn(u"zje"_s, u"总金额"_s),
                                   kit::moneyColumn(u"cb"_s, u"销售成本"_s),
                                   kit::moneyColumn(u"lr"_s, u"销售利润"_s)};
    const auto keyed = [](const QString &field, const QString &title, int width) {
        return QList<grids::GridColumn>{kit::textColumn(field, title, width)};
    };
    // In the column expressions + binds tighter than <<, so the hidden key column is appended
    // after the key and figures are joined. The category and customer pages show a name but carry
    // lxid or khid as well, since linesSql looks the group up by that code.
    addPages({
        {u"按商品汇总"_s, u"ClientDataSet1"_s, u"DBGridEh2"_s, parts, u"CDS_Sphz_mx"_s, u"DBGridEh5"_s, lineColumns(),
         u"商品编号："_s, u"spid"_s, u"spmc"_s, u"商品汇总图表"_s},
        {u"按商品类型汇总"_s, u"ClientDataSet2"_s, u"DBGridEh7"_s,
         keyed(u"splx"_s, u"商品类型"_s, 120) + figures(u"xs"_s) << kit::hidden(kit::textColumn(u"lxid"_s, u"lxid"_s)),
         u"CDS_Lxhz_mx"_s, u"DBGridEh1"_s, lineColumns(), u"商品类型："_s, u"splx"_s, u"splx"_s, u"商品汇总图表"_s},
        {u"按客户汇总"_s, u"ClientDataSet3"_s, u"DBGridEh3"_s,
         keyed(u"khmc"_s, u"客户名称/会员"_s, 160) + figures(u"xs"_s)
             << kit::hidden(kit::textColumn(u"khid"_s, u"khid"_s)),
         u"CDS_Khhz_mx"_s, u"DBGridEh4"_s, lineColumns(), u"客户名称："_s, u"khmc"_s, u"khmc"_s, u"客户汇总图表"_s},
        {u"按员工汇总"_s, u"ClientDataSet4"_s, u"DBGridEh8"_s, keyed(u"ygmc"_s, u"员工名称"_s, 100) + figures(u"xs"_s),
         u"CDS_Yghz_mx"_s, u"DBGridEh9"_s, lineColumns(), u"员工名称："_s, u"ygmc"_s, u"ygmc"_s, u"员工汇总图表"_s},
    });
}

// tab indexes groupings without a bounds check, so it must be 0 to 3.
QString TF_s_xshz::groupsSql(int tab, const SummaryFilter &f) const
{
    return salesSummarySql(groupings[tab], f);
}

// Uses the same grouping as groupsSql for that page, so the rows are merged by what they were
// queried by.
DataPacket TF_s_xshz::merged(int tab, const DataPacket &groups) const
{
    return mergeSalesSummary(groupings[tab], groups);
}

// Reads the current record of the group rows, so current must stand on the row whose lines are
// wanted. On page 2, for example, the key comes from khid and the name stays empty.
QString TF_s_xshz::linesSql(int tab, const SummaryFilter &f, ClientDataSet &current) const
{
    // Parallel to groupings. The staff page has no separate code field, so its key is the name in
    // ygmc.
    static const char16_t *keys[] = {u"spid", u"lxid", u"khid", u"ygmc"};
    SummaryRowKey row{current.FieldByName(keys[tab]).asString(), {}};
    // A part row is identified by code and name together; the other groupings pass the key alone.
    if (groupings[tab] == SalesGrouping::Part) {
        row.name = current.FieldByName(u"spmc").asString();
    }
    return salesSummaryLinesSql(groupings[tab], f, row);
}

QList<int> TF_s_xshz::kindsAt(int item) const
{
    return salesKindsAt(item);
}
