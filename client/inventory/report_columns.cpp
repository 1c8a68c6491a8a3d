/*
 * Builds right-aligned number columns for the stock reports; the three public functions differ
 * only in format and footer and share number().
 */
#include "inventory/report_columns.h"

#include "kit/grid_columns.h"

using namespace Qt::Literals::StringLiterals;

namespace inventory::columns {

namespace {

constexpr int numberWidth = 70;

grids::GridColumn number(const QString &field, const QString &title, const QString &format, bool summed)
{
    grids::GridColumn c = kit::textColumn(field, title, numberWidth);
    c.alignment = Qt::AlignRight;
    c.displayFormat = format;
    c.footer = summed ? grids::FooterKind::Sum : grids::FooterKind::None;
    return c;
}

} // namespace

grids::GridColumn quantity(const QString &field, const QString &title, bool summed)
{
    // The empty format sets no fixed number of decimals.
    return number(field, title, {}, summed);
}

grids::GridColumn price(const QString &field, const QString &title)
{
    // Not summed, as a total of unit prices means nothing.
    return number(field, title, u"0.0000"_s, false);
}

grids::GridColumn amount(const QString &field, const QString &title, bool summed)
{
    return number(field, title, u"0.00"_s, summed);
}

} // namespace inventory::columns
