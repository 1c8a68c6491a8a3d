/*
 * Shared helpers for line grids: some build columns and a search panel, others change the line
 * dataset. applyTyped and discountAll both end in lineTotal, so a line's total follows its price,
 * quantity and rate whichever way these change. Both work on the dataset's current record, and
 * their caller names the field that holds the total.
 */
#include "repair/line_grid_tools.h"

#include "base/dialogs.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "repair/repair_lines.h"
#include "sales/sale_lines.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

grids::GridColumn numberColumn(const QString &field, const QString &title, int width, const QString &format,
                               grids::FooterKind footer)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.displayFormat = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = footer;
    return c;
}

// The panel takes the grid over as its child and starts hidden. The button and a double click run
// the same take; neither hides the panel here, so take has to do that itself if it is wanted.
QWidget *searchListPanel(QWidget *parent, grids::DataGrid *grid, std::function<void()> take)
{
    auto *panel = new QWidget(parent);
    auto *takeButton = new QPushButton(u"选中"_s, panel);
    QObject::connect(takeButton, &QPushButton::clicked, panel, take);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, panel, take);
    auto *cancel = new QPushButton(u"取消"_s, panel);
    QObject::connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    grid->setParent(panel);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(takeButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    panel->hide();
    return panel;
}

// Sets every line's rate and total; `totalField` is ze or zje.
void discountAll(ClientDataSet &lines, double rate, QStringView totalField)
{
    // Rounded once through Currency before the loop, so the stored rate and the one used for the
    // total are the same. A rate that does not convert becomes 0.
    const double rounded = Currency::fromDouble(rate).value_or(Currency()).toDouble();
    const int at = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        lines.Edit();
        lines.FieldByName(u"dzl").setFloat(rounded);
        lines.FieldByName(totalField)
            .setCurrency(lineTotal(lines.FieldByName(u"dj").asCurrency(), lines.FieldByName(u"sl").asFloat(), rounded));
        lines.Post();
    }
    // The loop leaves the cursor at the end; this puts it back on the line that was current
    // before.
    lines.setRecNo(at);
}

// A price, rate or quantity typed into a line grid: the line's new value and total, or a refusal.
bool applyTyped(ClientDataSet &lines, int row, const QString &field, const QString &typed, QStringView totalField)
{
    if (row < 0 || row >= lines.RecordCount()) {
        return false;
    }
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The check above must come
    // first.
    lines.setRecNo(row + 1);
    const FieldDef &def = lines.FieldByName(field).def();
    if (def.type == FieldType::String || def.type == FieldType::Memo) {
        lines.Edit();
        // Text is cut to the field's size, where it has one, and leaves the total untouched.
        lines.FieldByName(field).setString(def.size > 0 ? typed.left(def.size) : typed);
        lines.Post();
        return true;
    }
    bool ok = false;
    // The decimal sign is a point whatever the system language: "1.5" is read, "1,5" is refused.
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok) {
        core::dialogs().inform(QString::fromUtf16(sales::notANumber));
        return false;
    }
    if (field == u"dzl"_s) {
        if (const QString refusal = rateRefusal(value); !refusal.isEmpty()) {
            core::dialogs().inform(refusal);
            return false;
        }
    }
    // Edit comes after the checks, so a refused value leaves the record unchanged and not in edit
    // state.
    lines.Edit();
    if (field == u"dj"_s) {
        lines.FieldByName(field).setCurrency(Currency::fromDouble(value).value_or(Currency()));
    } else {
        lines.FieldByName(field).setFloat(Currency::fromDouble(value).value_or(Currency()).toDouble());
    }
    // Reads the fields back after the new value is set, so the total uses it together with the two
    // that did not change.
    lines.FieldByName(totalField)
        .setCurrency(lineTotal(lines.FieldByName(u"dj").asCurrency(), lines.FieldByName(u"sl").asFloat(),
                               lines.FieldByName(u"dzl").asFloat()));
    lines.Post();
    return true;
}

// The fallback covers both a missing field and a null one; a stored 0 is returned as 0.
double numberOr(ClientDataSet &row, QStringView field, double fallback)
{
    const std::optional<Field> f = row.FindField(field);
    return f && !f->isNull() ? f->asFloat() : fallback;
}

void putUnitAfterBrand(grids::DataGrid &grid)
{
    QList<grids::GridColumn> columns = grid.columns();
    const auto named = [&columns](QStringView field) {
        return std::find_if(columns.begin(), columns.end(),
                            [field](const grids::GridColumn &c) { return c.fieldName == field; });
    };
    const auto unit = named(u"P_Unit");
    const auto brand = named(u"P_Brand");
    if (unit != columns.end() && brand != columns.end() && unit < brand) {
        // Moves the unit to just behind the brand and shifts those between one place left: unit,
        // type, brand, price becomes type, brand, unit, price. If the unit already follows the
        // brand, or either is missing, the order stays.
        std::rotate(unit, unit + 1, brand + 1);
    }
    grid.setColumns(columns);
}

} // namespace repair
