// The profit statement: its 18 lines of income and expense, the one query that sums the figures
// of a period, the subtotals and the profit computed from them, and the sheet of its export.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <currency.h>
#include <sheet_contents.h>

namespace finance {

inline constexpr int profitLineCount = 18;

struct ProfitLine
{
    QString name;
    int parent; // the index of the line it is listed under, -1 at the top
};

// The lines in tree order: 收入类 (its lines 1 to 9), 支出类 (11 to 16) and 利润 (17).
const std::array<ProfitLine, profitLineCount> &profitLines();

// One row whose column l<i> is the sum of line i, for the lines read from the books: 1 to 4, 6 to
// 9, 11, 13, 14 and 16. Losses are valued at their cost (cb), as the stock left the books at it.
QString profitSumsSql(const QDate &from, const QDate &to);
// The column names of that row, in the order of the lines they fill.
QList<int> summedProfitLines();

// Every line's amount from the summed lines (indexed by line; the others are ignored): the
// subtotals, the two totals and the profit, with line 15 always 0.
std::array<Currency, profitLineCount> profitAmounts(const std::array<Currency, profitLineCount> &sums);

// The text of a line as the statement shows it: "销售收入;￥12.50".
QString profitLineText(int line, Currency amount);

// The export: "科目名称", "累计发生金额", then one row per line in tree order.
spreadsheet::SheetContents profitSheet(const std::array<Currency, profitLineCount> &amounts);

} // namespace finance
