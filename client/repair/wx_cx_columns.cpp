/*
 * Describes the grid columns of the repair query pages: which field each shows, its title, width
 * and kind, in display order. The lists are plain values built on each call from the kit's column
 * helpers, with two local helpers for right-aligned figures and unit prices. A field name must
 * match a name or alias in the SELECT that fills the grid, and within a list each occurs once,
 * because saved layouts find a column by its field name.
 */
#include "repair/wx_cx_columns.h"

#include "kit/grid_columns.h"

using namespace Qt::Literals::StringLiterals;
using kit::counted;
using kit::hidden;
using kit::labelled;
using kit::moneyColumn;
using kit::quantityColumn;
using kit::textColumn;
using kit::unsummed;

namespace repair {

namespace {

// For figures such as mileage and discount rate, which are shown as delivered and need no money or
// quantity handling. It starts from a text column and changes the alignment alone.
grids::GridColumn number(const QString &field, const QString &title, int width = 60)
{
    grids::GridColumn c = textColumn(field, title, width);
    // Assigning the alignment replaces both directions, so the vertical centring has to be named
    // along with AlignRight.
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Unit prices must not be added up: 30 and 50 on two lines make no meaningful 80. Line totals such
// as zje use moneyColumn directly.
grids::GridColumn price(const QString &field, const QString &title)
{
    return unsummed(moneyColumn(field, title));
}

} // namespace

// The hidden columns still belong to the grid: the parts of a bill's amount, such as PJ_JE and
// WX_JE, start out of sight while the amounts due, received and owed are shown. This list is not
// the full set of fields the page needs. WxCxBillTab also reads KhHyZt, C_id and Tel from the same
// rows, so the bill query must not be cut down to the columns named here.
QList<grids::GridColumn> billColumns()
{
    return {labelled(textColumn(u"id"_s, u"单据号"_s, 120)),
            counted(textColumn(u"Date_Time"_s, u"维修日期"_s, 140)),
            textColumn(u"C_Name"_s, u"客户/会员"_s, 110),
            textColumn(u"khlx"_s, u"客户类型"_s, 60),
            hidden(textColumn(u"W_Name"_s, u"仓库名称"_s, 80)),
            textColumn(u"Personnel_Name"_s, u"经办人"_s, 60),
            textColumn(u"CarNO"_s, u"车牌号码"_s, 80),
            textColumn(u"CType"_s, u"品牌车型"_s, 90),
            number(u"lcs"_s, u"里程数"_s),
            hidden(moneyColumn(u"PJ_JE"_s, u"配件费用"_s)),
            hidden(moneyColumn(u"WX_JE"_s, u"维修费用"_s)),
            hidden(moneyColumn(u"Other_je"_s, u"其它费用"_s)),
            hidden(moneyColumn(u"Glf_Je"_s, u"管理费"_s)),
            hidden(moneyColumn(u"Sjje_Je"_s, u"税金"_s)),
            moneyColumn(u"YS_je"_s, u"应收金额"_s),
            moneyColumn(u"SS_je"_s, u"实收金额"_s),
            moneyColumn(u"YH_je"_s, u"优惠金额"_s),
            moneyColumn(u"yfk_je"_s, u"预付款扣除"_s),
            moneyColumn(u"qk"_s, u"欠款金额"_s),
            textColumn(u"HK_Date_Time"_s, u"还款日期"_s, 80),
            moneyColumn(u"XS_CB"_s, u"销售成本"_s),
            moneyColumn(u"lr"_s, u"本单利润"_s),
            textColumn(u"ck_jrrq"_s, u"制单日期"_s, 140),
            textColumn(u"Settlement"_s, u"付款方式"_s, 70),
            number(u"Next_Lc"_s, u"下次保养里程"_s, 90),
            hidden(textColumn(u"wxlb"_s, u"维修类别"_s, 70)),
            hidden(textColumn(u"Wx_Jdy"_s, u"接待员"_s, 60)),
            hidden(textColumn(u"fdjh"_s, u"发动机号"_s, 90)),
            hidden(textColumn(u"cjh"_s, u"车辆识别号"_s, 120)),
            hidden(textColumn(u"Bxgs"_s, u"保险公司"_s, 90)),
            hidden(textColumn(u"Bxgs_Dsy"_s, u"定损员"_s, 60)),
            textColumn(u"BZ"_s, u"备注"_s, 120),
            hidden(textColumn(u"Begin_Date_Time"_s, u"进厂时间"_s, 140)),
            hidden(textColumn(u"End_Date_Time"_s, u"预交车时间"_s, 140)),
            hidden(textColumn(u"gzms"_s, u"故障描述"_s, 120)),
            textColumn(u"Chain_Name"_s, u"消费分店"_s, 90)};
}

// Belongs under a single chosen bill, so there is no bill number, date or customer column; those
// stand in the row above.
QList<grids::GridColumn> serviceDetailColumns()
{
    return {textColumn(u"P_id"_s, u"维修项目代码"_s, 90),
            textColumn(u"r_name"_s, u"维修项目名称"_s, 140),
            price(u"dj"_s, u"服务单价"_s),
            number(u"dzl"_s, u"折扣率"_s),
            quantityColumn(u"sl"_s, u"数量/次数"_s),
            moneyColumn(u"zje"_s, u"总金额"_s, 90),
            textColumn(u"bz"_s, u"备注"_s, 140)};
}

// Also for one bill at a time. Unit and barcode are read as T_P_Unit and T_P_Tm, while
// partLineColumns takes its unit from P_Unit, so the two lists cannot simply be swapped between
// grids.
QList<grids::GridColumn> partDetailColumns()
{
    return {labelled(textColumn(u"w_name"_s, u"仓库名称"_s, 80)),
            counted(textColumn(u"P_ID"_s, u"配件编码"_s, 100)),
            textColumn(u"P_Name"_s, u"配件名称"_s, 140),
            textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
            textColumn(u"T_P_Tm"_s, u"条码"_s, 100),
            textColumn(u"P_Type"_s, u"规格"_s, 80),
            textColumn(u"P_Brand"_s, u"品牌"_s, 70),
            price(u"dj"_s, u"单价"_s),
            number(u"dzl"_s, u"折扣率"_s),
            quantityColumn(u"sl"_s, u"数量"_s),
            moneyColumn(u"zje"_s, u"总金额"_s, 90),
            textColumn(u"bz"_s, u"备注"_s, 140)};
}

// Rows here come from many bills, so each carries its own bill number, date, customer and vehicle.
// The line total is the field ze, not zje as in the other lists with a total; a query that used
// the other name would not fill this column.
QList<grids::GridColumn> serviceLineColumns()
{
    return {labelled(textColumn(u"id"_s, u"单据号"_s, 120)),
            counted(textColumn(u"Date_Time"_s, u"维修日期"_s, 140)),
            textColumn(u"DW_Name"_s, u"客户/会员"_s, 110),
            hidden(textColumn(u"P_ID"_s, u"项目编码"_s, 80)),
            textColumn(u"khlx"_s, u"客户类型"_s, 60),
            textColumn(u"R_Name"_s, u"维修项目名称"_s, 140),
            price(u"dj"_s, u"单价"_s),
            number(u"dzl"_s, u"折扣率"_s),
            quantityColumn(u"sl"_s, u"数量/次数"_s),
            moneyColumn(u"ze"_s, u"总金额"_s, 90),
            textColumn(u"Personnel_Name_wx"_s, u"维修员工"_s, 100),
            textColumn(u"CarNO"_s, u"车牌号码"_s, 80),
            textColumn(u"CType"_s, u"品牌车型"_s, 90),
            textColumn(u"jrrq"_s, u"制单日期"_s, 140),
            textColumn(u"bz"_s, u"备注"_s, 120),
            textColumn(u"Chain_Name"_s, u"消费分店"_s, 90)};
}

// Adds cost and profit per line, cb and lr, which the part list under a single bill does not show.
// The bill's columns are repeated on each row because lines of different bills stand together.
QList<grids::GridColumn> partLineColumns()
{
    // The warehouse once, as "出库仓库": Grid.ini keeps a layout by field name, and a second, hidden
    // W_Name column ("仓库名称") would hide this one at the next restore.
    return {labelled(textColumn(u"id"_s, u"单据号"_s, 120)),
            counted(textColumn(u"Date_Time"_s, u"维修日期"_s, 140)),
            textColumn(u"W_Name"_s, u"出库仓库"_s, 80),
            textColumn(u"DW_Name"_s, u"客户/会员"_s, 110),
            textColumn(u"khlx"_s, u"客户类型"_s, 60),
            textColumn(u"P_ID"_s, u"配件编码"_s, 100),
            textColumn(u"P_Name"_s, u"配件名称"_s, 140),
            textColumn(u"P_Unit"_s, u"单位"_s, 50),
            textColumn(u"P_Type"_s, u"规格"_s, 80),
            textColumn(u"P_Brand"_s, u"品牌"_s, 70),
            price(u"Dj"_s, u"售价"_s),
            number(u"dzl"_s, u"折扣率"_s),
            quantityColumn(u"sl"_s, u"销售数量"_s),
            moneyColumn(u"zje"_s, u"总金额"_s, 90),
            moneyColumn(u"cb"_s, u"成本"_s),
            moneyColumn(u"lr"_s, u"利润"_s),
            textColumn(u"Personnel_Name"_s, u"经办人"_s, 60),
            textColumn(u"CarNO"_s, u"车牌号码"_s, 80),
            textColumn(u"CType"_s, u"品牌车型"_s, 90),
            textColumn(u"jrrq"_s, u"制单日期"_s, 140),
            textColumn(u"bz"_s, u"备注"_s, 120)};
}

// Shows where and when a part was bought, with the quantity as its sole figure: no price or amount
// appears. DW_Name is titled as the supplier here, whereas in the service and part line lists the
// same field name holds the customer or member.
QList<grids::GridColumn> purchaseRecordColumns()
{
    return {labelled(textColumn(u"id"_s, u"单据号"_s, 120)), counted(textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
            textColumn(u"DW_Name"_s, u"供货商名称"_s, 120),  textColumn(u"W_Name"_s, u"仓库名称"_s, 80),
            textColumn(u"P_ID"_s, u"配件编码"_s, 100),       textColumn(u"P_Name"_s, u"配件名称"_s, 130),
            textColumn(u"T_P_Unit"_s, u"单位"_s, 50),        textColumn(u"P_Type"_s, u"规格"_s, 80),
            textColumn(u"P_Brand"_s, u"品牌"_s, 70),         textColumn(u"P_Sycx"_s, u"适用车型"_s, 90),
            quantityColumn(u"sl"_s, u"进货数量"_s),          textColumn(u"jrrq"_s, u"制单时间"_s, 140),
            textColumn(u"u_name"_s, u"操作员"_s, 60),        textColumn(u"Chain_Name"_s, u"分店名称"_s, 90)};
}

} // namespace repair
