/*
 * Hosts a PointsSchemePanel on a tab screen, hands it the screen's own member-type dataset and
 * closes the screen when the panel asks for it.
 */
#include "members/TF_member_jffa.h"

#include "base/U_Public.h"
#include "grids/U_Public_grid.h"
#include "members/member_lists.h"
#include "members/points_scheme_panel.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_member_jffa::TF_member_jffa(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_member_jffa"_s);
    setWindowTitle(u"积分方案设置"_s);
    CDS_hylx.setObjectName(u"CDS_hylx"_s);
    Panel = new members::PointsSchemePanel(members::PointsSchemePanel::Host::SchemeScreen, CDS_hylx, this);
    connect(Panel, &members::PointsSchemePanel::closeRequested, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel);
    U_Public::SetDBGrid(this);
    // The panel works on CDS_hylx by reference, so the types are read before load() is called on
    // it.
    U_Public::Select_SQL(members::memberTypesSql(), CDS_hylx);
    Panel->load();
}

void TF_member_jffa::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
