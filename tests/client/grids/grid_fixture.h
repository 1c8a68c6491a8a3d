// Shared by the grid tests: a modal seam that answers file dialogs and runs
// dialogs through handlers, a temporary settings folder, and a small parts list as a dataset.
#pragma once

#include "base/client_settings.h"
#include "base/dialogs.h"
#include "grids/data_grid.h"

#include <QDialog>
#include <QTemporaryDir>
#include <client_dataset.h>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Lets grid tests run without a user: messages are recorded and dialogs are answered from fields
// and queued handlers. ScopedGridDialogs installs such a service for its own lifetime and puts the
// former one back. loadParts() and partColumns() keep the same field order, so a column number
// means the same in the dataset and the grid, and columnTexts() reads the resulting rows back.
class GridDialogs : public core::DialogService
{
public:
    void inform(const QString &text, const QString &) override { shown << text; }
    void plain(const QString &text) override { shown << text; }
    bool ask(const QString &text, const QString &) override
    {
        shown << text;
        // Every question is answered with no, so only the declined path of the calling code runs.
        return false;
    }
    QString saveFileName(const QString &, const QString &, const QString &filter) override
    {
        // Counted so that a test can tell a cancelled dialog from one that was never opened.
        ++fileDialogs;
        lastFilter = filter;
        return fileName;
    }
    int exec(QDialog &dialog) override
    {
        executed << QString::fromLatin1(dialog.metaObject()->className());
        if (!handlers.empty()) {
            // The handler leaves the queue before it runs, so a dialog opened from within it gets
            // the next handler, not the same one again.
            auto handler = std::move(handlers.front());
            handlers.pop_front();
            handler(dialog);
        }
        // No event loop runs. Without a handler the result is whatever the dialog already holds,
        // which for a fresh QDialog is Rejected.
        return dialog.result();
    }

    QStringList shown;
    QStringList executed; // class names of the dialogs run
    QString fileName;     // the answer of the save dialog; empty = cancelled
    QString lastFilter;
    int fileDialogs = 0;
    std::deque<std::function<void(QDialog &)>> handlers;
};

class ScopedGridDialogs
{
public:
    // m_dialogs must stay declared before m_previous, because members are initialised in that
    // order and the second initialiser uses the first.
    ScopedGridDialogs()
        : m_dialogs(new GridDialogs), m_previous(core::setDialogs(std::unique_ptr<core::DialogService>(m_dialogs)))
    {
    }
    ~ScopedGridDialogs() { core::setDialogs(std::move(m_previous)); }
    GridDialogs *operator->() { return m_dialogs; }

private:
    // Not owned: the unique_ptr passed to setDialogs() holds the object, and this pointer only
    // gives access to it.
    GridDialogs *m_dialogs;
    std::unique_ptr<core::DialogService> m_previous;
};

struct PartRow
{
    const char *id;
    const char *name;
    const char *price; // Currency text, nullptr for NULL
    double quantity;
    const char *note;
};

// Fields P_ID, P_Name, Price (currency), Qty (float), Note (memo).
inline void loadParts(ClientDataSet &ds, std::initializer_list<PartRow> rows)
{
    DataPacket packet({{QStringLiteral("P_ID"), FieldType::String, 20},
                       {QStringLiteral("P_Name"), FieldType::String, 50},
                       {QStringLiteral("Price"), FieldType::Currency, 0},
                       {QStringLiteral("Qty"), FieldType::Float, 0},
                       {QStringLiteral("Note"), FieldType::Memo, 0}});
    for (const PartRow &r : rows) {
        const int row = packet.appendRow();
        packet.setText(row, 0, QString::fromUtf8(r.id));
        packet.setText(row, 1, QString::fromUtf8(r.name));
        // With a null price the field is never set in the new row.
        if (r.price)
            packet.setCurrency(row, 2, *Currency::parse(QString::fromUtf8(r.price)));
        packet.setNumber(row, 3, r.quantity);
        packet.setText(row, 4, QString::fromUtf8(r.note));
    }
    ds.loadPacket(std::move(packet));
}

// The widths add up to 400 pixels, and the footers count names and sum prices and quantities.
inline QList<grids::GridColumn> partColumns()
{
    using grids::FooterKind;
    QList<grids::GridColumn> columns;
    columns << grids::GridColumn{QStringLiteral("P_ID"), QStringLiteral("编号"), 60, true, {}, {},
                                 FooterKind::Text,       QStringLiteral("合计")};
    columns << grids::GridColumn{
        QStringLiteral("P_Name"), QStringLiteral("名称"), 120, true, {}, {}, FooterKind::Count, {}};
    columns << grids::GridColumn{QStringLiteral("Price"), QStringLiteral("单价"), 70, true, {},
                                 QStringLiteral("0.00"),  FooterKind::Sum,        {}};
    columns << grids::GridColumn{QStringLiteral("Qty"), QStringLiteral("数量"), 50, true, {}, {}, FooterKind::Sum, {}};
    columns << grids::GridColumn{
        QStringLiteral("Note"), QStringLiteral("备注"), 100, true, {}, {}, FooterKind::None, {}};
    return columns;
}

// The dataset's column in the grid's current row order.
inline QStringList columnTexts(const grids::DataGrid &grid, int column)
{
    // Takes the formatted text, so a price of 80 comes back as 80.00.
    QStringList texts;
    for (int r = 0; r < grid.dataSetModel()->rowCount(); ++r)
        texts << grid.dataSetModel()->displayText(r, column);
    return texts;
}
