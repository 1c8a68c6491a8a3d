/*
 * Puts two pages on one tab control, a member list and a log of points changes, each backed by its
 * own dataset. The shared page helpers build the widgets and call back into this class through
 * lambdas; the widgets they return are kept in members, because the query methods read their
 * filters from there. A points change runs against the current row of the member list and then
 * queries that list again. Grid layouts are restored at the end of construction and saved on
 * destruction.
 */
#include "members/TF_member_hyjf.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "members/member_lists.h"
#include "members/points_change.h"
#include "members/points_pages.h"
#include "members/query_controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The members' rights (group 8) of this screen's actions.
constexpr int membersGroup = 8;
// One right covers both exporting and printing; changing points is checked against a right of its
// own.
constexpr int listRight = 6;   // 导入导出打印会员
constexpr int pointsRight = 8; // 会员积分管理

// Only a caption: BitBtn1Click recognises this entry by its index 0, not by its text.
const QString allTypes = u"所有类型"_s;

} // namespace

TF_member_hyjf::TF_member_hyjf(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_member_hyjf"_s);
    setWindowTitle(u"会员积分管理"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    CDS_Hyxx.setObjectName(u"CDS_Hyxx"_s);
    const members::PointsList list = members::addPointsListPage(
        *PageControl1,
        {.caption = u"积分管理"_s,
         .searchLabel = u"会员编号或姓名："_s,
         .searchHint = members::memberSearchHint,
         .rows = &CDS_Hyxx,
         .columns = {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
                     kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 90)),
                     kit::textColumn(u"M_Type"_s, u"会员类型"_s, 90),
                     kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
                     kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110),
                     kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 140),
                     kit::textColumn(u"M_Address"_s, u"联系地址"_s, 180), kit::textColumn(u"M_Bz"_s, u"备注"_s, 150)},
         .query = [this] { BitBtn1Click(); },
         .changePoints = [this](bool lowering) { ChangePoints(lowering); },
         .exportRows = [this] { ExportMembers(); },
         .printRows = [this] { PrintMembers(); },
         .close = [this] { close(); },
         .moreFilters =
             [this](QWidget &page, QHBoxLayout &filters) {
                 // Load_Hylx fills a combo box, so a temporary one serves to collect the names;
                 // filterList then builds the real filter from them together with the all-types
                 // entry. AdvComboBox1 is set inside this callback, not from the returned list.
                 QComboBox types;
                 U_Public::Load_Hylx(&types);
                 QStringList typeNames;
                 for (int i = 0; i < types.count(); ++i) {
                     typeNames << types.itemText(i);
                 }
                 AdvComboBox1 =
                     kit::filterList(&page, u"AdvComboBox1"_s, allTypes, typeNames, [this] { BitBtn1Click(); });
                 filters.addWidget(new QLabel(u"会员类型："_s, &page));
                 filters.addWidget(AdvComboBox1);
             },
         .columnChooser = true});
    // The buttons are addressed by position, so a change in the helper's button order would move
    // these hints to other buttons.
    list.tools[2]->setToolTip(u"快捷键是：F6"_s);
    list.tools[3]->setToolTip(u"快捷键是：F8"_s);
    // BitBtn1Click reads AdvEdit1, which is null until this line, so the list query must not run
    // earlier.
    AdvEdit1 = list.search;
    BitBtn1 = list.query;
    DBGridEh1 = list.grid;

    // The points changes.
    CDS_Jfjl.setObjectName(u"CDS_Jfjl"_s);
    grids::GridColumn change = kit::textColumn(u"Integral"_s, u"积分变动"_s, 70);
    // The footer adds up the changes of the rows the query returned, so it follows the date range
    // and the search text.
    change.footer = grids::FooterKind::Sum;
    const members::PointsLog log = members::addPointsLogPage(
        *PageControl1,
        {.caption = u"会员积分查询"_s,
         .searchLabel = u"会员编号或姓名："_s,
         .searchHint = members::memberSearchHint,
         .printTitle = u"会员积分记录"_s,
         .rows = &CDS_Jfjl,
         .columns = {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
                     kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80)),
                     kit::textColumn(u"Date_Time"_s, u"日期"_s, 140), change,
                     kit::textColumn(u"U_Name"_s, u"操作员"_s, 70), kit::textColumn(u"Integral_bz"_s, u"备注"_s, 180)},
         .query = [this] { BitBtn2Click(); },
         .close = [this] { close(); },
         .columnChooser = true});
    // BitBtn2Click takes its dates and search text from these members, so they too must be set
    // before the log is queried.
    DateTimePicker1 = log.from;
    DateTimePicker2 = log.to;
    AdvEdit2 = log.search;
    BitBtn2 = log.query;
    DBGridEh2 = log.grid;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    U_Public::SetDBGrid(this);
    // Has to come after both pages are built, since it works on the grids that exist under this
    // screen.
    grids::restoreGridLayouts(*this);
}

TF_member_hyjf::~TF_member_hyjf()
{
    // The datasets and the grids still exist in this body. The datasets go when it ends and the
    // child widgets after that, in the base class, so the layouts have to be saved here.
    grids::saveGridLayouts(*this);
}

void TF_member_hyjf::showQueryOnly()
{
    // The page is hidden rather than removed, so the log keeps index 1 and the member list's
    // widgets stay valid.
    PageControl1->setTabVisible(0, false);
    PageControl1->setCurrentIndex(1);
}

void TF_member_hyjf::BitBtn1Click()
{
    const core::WaitCursor wait;
    // Index 0 is the all-types entry; it, or no selection at all (-1), gives an empty type. Any
    // later index gives the type's name.
    const QString type = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    U_Public::Select_SQL(members::usableMembersSql(AdvEdit1->text(), type), CDS_Hyxx);
}

void TF_member_hyjf::BitBtn2Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(members::pointsSql(DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                            DateTimePicker2->date().toString(u"yyyy-MM-dd"_s), AdvEdit2->text()),
                         CDS_Jfjl);
}

// With no member listed it returns before the right is checked.
void TF_member_hyjf::ChangePoints(bool lowering)
{
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, pointsRight)) {
        return;
    }
    // The query after a change reloads the dataset, so the row number is noted first and set again
    // afterwards. With row 12 current, row 12 is current again after the reload. A change that was
    // not made leaves the list as it is.
    const int row = CDS_Hyxx.RecNo();
    if (members::changeMemberPoints(this, CDS_Hyxx, lowering)) {
        BitBtn1Click();
        CDS_Hyxx.setRecNo(row);
    }
}

void TF_member_hyjf::ExportMembers()
{
    if (core::checkRight(membersGroup, listRight)) {
        U_Public::SaveExcel(DBGridEh1);
    }
}

void TF_member_hyjf::PrintMembers()
{
    if (core::checkRight(membersGroup, listRight)) {
        U_Public::PrintGrid(DBGridEh1, u"会员信息"_s);
    }
}

void TF_member_hyjf::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
