/*
 * Shows the purchase records of one part in a single grid. The constructor builds the window
 * without querying, because Spid is set by the opener afterwards. The first showEvent loads the
 * rows, and done stores the grid layout that the next opening restores.
 */
#include "repair/TF_Spjhjl.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "repair/repair_query_sql.h"
#include "repair/wx_cx_columns.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves as both object name and layout key, so saving and restoring must keep using the same
// value.
const QString formName = u"F_Spjhjl"_s;

} // namespace

TF_Spjhjl::TF_Spjhjl(QWidget *parent) : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(u"配件进货记录"_s);
    resize(1100, 520);
    Cds_Jhjl.setObjectName(u"Cds_Jhjl"_s);
    auto *group = new QGroupBox(u"进货记录"_s, this);
    DBGridEh1 = kit::grid(group, u"DBGridEh1"_s, &Cds_Jhjl, repair::purchaseRecordColumns());
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(DBGridEh1);
    Button1 = new QPushButton(u"退出(Esc)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    U_Public::SetDBGrid(this);
    grids::restoreGridLayout(*DBGridEh1, formName);
}

// A dialog can receive several show events, and m_loaded keeps the query to the first one. A Spid
// changed after that is not picked up.
void TF_Spjhjl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::purchaseRecordsSql(Spid), Cds_Jhjl);
}

// accept and reject both end here, so the layout is saved however the dialog is closed.
void TF_Spjhjl::done(int result)
{
    grids::saveGridLayout(*DBGridEh1, formName);
    QDialog::done(result);
}
