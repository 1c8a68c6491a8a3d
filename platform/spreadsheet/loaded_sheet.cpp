/*
 * Stores each row as a vector sorted by column and searched by bisection, with a hash for cells
 * that arrive out of order. setCell appends when the column lies right of the row's last one. A
 * cell is held in just one of the two places, and cell() looks in the row first.
 */
#include "loaded_sheet.h"

#include <algorithm>

namespace spreadsheet {

namespace {

bool beforeColumn(const std::pair<int, QString> &cell, int column)
{
    return cell.first < column;
}

} // namespace

QString LoadedSheet::cell(int row, int column) const
{
    if (row < 1 || size_t(row) > m_rows.size())
        return {};
    const Row &cells = m_rows[size_t(row) - 1];
    const auto found = std::lower_bound(cells.begin(), cells.end(), column, beforeColumn);
    if (found != cells.end() && found->first == column)
        return found->second;
    return m_outOfOrder.isEmpty() ? QString() : m_outOfOrder.value(key(row, column));
}

QStringList LoadedSheet::headers(int maxHeaders) const
{
    QStringList texts;
    for (int column = 1; column <= maxHeaders; ++column) {
        QString text = cell(1, column);
        if (text.isEmpty())
            break;
        texts << text;
    }
    return texts;
}

void LoadedSheet::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > maxRows || column < 1 || column > maxColumns || text.isEmpty())
        return;
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    Row &cells = m_rows[size_t(row) - 1];
    // Room for as many cells as the row above holds spares regrowth when rows are alike.
    if (cells.empty() && row > 1)
        cells.reserve(m_rows[size_t(row) - 2].size());
    if (cells.empty() || cells.back().first < column) {
        cells.emplace_back(column, text);
        return;
    }
    const auto found = std::lower_bound(cells.begin(), cells.end(), column, beforeColumn);
    // The row's last column is at or right of this one, so found is valid. After columns 1 and 3,
    // column 2 goes to the hash, while 3 again replaces its text.
    if (found->first == column)
        found->second = text;
    else
        m_outOfOrder.insert(key(row, column), text);
}

} // namespace spreadsheet
