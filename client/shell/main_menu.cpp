/*
 * Fills the main window's menu bar and carries out the entries that have no hub page control
 * behind them. build writes each menu as a list of rows, and addMenu turns a row into an action
 * whose trigger runs the row's function. Most rows call a click handler of a hub page, so the menu
 * and the page share one path; the others call the free functions below or the form itself. Most
 * of those functions pass a class name to the screen openers, which test the right and display
 * errors. The hub pages must exist before build runs.
 */
#include "shell/main_menu.h"

#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_KC.h"
#include "shell/hubs/TF_Money.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/hubs/TF_wx.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace main_menu {

namespace {

// Zero-based, so 5 selects the sixth tab of PageControl1 in TF_Unit; it has to change when pages
// are inserted before that one or reordered.
constexpr int bodyColoursPage = 5;

// One row of a menu. The two pointers refer to string literals, which live as long as the program,
// so copying a row is cheap and leaves nothing dangling.
struct Entry
{
    const char16_t *name; // nullptr: a separator
    const char16_t *caption;
    // Stays empty for a separator, which addMenu never connects; in a named row it must be set,
    // because calling an empty std::function throws.
    std::function<void()> action;
};

// Appends one menu and its rows in list order. Nothing looks for an existing menu of that name, so
// a second call with the same arguments adds a second menu.
void addMenu(TForm1 &form, const QString &title, const QString &objectName, const std::vector<Entry> &entries)
{
    QMenu *menu = form.menuBar()->addMenu(title);
    menu->setObjectName(objectName);
    for (const Entry &entry : entries) {
        // A separator has no caption or action to read, so it has to be handled before the lines
        // below use them.
        if (!entry.name) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QString::fromUtf16(entry.name));
        // The function is captured by copy because the callers pass a temporary list that is gone
        // once addMenu returns. With the form as context object, the connection ends when the form
        // is destroyed.
        QObject::connect(action, &QAction::triggered, &form, [run = entry.action] { run(); });
    }
}

// One shared row for all menus; each list that names it takes its own copy.
const Entry separator{nullptr, nullptr, {}};

} // namespace

// Call it once, after the form has created its hub pages: the page pointers are read here, and a
// page replaced later would leave its entries calling the old object.
void build(TForm1 &form)
{
    form.menuBar()->setObjectName(u"MainMenu1"_s);
    // Local pointers let the [=] lambdas below copy just the page they use. Each page must live as
    // long as the menu can be triggered.
    TF_Purchase *purchase = form.F_Purchase1;
    TF_Sale *sale = form.F_Sale1;
    TF_wx *repair = form.F_wx1;
    TF_KC *stock = form.F_KC1;
    TF_Money *money = form.F_Money1;
    TF_Setup *setup = form.F_Setup1;

    // The handler numbers follow the controls of the hub page, not the order of the menu: N1 runs
    // AdvShapeButton9Click, while N19 below it runs AdvShapeButton1Click.
    addMenu(form, u"商品进货"_s, u"menuPurchase"_s,
            {
                {u"N1", u"采购订单", [=] { purchase->AdvShapeButton9Click(); }},
                {u"N19", u"采购进货", [=] { purchase->AdvShapeButton1Click(); }},
                {u"N20", u"采购退货", [=] { purchase->AdvShapeButton2Click(); }},
                separator,
                {u"N22", u"进退货单查询", [=] { purchase->AdvShapeButton3Click(); }},
                {u"N23", u"供货商往来账", [=] { purchase->AdvShapeButton4Click(); }},
                {u"P_cghz", u"采购汇总报表", [=] { purchase->Label1Click(); }},
                {u"p_ghsspxs", u"供货商商品销售查询", [=] { purchase->Label2Click(); }},
                {u"p_ghssjgz", u"供货商事件跟踪", [=] { purchase->Label5Click(); }},
                {u"p_jjfx", u"商品进价分析", [=] { purchase->Label6Click(); }},
                {u"p_jhyfx", u"商品进货月分析", [=] { purchase->Label7Click(); }},
            });
    // N65 is the one row here that does not go through the sales page; its own function names the
    // right to test.
    addMenu(form, u"配件销售"_s, u"menuSale"_s,
            {
                {u"N2", u"销售订单", [=] { sale->AdvShapeButton11Click(); }},
                {u"N24", u"配件销售", [=] { sale->AdvShapeButton1Click(); }},
                {u"N25", u"配件退货", [=] { sale->AdvShapeButton2Click(); }},
                {u"N3", u"销售换货", [=] { sale->AdvShapeButton5Click(); }},
                {u"N65", u"返厂维修", N65Click},
                separator,
                {u"N27", u"销售单查询", [=] { sale->AdvShapeButton3Click(); }},
                {u"N28", u"客户往来账", [=] { sale->AdvShapeButton4Click(); }},
                {u"s_xshz", u"销售汇总报表", [=] { sale->Label12Click(); }},
                {u"spxsfx", u"商品销售跟踪分析", [=] { sale->Label1Click(); }},
                {u"s_khxsfx", u"客户销售跟踪分析", [=] { sale->Label2Click(); }},
                {u"s_khxfnl", u"客户消费能力排行", [=] { sale->Label5Click(); }},
                {u"s_zxsptj", u"滞销商品查询", [=] { sale->Label8Click(); }},
                {u"s_ygxsfx", u"员工销售能力", [=] { sale->Label6Click(); }},
                {u"s_khsjgz", u"客户事件跟踪", [=] { sale->Label4Click(); }},
                {u"s_xsrb", u"销售日报", [=] { sale->Label9Click(); }},
                {u"s_xsyb", u"销售月报", [=] { sale->Label10Click(); }},
                {u"s_xsyfx", u"商品销售月分析", [=] { sale->Label11Click(); }},
                {u"N50", u"经营历程", [=] { sale->Label7Click(); }},
            });
    addMenu(form, u"维修管理"_s, u"menuRepair"_s,
            {
                {u"N33", u"估价单", [=] { repair->AdvShapeButton1Click(); }},
                {u"N34", u"快修单", [=] { repair->AdvShapeButton2Click(); }},
                {u"N5", u"派工单", [=] { repair->AdvShapeButton10Click(); }},
                {u"N6", u"领料单", [=] { repair->AdvShapeButton11Click(); }},
                {u"N7", u"费用结算", [=] { repair->AdvShapeButton12Click(); }},
                separator,
                {u"N41", u"维修查询", [=] { repair->AdvShapeButton3Click(); }},
                {u"N42", u"收款分析", [=] { repair->AdvShapeButton4Click(); }},
                {u"N8", u"估价单查询", [=] { repair->AdvShapeButton6Click(); }},
                {u"N9", u"派工单查询", [=] { repair->AdvShapeButton5Click(); }},
                {u"N10", u"领料单查询", [=] { repair->AdvShapeButton8Click(); }},
            });
    // Match rows by handler, not by sequence: N30 runs button 4, N31 button 2 and N32 button 3.
    addMenu(form, u"库存管理"_s, u"menuStock"_s,
            {
                {u"N29", u"库存调拨", [=] { stock->AdvShapeButton1Click(); }},
                {u"N30", u"库存盘点", [=] { stock->AdvShapeButton4Click(); }},
                {u"N31", u"库存报损", [=] { stock->AdvShapeButton2Click(); }},
                {u"N32", u"库存报溢", [=] { stock->AdvShapeButton3Click(); }},
                separator,
                {u"N36", u"库存综合查询", [=] { stock->AdvShapeButton7Click(); }},
                {u"N37", u"库存调拨查询", [=] { stock->AdvShapeButton8Click(); }},
                {u"N38", u"报损报溢查询", [=] { stock->AdvShapeButton9Click(); }},
                {u"N39", u"库存报警", [=] { stock->AdvShapeButton10Click(); }},
                {u"kc_kcfbqk", u"库存分布情况", [=] { stock->Label5Click(); }},
                {u"kc_jxcbdqk", u"进销存变动情况", [=] { stock->Label6Click(); }},
                {u"N11", u"商品移库", [=] { stock->Label3Click(); }},
            });
    addMenu(form, u"钱流管理"_s, u"menuMoney"_s,
            {
                {u"N52", u"费用支出", [=] { money->AdvShapeButton1Click(); }},
                {u"N53", u"其它收入", [=] { money->AdvShapeButton2Click(); }},
                {u"N54", u"现金银行", [=] { money->AdvShapeButton3Click(); }},
                {u"N55", u"经营情况表", [=] { money->AdvShapeButton4Click(); }},
            });
    // Five rows (N43, N44, N4, N49, N51) open their screens directly; the others run handlers of
    // the setup page.
    addMenu(form, u"基本设置"_s, u"menuSetup"_s,
            {
                {u"N56", u"配件设置", [=] { setup->AdvShapeButton1Click(); }},
                {u"MenuItem2", u"供货商设置", [=] { setup->AdvShapeButton3Click(); }},
                {u"MenuItem3", u"客户设置", [=] { setup->AdvShapeButton4Click(); }},
                {u"MenuItem5", u"仓库设置", [=] { setup->AdvShapeButton5Click(); }},
                {u"MenuItem6", u"员工设置", [=] { setup->AdvShapeButton6Click(); }},
                {u"MenuItem7", u"操作员设置", [=] { setup->AdvShapeButton7Click(); }},
                {u"MenuItem9", u"付款方式设置", [=] { setup->AdvShapeButton16Click(); }},
                {u"N43", u"维修类别设置", N43Click},
                {u"N44", u"故障描述设置", N44Click},
                {u"MenuItem10", u"期初建账", [=] { setup->AdvShapeButton10Click(); }},
                {u"MenuItem11", u"参数设置", [=] { setup->AdvShapeButton12Click(); }},
                {u"N4", u"分店设置", N4Click},
                {u"N49", u"车身颜色设置", N49Click},
                {u"N51", u"车辆信息查询", N51Click},
            });
    // N59 captures the form by reference, which holds because its connection ends together with
    // the form.
    addMenu(form, u"其它操作"_s, u"menuOther"_s,
            {
                {u"MenuItem12", u"数据备份", [=] { setup->AdvShapeButton13Click(); }},
                {u"N57", u"数据恢复", [=] { setup->AdvShapeButton14Click(); }},
                {u"N58", u"报表设计", [=] { setup->AdvShapeButton15Click(); }},
                {u"N59", u"修改密码", [&form] { form.changePassword(); }},
                {u"N60", u"本单位信息", N60Click},
                {u"N61", u"查看日志", [=] { setup->AdvShapeButton17Click(); }},
                {u"N62", u"系统初始化", N62Click},
                {u"N48", u"更新所有微信用户", N48Click},
                {u"N63", u"升级数据库", N63Click},
                {u"N47", u"软件帮助", N47Click},
                {u"N66", u"公众号设置", N66Click},
            });
}

// Right 3/8 is tested by openModal before the dialog is created, so a refused operator causes no
// construction work.
void N65Click()
{
    screens::openModal(u"TF_fcwx"_s, 3, 8);
}

// Group and position keep their default 0, which the openers take as no rights test.
void N43Click()
{
    screens::openModal(u"TF_wx_wxlb"_s);
}

void N44Click()
{
    screens::openModal(u"TF_wx_gzms"_s);
}

void N4Click()
{
    screens::openModal(u"TF_Chain"_s, 1, 27);
}

// The callback runs after the dialog is built and before it is shown, so it appears with the
// wanted page in front. Without a tab widget of that name, the dialog simply opens as built.
void N49Click()
{
    screens::openModal(u"TF_Unit"_s, 0, 0, [](QDialog &dialog) {
        if (auto *pages = dialog.findChild<QTabWidget *>(u"PageControl1"_s)) {
            pages->setCurrentIndex(bodyColoursPage);
        }
    });
}

void N51Click()
{
    screens::openTab(u"TF_Clxx"_s);
}

void N60Click()
{
    screens::openModal(u"TF_Company"_s, 1, 20);
}

void N62Click()
{
    screens::openModal(u"TF_Set_Initialization"_s, 1, 24);
}

// The follower refresh changes the account's data like the settings window, so it needs that right.
void N48Click()
{
    if (!core::checkRight(1, 23)) {
        return;
    }
    // Filled by the server call, whose signature requires it; nothing here reads the reply.
    VariantValue v0;
    // The completion message depends on callServer returning true; otherwise this handler adds no
    // message of its own.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Select_wxSelectUser(U_Public::Client_Database, U_Public::Result_Str, u"查询所有微信用户"_s, 0,
                                              v0);
        })) {
        core::dialogs().plain(u"更新完成！"_s);
    }
}

// The name is compared exactly, case included, so "Admin" gets the notice too.
void N63Click()
{
    // Only the administrator upgrades the database; the server refuses anyone else as well.
    if (U_Public::U_Name != u"admin"_s) {
        TF_Popedom notice;
        core::dialogs().exec(notice);
        return;
    }
    screens::openModal(u"TF_SET_UpdateDB"_s);
}

void N47Click()
{
    // Trimming makes a value of blanks count as not set, which leads to the hint naming the file
    // and key.
    const QString address = core::IniFile(u"SysSetup.ini"_s).readString(u"install"_s, u"help_url"_s).trimmed();
    if (address.isEmpty()) {
        core::dialogs().inform(u"没有设置软件帮助的网页地址（SysSetup.ini [install] help_url）。"_s, u"系统信息"_s);
        return;
    }
    // fromUserInput also accepts an address written without a scheme and supplies one. openUrl
    // returns false when the desktop could not take the request, not when the page itself fails to
    // load.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address))) {
        core::dialogs().inform(u"无法打开软件帮助网页："_s + address, u"系统信息"_s);
    }
}

// Tests 1/23, the same right N48Click asks for.
void N66Click()
{
    screens::openModal(u"TF_WxGzh"_s, 1, 23);
}

} // namespace main_menu
