/*
 * Describes grid columns as values, creates grids from them and attaches context menus to views.
 * The column makers start from plainColumn and set what differs, and the modifiers take a column
 * by value and return the changed copy, so they can be nested around a maker. Columns must be
 * finished before they are passed to grid, which hands them to the DataGrid.
 */
#include "kit/grid_columns.h"

#include "grids/data_grid.h"

#include <QAbstractItemView>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

grids::GridColumn plainColumn(const QString &field, const QString &title, int width)
{
    // Alignment, footer and format stay at the defaults of GridColumn, which the makers below
    // override as needed.
    grids::GridColumn column;
    column.fieldName = field;
    column.title = title;
    column.width = width;
    return column;
}

} // namespace

grids::GridColumn textColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn column = plainColumn(field, title, width);
    column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return column;
}

grids::GridColumn tickColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn column = plainColumn(field, title, width);
    column.tick = true;
    return column;
}

grids::GridColumn buttonColumn(const QString &title)
{
    // Bound to the part of the line so that every line has a cell; the button draws over its text.
    constexpr int buttonWidth = 50;
    return textColumn(u"P_ID"_s, title, buttonWidth);
}

grids::GridColumn moneyColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn column = plainColumn(field, title, width);
    column.displayFormat = u"0.00"_s;
    column.footer = grids::FooterKind::Sum;
    return column;
}

grids::GridColumn dateColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn column = plainColumn(field, title, width);
    column.displayFormat = u"yyyy-mm-dd"_s;
    return column;
}

grids::DataGrid *grid(QWidget *parent, const QString &objectName, ClientDataSet *dataSet,
                      QList<grids::GridColumn> columns, int tag)
{
    auto *grid = new grids::DataGrid(parent);
    grid->setObjectName(objectName);
    grid->Tag = tag;
    grid->setColumns(std::move(columns));
    grid->setDataSet(dataSet);
    return grid;
}

grids::GridColumn labelled(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Text;
    c.footerText = u"记录数："_s;
    return c;
}

grids::GridColumn counted(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Count;
    return c;
}

grids::GridColumn countedWithCaption(grids::GridColumn c)
{
    // The order matters: labelled sets the caption and a Text footer, then counted changes only
    // the kind to Count and leaves the caption in place. The other way round the footer would end
    // as plain text.
    return counted(labelled(c));
}

grids::GridColumn hidden(grids::GridColumn c)
{
    c.visible = false;
    return c;
}

grids::GridColumn unsummed(grids::GridColumn c)
{
    // Only the footer changes, so a moneyColumn wrapped in this keeps its two decimals.
    c.footer = grids::FooterKind::None;
    return c;
}

grids::GridColumn quantityColumn(const QString &field, const QString &title, int width)
{
    grids::GridColumn c = textColumn(field, title, width);
    // Replaces the left alignment that textColumn has just set.
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = grids::FooterKind::Sum;
    return c;
}

void popupMenuOn(QAbstractItemView *view, QMenu *menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends when the menu is deleted. For a
    // scroll area the position is in viewport coordinates, so mapping it through the view itself
    // would be off by the frame and headers.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
}

void popupBuiltMenuOn(QAbstractItemView *view, std::function<void(QMenu &)> fill)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, fill = std::move(fill)](const QPoint &at) {
                         // The menu lives on the stack for one click. It therefore needs exec,
                         // which waits until it closes; popup would return at once and the menu
                         // would be destroyed while opening.
                         QMenu menu(view);
                         fill(menu);
                         menu.exec(view->viewport()->mapToGlobal(at));
                     });
}

} // namespace kit
