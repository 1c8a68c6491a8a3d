// The cells of the first worksheet of a spreadsheet file, each as the text the sheet shows for it,
// addressed by row and column from 1. Cells that were never written read as empty texts.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace spreadsheet {

class LoadedSheet
{
public:
    // Rows below this one are not kept; the imports read no further.
    static constexpr int maxRows = 65535;
    static constexpr int maxColumns = 16384;

    QString cell(int row, int column) const;
    // The texts of row 1 from column 1 up to the first empty cell, at most maxHeaders of them.
    QStringList headers(int maxHeaders) const;

    // Keeps a non-empty text; cells outside the rows and columns above are dropped.
    void setCell(int row, int column, const QString &text);

private:
    static quint64 key(int row, int column) { return (quint64(row) << 32) | quint32(column); }

    // The written cells of one row in column order. Sheets write a row's cells left to right, so a
    // row grows at its end and the memory follows the cells written, not the columns.
    using Row = std::vector<std::pair<int, QString>>;
    std::vector<Row> m_rows; // row 1 first
    // Cells written left of a row's last cell, which a row in order never has.
    QHash<quint64, QString> m_outOfOrder;
};

} // namespace spreadsheet
