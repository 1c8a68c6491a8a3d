/*
 * Holds the printed form of the shift statement as one constant XML text: a single title band on
 * an A4 page, with a heading, a framed table of labels and amounts, and a print date line. The
 * names in square brackets are placeholders for the values that shiftStatementVariables supplies,
 * so renaming one means changing both places.
 */
#include "finance/shift_statement_layout.h"

namespace finance {

// The statement's layout in the report engine's template format; the variables are those of
// shiftStatementVariables.
QByteArray shiftStatementLayout()
{
    // The rows are placed by hand, 6 units high, in columns of 20, 100 and 70 that fill the width
    // of 190. The tall cells on the left must equal the rows beside them: 11 rows from 22 make 66,
    // 13 from 88 make 78, and 6 from 166 make 36. An added row therefore moves everything below
    // it, lengthens its side cell and needs a higher band, as the last line ends at 209 of 210.
    // DATE and TIME are not among the variables of shiftStatementVariables, so they must come from
    // whatever renders the template.
    return QByteArrayLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="操作员交班统计">
  <page paper="A4"/>
  <band kind="reportTitle" height="210">
    <text x="0" y="0" w="190" h="9" size="15" bold="1" align="center">操作员交班统计</text>
    <text x="0" y="11" w="120" h="5" size="9">当班时间：[rq1]至[rq2]</text>
    <text x="120" y="11" w="70" h="5" size="9" align="right">当班操作员：[操作员]</text>
    <text x="0" y="16" w="20" h="6" size="9" bold="1" align="center" frame="ltrb" width="0.2"></text>
    <text x="20" y="16" w="100" h="6" size="9" bold="1" align="center" frame="ltrb" width="0.2">项目</text>
    <text x="120" y="16" w="70" h="6" size="9" bold="1" align="center" frame="ltrb" width="0.2">金额</text>
    <text x="20" y="22" w="100" h="6" size="9" frame="ltrb" width="0.2">当日入库总额</text>
    <text x="120" y="22" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[入库总额]</text>
    <text x="20" y="28" w="100" h="6" size="9" frame="ltrb" width="0.2">其中：期初建帐</text>
    <text x="120" y="28" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[期初建帐]</text>
    <text x="20" y="34" w="100" h="6" size="9" frame="ltrb" width="0.2">　　进货入库</text>
    <text x="120" y="34" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[进货入库]</text>
    <text x="20" y="40" w="100" h="6" size="9" frame="ltrb" width="0.2">　　采购退货(冲减)</text>
    <text x="120" y="40" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[采购退货]</text>
    <text x="20" y="46" w="100" h="6" size="9" frame="ltrb" width="0.2">　　调拔入库</text>
    <text x="120" y="46" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[调拔入库]</text>
    <text x="20" y="52" w="100" h="6" size="9" frame="ltrb" width="0.2">　　报溢入库</text>
    <text x="120" y="52" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[报溢入库]</text>
    <text x="20" y="58" w="100" h="6" size="9" frame="ltrb" width="0.2">当日出库总额</text>
    <text x="120" y="58" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[出库总额]</text>
    <text x="20" y="64" w="100" h="6" size="9" frame="ltrb" width="0.2">其中：销售出库</text>
    <text x="120" y="64" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[销售出库]</text>
    <text x="20" y="70" w="100" h="6" size="9" frame="ltrb" width="0.2">　　销售退货(冲减)</text>
    <text x="120" y="70" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[销售退货]</text>
    <text x="20" y="76" w="100" h="6" size="9" frame="ltrb" width="0.2">　　调拔出库</text>
    <text x="120" y="76" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[调拔出库]</text>
    <text x="20" y="82" w="100" h="6" size="9" frame="ltrb" width="0.2">　　报损出库</text>
    <text x="120" y="82" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[报损出库]</text>
    <text x="0" y="22" w="20" h="66" size="9" bold="1" align="center" frame="ltrb" width="0.2" wrap="1">库&#10;存&#10;情&#10;况</text>
    <text x="20" y="88" w="100" h="6" size="9" frame="ltrb" width="0.2">当日销售总额</text>
    <text x="120" y="88" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[营业总额]</text>
    <text x="20" y="94" w="100" h="6" size="9" frame="ltrb" width="0.2">其中：销售商品金额</text>
    <text x="120" y="94" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[商品销售金额]</text>
    <text x="20" y="100" w="100" h="6" size="9" frame="ltrb" width="0.2">　　商品退货金额(冲减)</text>
    <text x="120" y="100" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[商品退货金额]</text>
    <text x="20" y="106" w="100" h="6" size="9" frame="ltrb" width="0.2">减：优惠金额</text>
    <text x="120" y="106" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[优惠金额]</text>
    <text x="20" y="112" w="100" h="6" size="9" frame="ltrb" width="0.2">当日欠款总额</text>
    <text x="120" y="112" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[欠款金额]</text>
    <text x="20" y="118" w="100" h="6" size="9" frame="ltrb" width="0.2">当日销售成本</text>
    <text x="120" y="118" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[销售成本]</text>
    <text x="20" y="124" w="100" h="6" size="9" frame="ltrb" width="0.2">其中：商品销售成本</text>
    <text x="120" y="124" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[商品销售成本]</text>
    <text x="20" y="130" w="100" h="6" size="9" frame="ltrb" width="0.2">　　商品退货成本(冲减)</text>
    <text x="120" y="130" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[商品退货成本]</text>
    <text x="20" y="136" w="100" h="6" size="9" frame="ltrb" width="0.2">减：当日报损</text>
    <text x="120" y="136" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[当日报损]</text>
    <text x="20" y="142" w="100" h="6" size="9" frame="ltrb" width="0.2">加：当日报溢</text>
    <text x="120" y="142" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[当日报溢]</text>
    <text x="20" y="148" w="100" h="6" size="9" frame="ltrb" width="0.2">加：维修金额</text>
    <text x="120" y="148" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[维修金额]</text>
    <text x="20" y="154" w="100" h="6" size="9" frame="ltrb" width="0.2">加：美容金额</text>
    <text x="120" y="154" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[美容金额]</text>
    <text x="20" y="160" w="100" h="6" size="9" frame="ltrb" width="0.2">当日毛利</text>
    <text x="120" y="160" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[当日毛利]</text>
    <text x="0" y="88" w="20" h="78" size="9" bold="1" align="center" frame="ltrb" width="0.2" wrap="1">销&#10;售&#10;利&#10;润&#10;情&#10;况</text>
    <text x="20" y="166" w="100" h="6" size="9" frame="ltrb" width="0.2">当日营业额</text>
    <text x="120" y="166" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[当日营业额]</text>
    <text x="20" y="172" w="100" h="6" size="9" frame="ltrb" width="0.2">会员交费</text>
    <text x="120" y="172" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[会员交费]</text>
    <text x="20" y="178" w="100" h="6" size="9" frame="ltrb" width="0.2">现金收费</text>
    <text x="120" y="178" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[现金收费]</text>
    <text x="20" y="184" w="100" h="6" size="9" frame="ltrb" width="0.2">信用卡收费</text>
    <text x="120" y="184" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[信用卡收费]</text>
    <text x="20" y="190" w="100" h="6" size="9" frame="ltrb" width="0.2">代金券收费</text>
    <text x="120" y="190" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[代金券收费]</text>
    <text x="20" y="196" w="100" h="6" size="9" frame="ltrb" width="0.2">储值卡收费(不属于营业额)</text>
    <text x="120" y="196" w="70" h="6" size="9" align="right" frame="ltrb" width="0.2">￥[储值卡收费]</text>
    <text x="0" y="166" w="20" h="36" size="9" bold="1" align="center" frame="ltrb" width="0.2" wrap="1">当&#10;日&#10;营&#10;业&#10;额</text>
    <text x="0" y="204" w="190" h="5" size="8">打印日期：[DATE] [TIME]</text>
  </band>
</report>
)xml");
}

} // namespace finance
