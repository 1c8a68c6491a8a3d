/*
 * Closes a report tab on Esc and, for a tab that keeps its layouts, stores them while it closes.
 */
#include "reports/report_tab.h"

#include "grids/U_Public_grid.h"
#include "grids/grid_layout.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace reports {

ReportTab::ReportTab(QWidget *parent) : core::TabScreen(parent) {}

ReportTab::ReportTab(GridLayouts layouts, QWidget *parent)
    : core::TabScreen(parent), m_keepLayouts(layouts == GridLayouts::Kept)
{
}

void ReportTab::finishGrids(bool keepLayouts)
{
    m_keepLayouts = keepLayouts;
    U_Public::SetDBGrid(this);
    if (keepLayouts) {
        // Restoring and saving both use objectName() as the key, so it must be set before this
        // call and stay the same until closing.
        grids::restoreGridLayouts(*this, objectName());
    }
}

void ReportTab::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void ReportTab::closeEvent(QCloseEvent *event)
{
    if (m_keepLayouts) {
        grids::saveGridLayouts(*this, objectName());
    }
    core::TabScreen::closeEvent(event);
}

} // namespace reports
