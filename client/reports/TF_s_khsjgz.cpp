/*
 * Runs the shared event tracking screen for customers; the layout restore uses the object name, so
 * that comes first.
 */
#include "reports/TF_s_khsjgz.h"

#include "grids/grid_layout.h"

using namespace Qt::Literals::StringLiterals;

TF_s_khsjgz::TF_s_khsjgz(QWidget *parent) : reports::EventTrackingScreen(reports::Counterparty::Customer, parent)
{
    setObjectName(u"F_s_khsjgz"_s);
    setWindowTitle(u"客户事件跟踪"_s);
    grids::restoreGridLayouts(*this, objectName());
}
