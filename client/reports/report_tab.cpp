#include "reports/report_tab.h"

#include "grids/grid_layout.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace reports {

ReportTab::ReportTab(GridLayouts layouts, QWidget *parent) : core::TabScreen(parent), m_layouts(layouts) {}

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
    if (m_layouts == GridLayouts::Kept) {
        grids::saveGridLayouts(*this, objectName());
    }
    core::TabScreen::closeEvent(event);
}

} // namespace reports
