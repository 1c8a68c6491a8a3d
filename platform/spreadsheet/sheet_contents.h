// The cells of one worksheet as the writers take them: rows of text or number cells, a bold title
// row and column widths. Built by the grid export; written as .xls or .xlsx.
#pragma once

#include <QString>
#include <vector>

namespace spreadsheet {

struct SheetCell
{
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    static SheetCell ofText(QString value) { return {Kind::Text, std::move(value), 0}; }
    static SheetCell ofNumber(double value) { return {Kind::Number, {}, value}; }
};

struct SheetContents
{
    QString name = QStringLiteral("Sheet1");
    // Rows in order; a row may be shorter than others.
    std::vector<std::vector<SheetCell>> rows;
    // Rows drawn in bold (the column titles).
    int boldRows = 0;
    // Width of each column in characters; missing or 0 leaves the default.
    std::vector<double> columnWidths;
};

} // namespace spreadsheet
