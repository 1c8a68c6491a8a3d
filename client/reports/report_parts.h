// What the report screens share: the filter row (the date range with its preset menu, the staff
// list, the query button), the footer kinds of their columns, the grid menu "设置显示列 / 导出 /
// 打印" and the Esc key that closes them.
#pragma once

#include "grids/dataset_model.h"
#include "kit/tool_buttons.h"
#include "reports/staff_sales.h"

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace grids {
class DataGrid;
}

namespace reports {

struct DateRangeControls
{
    QDateEdit *from = nullptr;  // DateTimePicker1
    QDateEdit *to = nullptr;    // DateTimePicker2
    QHBoxLayout *row = nullptr; // `caption` from "至" to and the preset button "更多查询"
};

// Both dates set to `from` and today; a preset sets them and presses `query`.
DateRangeControls dateRange(QWidget *parent, QPushButton *query, const QDate &from,
                            const QString &caption = QStringLiteral("查询日期："));
DayRange daysOf(const DateRangeControls &controls);
// The query button BitBtn1 "查询".
QPushButton *queryButton(QWidget *parent);
// The staff list AdvComboBox1: every staff member after "所有员工" when `allFirst`, otherwise
// editable and empty.
QComboBox *staffList(QWidget *parent, bool allFirst);
// Adds `caption` and its `field` to the filter row.
void addFilter(QHBoxLayout *row, const QString &caption, QWidget *field);
// Ends the filter row with `query` and a stretch.
void endFilterRow(QHBoxLayout *row, QPushButton *query);

// A column whose footer sums, and one without footer.
grids::GridColumn summed(grids::GridColumn c);
grids::GridColumn unsummed(grids::GridColumn c);
// A quantity column (right-aligned, summed).
grids::GridColumn quantityColumn(const QString &field, const QString &title, int width = 70);

// The toolbar "导出" (hint F2), "打印" (hint F3), `extra` when given, and "退出" (hint Esc).
kit::ToolRow reportTools(QWidget &screen, std::function<void()> exportRows, std::function<void()> printRows,
                         std::optional<kit::Tool> extra = std::nullopt);

// A read-only box showing a choice with the ">" button that opens its picker.
struct ChoiceBox
{
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr; // SpeedButton1
    QHBoxLayout *row = nullptr;
};
ChoiceBox choiceBox(QWidget *parent, const QString &editName, const QString &text);

// The right-click menu of a report grid; "打印" titles the print with `title()`.
void reportGridMenu(grids::DataGrid *grid, std::function<QString()> title);

} // namespace reports
