#include "members/TF_jfgl.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "members/member_lists.h"
#include "members/points_change.h"
#include "members/query_controls.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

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

    // Page 0: the customers and their points.
    auto *list = new QWidget(PageControl1);
    const auto exportList = [this] { U_Public::SaveExcel(DBGridEh1); };
    const auto printList = [this] { U_Public::PrintGrid(DBGridEh1, u"客户积分管理"_s); };
    const kit::ToolRow tools =
        kit::toolButtons(*list, {
                                    {u"Button1", u"积分增加", {}, [this] { ChangePoints(false); }},
                                    {u"Button2", u"积分减少", {}, [this] { ChangePoints(true); }},
                                    {u"Button3", u"导出", {}, exportList},
                                    {u"Button4", u"打印", {}, printList},
                                    {u"Button5", u"退出", {}, [this] { close(); }},
                                });
    AdvEdit1 = members::searchField(list, u"AdvEdit1"_s, QString());
    BitBtn1 = members::queryButton(list, u"BitBtn1"_s);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"客户编号或车牌号码："_s, list));
    filters->addWidget(AdvEdit1);
    filters->addWidget(BitBtn1);
    filters->addLayout(tools.layout, 1);
    CDS_Khxx.setObjectName(u"CDS_Khxx"_s);
    DBGridEh1 = kit::grid(
        list, u"DBGridEh1"_s, &CDS_Khxx,
        {kit::labelled(kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90)),
         kit::counted(kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160)),
         kit::textColumn(u"NoteName"_s, u"客户类型"_s, 90), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100),
         kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80), summed(kit::textColumn(u"c_jf"_s, u"客户积分"_s, 70)),
         kit::textColumn(u"C_Personnel_Name"_s, u"业务员"_s, 80), kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 110),
         kit::textColumn(u"C_Address"_s, u"联系地址"_s, 160), kit::textColumn(u"C_Birthday"_s, u"客户生日"_s, 80),
         kit::textColumn(u"C_BZ"_s, u"备注"_s, 140)},
        2);
    auto *menu = new QMenu(list);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"积分增加"_s, this, [this] { ChangePoints(false); });
    menu->addAction(u"积分减少"_s, this, [this] { ChangePoints(true); });
    menu->addAction(u"导出"_s, this, exportList);
    menu->addAction(u"打印"_s, this, printList);
    kit::popupMenuOn(DBGridEh1, menu);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->addLayout(filters);
    listLayout->addWidget(DBGridEh1, 1);
    PageControl1->addTab(list, u"客户积分管理"_s);

    // Page 1: the log of changes by hand.
    auto *changes = new QWidget(PageControl1);
    BitBtn2 = members::queryButton(changes, u"BitBtn2"_s);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto *row = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(changes, row, BitBtn2);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DateTimePicker1->setDate(QDate::currentDate());
    AdvEdit2 = members::searchField(changes, u"AdvEdit2"_s, QString());
    // Every change of the text queries at once; Enter does too.
    connect(AdvEdit2, &QLineEdit::textChanged, this, [this] { BitBtn2Click(); });
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] { BitBtn2Click(); });
    row->addWidget(new QLabel(u"客户编号或车牌号码："_s, changes));
    row->addWidget(AdvEdit2);
    row->addWidget(BitBtn2);
    const kit::ToolRow changeTools = kit::toolButtons(
        *changes, {
                      {u"Button6", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh2); }},
                      {u"Button7", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh2, u"积分变动查询"_s); }},
                      {u"Button8", u"退出", {}, [this] { close(); }},
                  });
    row->addLayout(changeTools.layout, 1);
    CDS_Jfjl.setObjectName(u"CDS_Jfjl"_s);
    DBGridEh2 = kit::grid(
        changes, u"DBGridEh2"_s, &CDS_Jfjl,
        {kit::labelled(kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90)),
         kit::counted(kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160)), kit::textColumn(u"rq"_s, u"日期"_s, 130),
         kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100), kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80),
         summed(kit::textColumn(u"jf_zj"_s, u"积分增加"_s, 70)), summed(kit::textColumn(u"jf_js"_s, u"积分减少"_s, 70)),
         kit::textColumn(u"dqjf"_s, u"当前积分"_s, 70), kit::textColumn(u"bz"_s, u"备注"_s, 160),
         kit::textColumn(u"U_name"_s, u"操作员"_s, 70)},
        2);
    auto *changeLayout = new QVBoxLayout(changes);
    changeLayout->addLayout(row);
    changeLayout->addWidget(DBGridEh2, 1);
    PageControl1->addTab(changes, u"积分变动查询"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    U_Public::SetDBGrid(this);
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

void TF_jfgl::ChangePoints(bool lowering)
{
    if (CDS_Khxx.IsEmpty()) {
        return;
    }
    const QString code = CDS_Khxx.FieldByName(u"C_ID").asString();
    if (members::changeCustomerPoints(this, CDS_Khxx, lowering)) {
        BitBtn1Click();
        CDS_Khxx.Locate({u"C_ID"_s}, {code});
    }
}

void TF_jfgl::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
