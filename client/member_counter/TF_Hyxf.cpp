/*
 * Runs the member counter: a search puts one member on the panel, and the tabs below show and
 * change that member's bills, packages, payments, points and reminders, with walk-in bills on a
 * tab of their own. The card number in Label2 is the key of the member queries, and an empty
 * Label2 means that no member is shown. OpenMember fills the labels and running totals and empties
 * the lists, then pageChanged loads the tab in front. Checkout, package use, voids and payments
 * run through entry points or the server, after which the methods here bring lists, totals and
 * labels back into step.
 */
#include "member_counter/TF_Hyxf.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/dataset_model.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_settings.h"
#include "member_counter/checkout_link.h"
#include "member_counter/counter_queries.h"
#include "member_counter/member_links.h"
#include "member_counter/parked_lines.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_packages.h"
#include "members/members_entries.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print_member.h"
#include "routines/Calendar.h"
#include "routines/U_Public_card.h"
#include "routines/U_Public_dates.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <notices/notices.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A right number has meaning only together with its group: adding and editing members are checked
// in membersGroup, the other rights in carCareGroup.
constexpr int carCareGroup = 9;
constexpr int walkInRight = 1;
constexpr int voidRight = 6;
constexpr int moneyRight = 7;
constexpr int parametersRight = 13;
constexpr int membersGroup = 8;
constexpr int addMemberRight = 3;
constexpr int editMemberRight = 4;
constexpr int pointsRight = 8;

const QString notice = u"系统提示"_s;

QString yuan(Currency amount)
{
    return amount.toString(2) + u"元"_s;
}

// Works on a copy and returns it, so that it can wrap a column helper inside a column list.
grids::GridColumn summed(grids::GridColumn c)
{
    c.footer = grids::FooterKind::Sum;
    return c;
}

// Shared by the line grids of member bills and walk-in bills, whose queries must therefore deliver
// the same field names.
QList<grids::GridColumn> lineColumns()
{
    return {kit::labelled(kit::textColumn(u"T_ID"_s, u"项目编号"_s, 90)),
            kit::counted(kit::textColumn(u"T_Name"_s, u"项目名称"_s, 160)),
            kit::unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
            summed(kit::quantityColumn(u"sl"_s, u"消费数量"_s)),
            kit::moneyColumn(u"zje"_s, u"合计"_s),
            kit::textColumn(u"tcyg"_s, u"提成员工"_s, 120)};
}

// Takes from the current row what member and walk-in bills have in common. The customer's card,
// name and phone are left for the caller, because the two kinds of bill get them from different
// places.
U_Record::THyxx_Print billReceipt(ClientDataSet &r)
{
    U_Record::THyxx_Print p;
    p.xfje = r.FieldByName(u"xfje").asCurrency();
    p.bcjf = int(r.FieldByName(u"Consumption_Integral").asInteger());
    p.xj = r.FieldByName(u"xj").asCurrency();
    p.czk = r.FieldByName(u"czk").asCurrency();
    p.djq = r.FieldByName(u"djq").asCurrency();
    p.xyk = r.FieldByName(u"xyk").asCurrency();
    p.wx = r.FieldByName(u"wx").asCurrency();
    p.zfb = r.FieldByName(u"zfb").asCurrency();
    p.qk = r.FieldByName(u"qk").asCurrency();
    p.U_Name = r.FieldByName(u"U_Name").asString();
    p.bz = r.FieldByName(u"NR").asString();
    p.xfrq = r.FieldByName(u"Date_Time").asString();
    p.ID = r.FieldByName(u"DJ_ID").asString();
    p.CpNO = r.FieldByName(u"CpNO").asString();
    return p;
}

// A member bill still owing something is drawn in red.
class OwingRows : public QStyledItemDelegate
{
public:
    // `rows` must be the dataset behind the grid that uses this delegate; it is not owned and has
    // to outlive it.
    OwingRows(QObject *parent, ClientDataSet *rows) : QStyledItemDelegate(parent), m_rows(rows) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *model = qobject_cast<const grids::DataSetModel *>(index.model());
        const DataPacket &rows = m_rows->packet();
        // The row in the view need not be the row in the packet, so it is translated before qk is
        // read. If there is no such model, -1 leaves the cell in its normal colours.
        const int stored = model ? model->storedRow(index.row()) : -1;
        const int owing = rows.fieldIndex(u"qk");
        if (stored < 0 || stored >= rows.rowCount() || owing < 0 || rows.number(stored, owing) == 0) {
            return;
        }
        option->palette.setColor(QPalette::Text, Qt::red);
        // The colour for highlighted text is set as well, or the red would vanish on the selected
        // row.
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }

private:
    ClientDataSet *m_rows;
};

Currency absolute(Currency a)
{
    return a < Currency() ? -a : a;
}

} // namespace

// Builds the widgets from top to bottom, one block per tab, and connects them. The tabs fill their
// datasets later, when a member is opened, a tab is chosen or a query is pressed.
TF_Hyxf::TF_Hyxf(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Hyxf"_s);
    setWindowTitle(u"会员消费"_s);

    // The search row.
    const member_counter::SearchMode mode{U_Public::UseID, U_Public::FuzzySelect, U_Public::CreditCard,
                                          U_Public::SelectTJ};
    Label43 = new QLabel(member_counter::searchPrompt(mode), this);
    Label43->setObjectName(u"Label43"_s);
    Label43->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so the event filter turns a mouse release on it into opening
    // the parameters.
    Label43->installEventFilter(this);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(200);
    AdvEdit1->installEventFilter(this);
    if (U_Public::CreditCard) {
        // Pasting would bypass the swipe: the menu offers nothing and Ctrl+V is taken by the filter.
        AdvEdit1->setContextMenuPolicy(Qt::NoContextMenu);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Used when members are found by card alone. The timer wipes the field at each tick until
    // Enter stops it, so input lasts only if it ends with Enter within about half a second, as
    // from a card reader; slower typing by hand is lost.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, AdvEdit1, &QLineEdit::clear);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] {
        // Stopped before the search, because the search may open a dialog whose event loop would
        // let the timer clear the field meanwhile.
        Timer1->stop();
        SpeedButton2Click();
    });
    SpeedButton2 = new QPushButton(u"查询"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setAutoDefault(false);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_Hyxf::SpeedButton2Click);
    const kit::ToolRow tools = kit::toolButtons(*this, {{u"SpeedButton9", u"会员消费", {}, [this] { OpenCheckout(); }},
                                                        {u"SpeedButton5", u"添加会员", {}, [this] { AddMember(); }},
                                                        {u"SpeedButton6", u"修改会员", {}, [this] { EditMember(); }},
                                                        {u"Button4", u"清除信息", {}, [this] { Button4Click(); }},
                                                        {u"SpeedButton7", u"退出", {}, [this] { close(); }}});
    SpeedButton11 = new QPushButton(u"会员回款"_s, this);
    SpeedButton11->setObjectName(u"SpeedButton11"_s);
    SpeedButton11->setAutoDefault(false);
    connect(SpeedButton11, &QPushButton::clicked, this, [this] { Repay(); });
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(Label43);
    searchRow->addWidget(AdvEdit1);
    searchRow->addWidget(SpeedButton2);
    searchRow->addWidget(SpeedButton11);
    searchRow->addLayout(tools.layout, 1);

    // The member and vehicle panels.
    auto *panel = new QGridLayout;
    // Each entry pairs a caption with the address of the label pointer to be filled, so the loop
    // below can create the labels and store them in their members.
    const QList<std::pair<QString, QLabel **>> member = {
        {u"会员卡号："_s, &Label2},  {u"车主姓名："_s, &Label4},  {u"车主生日："_s, &Label6},
        {u"会员类型："_s, &Label8},  {u"会员积分："_s, &Label10}, {u"卡内余额："_s, &Label12},
        {u"累计消费："_s, &Label14}, {u"会员状态："_s, &Label16}, {u"联系电话："_s, &Label18},
        {u"联系地址："_s, &Label20}, {u"到期日期："_s, &Label22}, {u"证件号码："_s, &Label24}};
    int n = 2;
    // Four caption and value pairs stand in a row, and n supplies the number in the object name.
    // For i = 5 that is Label12 in row 1, columns 2 and 3.
    for (int i = 0; i < member.size(); ++i, n += 2) {
        *member[i].second = kit::valueLabel(this, u"Label"_s + QString::number(n), 110);
        panel->addWidget(new QLabel(member[i].first, this), i / 4, (i % 4) * 2);
        panel->addWidget(*member[i].second, i / 4, (i % 4) * 2 + 1);
    }
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    AdvComboBox2->setMinimumWidth(110);
    // Each change of plate reloads the vehicle data; OpenMember blocks this signal while it fills
    // the box.
    connect(AdvComboBox2, &QComboBox::currentTextChanged, this, [this] { showVehicle(); });
    panel->addWidget(new QLabel(u"车牌号码："_s, this), 3, 0);
    panel->addWidget(AdvComboBox2, 3, 1);
    const QList<std::pair<QString, QLabel **>> vehicle = {{u"品牌车型："_s, &Label29}, {u"发动机号："_s, &Label31},
                                                          {u"车架号码："_s, &Label33}, {u"生产年份："_s, &Label35},
                                                          {u"行驶里程："_s, &Label37}, {u"保险到期："_s, &Label39},
                                                          {u"年审到期："_s, &Label41}};
    n = 29;
    // The plate box already takes the first cell of row 3, so the vehicle data start one cell
    // later. For i = 3 the cell is 4, which puts Label35 in row 4, columns 0 and 1.
    for (int i = 0; i < vehicle.size(); ++i, n += 2) {
        *vehicle[i].second = kit::valueLabel(this, u"Label"_s + QString::number(n), 110);
        const int cell = i + 1;
        panel->addWidget(new QLabel(vehicle[i].first, this), 3 + cell / 4, (cell % 4) * 2);
        panel->addWidget(*vehicle[i].second, 3 + cell / 4, (cell % 4) * 2 + 1);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // "会员消费": the member's bills and their lines.
    auto *bills = new QWidget(PageControl1);
    CDS_Hyxf.setObjectName(u"CDS_Hyxf"_s);
    CDS_Hyxf_Mx.setObjectName(u"CDS_Hyxf_Mx"_s);
    // The columns shared by the member and the walk-in bills; each list then adds its own. The
    // payment kinds are present but hidden.
    const QList<grids::GridColumn> billColumns = {kit::counted(kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140)),
                                                  kit::moneyColumn(u"YS"_s, u"消费金额"_s),
                                                  kit::moneyColumn(u"yh"_s, u"优惠金额"_s),
                                                  kit::hidden(kit::moneyColumn(u"xj"_s, u"现金"_s)),
                                                  kit::hidden(kit::moneyColumn(u"czk"_s, u"储值卡"_s)),
                                                  kit::hidden(kit::moneyColumn(u"xyk"_s, u"信用卡"_s)),
                                                  kit::hidden(kit::moneyColumn(u"djq"_s, u"代金券"_s))};
    QList<grids::GridColumn> memberBillColumns = billColumns;
    memberBillColumns << summed(kit::quantityColumn(u"Consumption_Integral"_s, u"本次积分"_s))
                      << kit::moneyColumn(u"QK"_s, u"挂帐金额"_s) << kit::textColumn(u"CpNO"_s, u"车牌号码"_s, 90)
                      << kit::textColumn(u"U_Name"_s, u"操作员"_s, 70) << kit::textColumn(u"NR"_s, u"备注"_s, 120);
    DBGridEh1 = kit::grid(bills, u"DBGridEh1"_s, &CDS_Hyxf, memberBillColumns, 1);
    // A view does not take ownership of its delegate, so the grid is given as its parent.
    DBGridEh1->setItemDelegate(new OwingRows(DBGridEh1, &CDS_Hyxf));
    DBGridEh3 = kit::grid(bills, u"DBGridEh3"_s, &CDS_Hyxf_Mx, lineColumns(), 1);
    // The line grid follows the selected bill. The last argument says that this list may hold a
    // parked bill, which the walk-in list below does not assume.
    connect(&CDS_Hyxf, &ClientDataSet::cursorMoved, this, [this] { loadLines(CDS_Hyxf, CDS_Hyxf_Mx, true); });
    auto *billMenu = new QMenu(bills);
    billMenu->setObjectName(u"PopupMenu_Hyxf"_s);
    billMenu->addAction(u"添加消费"_s, this, &TF_Hyxf::OpenCheckout);
    QAction *deleteParked = billMenu->addAction(u"删除临时消费"_s, this, &TF_Hyxf::DeleteParked);
    QAction *voidBill = billMenu->addAction(u"本单作废"_s, this, &TF_Hyxf::VoidBill);
    QAction *reprintBill = billMenu->addAction(u"补打小票"_s, this, &TF_Hyxf::ReprintBill);
    // The state is worked out each time the menu opens. A parked bill, recognised by id 0, can be
    // deleted; a settled one can be voided or reprinted. The methods behind the entries test this
    // again.
    connect(billMenu, &QMenu::aboutToShow, this, [this, deleteParked, voidBill, reprintBill] {
        const bool empty = CDS_Hyxf.IsEmpty();
        const bool parked = !empty && CDS_Hyxf.FieldByName(u"id").asInteger() == 0;
        deleteParked->setEnabled(parked);
        voidBill->setEnabled(!empty && !parked);
        reprintBill->setEnabled(!empty && !parked);
    });
    kit::popupMenuOn(DBGridEh1, billMenu);
    auto *billLayout = new QHBoxLayout(bills);
    billLayout->addWidget(DBGridEh1);
    billLayout->addWidget(DBGridEh3, 1);

    // "散客消费": the walk-in bills of a period.
    auto *walkIns = new QWidget(PageControl1);
    CDS_TempXf.setObjectName(u"CDS_TempXf"_s);
    CDS_TempXf_Mx.setObjectName(u"CDS_TempXf_Mx"_s);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), walkIns);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), walkIns);
    DateTimePicker2->setObjectName(u"DateTimePicker2"_s);
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDisplayFormat(u"yyyy-MM-dd"_s);
    auto *periods = new QPushButton(u"日期"_s, walkIns);
    periods->setObjectName(u"SpeedButton3"_s);
    auto *periodMenu = new QMenu(periods);
    for (const char16_t *preset : U_Public::yearPresets) {
        const QString p = QString::fromUtf16(preset);
        // The preset is captured by value because the action is triggered long after this loop has
        // ended.
        periodMenu->addAction(p, this, [this, p] { SetPeriod(p); });
    }
    periods->setMenu(periodMenu);
    const kit::ToolRow walkInTools =
        kit::toolButtons(*walkIns, {{u"SpeedButton1", u"查询", {}, [this] { QueryWalkIns(); }},
                                    {u"SpeedButton27", u"散客消费", {}, [this] { OpenWalkInCheckout(); }}});
    auto *walkInRow = new QHBoxLayout;
    walkInRow->addWidget(new QLabel(u"消费日期："_s, walkIns));
    walkInRow->addWidget(DateTimePicker1);
    walkInRow->addWidget(new QLabel(u"至"_s, walkIns));
    walkInRow->addWidget(DateTimePicker2);
    walkInRow->addWidget(periods);
    walkInRow->addLayout(walkInTools.layout, 1);
    QList<grids::GridColumn> walkInColumns = billColumns;
    walkInColumns << kit::textColumn(u"Temp_M_Name"_s, u"顾客姓名"_s, 80)
                  << kit::textColumn(u"Temp_M_Tel"_s, u"联系电话"_s, 100)
                  << kit::textColumn(u"CpNO"_s, u"车牌号码"_s, 90) << kit::textColumn(u"U_Name"_s, u"操作员"_s, 70);
    DBGridEh7 = kit::grid(walkIns, u"DBGridEh7"_s, &CDS_TempXf, walkInColumns, 1);
    DBGridEh8 = kit::grid(walkIns, u"DBGridEh8"_s, &CDS_TempXf_Mx, lineColumns(), 1);
    connect(&CDS_TempXf, &ClientDataSet::cursorMoved, this, [this] { loadLines(CDS_TempXf, CDS_TempXf_Mx, false); });
    auto *walkInMenu = new QMenu(walkIns);
    walkInMenu->addAction(u"添加消费"_s, this, &TF_Hyxf::OpenWalkInCheckout);
    walkInMenu->addAction(u"本单作废"_s, this, &TF_Hyxf::VoidWalkIn);
    walkInMenu->addAction(u"补打小票"_s, this, &TF_Hyxf::ReprintWalkIn);
    kit::popupMenuOn(DBGridEh7, walkInMenu);
    auto *walkInGrids = new QHBoxLayout;
    walkInGrids->addWidget(DBGridEh7);
    walkInGrids->addWidget(DBGridEh8, 1);
    auto *walkInLayout = new QVBoxLayout(walkIns);
    walkInLayout->addLayout(walkInRow);
    walkInLayout->addLayout(walkInGrids, 1);

    // "套餐消费": the member's package lines.
    auto *packages = new QWidget(PageControl1);
    CDS_Tcxx_Xf.setObjectName(u"CDS_Tcxx_Xf"_s);
    // The package lines are filled in by code, not read straight from a query, so the dataset
    // needs its fields from the start. Between members it is emptied, whereas the other lists are
    // closed.
    CDS_Tcxx_Xf.createDataSet(member_counter::packageLineFields());
    CDS_Ygtc.createDataSet(member_counter::commissionFields());
    const kit::ToolRow packageTools =
        kit::toolButtons(*packages, {{u"Button6", u"套餐消费", {}, [this] { Button6Click(); }},
                                     {u"Button7", u"保存消费", {}, [this] { Button7Click(); }},
                                     {u"Button8", u"套餐续费", {}, [this] { RenewPackage(); }},
                                     {u"Button9", u"套餐退费", {}, [this] { RefundPackage(); }}});
    CheckBox1 = new QCheckBox(u"显示到期套餐内容"_s, packages);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { Open_hytc(on); });
    // The index equals the number of buttons, which places the check box right after the last of
    // them.
    packageTools.layout->insertWidget(packageTools.buttons.size(), CheckBox1);
    DBGridEh4 = kit::grid(packages, u"DBGridEh4"_s, &CDS_Tcxx_Xf,
                          {kit::labelled(kit::textColumn(u"S_ID"_s, u"项目编号"_s, 90)),
                           kit::counted(kit::textColumn(u"S_Name"_s, u"项目名称"_s, 180)),
                           kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s)),
                           kit::unsummed(kit::moneyColumn(u"Package_DJ"_s, u"优惠价"_s)),
                           summed(kit::quantityColumn(u"Package_SYCS"_s, u"可用次数/数量"_s, 100)),
                           summed(kit::quantityColumn(u"Package_XFCS"_s, u"本次消费"_s)),
                           kit::textColumn(u"Lx"_s, u"类型"_s, 60), kit::textColumn(u"jzrq"_s, u"到期日期"_s, 90),
                           kit::textColumn(u"ygtc"_s, u"服务员工"_s, 140)},
                          1);
    connect(DBGridEh4, &QAbstractItemView::doubleClicked, this, &TF_Hyxf::Button6Click);
    auto *packageMenu = new QMenu(packages);
    packageMenu->addAction(u"添加消费"_s, this, &TF_Hyxf::Button6Click);
    packageMenu->addAction(u"保存消费"_s, this, &TF_Hyxf::Button7Click);
    packageMenu->addAction(u"套餐续费"_s, this, &TF_Hyxf::RenewPackage);
    packageMenu->addAction(u"套餐退费"_s, this, &TF_Hyxf::RefundPackage);
    kit::popupMenuOn(DBGridEh4, packageMenu);
    auto *packageLayout = new QVBoxLayout(packages);
    packageLayout->addLayout(packageTools.layout);
    packageLayout->addWidget(DBGridEh4, 1);

    // "会员交费": the member's payments.
    auto *payments = new QWidget(PageControl1);
    CDS_Hyqk.setObjectName(u"CDS_Hyqk"_s);
    const kit::ToolRow paymentTools = kit::toolButtons(
        *payments, {{u"Button1", u"储值交费", {}, [this] { TopUp(false); }},
                    {u"Button2", u"储值退费", {}, [this] { TopUp(true); }},
                    {u"SpeedButton16", u"会员回款", {}, [this] { Repay(); }},
                    {u"Button3", u"导出信息", {}, [this] { U_Public::SaveExcel(DBGridEh2); }},
                    {u"Button5", u"打印报表", {}, [this] { U_Public::PrintGrid(DBGridEh2, u"会员交费记录"_s); }}});
    DBGridEh2 = kit::grid(payments, u"DBGridEh2"_s, &CDS_Hyqk,
                          {kit::counted(kit::textColumn(u"Date_Time"_s, u"交费日期"_s, 140)),
                           kit::textColumn(u"bz"_s, u"说明"_s, 120), kit::moneyColumn(u"ys"_s, u"应收"_s),
                           kit::moneyColumn(u"ss"_s, u"实收"_s), kit::moneyColumn(u"yh"_s, u"优惠"_s),
                           kit::moneyColumn(u"qk"_s, u"欠款"_s), kit::moneyColumn(u"xj"_s, u"现金"_s),
                           kit::moneyColumn(u"czk"_s, u"储值卡"_s), kit::moneyColumn(u"xyk"_s, u"信用卡"_s),
                           kit::moneyColumn(u"djq"_s, u"代金券"_s), kit::moneyColumn(u"Wx"_s, u"微信"_s),
                           kit::moneyColumn(u"zfb"_s, u"支付宝"_s), kit::textColumn(u"nr"_s, u"交费内容"_s, 200)},
                          1);
    auto *paymentMenu = new QMenu(payments);
    paymentMenu->addAction(u"储值交费"_s, this, [this] { TopUp(false); });
    paymentMenu->addAction(u"储值退费"_s, this, [this] { TopUp(true); });
    paymentMenu->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh2); });
    paymentMenu->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh2, u"会员交费记录"_s); });
    paymentMenu->addAction(u"补打小票"_s, this, &TF_Hyxf::ReprintPayment);
    paymentMenu->addAction(u"会员回款"_s);
    kit::popupMenuOn(DBGridEh2, paymentMenu);
    auto *paymentLayout = new QVBoxLayout(payments);
    paymentLayout->addLayout(paymentTools.layout);
    paymentLayout->addWidget(DBGridEh2, 1);

    // "积分管理": the member's manual point changes.
    auto *points = new QWidget(PageControl1);
    CDS_Hyjf.setObjectName(u"CDS_Hyjf"_s);
    DBGridEh5 =
        kit::grid(points, u"DBGridEh5"_s, &CDS_Hyjf,
                  {kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
                   summed(kit::quantityColumn(u"Integral"_s, u"积分增加(减少)"_s, 110)),
                   kit::textColumn(u"U_Name"_s, u"操作员"_s, 80), kit::textColumn(u"Integral_bz"_s, u"备注"_s, 240)},
                  1);
    const kit::ToolRow pointTools =
        kit::toolButtons(*points, {{u"Button11", u"积分增加", {}, [this] { ChangePoints(false); }},
                                   {u"Button12", u"积分减少", {}, [this] { ChangePoints(true); }}});
    auto *pointsMenu = new QMenu(points);
    pointsMenu->addAction(u"积分增加"_s, this, [this] { ChangePoints(false); });
    pointsMenu->addAction(u"积分减少"_s, this, [this] { ChangePoints(true); });
    kit::popupMenuOn(DBGridEh5, pointsMenu);
    auto *pointsLayout = new QVBoxLayout(points);
    pointsLayout->addLayout(pointTools.layout);
    pointsLayout->addWidget(DBGridEh5, 1);

    // "会员提醒".
    auto *reminders = new QWidget(PageControl1);
    CDS_Hytx.setObjectName(u"CDS_Hytx"_s);
    DBGridEh6 = kit::grid(reminders, u"DBGridEh6"_s, &CDS_Hytx,
                          {kit::textColumn(u"lx"_s, u"提醒类型"_s, 120), kit::textColumn(u"rq"_s, u"提醒时间"_s, 160),
                           kit::textColumn(u"bz"_s, u"提醒内容"_s, 280)},
                          1);
    auto *reminderLayout = new QVBoxLayout(reminders);
    reminderLayout->addWidget(DBGridEh6, 1);

    // "其它信息": the remark.
    auto *other = new QWidget(PageControl1);
    Memo3 = new QPlainTextEdit(other);
    Memo3->setObjectName(u"Memo3"_s);
    auto *saveRemark = new QPushButton(u"保存"_s, other);
    saveRemark->setObjectName(u"Button10"_s);
    connect(saveRemark, &QPushButton::clicked, this, &TF_Hyxf::SaveRemark);
    auto *otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(Memo3, 1);
    otherLayout->addWidget(saveRemark, 0, Qt::AlignLeft);

    // Indexed by the page constants, so each page can be found without knowing its tab position.
    m_pages[Bills] = bills;
    m_pages[WalkIns] = walkIns;
    m_pages[Packages] = packages;
    m_pages[Payments] = payments;
    m_pages[Points] = points;
    m_pages[Reminders] = reminders;
    m_pages[Other] = other;
    // The tabs must be added in the order of the page constants, because pageChanged compares the
    // tab index with them.
    PageControl1->addTab(bills, u"会员消费"_s);
    PageControl1->addTab(walkIns, u"散客消费"_s);
    PageControl1->addTab(packages, u"套餐消费"_s);
    PageControl1->addTab(payments, u"会员交费"_s);
    PageControl1->addTab(points, u"积分管理"_s);
    PageControl1->addTab(reminders, u"会员提醒"_s);
    PageControl1->addTab(other, u"其它信息"_s);
    // Connected after the tabs are in place, since adding the first tab already reports a change
    // of the current page.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_Hyxf::pageChanged);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(panel);
    layout->addWidget(PageControl1, 1);
    auto *cardKey = new QShortcut(QKeySequence(Qt::Key_F12), this, this, &TF_Hyxf::ReadCard);
    // F12 reads a card while the focus is within this screen, and leaves the key free for the rest
    // of the window.
    cardKey->setContext(Qt::WidgetWithChildrenShortcut);
    // Brings the screen into its empty state. It touches the labels, the plate box, the remark and
    // the repayment button, so it can be called only after these exist.
    Button4Click();
    U_Public::SetDBGrid(this);
    // Saved column layouts are applied last, when the grids and their columns are complete; the
    // destructor writes them back.
    grids::restoreGridLayouts(*this);
}

// The child widgets are destroyed after this body has run, so the grids still exist while their
// layouts are saved.
TF_Hyxf::~TF_Hyxf()
{
    grids::saveGridLayouts(*this);
}

// Handles the click on the search prompt and, with card-only search, keeps the search field to
// input from a reader.
bool TF_Hyxf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label43 && event->type() == QEvent::MouseButtonRelease) {
        OpenParameters();
        return true;
    }
    if (watched == AdvEdit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (U_Public::CreditCard && key->matches(QKeySequence::Paste)) {
            return true;
        }
        // The first key starts the clock and later keys do not restart it, so the time limit
        // covers the whole input. Enter is left out because it ends the input and stops the timer.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && U_Public::CreditCard &&
            !Timer1->isActive()) {
            Timer1->start();
        }
    }
    // Accepting the override makes Qt deliver Ctrl+V as an ordinary key press instead of a
    // shortcut, and that key press is then swallowed by the branch above.
    if (watched == AdvEdit1 && event->type() == QEvent::ShortcutOverride && U_Public::CreditCard &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        event->accept();
        return true;
    }
    return core::TabScreen::eventFilter(watched, event);
}

bool TF_Hyxf::memberShown() const
{
    return !Label2->text().isEmpty();
}

// The common gate before actions that use, sell to or charge a member. It tells the operator the
// reason itself, so callers simply return on false.
bool TF_Hyxf::usableMember()
{
    if (!memberShown()) {
        core::dialogs().inform(u"请先选择会员！"_s, notice);
        AdvEdit1->setFocus();
        return false;
    }
    // The state is read back from the label, so this text must stay the same as the one OpenMember
    // writes.
    if (Label16->text() != u"可用"_s) {
        core::dialogs().inform(u"该会员已被禁用或到期，请重新选择！"_s, notice);
        AdvEdit1->setFocus();
        return false;
    }
    return true;
}

// Finds members by the typed text and opens one of them. If nothing is found, the text stays in
// the field for correction; otherwise it is cleared at the end, even when the choice among several
// was cancelled.
void TF_Hyxf::SpeedButton2Click()
{
    const core::WaitCursor wait;
    const member_counter::SearchMode mode{U_Public::UseID, U_Public::FuzzySelect, U_Public::CreditCard,
                                          U_Public::SelectTJ};
    // The result goes into a member dataset, not a local one, because OpenMember reads the member
    // from its current row.
    ClientDataSet &rows = CDS_Select_Hyxx;
    if (!U_Public::Select_SQL(member_counter::membersSql(member_counter::memberSearchCondition(AdvEdit1->text(), mode)),
                              rows)) {
        return;
    }
    if (rows.IsEmpty()) {
        core::dialogs().inform(u"没有查询到会员信息，请重新输入！"_s, notice);
        AdvEdit1->setFocus();
        return;
    }
    if (rows.RecordCount() == 1) {
        OpenMember();
    } else {
        const QPoint below = SpeedButton2->mapToGlobal(QPoint(0, SpeedButton2->height()));
        // The chooser works on the same dataset and hands over the choice through its current row.
        if (pickers::chooseAmongMembers(rows, below)) {
            OpenMember();
        }
        AdvEdit1->setFocus();
    }
    AdvEdit1->clear();
}

// Shows the member in the current row of CDS_Select_Hyxx. The search and showByCard both end here.
// Label2 has to be set before the later steps, which query by its text.
void TF_Hyxf::OpenMember()
{
    const core::WaitCursor wait;
    ClientDataSet &m = CDS_Select_Hyxx;
    const auto text = [&m](const char16_t *f) { return m.FieldByName(f).asString(); };
    Label2->setText(text(u"M_ID"));
    Label4->setText(text(u"M_Name"));
    const QString birthday = text(u"M_Birthday");
    srzt = int(m.FieldByName(u"BirState").asInteger());
    // The prefix tells the calendar of the birthday: BirState 1 puts 农历 before the date, other
    // values 公历. Without a birthday the label stays empty, prefix included.
    Label6->setText(birthday.isEmpty() ? QString() : (srzt == 1 ? u"农历"_s : u"公历"_s) + birthday);
    Label8->setText(text(u"M_Type"));
    Label10->setText(QString::number(m.FieldByName(u"M_Integral").asInteger()) + u"分"_s);
    Label12->setText(yuan(m.FieldByName(u"M_Money").asCurrency()));
    Label14->setText(yuan(m.FieldByName(u"M_Consume").asCurrency()));
    // The flag is reversed: true means the member is disabled.
    Label16->setText(m.FieldByName(u"M_State").asBoolean() ? u"禁用"_s : u"可用"_s);
    Label18->setText(text(u"M_Tel"));
    Label20->setText(text(u"M_Address"));
    Label22->setText(text(u"End_Data"));
    Label24->setText(text(u"M_Credentials"));
    Memo3->setPlainText(text(u"M_Bz"));
    csrq = birthday;
    Pass = text(u"M_Pass");
    // xfje and hyjf hold the figures behind Label14 and Label10, so that later changes can be
    // reckoned without parsing the label texts.
    xfje = m.FieldByName(u"M_Consume").asCurrency();
    hyjf = Currency::fromInteger(m.FieldByName(u"M_Integral").asInteger());
    const QString arrears =
        member_counter::arrearsNotice(m.FieldByName(u"Member_YS").asFloat(), m.FieldByName(u"Member_SS").asFloat(),
                                      m.FieldByName(u"Member_YH").asFloat());

    ClientDataSet plates;
    // Clearing and filling the box changes its current text, and each change would query the
    // vehicle. With the signal blocked, a single call of showVehicle afterwards is enough.
    AdvComboBox2->blockSignals(true);
    AdvComboBox2->clear();
    if (U_Public::Select_SQL(member_counter::platesSql(Label2->text()), plates)) {
        for (plates.First(); !plates.Eof(); plates.Next()) {
            AdvComboBox2->addItem(plates.FieldByName(u"C_CarNO").asString());
        }
    }
    AdvComboBox2->blockSignals(false);
    showVehicle();

    // The previous member's rows must go before pageChanged runs, since it loads most of these
    // lists only while they are empty.
    for (ClientDataSet *list : {&CDS_Hyxf, &CDS_Hyxf_Mx, &CDS_Hyqk, &CDS_Hyjf, &CDS_Hytx}) {
        list->close();
    }
    CDS_Tcxx_Xf.emptyDataSet();
    pageChanged(PageControl1->currentIndex());
    // This has to follow pageChanged: with the bill tab in front, Open_hyxf sets the same button
    // from the listed bills, and here the member's own totals decide.
    SpeedButton11->setVisible(!arrears.isEmpty());
    if (!arrears.isEmpty()) {
        platform::notices::show(notice, arrears);
    }
}

// Clears the labels before the query, so that a missing or unreadable vehicle does not leave the
// data of the last one on show.
void TF_Hyxf::showVehicle()
{
    QLabel *const labels[] = {Label29, Label31, Label33, Label35, Label37, Label39, Label41};
    if (!memberShown()) {
        return;
    }
    for (QLabel *l : labels) {
        l->clear();
    }
    if (AdvComboBox2->currentText().isEmpty()) {
        return;
    }
    ClientDataSet car;
    if (!U_Public::Select_SQL(member_counter::vehicleSql(Label2->text(), AdvComboBox2->currentText()), car) ||
        car.IsEmpty()) {
        return;
    }
    // Runs parallel to `labels` above: field i is shown in label i, so the two lists must be
    // changed together and the loop count with them.
    const char16_t *fields[] = {u"CarType", u"EngineNO",      u"ShelfNO",   u"ProduceDate",
                                u"Mileage", u"InsuranceDate", u"CensorDate"};
    for (int i = 0; i < 7; ++i) {
        labels[i]->setText(car.FieldByName(fields[i]).asString());
    }
}

// Loads what the chosen tab needs. Bills are read again at each visit; packages, payments, points
// and reminders only while their list is empty, so a member without such rows is asked for again
// each time. Walk-in bills wait for their query button.
void TF_Hyxf::pageChanged(int page)
{
    switch (page) {
    case Bills:
        Open_hyxf();
        break;
    case Packages:
        if (CDS_Tcxx_Xf.IsEmpty()) {
            Open_hytc(CheckBox1->isChecked());
        }
        break;
    case Payments:
        if (CDS_Hyqk.IsEmpty()) {
            Open_hyqk();
        }
        break;
    case Points:
        if (CDS_Hyjf.IsEmpty()) {
            Open_hyjf();
        }
        break;
    case Reminders:
        if (CDS_Hytx.IsEmpty()) {
            Open_hytx();
        }
        break;
    default:
        break;
    }
}

void TF_Hyxf::Open_hyxf()
{
    if (!memberShown()) {
        return;
    }
    const core::WaitCursor wait;
    // Loading moves the cursor, and each move would fetch the lines of a bill. Following is
    // switched off for that time, and the lines are then loaded once for the row that ends up
    // current.
    m_followRows = false;
    const bool read = U_Public::Select_SQL(member_counter::memberBillsSql(Label2->text()), CDS_Hyxf);
    m_followRows = true;
    if (!read) {
        return;
    }
    loadLines(CDS_Hyxf, CDS_Hyxf_Mx, true);
    // With the bills at hand, the repayment button depends on the sum of their open amounts: it is
    // hidden for an empty list or a sum of 0.
    SpeedButton11->setVisible(!CDS_Hyxf.IsEmpty() && CDS_Hyxf.sumCurrency(u"qk") != Currency());
}

// Fetches the lines of the current bill. A parked bill, with id 0, is looked up by the member's
// card, a settled one by its number DJ_ID. With parkedRow false the id is not looked at, as for
// walk-in bills.
void TF_Hyxf::loadLines(ClientDataSet &bills, ClientDataSet &lines, bool parkedRow)
{
    if (!m_followRows) {
        return;
    }
    if (bills.IsEmpty()) {
        // Without a bill the lines of the last one must not stay on show.
        lines.close();
        return;
    }
    const core::WaitCursor wait;
    const bool parked = parkedRow && bills.FieldByName(u"id").asInteger() == 0;
    U_Public::Select_SQL(parked ? member_counter::parkedLinesSql(Label2->text())
                                : member_counter::billLinesSql(bills.FieldByName(u"DJ_ID").asString()),
                         lines);
}

// The balances are read into a local dataset and then turned into the layout of the package grid.
// If the query fails, the lines on show stay as they were.
void TF_Hyxf::Open_hytc(bool ShowDQ)
{
    if (!memberShown()) {
        return;
    }
    const core::WaitCursor wait;
    ClientDataSet balances;
    if (U_Public::Select_Package_Hy(Label2->text(), balances, ShowDQ)) {
        member_counter::fillPackageLines(balances, CDS_Tcxx_Xf);
    }
}

void TF_Hyxf::Open_hyqk()
{
    if (memberShown()) {
        U_Public::Select_SQL(member_counter::paymentsSql(Label2->text()), CDS_Hyqk);
    }
}

void TF_Hyxf::Open_hyjf()
{
    if (memberShown()) {
        U_Public::Select_SQL(member_counter::pointsSql(Label2->text()), CDS_Hyjf);
    }
}

void TF_Hyxf::Open_hytx()
{
    if (!memberShown()) {
        return;
    }
    const core::WaitCursor wait;
    const QDate today = QDate::currentDate();
    const member_counter::ReminderDays days{U_Public::MemberBirthday_Remind, U_Public::MemberMaturity_Remind,
                                            U_Public::MemberReturn_Remind, U_Public::MemberNursing_Remind};
    // The birthday window is also passed as two texts from Calendar::FormatDate, for today and for
    // today plus the reminder days: with 7 days, 1 March runs to 8 March.
    U_Public::Select_SQL(
        member_counter::remindersSql(Label2->text(), today, days, Calendar::FormatDate(QDateTime(today, {}), 1),
                                     Calendar::FormatDate(QDateTime(today.addDays(days.birthday), {}), 1)),
        CDS_Hytx);
}

// Returns the screen to the state without a member: labels, remark, running totals, birthday data
// and lists. It also serves as the start state and as the clean-up after a checkout when the
// settings ask for it.
void TF_Hyxf::Button4Click()
{
    for (QLabel *l : {Label2, Label4, Label6, Label8, Label10, Label12, Label14, Label16, Label18, Label20, Label22,
                      Label24, Label29, Label31, Label33, Label35, Label37, Label39, Label41}) {
        l->clear();
    }
    // Clearing the box calls showVehicle, which returns at once because Label2 is already empty.
    AdvComboBox2->clear();
    Memo3->clear();
    xfje = Currency();
    hyjf = Currency();
    srzt = 0;
    csrq.clear();
    Pass.clear();
    SpeedButton11->hide();
    for (ClientDataSet *list : {&CDS_Hyxf, &CDS_Hyxf_Mx, &CDS_Hyqk, &CDS_Hyjf, &CDS_Hytx}) {
        list->close();
    }
    CDS_Tcxx_Xf.emptyDataSet();
}

void TF_Hyxf::ReadCard()
{
    // The reader puts the number into the search field, and the normal search takes over from
    // there. An empty number counts as no card.
    if (U_Public::Read_IC(AdvEdit1, core::IniFile(u"Sys_Setup.ini"_s).path()) && !AdvEdit1->text().isEmpty()) {
        SpeedButton2Click();
    }
    AdvEdit1->setFocus();
}

// Writes the three running figures to their labels. The balance is passed in because the screen
// keeps no number for it; the other two come from hyjf and xfje.
void TF_Hyxf::showTotals(Currency balance)
{
    Label10->setText(QString::number(qRound64(hyjf.toDouble())) + u"分"_s);
    Label12->setText(yuan(balance));
    Label14->setText(yuan(xfje));
}

// --- package use

void TF_Hyxf::Button6Click()
{
    // The tests run before the dialog opens: a usable member, at least one package line, the
    // member's password and the expiry date of the current line. The use is then marked on that
    // line and Button7Click saves it.
    if (!usableMember()) {
        return;
    }
    if (CDS_Tcxx_Xf.IsEmpty()) {
        core::dialogs().inform(u"该会员没有可用的服务项目！"_s, notice);
        AdvEdit1->setFocus();
        return;
    }
    if (!U_Public::CheckMemberPass(Label2->text())) {
        return;
    }
    // The date has to be tested here because the list can also hold expired lines when CheckBox1
    // is ticked.
    const QString refusal =
        member_counter::expiryRefusal(CDS_Tcxx_Xf.FieldByName(u"jzrq").asString(), QDate::currentDate());
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, notice);
        AdvEdit1->setFocus();
        return;
    }
    ClientDataSet &line = CDS_Tcxx_Xf;
    const qint64 left = line.FieldByName(u"Package_SYCS").asInteger();
    const qint64 chosen = line.FieldByName(u"Package_XFCS").asInteger();
    const qint64 kind = line.FieldByName(u"Package_LX").asInteger();
    // Package_LX decides the dialog: 1 is a product, taken from a warehouse, and 0 a service,
    // which can have staff commissions. Other values end the method without a change.
    if (kind == 1) {
        const std::optional<member_counter::ProductUse> use = member_counter::useProductPackage(
            {line.FieldByName(u"S_ID").asString(), line.FieldByName(u"S_Name").asString(),
             line.FieldByName(u"Package_DJ").asFloat(), left, line.FieldByName(u"W_Name").asString()});
        if (!use) {
            return;
        }
        // A product use has no commissions; rows left from an earlier service use would otherwise
        // be sent along with this one.
        CDS_Ygtc.emptyDataSet();
        line.Edit();
        line.FieldByName(u"xzzt").setBoolean(true);
        line.FieldByName(u"Package_XFCS").setInteger(use->count);
        line.FieldByName(u"W_Name").setString(use->warehouse);
        line.Post();
        Jcxfbz = use->remark;
    } else if (kind == 0) {
        // The dialog starts with the count already marked on the line, or with 1 when none is: a
        // marked 3 stays 3, and 0 becomes 1.
        const std::optional<member_counter::ServiceUse> use = member_counter::useServicePackage(
            {line.FieldByName(u"S_ID").asString(), line.FieldByName(u"S_Name").asString(),
             line.FieldByName(u"Package_DJ").asFloat(), left, chosen != 0 ? chosen : 1});
        if (!use) {
            return;
        }
        const core::WaitCursor wait;
        CDS_Ygtc.emptyDataSet();
        line.Edit();
        // The staff are kept in two forms: as names on the line for the grid, and as commission
        // rows in CDS_Ygtc for the server.
        line.FieldByName(u"ygtc").setString(member_counter::staffNames(use->staff));
        line.FieldByName(u"xzzt").setBoolean(true);
        line.FieldByName(u"Package_XFCS").setInteger(use->count);
        line.Post();
        // The commission rows are tied to their package line by its ID and item code.
        member_counter::addUseCommissions(CDS_Ygtc, line.FieldByName(u"ID").asInteger(),
                                          line.FieldByName(u"S_ID").asString(), use->staff);
        Jcxfbz = use->remark;
    } else {
        return;
    }
    // The marked line, the commissions and the remark in Jcxfbz are passed on through members of
    // the screen, so saving has to follow before another line is marked.
    Button7Click();
}

// Takes the mark off the current line. Saving sends the complete package list, so a mark left
// behind would go out again with the next use.
void TF_Hyxf::resetCurrentUse()
{
    CDS_Tcxx_Xf.Edit();
    CDS_Tcxx_Xf.FieldByName(u"xzzt").setBoolean(false);
    CDS_Tcxx_Xf.FieldByName(u"Package_XFCS").setInteger(0);
    CDS_Tcxx_Xf.FieldByName(u"ygtc").setString(QString());
    CDS_Tcxx_Xf.FieldByName(u"W_Name").setString(QString());
    CDS_Tcxx_Xf.Post();
}

// Saves the marked package use as a bill. After the server has accepted it, the order is fixed:
// read the new balance, print, send the message, lower the remaining count and only then clear the
// mark, since the message and the count both need the marked quantity.
void TF_Hyxf::Button7Click()
{
    if (!usableMember()) {
        return;
    }
    if (CDS_Tcxx_Xf.IsEmpty()) {
        core::dialogs().inform(u"该会员没有可用的服务项目或产品！"_s, notice);
        AdvEdit1->setFocus();
        return;
    }
    // On a refusal the mark is removed again, which leaves the remaining count untouched.
    if (!core::dialogs().ask(u"确定要保存消费吗?"_s, notice)) {
        resetCurrentUse();
        return;
    }
    QString number;
    {
        const core::WaitCursor wait;
        // A package use has no service or product lines, but the server call takes these packets
        // too, so they are sent with their fields and no rows.
        ClientDataSet services;
        services.createDataSet(member_counter::serviceLineFields());
        ClientDataSet products;
        products.createDataSet(member_counter::productLineFields(false));
        const VariantValue fw = services.packet();
        const VariantValue cp = products.packet();
        const VariantValue tc = CDS_Tcxx_Xf.packet();
        const VariantValue dj = member_counter::packageUseHeader(
            {Label2->text(), Label4->text(), AdvComboBox2->currentText(), Jcxfbz, U_Public::U_Name, U_Public::Uses_ID,
             U_Public::Chain_ID, U_Public::Chain_Name, QDateTime::currentDateTime()});
        const VariantValue yg = CDS_Ygtc.packet();
        // The call fills in `number`, which the receipt then prints as the bill's number.
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_Save_Consumption(U_Public::Client_Database, U_Public::Result_Str, number, fw, cp,
                                                      tc, dj, yg);
            })) {
            // The mark stays on the line after a failed call, so the use can be saved again
            // without entering it anew.
            return;
        }
    }
    // Read after the save, so that receipt, message and label show the same current balance.
    const Currency balance = U_Public::Get_knje(Label2->text());
    U_Record::THyxx_Print receipt;
    receipt.hykh = Label2->text();
    receipt.hyxm = Label4->text();
    receipt.hyklx = Label8->text();
    receipt.hyjf = int(qRound64(hyjf.toDouble()));
    receipt.knje = balance;
    receipt.lxdh = Label18->text();
    receipt.U_Name = U_Public::U_Name;
    receipt.xfrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    receipt.ID = number;
    receipt.CpNO = AdvComboBox2->currentText();
    // false marks a first print; the reprint methods pass true.
    U_Print::Print_Member_Consumption(receipt, false);
    ClientDataSet &line = CDS_Tcxx_Xf;
    U_Record::Thyxx_SMS sms;
    sms.hykh = Label2->text();
    sms.hymc = Label4->text();
    sms.lxdh = Label18->text();
    sms.knje = balance;
    sms.ljxf = xfje;
    sms.dqjf = int(qRound64(hyjf.toDouble()));
    sms.Sms_lx = u"会员消费"_s;
    sms.xfcs = int(line.FieldByName(u"Package_XFCS").asInteger());
    sms.xfmc = line.FieldByName(u"S_Name").asString();
    // The line still holds the old remaining count here, so the use is subtracted for the message:
    // 5 left and 2 used gives 3.
    sms.sycs = int(line.FieldByName(u"Package_SYCS").asInteger()) - sms.xfcs;
    sms.CarNo = AdvComboBox2->currentText();
    sms.Send_zt = true;
    member_counter::sendConsumptionSms(sms);
    line.Edit();
    // Lowers the count on the screen to match the saved use, without reading the packages again.
    // It must come before resetCurrentUse, which sets Package_XFCS to 0 and would make the
    // subtraction do nothing.
    line.FieldByName(u"Package_SYCS")
        .setInteger(line.FieldByName(u"Package_SYCS").asInteger() - line.FieldByName(u"Package_XFCS").asInteger());
    line.Post();
    resetCurrentUse();
    Label12->setText(yuan(balance));
}

// --- checkout

void TF_Hyxf::OpenCheckout()
{
    // The password is asked for only once the member has passed the other tests.
    if (!usableMember() || !U_Public::CheckMemberPass(Label2->text())) {
        return;
    }
    member_counter::CheckoutRequest request;
    const QString card = Label2->text();
    {
        const core::WaitCursor wait;
        request.card = card;
        request.name = Label4->text();
        request.type = Label8->text();
        request.balanceText = Label12->text();
        request.phone = Label18->text();
        // The amount is read from the server at this moment, while balanceText repeats what the
        // label shows.
        request.balance = U_Public::Get_knje(card);
        request.consumed = xfje;
        request.points = qRound64(hyjf.toDouble());
        request.plate = AdvComboBox2->currentText();
        request.payByCard = request.balance > Currency();
        // Local datasets are used so that the lines and marks on the package tab stay untouched.
        // The false below leaves out expired packages, whatever CheckBox1 says.
        ClientDataSet balances, packages;
        packages.createDataSet(member_counter::packageLineFields());
        if (U_Public::Select_Package_Hy(card, balances, false)) {
            member_counter::fillPackageLines(balances, packages);
        }
        ClientDataSet services, products;
        services.createDataSet(member_counter::serviceLineFields());
        products.createDataSet(member_counter::productLineFields(true));
        // A parked bill appears in the bill list as the row with id 0. Its stored lines are put
        // back into the three datasets, so the checkout continues where it was left.
        if (!CDS_Hyxf.IsEmpty() && CDS_Hyxf.Locate({u"id"_s}, {0})) {
            member_counter::restoreParked(card, services, products, packages);
        }
        // The packets are taken after the parked lines have been restored, so that they contain
        // them.
        request.packages = packages.packet();
        request.services = services.packet();
        request.products = products.packet();
    }
    const std::optional<member_counter::CheckoutResult> done = member_counter::openCheckout(request);
    if (!done) {
        return;
    }
    // With this setting the counter is cleared for the next member, and there is nothing to bring
    // up to date.
    if (U_Public::MemberClear) {
        Button4Click();
        return;
    }
    Open_hyxf();
    // The consumption grows by the amount after discount: 300 due with 20 off adds 280. The points
    // are read from the server, and the balance is the one from before the checkout less what was
    // taken from the card.
    xfje = xfje + done->due - done->discount;
    hyjf = Currency::fromInteger(U_Public::Get_Hyjf(card));
    showTotals(request.balance - done->card);
}

void TF_Hyxf::OpenWalkInCheckout()
{
    if (!core::checkRight(carCareGroup, walkInRight)) {
        return;
    }
    member_counter::CheckoutRequest request;
    request.walkIn = true;
    // Stands in place of a card number; VoidWalkIn passes the same text to the server.
    request.card = u"无"_s;
    request.name = u"散客"_s;
    request.type = u"无"_s;
    // The checkout expects packets with their fields even when there is nothing in them, as a
    // walk-in has neither packages nor parked lines.
    request.packages = DataPacket(member_counter::packageLineFields());
    request.services = DataPacket(member_counter::serviceLineFields());
    request.products = DataPacket(member_counter::productLineFields(true));
    if (member_counter::openCheckout(request)) {
        QueryWalkIns();
    }
}

// Reads the walk-in bills between the two dates. As in Open_hyxf, row following is off during the
// load, and the lines are fetched once at the end.
void TF_Hyxf::QueryWalkIns()
{
    const core::WaitCursor wait;
    m_followRows = false;
    const bool read = U_Public::Select_SQL(
        member_counter::walkInBillsSql(DateTimePicker1->date(), DateTimePicker2->date()), CDS_TempXf);
    m_followRows = true;
    if (read) {
        loadLines(CDS_TempXf, CDS_TempXf_Mx, false);
    }
}

// Both dates are set before the query, so it runs once, for the complete period.
void TF_Hyxf::SetPeriod(const QString &preset)
{
    const auto [from, to] = member_counter::presetPeriod(preset, QDate::currentDate());
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    QueryWalkIns();
}

// --- parked lines, voids and reprints

void TF_Hyxf::DeleteParked()
{
    // Each test guards the next: a row must exist, it must be parked, the right must be there, and
    // only then is the operator asked.
    if (CDS_Hyxf.IsEmpty() || CDS_Hyxf.FieldByName(u"id").asInteger() != 0 ||
        !core::checkRight(carCareGroup, voidRight) || !core::dialogs().ask(u"确定要删除该单据吗?"_s, notice)) {
        return;
    }
    // The parked bill is deleted on the server by the member's card. The row leaves the grid only
    // after that has worked.
    if (U_Public::Exec_SQL(member_counter::deleteParkedSql(Label2->text()))) {
        CDS_Hyxf.Delete();
    }
}

// The part shared by both kinds of void: the question, then the server call for the current row of
// `bills`. False stands for a refusal as well as a failure, and the caller then leaves its list
// alone. `points` is the bill's points, 0 for a walk-in.
bool TF_Hyxf::voidOnServer(const QString &card, ClientDataSet &bills, int points)
{
    if (!core::dialogs().ask(u"确定要作废本单据吗?"_s, notice)) {
        return false;
    }
    const core::WaitCursor wait;
    const QString number = bills.FieldByName(u"DJ_ID").asString();
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Delete_Consumption(U_Public::Client_Database, U_Public::Result_Str, card, number,
                                         U_Public::U_Name, U_Public::Chain_ID, points);
    });
}

void TF_Hyxf::VoidBill()
{
    if (CDS_Hyxf.IsEmpty() || CDS_Hyxf.FieldByName(u"id").asInteger() == 0 ||
        !core::checkRight(carCareGroup, voidRight)) {
        return;
    }
    // Read before the row is deleted below, as is the bill's amount.
    const int points = int(CDS_Hyxf.FieldByName(u"Consumption_Integral").asInteger());
    if (!voidOnServer(Label2->text(), CDS_Hyxf, points)) {
        return;
    }
    const Currency balance = U_Public::Get_knje(Label2->text());
    // Takes the bill back out of the running totals: 1000 consumed less a bill of 280 leaves 720,
    // and 120 points less 28 leaves 92. The balance comes from the server.
    xfje = xfje - CDS_Hyxf.FieldByName(u"xfje").asCurrency();
    hyjf = hyjf - Currency::fromInteger(points);
    showTotals(balance);
    CDS_Hyxf.Delete();
    // These three lists are read again at once, because pageChanged would keep rows that are
    // already loaded.
    Open_hyqk();
    Open_hyjf();
    Open_hytc(CheckBox1->isChecked());
    core::dialogs().inform(u"本单作废完成！"_s, notice);
}

void TF_Hyxf::VoidWalkIn()
{
    // The question in voidOnServer comes last, so the operator is not asked without a bill or
    // without the right.
    if (CDS_TempXf.IsEmpty() || !core::checkRight(carCareGroup, voidRight) || !voidOnServer(u"无"_s, CDS_TempXf, 0)) {
        return;
    }
    CDS_TempXf.Delete();
    core::dialogs().inform(u"本单作废完成！"_s, notice);
}

// The bill's own amounts come from the row, but points and balance are those of today, not those
// on the day of the bill. A parked bill has no receipt and is passed over.
void TF_Hyxf::ReprintBill()
{
    if (CDS_Hyxf.IsEmpty() || CDS_Hyxf.FieldByName(u"id").asInteger() == 0) {
        return;
    }
    U_Record::THyxx_Print p = billReceipt(CDS_Hyxf);
    p.hykh = Label2->text();
    p.hyxm = Label4->text();
    p.hyklx = Label8->text();
    p.hyjf = int(qRound64(hyjf.toDouble()));
    p.knje = U_Public::Get_knje(p.hykh);
    p.lxdh = Label18->text();
    U_Print::Print_Member_Consumption(p, true);
}

void TF_Hyxf::ReprintWalkIn()
{
    if (CDS_TempXf.IsEmpty()) {
        return;
    }
    U_Record::THyxx_Print p = billReceipt(CDS_TempXf);
    // A walk-in has no card or member type, so the name and phone written on the bill are used.
    p.hykh = u"无"_s;
    p.hyxm = CDS_TempXf.FieldByName(u"Temp_M_Name").asString();
    p.hyklx = u"无"_s;
    p.lxdh = CDS_TempXf.FieldByName(u"Temp_M_Tel").asString();
    // Points, card payment and debt belong to members, so what billReceipt copied for them is set
    // to zero.
    p.bcjf = 0;
    p.czk = Currency();
    p.qk = Currency();
    U_Print::Print_Member_Consumption(p, true);
}

void TF_Hyxf::ReprintPayment()
{
    if (CDS_Hyqk.IsEmpty()) {
        return;
    }
    ClientDataSet &r = CDS_Hyqk;
    const auto money = [&r](const char16_t *f) { return r.FieldByName(f).asCurrency(); };
    // A package payment is recognised by this mark in its remark, semicolon included, and gets its
    // own slip; other payments are printed as card movements below.
    if (r.FieldByName(u"bz").asString().contains(u"套餐交费;"_s)) {
        U_Record::THycz_Tcjf t;
        t.hykh = Label2->text();
        t.hymx = Label4->text();
        t.hylx = Label8->text();
        t.lxdh = Label18->text();
        t.czrq = r.FieldByName(u"Date_Time").asString();
        t.hyjf = U_Public::Get_Hyjf(t.hykh);
        t.tcje = money(u"ss");
        t.jfje = t.tcje;
        t.xj = money(u"xj");
        t.czk = money(u"czk");
        t.xyk = money(u"xyk");
        t.djq = money(u"djq");
        t.wx = money(u"wx");
        t.zfb = money(u"zfb");
        t.bz = r.FieldByName(u"bz").asString();
        t.u_name = r.FieldByName(u"u_name").asString();
        ClientDataSet balances;
        // The slip lists the member's current packages, so it is printed only when these could be
        // read.
        if (U_Public::Select_Package_Hy(t.hykh, balances, false)) {
            U_Print::Print_hyjf_Tcjf(t, balances);
        }
        return;
    }
    U_Record::THycz c;
    c.hykh = Label2->text();
    c.hymx = Label4->text();
    c.hylx = Label8->text();
    c.lxdh = Label18->text();
    c.czrq = r.FieldByName(u"Date_Time").asString();
    // Refunds are stored with negative amounts, and the slip shows them without the sign. Which
    // slip is printed depends on the sign of ss further down.
    c.czje = absolute(money(u"ss"));
    // The sign is removed after adding: a payment of 100 with 20 discount gives 120, and a refund
    // of -100 without one gives 100.
    c.sjcr = absolute(money(u"ss") + money(u"yh"));
    c.xj = absolute(money(u"xj"));
    c.xyk = absolute(money(u"xyk"));
    c.djq = absolute(money(u"djq"));
    c.wx = absolute(money(u"wx"));
    c.zfb = absolute(money(u"zfb"));
    c.bz = r.FieldByName(u"nr").asString();
    c.u_name = r.FieldByName(u"u_name").asString();
    if (money(u"ss") < Currency()) {
        U_Print::Print_hyjf_Czk_TF(c);
    } else {
        U_Print::Print_hyjf_Czk(c);
    }
}

// --- money, remark, parameters

void TF_Hyxf::TopUp(bool refund)
{
    if (!usableMember() || !core::checkRight(carCareGroup, moneyRight)) {
        return;
    }
    // Taken before the dialog, because the new label text is worked out from it: 200 with a top-up
    // of 50 shows 250, with a refund of 50 it shows 150.
    const Currency before = U_Public::Get_knje(Label2->text());
    const member_money::MemberOnShow m{Label2->text(), Label4->text(), Label8->text(), Label12->text(),
                                       Label18->text()};
    const std::optional<Currency> moved = refund ? member_money::refundCard(m) : member_money::topUpCard(m);
    // No amount means the dialog was left, and neither list nor label changes.
    if (moved) {
        Open_hyqk();
        Label12->setText(yuan(refund ? before - *moved : before + *moved));
    }
}

namespace {
// Collects the member's data for selling and refunding packages. The balance is passed in once and
// used for both the text and the number, so the two cannot differ.
member_money::PackageMember packageMember(TF_Hyxf &s, Currency balance)
{
    member_money::PackageMember m;
    m.card = s.Label2->text();
    m.name = s.Label4->text();
    m.type = s.Label8->text();
    m.balanceText = balance.toString(2);
    m.birthdayKind = s.srzt;
    m.birthday = s.csrq;
    m.points = qRound64(s.hyjf.toDouble());
    m.balance = balance;
    m.phone = s.Label18->text();
    return m;
}
} // namespace

void TF_Hyxf::RenewPackage()
{
    if (!usableMember() || !core::checkRight(carCareGroup, moneyRight)) {
        return;
    }
    member_money::PackageMember m = packageMember(*this, U_Public::Get_knje(Label2->text()));
    // The plate goes along with a sale; the refund below does without it.
    m.plate = AdvComboBox2->currentText();
    // The result is the balance after the sale, so the label can take it over without another
    // query. The package list is read again with the present choice about expired lines.
    if (const std::optional<Currency> after = member_money::sellPackage(m)) {
        Open_hytc(CheckBox1->isChecked());
        Label12->setText(yuan(*after));
    }
}

void TF_Hyxf::RefundPackage()
{
    if (!usableMember() || !core::checkRight(carCareGroup, moneyRight)) {
        return;
    }
    // Works like the sale: the returned value is the new balance, and a cancelled refund leaves
    // the screen as it is.
    if (const std::optional<Currency> after =
            member_money::refundPackages(packageMember(*this, U_Public::Get_knje(Label2->text())))) {
        Open_hytc(CheckBox1->isChecked());
        Label12->setText(yuan(*after));
    }
}

// The arrears are the member's as the server holds them, not a sum over one of the pages: the bill
// list holds only consumptions and is loaded only with its page, and the payments list is not read
// again after a package sale or a checkout, so either sum could show 0 for a member who owes.
void TF_Hyxf::Repay()
{
    if (!usableMember() || !core::checkRight(carCareGroup, moneyRight)) {
        return;
    }
    const Currency arrears = U_Public::memberArrears(Label2->text());
    // A negative sum counts as no debt, just as 0 does.
    if (arrears <= Currency()) {
        core::dialogs().inform(u"该会员没有欠款不能回款！"_s, u"系统信息"_s);
        return;
    }
    if (member_money::repayMember(
            {Label2->text(), Label4->text(), Label18->text(), arrears, U_Public::Get_knje(Label2->text())})) {
        // A repayment changes the open amounts of bills and adds to the payments, so both lists
        // are read again; Open_hyxf also decides anew whether the repayment button is shown.
        Open_hyxf();
        Open_hyqk();
    }
}

// One method for both directions. The dialog returns the number of points entered, and the sign is
// applied here: 100 points lowered by 30 give 70.
void TF_Hyxf::ChangePoints(bool lower)
{
    if (!usableMember() || !core::checkRight(carCareGroup, pointsRight)) {
        return;
    }
    // The points go along both as the label text and as a whole number rounded from hyjf.
    const member_counter::PointsOwner owner{Label2->text(), Label4->text(), Label8->text(), Label10->text(),
                                            qRound64(hyjf.toDouble())};
    const std::optional<qint64> entered =
        lower ? member_counter::lowerPoints(owner) : member_counter::raisePoints(owner);
    if (!entered) {
        return;
    }
    Open_hyjf();
    hyjf = lower ? hyjf - Currency::fromInteger(*entered) : hyjf + Currency::fromInteger(*entered);
    Label10->setText(QString::number(qRound64(hyjf.toDouble())) + u"分"_s);
}

void TF_Hyxf::EditMember()
{
    if (!core::checkRight(membersGroup, editMemberRight) || !memberShown()) {
        return;
    }
    // The dialog returns the card to show, so the member is found again even if the number was
    // changed there.
    showByCard(member_counter::editMember(Label2->text()));
}

void TF_Hyxf::AddMember()
{
    if (core::checkRight(membersGroup, addMemberRight)) {
        showByCard(members::addMember());
    }
}

// Reads the member by card and shows the result as a search would. An empty card, an unsuccessful
// query or an unknown number leaves the present member on the screen.
void TF_Hyxf::showByCard(const QString &card)
{
    if (!card.isEmpty() && U_Public::Select_SQL(member_counter::memberByCardSql(card), CDS_Select_Hyxx) &&
        !CDS_Select_Hyxx.IsEmpty()) {
        OpenMember();
    }
}

void TF_Hyxf::SaveRemark()
{
    if (!memberShown()) {
        return;
    }
    // Exec_SQL has shown its own failure; success is claimed only for a stored remark.
    if (U_Public::Exec_SQL(member_counter::remarkSql(Label2->text(), Memo3->toPlainText()))) {
        core::dialogs().inform(u"保存成功！"_s, notice);
    }
}

void TF_Hyxf::OpenParameters()
{
    if (core::checkRight(carCareGroup, parametersRight)) {
        screens::openModal(u"TF_S_Parameter"_s);
    }
}

void TF_Hyxf::resizeEvent(QResizeEvent *event)
{
    core::TabScreen::resizeEvent(event);
    // The bill grids take half the width plus 100 pixels, and the line grids beside them get the
    // rest through their stretch: a width of 1200 gives 700 to the bills.
    DBGridEh1->setFixedWidth(width() / 2 + 100);
    DBGridEh7->setFixedWidth(width() / 2 + 100);
}

void TF_Hyxf::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
