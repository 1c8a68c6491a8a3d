#include "loaded_sheet.h"

namespace spreadsheet {

QString LoadedSheet::cell(int row, int column) const
{
    return m_cells.value(key(row, column));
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
    m_cells.insert(key(row, column), text);
}

} // namespace spreadsheet
