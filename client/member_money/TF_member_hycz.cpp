/*
 * Builds the stored-value screen with three tabs, where filter fields feed an SQL builder and
 * Select_SQL puts the result into the dataset behind the tab's grid. On the payment tab the
 * current row of CDS_Hyxx is the shared state: it drives the package grid below and is the member
 * that the top-up, refund and package windows work on. After those windows, and after the
 * repayment one, data is loaded again only when the call reports success. Card reading and the
 * hubs' page choices depend on the tab order set in the constructor.
 */
#include "member_money/TF_member_hycz.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_packages.h"
#include "member_money/stored_value_queries.h"
#include "printing/U_Print_member.h"
#include "routines/U_Public_card.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int membersGroup = 8;
constexpr int moneyRight = 7;  // 会员储值管理
constexpr int exportRight = 6; // 导入导出打印会员
// The values double as tab indexes and as indexes into m_pages and into the field array in
// ReadCard, so a new or moved page has to change in all these places together.
enum Page { Payments, Repayments, Records };

const QString allTypes = u"所有类型"_s;
const QString allKinds = u"所有交费"_s;
const QString searchHint = u"可以输入会员编号、姓名、姓名简码进行查询"_s;

// The hint is set both as placeholder and as tooltip: the placeholder disappears once something is
// typed, the tooltip stays readable.
QLineEdit *searchField(QWidget *parent, const QString &name, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setToolTip(hint);
    e->setMinimumWidth(180);
    return e;
}

QPushButton *queryButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(u"查询"_s, parent);
    b->setObjectName(name);
    // Inside a dialog a push button would otherwise become a default button and react to Enter;
    // here Enter is handled by the search fields' returnPressed.
    b->setAutoDefault(false);
    return b;
}

// Index 0 is the "all types" entry and -1 means no selection; both give an empty string, which
// stands for no type filter. From index 1 on, the entry's text itself is the filter value.
QString chosenType(const QComboBox *box)
{
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

grids::GridColumn summed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Sum;
    return c;
}

Currency absolute(Currency amount)
{
    return amount < Currency() ? -amount : amount;
}

// A top-up or stored-value refund record as its receipt shows it: every amount as a positive value.
U_Record::THycz storedValueReceipt(ClientDataSet &r)
{
    // Reads from whatever row the dataset stands on and drops the sign, so the same code serves
    // top-ups and refunds.
    const auto money = [&r](const char16_t *field) { return absolute(r.FieldByName(field).asCurrency()); };
    U_Record::THycz receipt;
    receipt.hykh = r.FieldByName(u"Member_ID").asString();
    receipt.hymx = r.FieldByName(u"M_Name").asString();
    receipt.hylx = r.FieldByName(u"M_Type").asString();
    receipt.lxdh = r.FieldByName(u"M_Tel").asString();
    receipt.czrq = r.FieldByName(u"Date_Time").asString();
    receipt.czje = money(u"SS");
    // The sign is dropped after adding, not per field, so that opposite signs still offset each
    // other. With SS -80 and YH -20 this gives 100, while czje shows 80; with SS 100 and YH -10 it
    // gives 90, not 110.
    receipt.sjcr = absolute(r.FieldByName(u"SS").asCurrency() + r.FieldByName(u"YH").asCurrency());
    receipt.xj = money(u"xj");
    receipt.xyk = money(u"xyk");
    receipt.djq = money(u"djq");
    receipt.wx = money(u"wx");
    receipt.zfb = money(u"zfb");
    receipt.bz = r.FieldByName(u"NR").asString();
    receipt.u_name = r.FieldByName(u"U_Name").asString();
    return receipt;
}

} // namespace

// Creates the pages one after the other, each as toolbar, filter row and grid, and adds them to
// the tab widget at the end. No query is called directly here; the lists are filled through the
// query buttons, Enter, the filter callbacks or a card read.
TF_member_hycz::TF_member_hycz(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_member_hycz"_s);
    setWindowTitle(u"会员储值管理"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // Page "会员交费": the members and their usable package balances.
    auto *pay = new QWidget(PageControl1);
    const kit::ToolRow payTools = kit::toolButtons(*pay, {
                                                             {u"Button1", u"储值交费", {}, [this] { TopUp(false); }},
                                                             {u"Button2", u"储值退费", {}, [this] { TopUp(true); }},
                                                             {u"Button3", u"套餐交费", {}, [this] { SellPackage(); }},
                                                             {u"Button4", u"套餐退费", {}, [this] { RefundPackage(); }},
                                                             {u"Button5", u"导出", {}, [this] { ExportMembers(); }},
                                                             {u"Button6", u"打印", {}, [this] { PrintMembers(); }},
                                                             {u"Button7", u"退出", {}, [this] { close(); }},
                                                         });
    // The last argument is the callback that repeats the query, so a chosen type and the search
    // text are applied together, as with the button and Enter.
    AdvComboBox1 =
        kit::loadedFilterList(pay, u"AdvComboBox1"_s, allTypes, U_Public::Load_Hylx, [this] { QueryMembers(); });
    AdvEdit1 = searchField(pay, u"AdvEdit1"_s, searchHint);
    auto *query1 = queryButton(pay, u"BitBtn1"_s);
    connect(query1, &QPushButton::clicked, this, [this] { QueryMembers(); });
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { QueryMembers(); });
    auto *payFilter = new QHBoxLayout;
    payFilter->addWidget(new QLabel(u"会员类型："_s, pay));
    payFilter->addWidget(AdvComboBox1);
    payFilter->addWidget(new QLabel(u"会员编号或姓名："_s, pay));
    payFilter->addWidget(AdvEdit1);
    payFilter->addWidget(query1);
    payFilter->addStretch();
    CDS_Hyxx.setObjectName(u"CDS_Hyxx"_s);
    DBGridEh1 =
        kit::grid(pay, u"DBGridEh1"_s, &CDS_Hyxx,
                  {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 90)),
                   kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90), kit::textColumn(u"M_Type"_s, u"会员类型"_s, 90),
                   kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
                   kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110),
                   kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 140),
                   kit::textColumn(u"M_Address"_s, u"联系地址"_s, 180), kit::textColumn(u"M_Bz"_s, u"备注"_s, 150)},
                  2);
    // A double click takes the same path as the button, so the rights check inside TopUp applies
    // here too.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { TopUp(false); });
    // The package grid follows the current member through these two signals: one for a moved
    // cursor, one for a changed layout of the rows. Either one loads the packages again, so
    // memberChanged has to stay cheap enough to run on every step through the list.
    connect(&CDS_Hyxx, &ClientDataSet::cursorMoved, this, [this] { memberChanged(); });
    connect(&CDS_Hyxx, &ClientDataSet::layoutChanged, this, [this] { memberChanged(); });
    Label_tc = new QLabel(u"会员[]可用的服务项目或产品"_s, pay);
    Label_tc->setObjectName(u"Label_tc"_s);
    CDS_Tcxx.setObjectName(u"CDS_Tcxx"_s);
    // The two price columns are kept out of the footer sums because they are prices per unit, and
    // adding them over different items gives no useful figure. The line totals in zje are left as
    // a normal money column.
    DBGridEh2 =
        kit::grid(pay, u"DBGridEh2"_s, &CDS_Tcxx,
                  {kit::labelled(kit::textColumn(u"s_id"_s, u"项目编号"_s, 90)),
                   kit::counted(kit::textColumn(u"s_name"_s, u"项目名称"_s, 180)),
                   kit::unsummed(kit::moneyColumn(u"s_price"_s, u"原价"_s)),
                   kit::quantityColumn(u"Package_SYCS"_s, u"可用次数或数量"_s, 100),
                   kit::unsummed(kit::moneyColumn(u"Package_dj"_s, u"优惠价"_s)), kit::moneyColumn(u"zje"_s, u"合计"_s),
                   kit::textColumn(u"lx"_s, u"类型"_s, 60), kit::textColumn(u"bz"_s, u"备注"_s, 160)},
                  2);
    // One menu object serves both grids of this page. Its entries act on the members grid and its
    // current row, even when the menu was opened over the package grid.
    auto *payMenu = new QMenu(pay);
    payMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    payMenu->addAction(u"储值交费"_s, this, [this] { TopUp(false); });
    payMenu->addAction(u"储值退费"_s, this, [this] { TopUp(true); });
    payMenu->addAction(u"套餐交费"_s, this, &TF_member_hycz::SellPackage);
    payMenu->addAction(u"套餐退费"_s, this, &TF_member_hycz::RefundPackage);
    payMenu->addAction(u"导出"_s, this, &TF_member_hycz::ExportMembers);
    payMenu->addAction(u"打印"_s, this, &TF_member_hycz::PrintMembers);
    kit::popupMenuOn(DBGridEh1, payMenu);
    kit::popupMenuOn(DBGridEh2, payMenu);
    auto *payLayout = new QVBoxLayout(pay);
    payLayout->addLayout(payTools.layout);
    payLayout->addLayout(payFilter);
    // The stretch factors 3 and 2 share out the spare height: of 500 pixels about 300 go to the
    // members and 200 to their packages.
    payLayout->addWidget(DBGridEh1, 3);
    payLayout->addWidget(Label_tc);
    payLayout->addWidget(DBGridEh2, 2);

    // Page "会员还款": the members' debts.
    auto *repay = new QWidget(PageControl1);
    const kit::ToolRow repayTools = kit::toolButtons(
        *repay, {
                    {u"Button8", u"还款", {}, [this] { Repay(); }},
                    {u"Button9", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh3); }},
                    {u"Button10", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh3, u"会员还款"_s); }},
                    {u"Button11", u"退出", {}, [this] { close(); }},
                });
    AdvComboBox2 =
        kit::loadedFilterList(repay, u"AdvComboBox2"_s, allTypes, U_Public::Load_Hylx, [this] { QueryRepayments(); });
    AdvEdit2 = searchField(repay, u"AdvEdit2"_s, u"可以输入会员卡号、姓名、名称简码查询"_s);
    auto *query2 = queryButton(repay, u"BitBtn2"_s);
    connect(query2, &QPushButton::clicked, this, [this] { QueryRepayments(); });
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] { QueryRepayments(); });
    CheckBox1 = new QCheckBox(u"只显示欠款会员"_s, repay);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // clicked fires on a user's action and not when code calls setChecked, so setting the box from
    // code would not start a query.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { QueryRepayments(); });
    auto *repayFilter = new QHBoxLayout;
    repayFilter->addWidget(new QLabel(u"会员类型："_s, repay));
    repayFilter->addWidget(AdvComboBox2);
    repayFilter->addWidget(new QLabel(u"会员卡号或姓名："_s, repay));
    repayFilter->addWidget(AdvEdit2);
    repayFilter->addWidget(query2);
    repayFilter->addWidget(CheckBox1);
    repayFilter->addStretch();
    CDS_Hyhk.setObjectName(u"CDS_Hyhk"_s);
    // The card balance is excluded from the footer sums, which leaves totals for the due,
    // received, discounted and owed amounts.
    DBGridEh3 = kit::grid(
        repay, u"DBGridEh3"_s, &CDS_Hyhk,
        {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员卡号"_s, 90)),
         kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 90)),
         kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90), kit::textColumn(u"M_Type"_s, u"会员卡类型"_s, 90),
         kit::moneyColumn(u"Member_YS"_s, u"应收金额"_s), kit::moneyColumn(u"Member_SS"_s, u"实收金额"_s),
         kit::moneyColumn(u"Member_YH"_s, u"优惠金额"_s), kit::unsummed(kit::moneyColumn(u"M_Money"_s, u"卡内余额"_s)),
         kit::moneyColumn(u"qkje"_s, u"欠款金额"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110),
         kit::dateColumn(u"Add_RQ"_s, u"加入日期"_s, 90), kit::textColumn(u"M_bz"_s, u"备注"_s, 150)},
        2);
    auto *repayMenu = new QMenu(repay);
    repayMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    repayMenu->addAction(u"还    款"_s, this, &TF_member_hycz::Repay);
    repayMenu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh3, u"会员还款"_s); });
    repayMenu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh3); });
    repayMenu->addAction(u"欠款记录"_s)->setEnabled(false);
    repayMenu->addAction(u"查看交费记录"_s, this, &TF_member_hycz::Reprint);
    kit::popupMenuOn(DBGridEh3, repayMenu);
    auto *repayLayout = new QVBoxLayout(repay);
    repayLayout->addLayout(repayTools.layout);
    repayLayout->addLayout(repayFilter);
    repayLayout->addWidget(DBGridEh3, 1);

    // Page "会员储值查询": the payment records.
    auto *records = new QWidget(PageControl1);
    const kit::ToolRow recordTools = kit::toolButtons(
        *records, {
                      {u"Button12", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh4); }},
                      {u"Button13", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh4, u"会员储值查询"_s); }},
                      {u"Button14", u"退出", {}, [this] { close(); }},
                  });
    auto *query3 = queryButton(records, u"BitBtn3"_s);
    connect(query3, &QPushButton::clicked, this, [this] { QueryRecords(); });
    auto *recordFilter = new QHBoxLayout;
    // The query button is created before this call because dateRange takes it as an argument. The
    // two date fields it returns are kept as members, since QueryRecords reads its period from
    // them.
    const kit::DateRange dates = kit::dateRange(records, recordFilter, query3);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // The order of the names matters: QueryRecords turns the position in this list into the kind
    // number and never looks at the text.
    AdvComboBox3 = kit::filterList(records, u"AdvComboBox3"_s, allKinds, member_money::paymentKindNames(),
                                   [this] { QueryRecords(); });
    AdvEdit3 = searchField(records, u"AdvEdit3"_s, searchHint);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, [this] { QueryRecords(); });
    recordFilter->addWidget(new QLabel(u"交费类型："_s, records));
    recordFilter->addWidget(AdvComboBox3);
    recordFilter->addWidget(new QLabel(u"会员编号或姓名："_s, records));
    recordFilter->addWidget(AdvEdit3);
    recordFilter->addWidget(query3);
    recordFilter->addStretch();
    CDS_Hyjfjl.setObjectName(u"CDS_Hyjfjl"_s);
    DBGridEh4 =
        kit::grid(records, u"DBGridEh4"_s, &CDS_Hyjfjl,
                  {kit::labelled(kit::textColumn(u"Date_Time"_s, u"交费日期"_s, 140)),
                   kit::counted(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s, 90)),
                   kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80), kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90),
                   kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110), kit::textColumn(u"Fk_nr"_s, u"交费类型"_s, 90),
                   kit::moneyColumn(u"SS"_s, u"收款金额"_s), kit::moneyColumn(u"YH"_s, u"优惠金额"_s),
                   kit::moneyColumn(u"xj"_s, u"现金"_s), kit::moneyColumn(u"czk"_s, u"储值卡"_s),
                   kit::moneyColumn(u"xyk"_s, u"信用卡"_s), kit::moneyColumn(u"wx"_s, u"微信"_s),
                   kit::moneyColumn(u"zfb"_s, u"支付宝"_s), kit::moneyColumn(u"djq"_s, u"代金券"_s),
                   kit::textColumn(u"U_Name"_s, u"操作员"_s, 70), kit::textColumn(u"NR"_s, u"交费内容"_s, 200),
                   kit::textColumn(u"BZ"_s, u"备注"_s, 200)},
                  2);
    auto *recordMenu = new QMenu(records);
    recordMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh4); });
    recordMenu->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh4); });
    recordMenu->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh4, u"会员储值查询"_s); });
    recordMenu->addAction(u"补打小票"_s, this, &TF_member_hycz::Reprint);
    kit::popupMenuOn(DBGridEh4, recordMenu);
    auto *recordLayout = new QVBoxLayout(records);
    recordLayout->addLayout(recordTools.layout);
    recordLayout->addLayout(recordFilter);
    recordLayout->addWidget(DBGridEh4, 1);

    m_pages[Payments] = pay;
    m_pages[Repayments] = repay;
    m_pages[Records] = records;
    // The tabs must be added in the order of the Page enum, because setTabVisible, setCurrentIndex
    // and ReadCard address them by those numbers.
    PageControl1->addTab(pay, u"会员交费"_s);
    PageControl1->addTab(repay, u"会员还款"_s);
    PageControl1->addTab(records, u"会员储值查询"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    auto *cardKey = new QShortcut(QKeySequence(Qt::Key_F12), this, this, &TF_member_hycz::ReadCard);
    // Limits F12 to the time when the focus is inside this screen, so that another open screen
    // with its own F12 does not make the key ambiguous.
    cardKey->setContext(Qt::WidgetWithChildrenShortcut);
    U_Public::SetDBGrid(this);
    // Takes the whole screen as argument, so it comes last, when the grids exist and have their
    // names and default columns.
    grids::restoreGridLayouts(*this);
}

// The layouts are saved in the destructor body because the grids and their datasets still exist
// there. The dataset members are destroyed right after the body, and the child widgets later, by
// the QWidget base class.
TF_member_hycz::~TF_member_hycz()
{
    grids::saveGridLayouts(*this);
}

// Changes visibility only and leaves the current tab alone. The other two page choices call it
// first to start from a known state.
void TF_member_hycz::showAllPages()
{
    for (int p = Payments; p <= Records; ++p) {
        PageControl1->setTabVisible(p, true);
    }
}

void TF_member_hycz::hidePaymentPage()
{
    // The screen is reused between hubs, so an earlier choice has to be undone first. After
    // showQueryOnly, for example, the repayment tab is hidden and would stay so without this call.
    showAllPages();
    PageControl1->setTabVisible(Payments, false);
    PageControl1->setCurrentIndex(Repayments);
}

void TF_member_hycz::showQueryOnly()
{
    showAllPages();
    PageControl1->setTabVisible(Payments, false);
    PageControl1->setTabVisible(Repayments, false);
    // Selects the remaining page explicitly, so the result does not depend on which tab QTabWidget
    // moves to when the current one is hidden.
    PageControl1->setCurrentIndex(Records);
}

// Fills CDS_Hyxx from the type and the search text. The package grid is not touched here; it
// follows through the dataset's signals and memberChanged.
void TF_member_hycz::QueryMembers()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(member_money::storedValueMembersSql(AdvEdit1->text(), chosenType(AdvComboBox1)), CDS_Hyxx);
}

// Brings the label and the package grid in line with the current member. It runs on the dataset's
// signals and is also called directly after a package sale or refund, when the packages change
// without the cursor moving.
void TF_member_hycz::memberChanged()
{
    if (CDS_Hyxx.IsEmpty()) {
        Label_tc->setText(u"会员[]可用的服务项目或产品"_s);
        // Without this the packages of the member shown before would stay on screen below an empty
        // members list.
        CDS_Tcxx.emptyDataSet();
        return;
    }
    Label_tc->setText(u"会员["_s + CDS_Hyxx.FieldByName(u"M_Name").asString() + u"]可用的服务项目或产品"_s);
    U_Public::Select_Package_Hy(CDS_Hyxx.FieldByName(u"M_ID").asString(), CDS_Tcxx, false);
}

// The check box is passed to the SQL builder as a condition, so the restriction to debtors is part
// of the query and not a filter on rows already loaded.
void TF_member_hycz::QueryRepayments()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(
        member_money::repaymentMembersSql(AdvEdit2->text(), chosenType(AdvComboBox2), CheckBox1->isChecked()),
        CDS_Hyhk);
}

void TF_member_hycz::QueryRecords()
{
    const core::WaitCursor wait;
    member_money::PaymentRecordFilter f;
    // A fixed pattern keeps the date text independent of the regional settings of the computer.
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.text = AdvEdit3->text();
    // The "all" entry takes position 0, so the kind is the position less one: "all" gives -1 and
    // the first named kind gives 0.
    f.kind = AdvComboBox3->currentIndex() - 1;
    // The operator named admin gets an empty branch, every other operator the current Chain_ID, so
    // the records that can be seen depend on who is logged in.
    f.branchId = U_Public::U_Name == u"admin"_s ? QString() : U_Public::Chain_ID;
    U_Public::Select_SQL(member_money::paymentRecordsSql(f), CDS_Hyjfjl);
}

// Handles top-up and refund alike, as they differ only in the window opened. The member's data is
// copied into a struct before the window opens, so the window does not depend on the dataset's
// cursor.
void TF_member_hycz::TopUp(bool refund)
{
    if (!core::checkRight(membersGroup, moneyRight) || CDS_Hyxx.IsEmpty()) {
        return;
    }
    const member_money::MemberOnShow m{
        CDS_Hyxx.FieldByName(u"M_ID").asString(), CDS_Hyxx.FieldByName(u"M_Name").asString(),
        CDS_Hyxx.FieldByName(u"M_Type").asString(), CDS_Hyxx.FieldByName(u"M_Money").asCurrency().toString(2),
        CDS_Hyxx.FieldByName(u"M_Tel").asString()};
    // Must be read before QueryMembers, which replaces the rows and with them the position.
    const int row = CDS_Hyxx.RecNo();
    const std::optional<Currency> done = refund ? member_money::refundCard(m) : member_money::topUpCard(m);
    // An empty optional means that nothing was done, and the list then stays as it is. The test is
    // for a value being present, not for an amount other than zero.
    if (done) {
        QueryMembers();
        CDS_Hyxx.setRecNo(row);
    }
}

// Copies the current row of CDS_Hyxx for the package windows. The dataset must not be empty; both
// callers check that before they call.
member_money::PackageMember TF_member_hycz::currentMember()
{
    member_money::PackageMember m;
    m.card = CDS_Hyxx.FieldByName(u"M_ID").asString();
    m.name = CDS_Hyxx.FieldByName(u"M_Name").asString();
    m.type = CDS_Hyxx.FieldByName(u"M_Type").asString();
    m.balance = CDS_Hyxx.FieldByName(u"M_Money").asCurrency();
    // Made from the balance just read, so the text and the number cannot differ; a balance of 50
    // reads 50.00.
    m.balanceText = m.balance.toString(2);
    m.birthdayKind = int(CDS_Hyxx.FieldByName(u"BirState").asInteger());
    m.birthday = CDS_Hyxx.FieldByName(u"M_Birthday").asString();
    m.points = CDS_Hyxx.FieldByName(u"M_Integral").asInteger();
    m.phone = CDS_Hyxx.FieldByName(u"M_Tel").asString();
    m.plate = CDS_Hyxx.FieldByName(u"M_CarNo").asString();
    return m;
}

void TF_member_hycz::SellPackage()
{
    if (!core::checkRight(membersGroup, moneyRight) || CDS_Hyxx.IsEmpty()) {
        return;
    }
    // The cursor stays on the same member after a sale, so no signal can be counted on to reload
    // the packages, and memberChanged is called directly.
    if (member_money::sellPackage(currentMember())) {
        memberChanged();
    }
}

void TF_member_hycz::RefundPackage()
{
    if (!core::checkRight(membersGroup, moneyRight) || CDS_Hyxx.IsEmpty()) {
        return;
    }
    // As after a sale, the package grid is reloaded by hand, and only when the refund reports
    // success; a cancelled window leaves the rows untouched.
    if (member_money::refundPackages(currentMember())) {
        memberChanged();
    }
}

void TF_member_hycz::Repay()
{
    if (CDS_Hyhk.IsEmpty()) {
        return;
    }
    const Currency arrears = CDS_Hyhk.FieldByName(u"qkje").asCurrency();
    // Both zero and a negative amount count as no debt, so the repayment window opens only with an
    // amount above zero.
    if (arrears <= Currency()) {
        core::dialogs().inform(u"该会员没有欠款不能还款！"_s, u"系统信息"_s);
        return;
    }
    // A copy of the card number is needed because QueryRepayments replaces the row it comes from,
    // and Locate uses it afterwards.
    const QString card = CDS_Hyhk.FieldByName(u"M_ID").asString();
    if (member_money::repayMember({card, CDS_Hyhk.FieldByName(u"M_Name").asString(),
                                   CDS_Hyhk.FieldByName(u"M_Tel").asString(), arrears,
                                   CDS_Hyhk.FieldByName(u"M_Money").asCurrency()})) {
        QueryRepayments();
        // The member is found again by card number and not by row number, because a settled debt
        // can take the member off the list when only debtors are shown, which shifts the rows
        // below. The result is not checked, so a member no longer listed causes no message.
        CDS_Hyhk.Locate({u"M_ID"_s}, {card});
    }
}

// Rebuilds a receipt from the current payment record and picks the form by Fk_zt: 0 prints a
// top-up, 4 a stored-value refund and 1 a package sale. Other kinds print nothing.
void TF_member_hycz::Reprint()
{
    if (CDS_Hyjfjl.IsEmpty()) {
        return;
    }
    switch (CDS_Hyjfjl.FieldByName(u"Fk_zt").asInteger()) {
    case 0:
        U_Print::Print_hyjf_Czk(storedValueReceipt(CDS_Hyjfjl));
        break;
    case 4:
        U_Print::Print_hyjf_Czk_TF(storedValueReceipt(CDS_Hyjfjl));
        break;
    // The braces give the receipt, the reference and the balances their own scope; without them
    // the jump to default would cross their initialisation, which C++ does not allow.
    case 1: {
        ClientDataSet &r = CDS_Hyjfjl;
        U_Record::THycz_Tcjf receipt;
        receipt.hykh = r.FieldByName(u"Member_ID").asString();
        receipt.hymx = r.FieldByName(u"M_Name").asString();
        receipt.hylx = r.FieldByName(u"M_Type").asString();
        receipt.lxdh = r.FieldByName(u"M_Tel").asString();
        receipt.czrq = r.FieldByName(u"Date_Time").asString();
        // Looked up by card number and not read from the payment record, so it need not be the
        // value on the receipt first printed.
        receipt.hyjf = U_Public::Get_Hyjf(receipt.hykh);
        receipt.tcje = r.FieldByName(u"SS").asCurrency();
        // The record supplies one amount for both fields, so they are always equal on a reprint.
        receipt.jfje = receipt.tcje;
        // The amounts are taken over with their sign here, unlike in storedValueReceipt.
        receipt.xj = r.FieldByName(u"xj").asCurrency();
        receipt.czk = r.FieldByName(u"czk").asCurrency();
        receipt.xyk = r.FieldByName(u"xyk").asCurrency();
        receipt.djq = r.FieldByName(u"djq").asCurrency();
        receipt.wx = r.FieldByName(u"wx").asCurrency();
        receipt.zfb = r.FieldByName(u"zfb").asCurrency();
        receipt.bz = r.FieldByName(u"NR").asString();
        receipt.u_name = r.FieldByName(u"U_Name").asString();
        // The lines are the member's balances now, not those of that sale.
        ClientDataSet balances;
        // If the balances cannot be loaded, the receipt is not printed at all, so it never appears
        // without its lines.
        if (U_Public::Select_Package_Hy(receipt.hykh, balances, false)) {
            U_Print::Print_hyjf_Tcjf(receipt, balances);
        }
        break;
    }
    default:
        break;
    }
}

void TF_member_hycz::ExportMembers()
{
    // Export and print ask for their own right, not the one for handling money, so an operator may
    // hold either without the other.
    if (core::checkRight(membersGroup, exportRight)) {
        U_Public::SaveExcel(DBGridEh1);
    }
}

void TF_member_hycz::PrintMembers()
{
    if (core::checkRight(membersGroup, exportRight)) {
        // The title is taken from the tab, so a renamed page also changes the heading of the
        // printout.
        U_Public::PrintGrid(DBGridEh1, PageControl1->tabText(Payments));
    }
}

// Puts the card number into the search field of the visible page and then starts the same query
// that Enter would start there. If no card is read, the list stays as it is.
void TF_member_hycz::ReadCard()
{
    QLineEdit *const fields[] = {AdvEdit1, AdvEdit2, AdvEdit3};
    const int page = PageControl1->currentIndex();
    // currentIndex is -1 when there is no current tab, so the range has to be tested before the
    // index is used on fields; the short-circuit evaluation guarantees that order.
    if (page < Payments || page > Records ||
        !U_Public::Read_IC(fields[page], core::IniFile(u"Sys_Setup.ini"_s).path())) {
        return;
    }
    if (page == Payments) {
        QueryMembers();
    } else if (page == Repayments) {
        QueryRepayments();
    } else {
        QueryRecords();
    }
}

void TF_member_hycz::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
