/*
 * Builds a screen that lists the events of one counterparty side, suppliers or customers, and lets
 * the user narrow them by days, party and event type. The side is fixed at construction and
 * decides column sets, captions, query text and bill previews. BitBtn1Click turns the filter row
 * into SQL and fills m_events, whose current row ViewBillClick opens. A floating picker panel
 * works on a second dataset, m_parties, which searchParties and showCategory both refill. Choosing
 * a row there copies the party's name into the search field and runs the event query again, so the
 * field's text is the only link between picker and event list.
 */
#include "reports/event_tracking_screen.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "printing/U_Print.h"
#include "reports/screen_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

bool supplier(Counterparty side)
{
    return side == Counterparty::Supplier;
}

// Both sides share one column order and differ in five places: party name, amount due, amount paid
// and the captions that go with them. The order matters, because the constructor freezes the
// leading two columns by position.
QList<grids::GridColumn> eventColumns(Counterparty side)
{
    const bool s = supplier(side);
    return {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
            kit::textColumn(u"sjlx"_s, u"事件类型"_s, 70),
            kit::counted(kit::textColumn(u"Date_Time"_s, u"发生日期"_s, 140)),
            kit::textColumn(s ? u"Provide_Name"_s : u"C_Name"_s, s ? u"供货商名称"_s : u"客户名称"_s, 160),
            kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
            kit::moneyColumn(s ? u"YF_je"_s : u"YS_je"_s, s ? u"应付金额"_s : u"应收金额"_s),
            kit::moneyColumn(s ? u"SF_je"_s : u"SS_je"_s, s ? u"实付金额"_s : u"实收金额"_s),
            kit::moneyColumn(u"YH_je"_s, u"优惠金额"_s),
            kit::moneyColumn(u"yfk_je"_s, u"预付款扣除"_s),
            kit::moneyColumn(u"qk"_s, u"欠款金额"_s),
            kit::textColumn(u"Settlement"_s, s ? u"付款方式"_s : u"收款方式"_s, 70),
            kit::textColumn(u"sm"_s, u"备注"_s, 150)};
}

// The two sides' party rows use different field names, so each gets its own list. The name field
// of each, Provide_Name or mc, is also what choosePartyClick reads; renaming one means changing
// both places.
QList<grids::GridColumn> partyColumns(Counterparty side)
{
    if (supplier(side)) {
        return {kit::labelled(kit::textColumn(u"Provide_id"_s, u"供货商编号"_s)),
                kit::counted(kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 160)),
                kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s, 70),
                kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s),
                kit::textColumn(u"Provide_Address"_s, u"联系地址"_s, 160),
                kit::tickColumn(u"mr"_s, u"默认供货商"_s, 70),
                kit::tickColumn(u"Provide_Stop"_s, u"是否禁用"_s, 60),
                kit::textColumn(u"Provide_BZ"_s, u"备注"_s, 120)};
    }
    return {kit::labelled(kit::textColumn(u"id"_s, u"编号"_s)), kit::counted(kit::textColumn(u"mc"_s, u"名称"_s, 160)),
            kit::textColumn(u"lx"_s, u"类型"_s, 50), kit::textColumn(u"dh"_s, u"联系电话"_s),
            kit::textColumn(u"dz"_s, u"联系地址"_s, 160)};
}

} // namespace

EventTrackingScreen::EventTrackingScreen(Counterparty side, QWidget *parent)
    : ReportTab(GridLayouts::Kept, parent), m_side(side)
{
    const bool s = supplier(side);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {{u"Button1", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                                 {u"Button2", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                                 {u"Button3", u"查看单据", {}, [this] { ViewBillClick(); }},
                                 {u"Button4", u"退出", {}, [this] { close(); }}});
    // Paired with the tool buttons by index, so the list must keep the buttons' order and not
    // outgrow them: the third key, F4, belongs to the bill preview.
    const QStringList keys{u"F2"_s, u"F3"_s, u"F4"_s, u"Esc"_s};
    for (int i = 0; i < keys.size(); ++i) {
        tools.buttons[i]->setToolTip(u"快捷键是："_s + keys[i]);
    }

    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    // The day handed over is the first of the current month: opened on 17 May, it is 1 May.
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1));
    AdvEditBtn1 = searchField(this, u"AdvEditBtn1"_s,
                              s ? u"可以输入供货商编号、名称、简码查询"_s : u"可以输入客户编号、名称、简码查询"_s);
    // Lets eventFilter see Enter, Up and Down before the line edit handles them.
    AdvEditBtn1->installEventFilter(this);
    Button_Party = new QPushButton(u">"_s, this);
    Button_Party->setObjectName(u"Button_Party"_s);
    Button_Party->setFixedWidth(24);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    // The position in this list, not the text, goes into the query's filter, so the entries must
    // stay in this order, with "all events" at 0.
    AdvComboBox1->addItems(s ? QStringList{u"所有事件"_s, u"进货事件"_s, u"退货事件"_s, u"付款事件"_s}
                             : QStringList{u"所有事件"_s, u"销售事件"_s, u"退货事件"_s, u"收款事件"_s});
    addFilter(dates.row, s ? u"供货商名称："_s : u"客户名称："_s, AdvEditBtn1);
    dates.row->addWidget(Button_Party);
    addFilter(dates.row, u"事件类型："_s, AdvComboBox1);
    endFilterRow(dates.row, BitBtn1);

    m_events.setObjectName(s ? u"CDS_DJ"_s : u"CDS"_s);
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &m_events, eventColumns(side));
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack, which works because exec blocks until it is closed. The point
    // arrives in the viewport's coordinates, hence the mapping through viewport() and not the grid
    // itself.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(DBGridEh1);
        menu.addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
        menu.addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
        menu.addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
        menu.addAction(u"查看单据"_s, this, [this] { ViewBillClick(); });
        menu.exec(DBGridEh1->viewport()->mapToGlobal(at));
    });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { ViewBillClick(); });

    // The panel is a child of the screen but never joins the main layout, so it can float over the
    // event grid. That is why it needs its own filled background, an explicit size, and a move and
    // raise whenever it opens.
    Panel_Party = new QFrame(this);
    Panel_Party->setObjectName(u"Panel_Party"_s);
    Panel_Party->setFrameShape(QFrame::Box);
    Panel_Party->setAutoFillBackground(true);
    m_parties.setObjectName(s ? u"CDS_Ghs"_s : u"CDS_kh"_s);
    DBGridEh6 = kit::grid(Panel_Party, u"DBGridEh6"_s, &m_parties, partyColumns(side));
    DBGridEh6->installEventFilter(this);
    RzTreeView1 = new QTreeWidget(Panel_Party);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setMaximumWidth(180);
    s ? U_Public::LoadTree_Ghslx(RzTreeView1) : U_Public::LoadTree_Khlx(RzTreeView1);
    // An empty category tree has no first item to expand.
    if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
    }
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { showCategory(node); });
    connect(DBGridEh6, &QAbstractItemView::doubleClicked, this, &EventTrackingScreen::choosePartyClick);
    BitBtn_Choose = new QPushButton(u"选中"_s, Panel_Party);
    BitBtn_Choose->setObjectName(u"BitBtn_Choose"_s);
    BitBtn_Cancel = new QPushButton(u"取消"_s, Panel_Party);
    BitBtn_Cancel->setObjectName(u"BitBtn_Cancel"_s);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(BitBtn_Choose);
    panelButtons->addWidget(BitBtn_Cancel);
    auto *panelLayout = new QVBoxLayout(Panel_Party);
    auto *panelLists = new QHBoxLayout;
    panelLists->addWidget(RzTreeView1);
    panelLists->addWidget(DBGridEh6, 1);
    panelLayout->addLayout(panelLists, 1);
    panelLayout->addLayout(panelButtons);
    Panel_Party->resize(900, 320);
    // Without an explicit hide the panel would appear together with its parent.
    Panel_Party->hide();

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(dates.row);
    main->addWidget(DBGridEh1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &EventTrackingScreen::BitBtn1Click);
    // activated fires on the user's choice, even of the entry already selected, and not when code
    // changes the index.
    connect(AdvComboBox1, &QComboBox::activated, this, &EventTrackingScreen::BitBtn1Click);
    connect(Button_Party, &QPushButton::clicked, this, &EventTrackingScreen::showAllParties);
    connect(BitBtn_Choose, &QPushButton::clicked, this, &EventTrackingScreen::choosePartyClick);
    connect(BitBtn_Cancel, &QPushButton::clicked, Panel_Party, &QWidget::hide);

    U_Public::SetDBGrid(this);
}

void EventTrackingScreen::BitBtn1Click()
{
    const core::WaitCursor wait;
    EventFilter f{daysOf(dates), AdvComboBox1->currentIndex(), AdvEditBtn1->text()};
    U_Public::Select_SQL(eventsSql(m_side, f), m_events);
}

// Reached from the tool button, the context menu and a double click, so it must cope with an empty
// or unopened list itself. The routine is picked by the numeric Dj_zt, not by the event type text
// shown: 2 on the supplier side calls Print_Cgth_Cx, on the customer side Print_Xsth_Cx.
void EventTrackingScreen::ViewBillClick()
{
    if (!m_events.active() || m_events.IsEmpty()) {
        return;
    }
    const QString id = m_events.FieldByName(u"id").asString();
    const int kind = static_cast<int>(m_events.FieldByName(u"Dj_zt").asInteger());
    const bool s = supplier(m_side);
    switch (kind) {
    case 1:
        s ? U_Print::Print_Cgjh_Cx(id, true) : U_Print::Print_Xsck_Cx(id, true);
        break;
    case 2:
        s ? U_Print::Print_Cgth_Cx(id, true) : U_Print::Print_Xsth_Cx(id, true);
        break;
    case 3:
        s ? U_Print::Print_Ghsfkd_Cx(id) : U_Print::Print_Khskd_Cx(id);
        break;
    default:
        break;
    }
}

void EventTrackingScreen::searchParties(const QString &text)
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(partiesSql(m_side, text), m_parties);
}

// A null or top-level node leaves the code list empty, which puts no category into the query. For
// any other node the codes of the node itself and its descendants are gathered.
void EventTrackingScreen::showCategory(QTreeWidgetItem *node)
{
    QStringList codes;
    if (node && node->parent()) {
        for (QTreeWidgetItemIterator it(node); *it; ++it) {
            // The iterator runs on past the node's last descendant: stop at the first item outside.
            bool below = false;
            // Climbs from the visited item to the root looking for the node. With A holding B and
            // C, followed by its sibling D, the walk takes A, B and C; D's ancestors do not
            // include A, so it ends there.
            for (const QTreeWidgetItem *up = *it; up; up = up->parent()) {
                below = below || up == node;
            }
            if (!below) {
                break;
            }
            if (const TTree_NodeDate *data = SystemCell::nodeData(*it)) {
                codes << data->Num;
            }
        }
    }
    const core::WaitCursor wait;
    U_Public::Select_SQL(partiesSql(m_side, {}, codes), m_parties);
}

// Ignores whatever is typed in the party field, and loads the rows before the panel becomes
// visible.
void EventTrackingScreen::showAllParties()
{
    searchParties({});
    Panel_Party->move(dates.to->geometry().left(), 80);
    Panel_Party->show();
    Panel_Party->raise();
}

// With the panel closed, blank text means no party restriction and runs the event query at once.
// Otherwise the text is searched: one hit is chosen directly, and any other number opens the
// panel, even none. If the panel is already open, several hits move the focus to the list, so a
// second Enter picks the current row, while no hits leave the cursor in the field for retyping.
void EventTrackingScreen::partyEntered()
{
    const QString typed = AdvEditBtn1->text();
    if (!Panel_Party->isVisible() && typed.trimmed().isEmpty()) {
        BitBtn1Click();
        return;
    }
    searchParties(typed);
    // A dataset that did not open counts as no hits.
    const int hits = m_parties.active() ? m_parties.RecordCount() : 0;
    if (hits == 1) {
        choosePartyClick();
        return;
    }
    if (Panel_Party->isVisible()) {
        if (hits > 1) {
            DBGridEh6->setFocus();
        }
        return;
    }
    Panel_Party->move(dates.to->geometry().left(), 80);
    Panel_Party->show();
    Panel_Party->raise();
}

// With no rows it returns early and the panel stays open. The name must be set before
// BitBtn1Click, which reads the field.
void EventTrackingScreen::choosePartyClick()
{
    if (!m_parties.active() || m_parties.IsEmpty()) {
        return;
    }
    AdvEditBtn1->setText(m_parties.FieldByName(supplier(m_side) ? u"Provide_Name" : u"mc").asString());
    Panel_Party->hide();
    BitBtn1Click();
    // The focus may have been in the panel just hidden, so it goes back to the field.
    AdvEditBtn1->setFocus();
}

// Returning true swallows the key; everything not handled here goes on to the base class.
bool EventTrackingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return core::TabScreen::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == AdvEditBtn1) {
        if (enter) {
            partyEntered();
            return true;
        }
        // Moves the picker's current row while the cursor stays in the text field, so the user can
        // keep typing. With the panel hidden or empty the arrows keep their normal effect.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && Panel_Party->isVisible() && m_parties.active() &&
            !m_parties.IsEmpty()) {
            key == Qt::Key_Up ? m_parties.Prior() : m_parties.Next();
            return true;
        }
    } else if (watched == DBGridEh6 && enter) {
        choosePartyClick();
        return true;
    }
    return core::TabScreen::eventFilter(watched, event);
}

} // namespace reports
