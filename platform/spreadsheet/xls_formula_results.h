// The saved results of the formula cells of an .xls workbook's first sheet, which freexl skips:
// numbers (dates where the cell's format shows one), texts, booleans and error values, as the
// sheet showed them when it was saved.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace spreadsheet {

struct FormulaResult
{
    int row;    // from 1
    int column; // from 1
    QString text;
};

// Reads them from the BIFF8 workbook stream `workbook`; a damaged stream gives the results read
// before the damage.
std::vector<FormulaResult> xlsFormulaResults(const QByteArray &workbook);

} // namespace spreadsheet
