/*
 * Lays out a date range, two buttons and a one-column grid, and keeps the pointers that the
 * WxCxTab overrides hand out, through which outside code reaches these widgets.
 */
#include "repair/wx_cx_placeholder_tab.h"

#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "repair/wx_cx_filters.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxPlaceholderTab::WxCxPlaceholderTab(const QString &name, QDate from, QWidget *parent) : WxCxTab(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout;
    const DateBar dates = dateBar(this, row, u"查询日期："_s, from);
    m_from = dates.from;
    m_to = dates.to;
    m_query = dates.query;
    m_presets = dates.presets;
    row->addWidget(m_query);
    row->addWidget(m_presets);
    row->addStretch();
    // The grid's object name is derived from the page's, so pages with different names also get
    // different grid names.
    m_grid = kit::grid(this, name + u"_Grid"_s, &rows, {kit::textColumn(u"id"_s, u"单据号"_s, 120)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row);
    layout->addWidget(m_grid, 1);
}

} // namespace repair
