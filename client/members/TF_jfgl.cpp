/*
 * Shows customers' points on one page and the log of point changes on another. Shared builders
 * create the pages and call back into this class for searching, changing and closing, while the
 * class owns the two datasets and keeps pointers to the widgets it reads later. The constructor
 * loads the customer list but not the log. A change of points acts on the current customer and
 * reloads the list alone, so the log page shows it after its own next search.
 */
#include "members/TF_jfgl.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "members/member_lists.h"
#include "members/points_change.h"
#include "members/points_pages.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the column by value and returns it, so a footer total can be added right inside the column
// lists below.
grids::GridColumn summed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Sum;
    return c;
}

} // namespace

TF_jfgl::TF_jfgl(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_jfgl"_s);
    setWindowTitle(u"积分管理"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // Both lambdas look up DBGridEh1 through this when they run, so they can be made before the
    // grid exists. They must not be called until the pointer is set from the returned list; the
    // same holds for the query callback, which reads AdvEdit1.
    const auto exportList = [this] { U_Public::SaveExcel(DBGridEh1); };
    const auto printList = [this] { U_Public::PrintGrid(DBGridEh1, u"客户积分管理"_s); };
    CDS_Khxx.setObjectName(u"CDS_Khxx"_s);
    const members::PointsList list = members::addPointsListPage(
        *PageControl1,
        {.caption = u"客户积分管理"_s,
         .searchLabel = u"客户编号或车牌号码："_s,
         .searchHint = {},
         .rows = &CDS_Khxx,
         .columns = {kit::labelled(kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90)),
                     kit::counted(kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160)),
                     kit::textColumn(u"NoteName"_s, u"客户类型"_s, 90), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100),
                     kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80),
                     summed(kit::textColumn(u"c_jf"_s, u"客户积分"_s, 70)),
                     kit::textColumn(u"C_Personnel_Name"_s, u"业务员"_s, 80),
                     kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 110),
                     kit::textColumn(u"C_Address"_s, u"联系地址"_s, 160),
                     kit::textColumn(u"C_Birthday"_s, u"客户生日"_s, 80), kit::textColumn(u"C_BZ"_s, u"备注"_s, 140)},
         .query = [this] { BitBtn1Click(); },
         .changePoints = [this](bool lowering) { ChangePoints(lowering); },
         .exportRows = exportList,
         .printRows = printList,
         .close = [this] { close(); }});
    AdvEdit1 = list.search;
    BitBtn1 = list.query;
    DBGridEh1 = list.grid;

    // The log of changes by hand.
    CDS_Jfjl.setObjectName(u"CDS_Jfjl"_s);
    // Increases and decreases are separate columns, each with its own total in the footer; the
    // current points are a balance per entry and are not summed.
    const members::PointsLog log = members::addPointsLogPage(
        *PageControl1,
        {.caption = u"积分变动查询"_s,
         .searchLabel = u"客户编号或车牌号码："_s,
         .searchHint = {},
         .printTitle = u"积分变动查询"_s,
         .rows = &CDS_Jfjl,
         .columns = {kit::labelled(kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90)),
                     kit::counted(kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160)),
                     kit::textColumn(u"rq"_s, u"日期"_s, 130), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100),
                     kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80),
                     summed(kit::textColumn(u"jf_zj"_s, u"积分增加"_s, 70)),
                     summed(kit::textColumn(u"jf_js"_s, u"积分减少"_s, 70)),
                     kit::textColumn(u"dqjf"_s, u"当前积分"_s, 70), kit::textColumn(u"bz"_s, u"备注"_s, 160),
                     kit::textColumn(u"U_name"_s, u"操作员"_s, 70)},
         .query = [this] { BitBtn2Click(); },
         .close = [this] { close(); }});
    DateTimePicker1 = log.from;
    DateTimePicker2 = log.to;
    AdvEdit2 = log.search;
    BitBtn2 = log.query;
    DBGridEh2 = log.grid;
    DateTimePicker1->setDate(QDate::currentDate());
    // Every change of the text queries at once; Enter does too.
    connect(AdvEdit2, &QLineEdit::textChanged, this, [this] { BitBtn2Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    U_Public::SetDBGrid(this);
    // Comes last because the search reads AdvEdit1, which is set only once the page has been
    // built.
    BitBtn1Click();
}

void TF_jfgl::BitBtn1Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(members::customerPointsSql(AdvEdit1->text()), CDS_Khxx);
}

void TF_jfgl::BitBtn2Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(members::customerPointsLogSql(DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                                       DateTimePicker2->date().toString(u"yyyy-MM-dd"_s),
                                                       AdvEdit2->text()),
                         CDS_Jfjl);
}

// Raises or lowers the points of the current customer; the flag arrives from the list page's
// callback and is passed on unchanged.
void TF_jfgl::ChangePoints(bool lowering)
{
    if (CDS_Khxx.IsEmpty()) {
        return;
    }
    // The code is copied before the reload, which refills CDS_Khxx and loses the current row. It
    // then serves to find the customer again, wherever the row now stands.
    const QString code = CDS_Khxx.FieldByName(u"C_ID").asString();
    // On false the list is neither reloaded nor moved, so the selected row stays as it was.
    if (members::changeCustomerPoints(this, CDS_Khxx, lowering)) {
        BitBtn1Click();
        CDS_Khxx.Locate({u"C_ID"_s}, {code});
    }
}

void TF_jfgl::FormKeyDown(QKeyEvent *event)
{
    // Escape closes the screen through the same close() that the pages' callbacks use; other keys
    // do nothing here.
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
