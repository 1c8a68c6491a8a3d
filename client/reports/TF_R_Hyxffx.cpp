/*
 * Builds six member analysis pages with one builder and runs them through one query method. An
 * entry of pages holds a page's controls, rows and grid, and the Page value is its index.
 * buildPage connects the button, the Enter key and the branch list to query, which collects the
 * filter from the controls that page has and loads its rows. The constructor then swaps the
 * context menu of the service ranking and restores the grid layouts; it runs no query itself.
 */
#include "reports/TF_R_Hyxffx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

const QString memberHint = u"可以输入会员卡号、会员姓名、姓名简码查询"_s;

// Services and products share this list, and just the captions differ. Both ranking statements
// must therefore deliver T_ID, T_Name, zsl, zje and Chain_Name.
QList<grids::GridColumn> rankingColumns(const QString &id, const QString &name, const QString &quantity)
{
    return {kit::labelled(kit::textColumn(u"T_ID"_s, id)), kit::counted(kit::textColumn(u"T_Name"_s, name, 160)),
            quantityColumn(u"zsl"_s, quantity), kit::moneyColumn(u"zje"_s, u"消费金额"_s, 100),
            kit::textColumn(u"Chain_Name"_s, u"所属分店"_s)};
}

} // namespace

TF_R_Hyxffx::TF_R_Hyxffx(QWidget *parent) : reports::ReportTab(reports::GridLayouts::Kept, parent)
{
    setObjectName(u"F_R_Hyxffx"_s);
    setWindowTitle(u"会员消费分析"_s);
    // Has to exist before the first buildPage call, which makes each sheet a child of it.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // Balance, total consumption and points are standing values of each card, and they are left
    // out of the footer sums.
    PageControl1->addTab(
        buildPage(
            Absent, u"会员最近消费"_s,
            {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员卡号"_s)),
             kit::counted(kit::textColumn(u"M_Name"_s, u"车主姓名"_s)), kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s),
             kit::textColumn(u"M_Type"_s, u"会员卡类型"_s), unsummed(kit::moneyColumn(u"M_Money"_s, u"卡内余额"_s)),
             unsummed(kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s)),
             unsummed(kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70)), kit::textColumn(u"M_Tel"_s, u"联系电话"_s),
             kit::textColumn(u"zhxfsj"_s, u"最后消费时间"_s, 140), kit::textColumn(u"M_bz"_s, u"备注"_s, 150)}),
        u"会员最近消费"_s);
    PageControl1->addTab(
        buildPage(Members, u"会员消费排行"_s,
                  {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s)),
                   kit::textColumn(u"M_Type"_s, u"会员卡类型"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s),
                   kit::moneyColumn(u"zje"_s, u"消费金额"_s, 100), quantityColumn(u"zcs"_s, u"消费次数"_s),
                   kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s), kit::textColumn(u"Chain_Name"_s, u"所属分店"_s)}),
        u"会员消费排行"_s);
    PageControl1->addTab(
        buildPage(Services, u"服务消费排行"_s, rankingColumns(u"服务编号"_s, u"服务名称"_s, u"消费次数"_s)),
        u"服务消费排行"_s);
    PageControl1->addTab(
        buildPage(Products, u"产品消费排行"_s, rankingColumns(u"产品编号"_s, u"产品名称"_s, u"消费数量"_s)),
        u"产品消费排行"_s);
    PageControl1->addTab(
        buildPage(Packages, u"会员套餐剩余统计"_s,
                  {kit::labelled(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s)),
                   kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s), kit::textColumn(u"s_id"_s, u"项目编号"_s),
                   kit::textColumn(u"s_name"_s, u"项目名称"_s, 140),
                   unsummed(kit::moneyColumn(u"s_price"_s, u"项目单价"_s)),
                   quantityColumn(u"Package_SYCS"_s, u"剩余次数/数量"_s, 100), kit::moneyColumn(u"zje"_s, u"总金额"_s),
                   kit::textColumn(u"jzrq"_s, u"到期日期"_s, 140)}),
        u"会员套餐剩余统计"_s);
    PageControl1->addTab(
        buildPage(TopUps, u"会员充值排行"_s,
                  {kit::labelled(kit::textColumn(u"Member_ID"_s, u"会员卡号"_s)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s)),
                   kit::textColumn(u"M_Type"_s, u"会员卡类型"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s),
                   kit::moneyColumn(u"zje"_s, u"充值金额"_s, 100), kit::moneyColumn(u"qkje"_s, u"欠款金额"_s, 100),
                   kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s)}),
        u"会员充值排行"_s);

    // The service ranking's menu also narrows to package uses or to single services.
    grids::DataGrid *services = pages[Services].grid;
    services->setContextMenuPolicy(Qt::CustomContextMenu);
    // buildPage has already connected a menu to this grid through gridMenu. Dropping every handler
    // of the signal keeps a right click from opening that menu as well as the one below.
    disconnect(services, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connect(services, &QWidget::customContextMenuRequested, this, [this, services](const QPoint &at) {
        // Built anew for each right click. exec blocks until the menu closes, so a local object is
        // enough.
        QMenu menu(services);
        menu.addAction(u"设置显示列"_s, services, [services] { U_Public::SeTtitle(services); });
        menu.addAction(u"打印"_s, services, [services] { U_Public::PrintGrid(services, u"服务消费排行"_s); });
        menu.addAction(u"导出"_s, services, [services] { U_Public::SaveExcel(services); });
        menu.addSeparator();
        // The kind goes along with this one call and is not stored: the next press of 查询 runs with
        // the default kinds again.
        menu.addAction(u"显示套餐消费"_s, this, [this] { query(Services, ServiceKinds::Package); });
        menu.addAction(u"显示单次消费"_s, this, [this] { query(Services, ServiceKinds::Single); });
        // In a scroll area the requested position is relative to the viewport; mapping it from the
        // grid itself would put the menu off by the header.
        menu.exec(services->viewport()->mapToGlobal(at));
    });

    auto *main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    U_Public::SetDBGrid(this);
    // Runs after all six grids exist and uses the object name set at the top as the key.
    grids::restoreGridLayouts(*this, objectName());
}

// Fills the entry of pages for this page and returns the sheet, which the caller still has to add
// as a tab. Call it once per page, as it overwrites the stored control pointers.
QWidget *TF_R_Hyxffx::buildPage(Page page, const QString &caption, QList<grids::GridColumn> columns)
{
    AnalysisPage &p = pages[page];
    auto *sheet = new QWidget(PageControl1);
    // Object names count from one: page value 2 gives BitBtn3, CDS3 and DBGridEh3. Renumbering the
    // Page values would rename the grids, and with them whatever is kept by name.
    const int n = page + 1;
    p.query = queryButton(sheet);
    p.query->setObjectName(u"BitBtn%1"_s.arg(n));

    auto *tools = new QHBoxLayout;
    // Captures locals by reference, which works because it is used only during this call. The run
    // function is copied into the connection and may outlive it.
    const auto button = [&](const QString &text, const QString &hint, std::function<void()> run) {
        auto *b = new QPushButton(text, sheet);
        b->setObjectName(u"Button%1_%2"_s.arg(n).arg(text));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, run);
        tools->addWidget(b);
    };
    button(u"打印"_s, u"快捷键是：F5"_s, [this, page, caption] { U_Public::PrintGrid(pages[page].grid, caption); });
    button(u"导出"_s, u"快捷键是：F6"_s, [this, page] { U_Public::SaveExcel(pages[page].grid); });
    button(u"退出"_s, u"快捷键是：Esc"_s, [this] { close(); });
    tools->addStretch();

    QHBoxLayout *filters = nullptr;
    // The two undated pages also get no branch list. Their p.dates.from stays null, and query
    // tests for exactly that.
    const bool dated = page != Absent && page != Packages;
    if (dated) {
        // The range starts at today, so a ranking covers a single day until the user widens it.
        p.dates = dateRange(sheet, p.query, QDate::currentDate());
        // Two date editors per page, numbered in pairs: n = 3 gives DateTimePicker5 and
        // DateTimePicker6.
        p.dates.from->setObjectName(u"DateTimePicker%1"_s.arg(2 * n - 1));
        p.dates.to->setObjectName(u"DateTimePicker%1"_s.arg(2 * n));
        filters = p.dates.row;
        p.branches = branchList(sheet, u"AdvComboBox%1"_s.arg(n));
        addFilter(filters, u"分店名称："_s, p.branches.box);
        // activated is emitted for a choice by the user only, so filling or presetting the list in
        // code starts no query.
        connect(p.branches.box, &QComboBox::activated, this, [this, page] { query(page); });
    } else {
        filters = new QHBoxLayout;
    }
    switch (page) {
    case Absent:
        p.days = new QLineEdit(u"7"_s, sheet);
        p.days->setObjectName(u"AdvEdit_Ts"_s);
        // Limits typing to whole numbers from 0 to 36500. The field can still be left empty, which
        // query turns into 0 days.
        p.days->setValidator(new QIntValidator(0, 36500, p.days));
        p.days->setMaximumWidth(60);
        filters->addWidget(new QLabel(u"最后消费日期超过 "_s, sheet));
        filters->addWidget(p.days);
        filters->addWidget(new QLabel(u"天的会员"_s, sheet));
        p.text = searchField(sheet, u"AdvEdit1"_s, memberHint);
        addFilter(filters, u"会员卡号："_s, p.text);
        // Enter in the day count moves on to the member field instead of querying. That field must
        // already exist, so the connection follows its creation.
        connect(p.days, &QLineEdit::returnPressed, p.text, [t = p.text] { t->setFocus(); });
        break;
    case Members:
    case TopUps:
        p.text = searchField(sheet, u"AdvEdit%1"_s.arg(n), memberHint);
        addFilter(filters, u"会员卡号："_s, p.text);
        break;
    case Services:
        p.text = searchField(sheet, u"AdvEdit3"_s, {});
        addFilter(filters, u"服务名称："_s, p.text);
        break;
    case Products:
        p.text = searchField(sheet, u"AdvEdit4"_s, {});
        addFilter(filters, u"产品名称："_s, p.text);
        break;
    case Packages:
        p.text = searchField(sheet, u"AdvEdit5"_s, memberHint);
        // The only page with a second search field. Names up to AdvEdit6 go with the page numbers,
        // so this one takes 7. Its Enter key is connected here because the common connection below
        // covers p.text only.
        p.item = searchField(sheet, u"AdvEdit7"_s, u"可以输入项目编号、项目名称、名称简码查询"_s);
        addFilter(filters, u"会员卡号："_s, p.text);
        addFilter(filters, u"项目编号："_s, p.item);
        connect(p.item, &QLineEdit::returnPressed, this, [this] { query(Packages); });
        break;
    case PageCount:
        break;
    }
    // p.text is used unchecked here and in query, so each page's case above must have set it. A
    // new page needs its own case.
    connect(p.text, &QLineEdit::returnPressed, this, [this, page] { query(page); });
    endFilterRow(filters, p.query);
    connect(p.query, &QPushButton::clicked, this, [this, page] { query(page); });

    p.rows.setObjectName(u"CDS%1"_s.arg(n));
    // The grid works on p.rows by address, so the entry in pages must not move while the grid
    // lives.
    p.grid = kit::grid(sheet, u"DBGridEh%1"_s.arg(n), &p.rows, std::move(columns));
    gridMenu(p.grid, [caption] { return caption; });
    auto *layout = new QVBoxLayout(sheet);
    layout->addLayout(tools);
    layout->addLayout(filters);
    layout->addWidget(p.grid, 1);
    return sheet;
}

// Runs the statement of one page and loads the result into its rows. kinds matters to the service
// ranking alone; the other pages ignore it.
void TF_R_Hyxffx::query(Page page, ServiceKinds kinds)
{
    const core::WaitCursor wait;
    AnalysisPage &p = pages[page];
    MemberAnalysisFilter f;
    // Without date editors there is no branch list either, so days and chainId keep their initial
    // values. The statements of those two pages take neither.
    if (p.dates.from) {
        f.days = daysOf(p.dates);
        f.chainId = p.branches.chosen();
    }
    f.text = p.text->text();
    switch (page) {
    case Absent:
        // Empty text converts to 0. The current date comes from the client's clock, not from the
        // database.
        U_Public::Select_SQL(absentMembersSql(p.days->text().toInt(), QDate::currentDate(), f.text), p.rows);
        break;
    case Members:
        U_Public::Select_SQL(memberRankingSql(f), p.rows);
        break;
    case Services:
        U_Public::Select_SQL(serviceRankingSql(f, kinds), p.rows);
        break;
    case Products:
        U_Public::Select_SQL(productRankingSql(f), p.rows);
        break;
    case Packages: {
        // Read into a temporary dataset because the rows pass through withPackageExpiry before the
        // grid may show them. If Select_SQL returns false, p.rows is left as it was.
        ClientDataSet read;
        if (U_Public::Select_SQL(packageBalancesSql(f.text, p.item->text()), read)) {
            p.rows.loadPacket(withPackageExpiry(read.packet()));
        }
        break;
    }
    case TopUps:
        U_Public::Select_SQL(topUpRankingSql(f), p.rows);
        break;
    case PageCount:
        break;
    }
}
