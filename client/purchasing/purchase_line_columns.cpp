/*
 * Describes the grid over a purchase bill's lines: each entry ties a field of the query result to
 * its heading, and the list order is the column order.
 */
#include "purchasing/purchase_line_columns.h"

#include "kit/grid_columns.h"

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

QList<grids::GridColumn> purchaseBillLineColumns()
{
    // Fields are found by name, so renaming an alias such as zje in the query means renaming it
    // here. Adding up unit prices has no meaning, hence dj is marked unsummed.
    return {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
            kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
            kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
            kit::textColumn(u"P_ID"_s, u"配件编码"_s),
            kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
            kit::textColumn(u"T_P_Tm"_s, u"条码"_s),
            kit::textColumn(u"P_Type"_s, u"规格"_s),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s),
            kit::hidden(kit::textColumn(u"Useful_Life"_s, u"有效期"_s)),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"地产"_s)),
            kit::unsummed(kit::moneyColumn(u"dj"_s, u"进价"_s)),
            kit::quantityColumn(u"sl"_s, u"进货数量"_s),
            kit::moneyColumn(u"zje"_s, u"总金额"_s),
            kit::textColumn(u"bz"_s, u"备注"_s, 120)};
}

} // namespace purchasing
