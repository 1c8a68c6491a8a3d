/*
 * Runs the members screen: member list, top-up records, points records, types with top-up bonuses,
 * points scheme and card settings, each on its own tab. The query methods build SQL from the
 * controls of their page and refill the dataset behind its grid. Actions on a member work from the
 * list's current row or selection, check a right, run a dialog or server call and then bring the
 * list up to date, often through relocate, which returns to the same card. The types page and the
 * points scheme share CDS_hylx, so that dataset is loaded before the scheme panel.
 */
#include "members/TF_Member.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "members/TF_M_Change.h"
#include "members/TF_M_InputMerber_New.h"
#include "members/TF_MemberBasic.h"
#include "members/TF_hyczyh.h"
#include "members/TF_ic.h"
#include "members/TF_member_hylx.h"
#include "members/bonus_tiers.h"
#include "members/member_lists.h"
#include "members/points_change.h"
#include "members/points_scheme_panel.h"
#include "members/query_controls.h"
#include "printing/U_Print_member.h"
#include "printing/U_Print_receipt.h"
#include "printing/U_Record_receipt.h"
#include "routines/U_Public_card.h"
#include "routines/U_Public_dates.h"
#include "routines/ic_settings.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <member_money/member_money_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Members' rights (group 8).
constexpr int membersGroup = 8;
constexpr int addRight = 3;
constexpr int editRight = 4;
constexpr int deleteRight = 5;
// One right covers taking the list out and in: export, import and print check it.
constexpr int listRight = 6;
// Guards taking a member's top-up and also the buttons that edit the bonus tiers on the types
// page.
constexpr int topUpRight = 7;
constexpr int pointsRight = 8;
constexpr int cardRight = 9;
constexpr int typesRight = 1;

// This entry sits at index 0 of the type filter. BitBtn1Click goes by the index and not by this
// text, so index 0 always means no type filter.
const QString allTypes = u"所有类型"_s;

QString icSettingsFile()
{
    return core::IniFile(u"Sys_Setup.ini"_s).path();
}
const QString allBranches = u"所有分店"_s;

// The field shows dates in the same yyyy-MM-dd form that the record queries put into their SQL.
QDateEdit *dateEdit(QWidget *parent, const QString &name, QDate date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

// The query row of a records page: dates, presets, search text and the query button.
QHBoxLayout *recordsRow(QWidget *page, QDateEdit *from, QDateEdit *to, QLineEdit *text, QPushButton *query)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"查询日期："_s, page));
    row->addWidget(from);
    row->addWidget(new QLabel(u"至"_s, page));
    row->addWidget(to);
    auto *more = members::queryButton(page, u"BitBtn_More"_s, u"▼"_s);
    more->setToolTip(u"更多查询"_s);
    more->setFixedWidth(28);
    // The pointers are captured by value because the function returns long before the first click.
    // The page is the context object, so the connection ends when the page is destroyed.
    QObject::connect(more, &QPushButton::clicked, page, [=] {
        QMenu *menu =
            U_Public::createDatePresetMenu(more, [=](int zt) { U_Public::Set_Select_Date(from, to, query, zt); });
        // The menu opens at the lower left corner of the arrow button: its height is the vertical
        // offset, converted to screen coordinates.
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    row->addWidget(more);
    row->addWidget(new QLabel(u"会员编号或姓名："_s, page));
    row->addWidget(text);
    row->addWidget(query);
    // Enter goes through the button's click, so whatever the caller connects to the button also
    // serves the text field.
    QObject::connect(text, &QLineEdit::returnPressed, query, &QPushButton::click);
    return row;
}

} // namespace

// Builds the six pages first, then fills the lists, restores the grid layouts, connects the query
// controls and finally runs the member query. The order matters: layouts can only be restored onto
// grids that exist, and the first query reads filters that must already hold their entries.
TF_Member::TF_Member(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Member"_s);
    setWindowTitle(u"会员信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);

    // Page 0: the members.
    auto *list = new QWidget(PageControl1);
    // Button8 has no shortcut of its own, because Esc is handled in FormKeyDown. The other keys
    // must match the hint text in RzStatusBar1.
    const kit::ToolRow tools =
        kit::toolButtons(*list, {
                                    {u"Button1", u"添加会员", Qt::Key_F2, [this] { AddMember(); }},
                                    {u"Button2", u"修改会员", Qt::Key_F3, [this] { EditMember(); }},
                                    {u"Button3", u"删除会员", Qt::Key_F4, [this] { DeleteMember(); }},
                                    {u"Button4", u"会员交费", Qt::Key_F5, [this] { TopUp(); }},
                                    {u"Button5", u"导出会员", Qt::Key_F6, [this] { ExportMembers(); }},
                                    {u"Button6", u"导入会员", Qt::Key_F7, [this] { ImportMembers(); }},
                                    {u"Button7", u"打印", Qt::Key_F8, [this] { PrintMembers(); }},
                                    {u"Button8", u"退出", {}, [this] { close(); }},
                                });
    for (QPushButton *b : tools.buttons) {
        // Buttons without a shortcut are skipped, so they get no tooltip with an empty key name.
        if (!b->shortcut().isEmpty()) {
            b->setToolTip(u"快捷键是："_s + b->shortcut().toString());
        }
    }
    AdvEdit1 = members::searchField(list, u"AdvEdit1"_s);
    AdvComboBox1 = new QComboBox(list);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox2 = new QComboBox(list);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    CheckBox1 = new QCheckBox(u"显示禁用会员"_s, list);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    BitBtn1 = members::queryButton(list, u"BitBtn1"_s);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"会员编号或姓名："_s, list));
    filters->addWidget(AdvEdit1);
    filters->addWidget(new QLabel(u"会员类型："_s, list));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(new QLabel(u"所属分店："_s, list));
    filters->addWidget(AdvComboBox2);
    filters->addWidget(CheckBox1);
    filters->addWidget(BitBtn1);
    filters->addStretch();
    CDS_Hyxx.setObjectName(u"CDS_Hyxx"_s);
    grids::GridColumn state = kit::tickColumn(u"M_State"_s, u"会员状态"_s, 60);
    state.alignment = Qt::AlignCenter;
    DBGridEh1 = kit::grid(
        list, u"DBGridEh1"_s, &CDS_Hyxx,
        {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
         kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80)),
         kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90), kit::textColumn(u"M_Type"_s, u"会员类型"_s, 80),
         kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
         kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), state, kit::textColumn(u"Add_RQ"_s, u"加入日期"_s, 80),
         kit::textColumn(u"M_Sex"_s, u"性别"_s, 40), kit::textColumn(u"M_Birthday"_s, u"会员生日"_s, 70),
         kit::textColumn(u"End_Data"_s, u"到期日期"_s, 80), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 100),
         kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 120), kit::textColumn(u"M_Address"_s, u"联系地址"_s, 150),
         kit::textColumn(u"M_Bz"_s, u"备注"_s, 120)});
    // A double click takes the same path as the button, so the empty-list and rights checks in
    // EditMember apply here too.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Member::EditMember);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view this position is relative to the viewport, not to the grid's frame,
    // hence the viewport in the mapping below. The menu lives on the stack, which works because
    // exec returns only after it has closed.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(u"添加会员"_s, this, &TF_Member::AddMember);
        menu.addAction(u"修改会员"_s, this, &TF_Member::EditMember);
        menu.addAction(u"删除会员"_s, this, &TF_Member::DeleteMember);
        menu.addAction(u"会员换卡"_s, this, &TF_Member::ChangeCard);
        menu.addAction(u"积分增加"_s, this, [this] { ChangePoints(false); });
        menu.addAction(u"积分减少"_s, this, [this] { ChangePoints(true); });
        menu.addAction(u"导出会员"_s, this, &TF_Member::ExportMembers);
        menu.addAction(u"打印"_s, this, &TF_Member::PrintMembers);
        menu.exec(DBGridEh1->viewport()->mapToGlobal(at));
    });
    auto *listLayout = new QVBoxLayout(list);
    listLayout->addLayout(tools.layout);
    listLayout->addLayout(filters);
    listLayout->addWidget(DBGridEh1, 1);
    PageControl1->addTab(list, u"会员信息"_s);

    // Page 1: the top-ups.
    auto *topUps = new QWidget(PageControl1);
    // The range starts as the first of this month up to today. The constructor runs no query for
    // this page, so its grid stays empty until the user asks for one.
    DateTimePicker1 = dateEdit(topUps, u"DateTimePicker1"_s, monthStart);
    DateTimePicker2 = dateEdit(topUps, u"DateTimePicker2"_s, today);
    AdvEdit2 = members::searchField(topUps, u"AdvEdit2"_s);
    BitBtn2 = members::queryButton(topUps, u"BitBtn2"_s);
    CDS_Czjl.setObjectName(u"CDS_Czjl"_s);
    DBGridEh2 =
        kit::grid(topUps, u"DBGridEh2"_s, &CDS_Czjl,
                  {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80)),
                   kit::textColumn(u"M_DataTime"_s, u"交费日期"_s, 140),
                   kit::moneyColumn(u"M_M_Money"_s, u"交费金额"_s), kit::moneyColumn(u"M_Yh_Money"_s, u"优惠金额"_s),
                   kit::moneyColumn(u"zje"_s, u"实际存入"_s), kit::textColumn(u"Settlement"_s, u"收款账户"_s, 90),
                   kit::textColumn(u"U_Name"_s, u"操作员"_s, 70), kit::textColumn(u"M_M_bz"_s, u"备注"_s, 160)});
    const kit::ToolRow topUpTools = kit::toolButtons(
        *topUps, {
                     {u"Button9", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh2); }},
                     {u"Button10", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh2, u"会员交费记录"_s); }},
                 });
    auto *topUpMenu = new QMenu(topUps);
    topUpMenu->setObjectName(u"PopupMenu2"_s);
    // The reprint works from the current row of CDS_Czjl, so the menu belongs to this grid alone.
    topUpMenu->addAction(u"补打小票"_s, this, &TF_Member::ReprintTopUp);
    kit::popupMenuOn(DBGridEh2, topUpMenu);
    auto *topUpLayout = new QVBoxLayout(topUps);
    QHBoxLayout *topUpRow = recordsRow(topUps, DateTimePicker1, DateTimePicker2, AdvEdit2, BitBtn2);
    topUpRow->addLayout(topUpTools.layout);
    topUpLayout->addLayout(topUpRow);
    topUpLayout->addWidget(DBGridEh2, 1);
    PageControl1->addTab(topUps, u"会员交费记录"_s);

    // Page 2: the points records.
    auto *points = new QWidget(PageControl1);
    DateTimePicker3 = dateEdit(points, u"DateTimePicker3"_s, monthStart);
    DateTimePicker4 = dateEdit(points, u"DateTimePicker4"_s, today);
    AdvEdit3 = members::searchField(points, u"AdvEdit3"_s);
    BitBtn3 = members::queryButton(points, u"BitBtn3"_s);
    CDS_Jfjl.setObjectName(u"CDS_Jfjl"_s);
    grids::GridColumn change = kit::textColumn(u"Integral"_s, u"积分变动"_s, 70);
    // The footer adds up the changes in the rows on show, with raised and lowered points in one
    // sum.
    change.footer = grids::FooterKind::Sum;
    DBGridEh3 = kit::grid(
        points, u"DBGridEh3"_s, &CDS_Jfjl,
        {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
         kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80)), kit::textColumn(u"Date_Time"_s, u"日期"_s, 140),
         change, kit::textColumn(u"U_Name"_s, u"操作员"_s, 70), kit::textColumn(u"Integral_bz"_s, u"备注"_s, 180)});
    const kit::ToolRow pointTools = kit::toolButtons(
        *points, {
                     {u"Button11", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh3); }},
                     {u"Button12", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh3, u"会员积分记录"_s); }},
                 });
    auto *pointLayout = new QVBoxLayout(points);
    QHBoxLayout *pointRow = recordsRow(points, DateTimePicker3, DateTimePicker4, AdvEdit3, BitBtn3);
    pointRow->addLayout(pointTools.layout);
    pointLayout->addLayout(pointRow);
    pointLayout->addWidget(DBGridEh3, 1);
    PageControl1->addTab(points, u"会员积分记录"_s);

    // Page 3: the member types.
    auto *types = new QWidget(PageControl1);
    // The points scheme page uses this same dataset, so a change to the types here reaches the
    // list that panel works on.
    CDS_hylx.setObjectName(u"CDS_hylx"_s);
    DBGridEh4 = members::memberTypeGrid(types, &CDS_hylx);
    DBGridEh4->setObjectName(u"DBGridEh4"_s);
    // Wraps an action so that the right is checked at each click, not once when the screen is
    // built. The action is copied into the returned function, which outlives this call.
    auto whenAllowed = [](auto action) {
        return [action] {
            if (core::checkRight(membersGroup, typesRight)) {
                action();
            }
        };
    };
    const kit::ToolRow typeTools = kit::toolButtons(*types, {
                                                                {u"Button13", u"添加", {}, whenAllowed([this] {
                                                                     // When the helper reports a change, the type filter
                                                                     // on the first page is refilled, since it keeps its
                                                                     // own copy of the type names.
                                                                     if (members::addType(this, CDS_hylx)) {
                                                                         loadTypeFilter();
                                                                     }
                                                                 })},
                                                                {u"Button14", u"修改", {}, whenAllowed([this] {
                                                                     if (members::changeType(this, CDS_hylx)) {
                                                                         loadTypeFilter();
                                                                     }
                                                                 })},
                                                                {u"Button15", u"删除", {}, whenAllowed([this] {
                                                                     if (members::deleteType(CDS_hylx)) {
                                                                         loadTypeFilter();
                                                                     }
                                                                 })},
                                                            });
    auto *typeHalf = new QVBoxLayout;
    typeHalf->addLayout(typeTools.layout);
    typeHalf->addWidget(DBGridEh4, 1);
    CDS_hyczyh.setObjectName(u"CDS_hyczyh"_s);
    DBGridEh5 = kit::grid(types, u"DBGridEh5"_s, &CDS_hyczyh,
                          {kit::textColumn(u"mc"_s, u"优惠名称"_s, 110), kit::moneyColumn(u"czje"_s, u"储值金额"_s),
                           kit::moneyColumn(u"yhje"_s, u"赠送金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 200)});
    // Works like whenAllowed, but with the top-up right, because these tiers set the bonus given
    // on a top-up.
    auto tierAllowed = [](auto action) {
        return [action] {
            if (core::checkRight(membersGroup, topUpRight)) {
                action();
            }
        };
    };
    const kit::ToolRow tierTools =
        kit::toolButtons(*types, {
                                     {u"Button16", u"添加", {}, tierAllowed([this] { AddTier(); })},
                                     {u"Button17", u"修改", {}, tierAllowed([this] { EditTier(); })},
                                     {u"Button18", u"删除", {}, tierAllowed([this] { DeleteTier(); })},
                                 });
    auto *tierHalf = new QVBoxLayout;
    tierHalf->addLayout(tierTools.layout);
    tierHalf->addWidget(DBGridEh5, 1);
    auto *typeLayout = new QHBoxLayout(types);
    typeLayout->addLayout(typeHalf, 3);
    typeLayout->addLayout(tierHalf, 2);
    PageControl1->addTab(types, u"会员类型及储值优惠"_s);

    // Page 4: the points scheme, on the types page's list.
    auto *scheme = new QWidget(PageControl1);
    // The panel is handed the shared type dataset here while it is still empty; its load call
    // comes further down, after the types have been selected.
    Panel_jf = new members::PointsSchemePanel(members::PointsSchemePanel::Host::MembersScreen, CDS_hylx, scheme);
    connect(Panel_jf, &members::PointsSchemePanel::closeRequested, this, &QWidget::close);
    auto *schemeLayout = new QVBoxLayout(scheme);
    schemeLayout->addWidget(Panel_jf);
    PageControl1->addTab(scheme, u"会员积分方案"_s);

    // Page 5: the card settings, docked.
    auto *cards = new QWidget(PageControl1);
    F_ic = new TF_ic;
    F_ic->dockInto(cards);
    PageControl1->addTab(cards, u"会员IC卡设置"_s);

    // The reader setting only chooses the hint text, which names F12 when a reader is switched on.
    // It is read once, so a later change shows when the screen is next opened.
    const bool reader = core::readIcSettings(icSettingsFile()).ICzt;
    RzStatusBar1 = new QLabel(reader ? u"  F2-添加会员 F3-修改会员 F4-删除会员 F5-会员交费 F6-导出会员 F7-导入会员 "
                                       "F8-打印  F12-读IC卡 Esc-退出"_s
                                     : u"  F2-添加会员 F3-修改会员 F4-删除会员 F5-会员交费 F6-导出会员 F7-导入会员 "
                                       "F8-打印 Esc-退出"_s,
                              this);
    RzStatusBar1->setObjectName(u"RzStatusBar1"_s);
    RzStatusBar1->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(RzStatusBar1);
    U_Public::SetDBGrid(this);
    // These two come after SetDBGrid so that they have the last word on this grid. Whole rows and
    // extended selection are what selectedCards relies on for deleting several members at once.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    U_Public::Load_Chain(AdvComboBox2, FD_id);
    AdvComboBox2->insertItem(0, allBranches);
    // The list gets an extra first entry, so the ids get an empty one to keep both in step. With
    // two branches the combo holds 所有分店, A, B and FD_id holds empty, id of A, id of B, so combo
    // index 2 finds the id of B.
    FD_id.prepend(QString());
    AdvComboBox2->setCurrentIndex(0);
    // The types must be in CDS_hylx before Panel_jf->load() runs, as the panel works on this
    // dataset.
    U_Public::Select_SQL(members::memberTypesSql(), CDS_hylx);
    // 0 stands for no particular tier, which puts the cursor on the last one.
    loadTiers(0);
    loadTypeFilter();
    Panel_jf->load();
    grids::restoreGridLayouts(*this);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Member::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Member::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Member::BitBtn1Click);
    connect(AdvComboBox1, &QComboBox::activated, this, &TF_Member::BitBtn1Click);
    connect(AdvComboBox2, &QComboBox::activated, this, &TF_Member::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Member::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_Member::BitBtn3Click);
    // Fills the member list at once; the two record pages wait for their own query buttons.
    BitBtn1Click();
}

// Refills the type filter after a change to the types and keeps the user's choice where it can.
// The choice is remembered by its text, as positions may shift on reloading. A type that was
// renamed or deleted is no longer found, and the filter falls back to index 0. Setting the index
// from code does not emit activated, so this does not query the members again.
void TF_Member::loadTypeFilter()
{
    const QString chosen = AdvComboBox1->currentText();
    U_Public::Load_Hylx(AdvComboBox1);
    AdvComboBox1->insertItem(0, allTypes);
    const int at = AdvComboBox1->findText(chosen);
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : 0);
}

// Collects the filters of the first page and reloads the member list. Other methods call it after
// a change, so the list they refresh still follows what the user has set.
void TF_Member::BitBtn1Click()
{
    const core::WaitCursor wait;
    members::MemberFilter filter;
    filter.text = AdvEdit1->text();
    filter.type = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    const int branch = AdvComboBox2->currentIndex();
    // An empty id means no branch filter. The upper bound guards against a combo with more entries
    // than ids; with three ids, index 3 gives an empty id instead of reading past the end.
    filter.branchId = branch > 0 && branch < FD_id.size() ? FD_id[branch] : QString();
    filter.withDisabled = CheckBox1->isChecked();
    U_Public::Select_SQL(members::membersSql(filter), CDS_Hyxx);
}

void TF_Member::BitBtn2Click()
{
    const core::WaitCursor wait;
    // The two dates go in as yyyy-MM-dd text, and the branch of this client is passed along with
    // the search text.
    U_Public::Select_SQL(members::topUpsSql(DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                            DateTimePicker2->date().toString(u"yyyy-MM-dd"_s), AdvEdit2->text(),
                                            U_Public::Chain_ID),
                         CDS_Czjl);
}

void TF_Member::BitBtn3Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(members::pointsSql(DateTimePicker3->date().toString(u"yyyy-MM-dd"_s),
                                            DateTimePicker4->date().toString(u"yyyy-MM-dd"_s), AdvEdit3->text()),
                         CDS_Jfjl);
}

// Reloads the list and puts the cursor back on a card, because the reload replaces the rows. The
// result of Locate is not used: after an edit the member may no longer match the filters, and that
// is not an error.
void TF_Member::relocate(const QString &card)
{
    BitBtn1Click();
    CDS_Hyxx.Locate({u"M_ID"_s}, {card}, {});
}

// The list is reloaded whether or not the editor was accepted, and the cursor then goes to the
// last row.
void TF_Member::AddMember()
{
    if (!core::checkRight(membersGroup, addRight)) {
        return;
    }
    TF_MemberBasic editor(this);
    core::dialogs().exec(editor);
    BitBtn1Click();
    CDS_Hyxx.Last();
}

void TF_Member::EditMember()
{
    // The empty check comes first, so the right is not asked for when there is nothing to edit.
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, editRight)) {
        return;
    }
    TF_MemberBasic editor(this);
    editor.modify(CDS_Hyxx);
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        // The number is taken from the editor and not from the old row, so the list looks for the
        // number as it stood when the editor closed. It is trimmed so that stray spaces do not
        // spoil the search.
        relocate(editor.AdvEdit1->text().trimmed());
    }
}

// Gives the card numbers of the selected grid rows, or that of the current record when nothing is
// selected. The list is empty if the data has no M_ID column or there is no current record.
QStringList TF_Member::selectedCards() const
{
    QStringList cards;
    const DataPacket &rows = CDS_Hyxx.packet();
    const int column = rows.fieldIndex(u"M_ID");
    const std::vector<int> &visible = CDS_Hyxx.visibleRows();
    if (column < 0) {
        return cards;
    }
    for (const QModelIndex &index : DBGridEh1->selectionModel()->selectedRows()) {
        // A grid row is a position among the visible rows, not in the packet, so it is translated
        // first. If the visible rows are 0, 3 and 5, grid row 1 is packet row 3. The range check
        // covers a selection that no longer fits the data.
        if (index.row() >= 0 && size_t(index.row()) < visible.size()) {
            cards << rows.text(visible[size_t(index.row())], column);
        }
    }
    if (cards.isEmpty() && CDS_Hyxx.currentRow() >= 0) {
        cards << rows.text(CDS_Hyxx.currentRow(), column);
    }
    return cards;
}

// Asks once for the whole selection, then deletes either one member or a list. The question names
// the number of cards, so the selection is read before it is shown.
void TF_Member::DeleteMember()
{
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, deleteRight)) {
        return;
    }
    const QStringList cards = selectedCards();
    if (!core::dialogs().ask(u"是否要删除选中的[%1]条会员信息?"_s.arg(cards.size()), u"系统提示"_s)) {
        return;
    }
    const core::WaitCursor wait;
    if (cards.size() <= 1) {
        const QString card = CDS_Hyxx.FieldByName(u"M_ID").asString();
        if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Delete_hyxx(U_Public::Client_Database, U_Public::Result_Str, card);
            })) {
            // After a single deletion only the local row is removed, which saves a query and keeps
            // the user's place in the list.
            CDS_Hyxx.Delete();
        }
        return;
    }
    // Several cards go to the server as one packet in one call. The local rows are not removed one
    // by one; the list is reloaded once the call has succeeded.
    const VariantValue list = members::cardListPacket(cards);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Hyxx_Pl(U_Public::Client_Database, U_Public::Result_Str, list);
        })) {
        BitBtn1Click();
    }
}

void TF_Member::ChangeCard()
{
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, cardRight)) {
        return;
    }
    TF_M_Change dialog(this);
    dialog.showMember(CDS_Hyxx.FieldByName(u"M_ID").asString(), CDS_Hyxx.FieldByName(u"M_Name").asString(),
                      CDS_Hyxx.FieldByName(u"M_Money").asFloat(), CDS_Hyxx.FieldByName(u"M_Integral").asInteger());
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // The member is now stored under the new number, so the search uses that one. It is
        // trimmed just as the dialog trims it before sending, and the dialog object is still alive
        // here to be read.
        relocate(dialog.Edit2->text().trimmed());
    }
}

void TF_Member::ChangePoints(bool lowering)
{
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, pointsRight)) {
        return;
    }
    // The number is copied before the change, because relocate reloads the dataset and the current
    // row may then be another member.
    const QString card = CDS_Hyxx.FieldByName(u"M_ID").asString();
    if (members::changeMemberPoints(this, CDS_Hyxx, lowering)) {
        relocate(card);
    }
}

void TF_Member::TopUp()
{
    if (CDS_Hyxx.IsEmpty() || !core::checkRight(membersGroup, topUpRight)) {
        return;
    }
    const QString card = CDS_Hyxx.FieldByName(u"M_ID").asString();
    // The top-up gets a copy of what the row shows, with the balance as text in two decimals: 80
    // becomes "80.00".
    const member_money::MemberOnShow shown{
        card, CDS_Hyxx.FieldByName(u"M_Name").asString(), CDS_Hyxx.FieldByName(u"M_Type").asString(),
        QString::number(CDS_Hyxx.FieldByName(u"M_Money").asFloat(), 'f', 2), CDS_Hyxx.FieldByName(u"M_Tel").asString()};
    if (member_money::topUpCard(shown)) {
        relocate(card);
    }
}

// Reloads the bonus tiers and chooses the current one. With an id the cursor goes to that tier;
// with 0, or an id that is not found, it goes to the last. A failed query or an empty result ends
// the method before any cursor move.
void TF_Member::loadTiers(qint64 id)
{
    if (!U_Public::Select_SQL(members::bonusTiersQuery(), CDS_hyczyh) || CDS_hyczyh.IsEmpty()) {
        return;
    }
    if (id == 0 || !CDS_hyczyh.Locate({u"id"_s}, {id})) {
        // Record numbers count from 1, so with four tiers this sets record 4, the last.
        CDS_hyczyh.setRecNo(CDS_hyczyh.RecordCount());
    }
}

// The right is checked by the tierAllowed wrapper on the button and not in here, which also holds
// for EditTier and DeleteTier. A new caller of these methods has to make that check itself.
void TF_Member::AddTier()
{
    TF_hyczyh editor(this);
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        loadTiers(0);
    }
}

void TF_Member::EditTier()
{
    if (CDS_hyczyh.IsEmpty()) {
        return;
    }
    // The id is kept from before the dialog, so the same tier can be found again once the reload
    // has replaced the rows.
    const qint64 id = CDS_hyczyh.FieldByName(u"id").asInteger();
    TF_hyczyh editor(this);
    editor.showTier({id, CDS_hyczyh.FieldByName(u"mc").asString(), CDS_hyczyh.FieldByName(u"czje").asCurrency(),
                     CDS_hyczyh.FieldByName(u"yhje").asCurrency()});
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        loadTiers(id);
    }
}

void TF_Member::DeleteTier()
{
    // On an empty list the first test already decides, so the question is not shown.
    if (CDS_hyczyh.IsEmpty() || !core::dialogs().ask(u"是否要删除该储值优惠?"_s, u"系统提示"_s)) {
        return;
    }
    // The tiers are reloaded only if the statement succeeded. The deleted id cannot be found any
    // more, so the cursor goes to the last tier.
    if (U_Public::Exec_SQL(members::bonusTierDeleteSql(CDS_hyczyh.FieldByName(u"id").asInteger()))) {
        loadTiers(0);
    }
}

// The grids are child widgets and are destroyed only after this body, in the base class
// destructors, so their layouts can still be read here.
TF_Member::~TF_Member()
{
    grids::saveGridLayouts(*this);
}

// Builds the receipt from the chosen record row alone, without asking the server again, so it
// shows the amounts, time and operator of that record.
void TF_Member::ReprintTopUp()
{
    if (CDS_Czjl.IsEmpty()) {
        return;
    }
    U_Record::TPrint_Hycz r;
    r.hykh = CDS_Czjl.FieldByName(u"M_ID").asString();
    r.hymc = CDS_Czjl.FieldByName(u"M_Name").asString();
    r.rq = CDS_Czjl.FieldByName(u"M_DataTime").asString();
    r.czje = CDS_Czjl.FieldByName(u"M_M_Money").asCurrency();
    r.yhje = CDS_Czjl.FieldByName(u"M_Yh_Money").asCurrency();
    r.czy = CDS_Czjl.FieldByName(u"U_Name").asString();
    r.fkfs = CDS_Czjl.FieldByName(u"Settlement").asString();
    r.bz = CDS_Czjl.FieldByName(u"M_M_bz").asString();
    const receipt::ReceiptResult printed =
        U_Print::Print_hycz(r, core::IniFile(u"SysSetup.ini"_s).path(), U_Print::receiptSpooler());
    // A receipt that could not go out is said so rather than passed over.
    if (printed.outcome == receipt::ReceiptOutcome::Failed ||
        printed.outcome == receipt::ReceiptOutcome::PrinterUnavailable) {
        core::dialogs().inform(printed.error);
    }
}

void TF_Member::ExportMembers()
{
    if (core::checkRight(membersGroup, listRight)) {
        U_Public::SaveExcel(DBGridEh1);
    }
}

// The list is reloaded however the dialog ends, since each row is saved on its own and some may be
// stored even if the import was broken off.
void TF_Member::ImportMembers()
{
    if (!core::checkRight(membersGroup, listRight)) {
        return;
    }
    TF_M_InputMerber_New import(this);
    core::dialogs().exec(import);
    BitBtn1Click();
}

void TF_Member::PrintMembers()
{
    if (core::checkRight(membersGroup, listRight)) {
        U_Public::PrintGrid(DBGridEh1, u"会员信息"_s);
    }
}

// Handles the two keys that belong to no button: Esc closes the screen, and F12 reads a card into
// the search field of the page on show.
void TF_Member::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Only pages 0 to 2 have a search field and a query button. The limit also keeps the page
    // number inside the two arrays below, so a page inserted among the first three needs a
    // matching entry in both.
    if (event->key() == Qt::Key_F12 && PageControl1->currentIndex() <= 2) {
        QLineEdit *fields[] = {AdvEdit1, AdvEdit2, AdvEdit3};
        QPushButton *queries[] = {BitBtn1, BitBtn2, BitBtn3};
        const int page = PageControl1->currentIndex();
        // The query runs only when the card was read. On page 1, for example, the read goes to
        // AdvEdit2 and BitBtn2 then queries the top-ups.
        if (U_Public::Read_IC(fields[page], icSettingsFile())) {
            queries[page]->click();
        }
    }
}
