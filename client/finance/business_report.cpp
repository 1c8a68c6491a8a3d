/*
 * Supplies the fixed field names, captions and explaining texts of the business report, in display
 * order. The three functions share no state and calculate no figures; the monthly flag swaps the
 * prefix 当日 for 当月 and changes a few entries.
 */
#include "finance/business_report.h"

using namespace Qt::Literals::StringLiterals;

namespace finance {

QList<SummaryColumn> reportSummaryColumns(bool monthly)
{
    const QString period = monthly ? u"当月"_s : u"当日"_s;
    QList<SummaryColumn> columns{{u"rq"_s, monthly ? u"月份"_s : u"日期"_s},
                                 {u"rk_je"_s, u"入库金额"_s},
                                 {u"ck_je"_s, u"出库金额"_s},
                                 {u"xs_je"_s, u"销售金额"_s},
                                 {u"xs_cb"_s, u"销售成本"_s},
                                 {u"qk_je"_s, u"销售欠款"_s},
                                 {u"wx_je"_s, u"维修金额"_s},
                                 {u"Wx_qk"_s, u"维修欠款"_s},
                                 {u"mr_je"_s, u"美容金额"_s}};
    const SummaryColumn payments{u"jfje"_s, u"会员交费"_s};
    const SummaryColumn profit{u"lr_je"_s, period + u"利润"_s};
    // The monthly summary lists the profit before the member payments.
    columns << (monthly ? profit : payments) << (monthly ? payments : profit);
    columns << SummaryColumn{u"yyzz"_s, period + u"营业额"_s};
    return columns;
}

QList<DetailFigure> reportDetailFigures(bool monthly)
{
    const QString period = monthly ? u"当月"_s : u"当日"_s;
    // 欠款总额 names two fields: qk_je of 100 and Wx_qk of 50 show as 150. ck_bs and rk_by each appear
    // twice, as stock movements in group 0 and as terms of the profit in group 1. For printed
    // figures the period prefix is part of the template variable's name, so 当日利润 and 当月利润 are
    // different variables.
    return {
        {u"期初建账"_s, {u"rk_qcjz"_s}, 0},
        {u"进货入库"_s, {u"rk_jh"_s}, 0},
        {u"采购退货"_s, {u"rk_th"_s}, 0},
        {u"调拨入库"_s, {u"rk_db"_s}, 0},
        {u"报溢入库"_s, {u"rk_by"_s}, 0},
        {u"入库总额"_s, {u"rk_je"_s}, 0},
        {u"销售出库"_s, {u"ck_xs"_s}, 0},
        {u"销售退货"_s, {u"ck_th"_s}, 0},
        {u"调拨出库"_s, {u"ck_db"_s}, 0},
        {u"报损出库"_s, {u"ck_bs"_s}, 0},
        {u"出库总额"_s, {u"ck_je"_s}, 0},
        {u"销售金额"_s, {u"xs_je"_s}, 1},
        {u"销售成本"_s, {u"xs_cb"_s}, 1},
        {u"欠款总额"_s, {u"qk_je"_s, u"Wx_qk"_s}, 1},
        {period + u"报损"_s, {u"ck_bs"_s}, 1},
        {period + u"报溢"_s, {u"rk_by"_s}, 1},
        {u"维修金额"_s, {u"wx_je"_s}, 1},
        {u"美容金额"_s, {u"mr_je"_s}, 1},
        {period + u"利润"_s, {u"lr_je"_s}, 1},
        {u"会员交费"_s, {u"jfje"_s}, 2},
        {u"现金收费"_s, {u"fk_xj"_s}, 2, false},
        {u"银行卡收费"_s, {u"fk_xyk"_s}, 2, false},
        {u"代金券收费"_s, {u"fk_djq"_s}, 2, false},
        {u"储值卡收费"_s, {u"fk_czk"_s}, 2, false},
        {period + u"营业额"_s, {u"yyzz"_s}, 2, false},
    };
}

QStringList reportDefinitions(bool monthly)
{
    const QString period = monthly ? u"当月"_s : u"当日"_s;
    // One arg() call fills all three %1 of the profit text.
    QStringList texts{u"入库总额=期初建账+进货入库-采购退货+调拨入库+报溢入库"_s,
                      u"出库总额=销售出库-销售退货+调拨出库+报损出库"_s,
                      u"%1利润=销售金额-销售成本-%1报损+%1报溢+维修金额+美容金额"_s.arg(period)};
    // Only the monthly list explains the turnover, giving six entries against five for the daily
    // one.
    if (monthly) {
        texts << u"当月营业额=会员交费+现金收费+银行卡收费+代金券收费"_s;
    }
    // One passage split over two entries, so their order matters.
    texts << u"销售金额是配件销售模块中的销售金额；维修金额是维修模块中配件销售"_s
          << u"和维修项目的金额；销售成本是所有配件销售的成本。"_s;
    return texts;
}

} // namespace finance
