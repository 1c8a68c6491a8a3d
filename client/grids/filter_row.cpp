/*
 * Turns the texts typed per column into one predicate on the dataset's rows. The entries are held
 * by logical column index: followColumns makes them anew, place sets each on the frozen or the
 * scrolling strip, and a text change runs apply, which hands the dataset a filter or takes it
 * away. A model reset leads to onDataSetRelaid, where m_applying and the dataset's filter state
 * tell a reset during filtering from a fresh load.
 */
#include "grids/filter_row.h"

#include "grids/data_grid.h"
#include "grids/frozen_columns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace grids {

FilterRow::FilterRow(DataGrid *grid)
    : QWidget(grid), m_grid(grid), m_frozenStrip(new QWidget(this)), m_scrolledStrip(new QWidget(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedHeight(grid->rowHeight() + 4);
    connect(grid->dataSetModel(), &QAbstractItemModel::modelReset, this, &FilterRow::onDataSetRelaid);
    followColumns();
}

QLineEdit *FilterRow::entry(int column) const
{
    return column >= 0 && size_t(column) < m_entries.size() ? m_entries[size_t(column)] : nullptr;
}

void FilterRow::clearAll()
{
    for (QLineEdit *edit : m_entries) {
        // Blocked signals keep each clear from running apply; the one call at the end covers all
        // entries.
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
    apply();
}

void FilterRow::followColumns()
{
    // Keyed by lower-cased field name, so a text finds its column again at another index. If two
    // columns share a field, the later non-empty text goes to both.
    QHash<QString, QString> kept;
    for (QLineEdit *edit : m_entries) {
        if (!edit->text().isEmpty())
            kept.insert(edit->property("field").toString().toLower(), edit->text());
        delete edit;
    }
    m_entries.clear();
    const QList<GridColumn> &columns = m_grid->columns();
    for (const GridColumn &column : columns) {
        auto *edit = new QLineEdit(m_scrolledStrip);
        edit->setObjectName(u"FilterRow_"_s + column.fieldName);
        edit->setProperty("field", column.fieldName);
        edit->setText(kept.value(column.fieldName.toLower()));
        edit->setFrame(true);
        edit->installEventFilter(this);
        // Connected after setText, so that a restored text does not run apply on a half-built row.
        connect(edit, &QLineEdit::textChanged, this, &FilterRow::apply);
        m_entries.push_back(edit);
    }
    apply();
    place();
}

void FilterRow::place()
{
    const QHeaderView *header = m_grid->horizontalHeader();
    const FrozenColumns *frozen = m_grid->frozenPart();
    // Cells start where the row indicator ends; the frozen part stays put, the rest scrolls behind it.
    const int offset = m_grid->viewport()->geometry().left() - m_grid->frameWidth();
    const int frozenWidth = frozen ? frozen->width() : 0;
    m_frozenStrip->setGeometry(offset, 0, frozenWidth, height());
    m_frozenStrip->setVisible(frozenWidth > 0);
    m_scrolledStrip->setGeometry(offset + frozenWidth, 0, std::max(0, width() - offset - frozenWidth), height());
    for (int column = 0; column < int(m_entries.size()); ++column) {
        QLineEdit *edit = m_entries[size_t(column)];
        if (m_grid->isColumnHidden(column)) {
            edit->hide();
            continue;
        }
        const bool fixed = frozen && frozen->contains(column);
        QWidget *strip = fixed ? m_frozenStrip : m_scrolledStrip;
        // Reparenting hides a widget in Qt, hence the show() that ends each pass.
        if (edit->parentWidget() != strip)
            edit->setParent(strip);
        // The header counts from the viewport's left edge, the strip from the frozen part's right
        // edge: a section at 150 beside 120 frozen pixels gets x 30.
        const int x = fixed ? frozen->columnPosition(column) : header->sectionViewportPosition(column) - frozenWidth;
        edit->setGeometry(x, 1, header->sectionSize(column), height() - 2);
        edit->show();
    }
}

void FilterRow::apply()
{
    ClientDataSet *ds = m_grid->dataSet();
    if (!ds || !ds->active())
        return;
    struct Needle
    {
        int column;
        QString text;
    };
    std::vector<Needle> needles;
    for (int column = 0; column < int(m_entries.size()); ++column) {
        const QString text = m_entries[size_t(column)]->text();
        if (!text.isEmpty() && !m_grid->isColumnHidden(column))
            needles.push_back({column, text});
    }
    if (needles.empty() && !ds->gridFiltered())
        return;
    // A model reset that arrives while the filter is being set must not empty the entries, not
    // even when the last needle is gone and only texts of hidden columns remain.
    m_applying = true;
    if (needles.empty()) {
        ds->setGridFilter({});
    } else {
        const DataSetModel *model = m_grid->dataSetModel();
        ds->setGridFilter([model, needles = std::move(needles)](const DataPacket &, int row) {
            return std::all_of(needles.begin(), needles.end(), [&](const Needle &needle) {
                return model->storedDisplayText(row, needle.column).contains(needle.text, Qt::CaseInsensitive);
            });
        });
    }
    m_applying = false;
}

void FilterRow::onDataSetRelaid()
{
    ClientDataSet *ds = m_grid->dataSet();
    if (m_applying || (ds && ds->gridFiltered()))
        return;
    // Loaded anew or another dataset: no grid filter is applied, so the entries show none.
    for (QLineEdit *edit : m_entries) {
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
}

bool FilterRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && !edit->text().isEmpty()) {
            // Clearing emits textChanged, which applies the filter again. Escape in an empty entry
            // is passed on instead.
            edit->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FilterRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace grids
