// The start of a repair query page's filter bar: the caption, the two dates "yyyy-mm-dd" with "至"
// between them, and the "更多查询" button under which the window drops its date presets.
#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace repair {

struct WxCxDateBar
{
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QPushButton *more = nullptr;
};

// Adds the caption, the dates set to `from` and today, and the "更多查询" button to `row`.
WxCxDateBar wxCxDateBar(QWidget *page, QHBoxLayout *row, const QString &caption, QDate from);

} // namespace repair
