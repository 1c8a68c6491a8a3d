/*
 * Turns a period into the profit statement in three steps: profitSumsSql builds one query for the
 * lines that come from the books, profitAmounts derives the subtotals and the profit from those
 * sums, and profitLineText and profitSheet format the result. A line is known everywhere by its
 * index in profitLines, so the table of lines, the table of sources, the column names and the
 * arithmetic must change together.
 */
#include "finance/profit_statement.h"

#include <QMap>
#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

const std::array<ProfitLine, profitLineCount> &profitLines()
{
    static const std::array<ProfitLine, profitLineCount> lines{{
        {u"收入类"_s, -1},
        {u"销售收入"_s, 0},
        {u"维修收入"_s, 0},
        {u"美容收入"_s, 0},
        {u"会员交费"_s, 0},
        {u"商品类收入"_s, 0},
        {u"报溢收入"_s, 5},
        {u"成本调价收入"_s, 5},
        {u"进货退货差价"_s, 5},
        {u"其它收入"_s, 0},
        {u"支出类"_s, -1},
        {u"销售成本"_s, 10},
        {u"商品类支出"_s, 10},
        {u"商品报损支出"_s, 12},
        {u"成本调价支出"_s, 12},
        {u"销售退货差价"_s, 12},
        {u"费用出支"_s, 10},
        {u"利润"_s, -1},
    }};
    return lines;
}

namespace {

// One source of a line. Several entries may share a line number, and their sums are then added.
// The texts are plain literals so that the table can be constexpr.
struct SummedLine
{
    int line;
    const char16_t *amount, *table, *condition, *dateColumn;
};

// Dates compare as a range of the text column, so an index on it serves the sum. A line of several
// sources adds their sums: the car-care income and the cost of sales cover the member consumptions
// (Consumption_ZT 2) as they cover the car-care bills, the income being what was not paid from the
// card, whose money the line 会员交费 counted when it was put on.
constexpr SummedLine summed[] = {
    {1, u"YS_je - YH_je - FK_czk", u"PJ_CK", u"Dj_zt IN (1, 2)", u"Date_Time"},
    {2, u"YS_je - YH_je - FK_czk", u"PJ_CK", u"Dj_zt = 4", u"Date_Time"},
    {3, u"FK_xj + FK_xyk + FK_djq + FK_zfb + Fk_wx", u"PJ_CK", u"Dj_zt = 5", u"Date_Time"},
    {3, u"xj + xyk + djq + wx + zfb", u"Member_Account", u"Consumption_ZT = 2", u"Date_Time"},
    {4, u"SS", u"Member_Account", u"Consumption_ZT = 1", u"Date_Time"},
    {6, u"dj * sl", u"StockChange", u"zt = 10", u"Date_Time"},
    {7, u"(y_cb - h_cb) * sl", u"CB_Change", u"y_cb > h_cb", u"Date_Time"},
    {8, u"(dj - cb) * ABS(sl)", u"StockChange", u"zt = 3", u"Date_Time"},
    {9, u"je", u"Fy_Sr_jl", u"zt = 1", u"rq"},
    {11, u"XS_CB", u"PJ_CK", u"Dj_zt <> 3", u"Date_Time"},
    {11, u"xscb", u"Member_Account", u"Consumption_ZT = 2", u"Date_Time"},
    {13, u"cb * ABS(sl)", u"StockChange", u"zt = 9", u"Date_Time"},
    {14, u"(h_cb - y_cb) * sl", u"CB_Change", u"y_cb < h_cb", u"Date_Time"},
    {16, u"je", u"Fy_Sr_jl", u"zt = 0", u"rq"},
};

} // namespace

QString profitSumsSql(const QDate &from, const QDate &to)
{
    const QString start = sql::quoted(from.toString(u"yyyy-MM-dd"_s));
    // The end is the day after, compared with <, so times on the last day still count: up to
    // 2024-03-31 becomes < '2024-04-01', which takes in '2024-03-31 18:20'.
    const QString end = sql::quoted(to.addDays(1).toString(u"yyyy-MM-dd"_s));
    QMap<int, QStringList> parts;
    for (const SummedLine &s : summed) {
        // COALESCE turns the sum of no rows into 0; a NULL from one source would otherwise make
        // the whole line NULL.
        parts[s.line] << u"(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 AND %4 >= %5 AND %4 < %6)"_s.arg(
            QString::fromUtf16(s.amount), QString::fromUtf16(s.table), QString::fromUtf16(s.condition),
            QString::fromUtf16(s.dateColumn), start, end);
    }
    QStringList columns;
    for (const int line : summedProfitLines()) {
        columns << u"%1 AS l%2"_s.arg(parts.value(line).join(u" + "_s), QString::number(line));
    }
    return u"SELECT "_s + columns.join(u", "_s);
}

QList<int> summedProfitLines()
{
    QList<int> lines;
    for (const SummedLine &s : summed) {
        if (!lines.contains(s.line)) {
            lines << s.line;
        }
    }
    return lines;
}

std::array<Currency, profitLineCount> profitAmounts(const std::array<Currency, profitLineCount> &sums)
{
    std::array<Currency, profitLineCount> a{};
    for (const int line : summedProfitLines()) {
        a[line] = sums[line];
    }
    a[15] = Currency();
    a[5] = a[6] + a[7] + a[8];
    a[0] = a[1] + a[2] + a[3] + a[4] + a[5] + a[9];
    a[12] = a[13] + a[14] + a[15];
    a[10] = a[11] + a[12] + a[16];
    a[17] = a[0] - a[10];
    return a;
}

QString profitLineText(int line, Currency amount)
{
    return profitLines()[line].name + u";￥"_s + amount.toString(2);
}

spreadsheet::SheetContents profitSheet(const std::array<Currency, profitLineCount> &amounts)
{
    using spreadsheet::SheetCell;
    spreadsheet::SheetContents sheet;
    sheet.rows.push_back({SheetCell::ofText(u"科目名称"_s), SheetCell::ofText(u"累计发生金额"_s)});
    sheet.boldRows = 1;
    for (int line = 0; line < profitLineCount; ++line) {
        // Amounts are exported as text with the currency sign, not as numeric cells.
        sheet.rows.push_back(
            {SheetCell::ofText(profitLines()[line].name), SheetCell::ofText(u"￥"_s + amounts[line].toString(2))});
    }
    sheet.columnWidths = {20, 18};
    return sheet;
}

} // namespace finance
