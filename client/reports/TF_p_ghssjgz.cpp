/*
 * Sets up the shared event tracking screen for suppliers; the object name is set before the layout
 * restore that uses it.
 */
#include "reports/TF_p_ghssjgz.h"

#include "grids/grid_layout.h"

using namespace Qt::Literals::StringLiterals;

TF_p_ghssjgz::TF_p_ghssjgz(QWidget *parent) : reports::EventTrackingScreen(reports::Counterparty::Supplier, parent)
{
    setObjectName(u"F_p_ghssjgz"_s);
    setWindowTitle(u"供货商事件跟踪"_s);
    grids::restoreGridLayouts(*this, objectName());
}
