// What the business report shows of the server's figures: the columns of its daily and monthly
// summaries and the figures of its detail panel, with the template variables they fill. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace finance {

struct SummaryColumn
{
    QString field, title;
};
QList<SummaryColumn> reportSummaryColumns(bool monthly);

// One figure of the detail panel: its caption (without the colon), the fields of the row that add
// up to it, the framed group it sits in (0 stock, 1 sales and profit, 2 takings), and whether the
// print template receives it as a variable of the caption's name.
struct DetailFigure
{
    QString caption;
    QStringList fields;
    int group = 0;
    bool printed = true;
};
QList<DetailFigure> reportDetailFigures(bool monthly);

// The fixed texts of the detail panel that state how the server sums.
QStringList reportDefinitions(bool monthly);

} // namespace finance
