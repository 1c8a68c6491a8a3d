/*
 * Supplies the recurring pieces of the report screens: date range, staff list, filter row, column
 * variants, tool row, choice box and grid menu. A screen makes the query button first, passes it
 * to dateRange, adds further filters to the returned row and closes it with endFilterRow. Widgets
 * belong to the parent passed in, whereas the layouts are created without one and must be
 * installed by the caller.
 */
#include "reports/report_parts.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "routines/U_Public_dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace reports {

DateRangeControls dateRange(QWidget *parent, QPushButton *query, const QDate &from, const QString &caption)
{
    DateRangeControls c;
    c.from = kit::dateField(parent, u"DateTimePicker1"_s, from);
    c.to = kit::dateField(parent, u"DateTimePicker2"_s);
    // Needs both date fields to exist, since the preset button is given them along with the query
    // button.
    QPushButton *more = kit::datePresetButton(parent, c.from, c.to, query);
    c.row = new QHBoxLayout;
    c.row->addWidget(new QLabel(caption, parent));
    c.row->addWidget(c.from);
    c.row->addWidget(new QLabel(u"至"_s, parent));
    c.row->addWidget(c.to);
    c.row->addWidget(more);
    return c;
}

// Reads the fields at the time of the call and does not check their order; a start after the end
// is passed on as it is.
DayRange daysOf(const DateRangeControls &controls)
{
    return {controls.from->date(), controls.to->date()};
}

QPushButton *queryButton(QWidget *parent)
{
    auto *query = new QPushButton(u"查询"_s, parent);
    query->setObjectName(u"BitBtn1"_s);
    return query;
}

// With allFirst the list is a fixed choice that starts on the entry for all staff; without it the
// user may type a name and the field starts blank.
QComboBox *staffList(QWidget *parent, bool allFirst)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(u"AdvComboBox1"_s);
    list->setMinimumWidth(120);
    list->setEditable(!allFirst);
    U_Public::Load_Ygxx(list, 1, false);
    if (allFirst) {
        // Inserted after loading so that it stands at the top; index 0 then means everybody and
        // the staff begin at 1.
        list->insertItem(0, u"所有员工"_s);
        list->setCurrentIndex(0);
    } else {
        list->setCurrentIndex(-1);
        list->setEditText({});
    }
    return list;
}

void addFilter(QHBoxLayout *row, const QString &caption, QWidget *field)
{
    // The caption gets the same parent as the field, so the field must already have one.
    row->addWidget(new QLabel(caption, field->parentWidget()));
    row->addWidget(field);
}

void endFilterRow(QHBoxLayout *row, QPushButton *query)
{
    row->addWidget(query);
    // The stretch takes up the spare width and keeps the filters together at the left. Fields
    // added after it would land at the far end.
    row->addStretch();
}

// Takes the column by value and returns the changed copy, so it can be wrapped around another
// column function within a column list.
grids::GridColumn summed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Sum;
    return c;
}

grids::GridColumn unsummed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::None;
    return c;
}

// Starts from a text column and adds what a number needs: right alignment and a sum in the footer.
grids::GridColumn quantityColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight;
    c.footer = grids::FooterKind::Sum;
    return c;
}

kit::ToolRow reportTools(QWidget &screen, std::function<void()> exportRows, std::function<void()> printRows,
                         std::optional<kit::Tool> extra)
{
    const kit::Tool exportTool{u"Button1", u"导出", {}, std::move(exportRows)};
    const kit::Tool printTool{u"Button2", u"打印", {}, std::move(printRows)};
    // The handler holds a reference to the screen, so the button must not outlive it.
    const kit::Tool exitTool{u"Button3", u"退出", {}, [&screen] { screen.close(); }};
    // An extra tool goes before the exit button. That is why the tips below address the exit as
    // the last button, which holds for three or four tools alike.
    kit::ToolRow tools = extra ? kit::toolButtons(screen, {exportTool, printTool, *extra, exitTool})
                               : kit::toolButtons(screen, {exportTool, printTool, exitTool});
    tools.buttons.first()->setToolTip(u"快捷键是：F2"_s);
    tools.buttons.at(1)->setToolTip(u"快捷键是：F3"_s);
    tools.buttons.last()->setToolTip(u"快捷键是：Esc"_s);
    return tools;
}

ChoiceBox choiceBox(QWidget *parent, const QString &editName, const QString &text)
{
    ChoiceBox box;
    box.edit = new QLineEdit(text, parent);
    box.edit->setObjectName(editName);
    // The user cannot type here; the text is meant to be set by code, for instance after a choice
    // made through the button. Connecting that button is left to the caller.
    box.edit->setReadOnly(true);
    box.button = new QPushButton(u">"_s, parent);
    box.button->setObjectName(u"SpeedButton1"_s);
    box.button->setFixedWidth(24);
    box.row = new QHBoxLayout;
    box.row->setSpacing(0);
    box.row->addWidget(box.edit);
    box.row->addWidget(box.button);
    return box;
}

void reportGridMenu(grids::DataGrid *grid, std::function<QString()> title)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The title is passed as a function and asked for only when printing, so it can reflect the
    // state of the screen at that moment. With the grid as context object, the connection ends
    // when the grid is destroyed.
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, title](const QPoint &at) {
        QMenu menu(grid);
        menu.addAction(u"设置显示列"_s, grid, [grid] { U_Public::SeTtitle(grid); });
        menu.addAction(u"导    出"_s, grid, [grid] { U_Public::SaveExcel(grid); });
        menu.addAction(u"打    印"_s, grid, [grid, title] { U_Public::PrintGrid(grid, title()); });
        // A scroll area reports the position relative to its viewport, so it is mapped from there;
        // mapping from the grid itself would shift the menu by the frame and headers. exec blocks
        // until the menu closes, so the local menu lives long enough.
        menu.exec(grid->viewport()->mapToGlobal(at));
    });
}

} // namespace reports
