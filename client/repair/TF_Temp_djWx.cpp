/*
 * Lists temporary repair bills by date range, search text and posted state, and shows the service
 * and part lines of the current bill below them. A query refills CDS_Ddcx, and LoadLines then
 * brings the two line sets into step with its current row. Posting only records the bill's
 * identifying values in m_chosen and accepts; deleting goes through the server and then updates
 * the list locally. The handlers work on the current row of CDS_Ddcx, so each starts from
 * hasCurrentBill or reaches it before touching a field.
 */
#include "repair/TF_Temp_djWx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "repair/repair_temp_bills.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
// Position of JhRQ in the column list of DBGridEh1, counted from 0: it is the tenth column. Adding
// or removing a column before it means changing this number.
constexpr int deliveryDateColumn = 9;

// A text column with nothing changed but the alignment. The rate columns use it, so they line up
// like numbers without being declared as quantities or money.
grids::GridColumn numberColumn(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

TF_Temp_djWx::TF_Temp_djWx(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Temp_djWx"_s);
    setWindowTitle(u"临时保存维修单"_s);
    CDS_Ddcx.setObjectName(u"CDS_Ddcx"_s);
    CDS_Ddcx_Wx.setObjectName(u"CDS_Ddcx_Wx"_s);
    CDS_Ddcx_Pj.setObjectName(u"CDS_Ddcx_Pj"_s);

    BitBtn_cx = new QPushButton(u"查询"_s, this);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    // In a QDialog, Enter can also click an auto-default button. Switching that off here and for
    // the tool buttons below leaves Enter in AdvEdit1 to run the query and nothing else.
    BitBtn_cx->setAutoDefault(false);
    auto *filter = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filter, BitBtn_cx);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // The wide start date keeps old bills in the result until the user narrows the range.
    DateTimePicker1->setDate(QDate(2000, 1, 1));
    DateTimePicker2->setDate(QDate::currentDate());
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(180);
    CheckBox1 = new QCheckBox(u"显示已过账单据"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    filter->addWidget(new QLabel(u"查询条件："_s, this));
    filter->addWidget(AdvEdit1);
    filter->addWidget(BitBtn_cx);
    filter->addWidget(CheckBox1);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_Temp_djWx::QueryClick);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Temp_djWx::QueryClick);
    // clicked comes from the user and not from setChecked, so setting the box in code does not
    // start a query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Temp_djWx::QueryClick);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_Close", u"退出", {}, [this] { reject(); }},
                   {u"Button_Post", u"过账", {}, [this] { PostClick(); }},
                   {u"Button_Delete", u"删除", {}, [this] { DeleteClick(); }},
               });
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    // The members are taken by position, so they must follow the order of the button list above.
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_Close = tools.buttons[2];
    Button_Post = tools.buttons[3];
    Button_Delete = tools.buttons[4];

    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Ddcx,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 140)),
         kit::textColumn(u"Provide_Name"_s, u"客户"_s, 140), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 90),
         kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70), kit::moneyColumn(u"zje"_s, u"单据总额"_s, 90),
         kit::textColumn(u"gzzt"_s, u"过账状态"_s, 60), kit::textColumn(u"Temp_DateTime"_s, u"制单日期"_s, 140),
         kit::textColumn(u"dj_bz"_s, u"备注"_s, 160), kit::dateColumn(u"JhRQ"_s, u"交货日期"_s)});
    DBGridEh1->setColumnVisible(deliveryDateColumn, false);
    // A double click emits clicked first, so the lines are loaded before PostClick runs. PostClick
    // itself reads nothing but the bill row.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_Temp_djWx::LoadLines);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Temp_djWx::PostClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"删除"_s, this, [this] { DeleteClick(); });
    PopupMenu1->addAction(u"过账"_s, this, [this] { PostClick(); });
    PopupMenu1->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    DBGridEh2 = kit::grid(PageControl1, u"DBGridEh2"_s, &CDS_Ddcx_Wx,
                          {kit::textColumn(u"P_ID"_s, u"维修项目代码"_s, 100),
                           kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 160),
                           kit::unsummed(kit::moneyColumn(u"dj"_s, u"服务单价"_s)),
                           numberColumn(u"dzl"_s, u"折扣率"_s, 60), kit::quantityColumn(u"sl"_s, u"数量/次数"_s),
                           kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 160)});
    DBGridEh3 =
        kit::grid(PageControl1, u"DBGridEh3"_s, &CDS_Ddcx_Pj,
                  {kit::textColumn(u"w_name"_s, u"仓库名称"_s, 90), kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                   kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 100), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
                   numberColumn(u"dzl"_s, u"折扣率"_s, 60), kit::quantityColumn(u"sl"_s, u"数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s, 90)});
    PageControl1->addTab(DBGridEh2, u"维修项目"_s);
    PageControl1->addTab(DBGridEh3, u"配件项目"_s);
    PageControl1->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(PageControl1, 2);
    resize(1000, 620);
    U_Public::SetDBGrid(this);
}

// Tells whether there is a bill to act on. Before the first query CDS_Ddcx is not open, so active
// is tested ahead of IsEmpty.
bool TF_Temp_djWx::hasCurrentBill()
{
    return CDS_Ddcx.active() && !CDS_Ddcx.IsEmpty();
}

// Runs the bill query with the current filter. The dates are passed as text in a fixed
// year-month-day form, which does not depend on the user's locale.
void TF_Temp_djWx::QueryClick()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::temporaryRepairBillsSql(DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                                         DateTimePicker2->date().toString(u"yyyy-MM-dd"_s),
                                                         AdvEdit1->text(), CheckBox1->isChecked()),
                         CDS_Ddcx);
    // The refill has changed the current bill, so the lines must follow, or the lower grids would
    // still show those of the earlier result.
    LoadLines();
}

// Loads the lines of the current bill, or closes both line sets when there is none. Clicking a
// row, running a query and deleting a bill all end up here.
void TF_Temp_djWx::LoadLines()
{
    if (!hasCurrentBill()) {
        CDS_Ddcx_Wx.close();
        CDS_Ddcx_Pj.close();
        return;
    }
    // The lines are looked up by bill number and plate together, so both are read from the same
    // row.
    const QString id = rows::text(CDS_Ddcx, u"id");
    const QString plate = rows::text(CDS_Ddcx, u"CarNO");
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::temporaryServiceLinesSql(id, plate), CDS_Ddcx_Wx);
    U_Public::Select_SQL(repair::temporaryPartLinesSql(id, plate), CDS_Ddcx_Pj);
}

// Hands the current bill to the opener; no posting takes place here. A bill with SaveZT 1 is
// already posted and gets a message instead, which can happen because the check box lets posted
// bills into the list.
void TF_Temp_djWx::PostClick()
{
    if (!hasCurrentBill()) {
        return;
    }
    if (CDS_Ddcx.FieldByName(u"SaveZT").asInteger() == 1) {
        core::dialogs().inform(QString::fromUtf16(repair::alreadyPosted), u"系统信息"_s);
        return;
    }
    repair::TemporaryRepairBill bill;
    bill.KhHyZt = int(CDS_Ddcx.FieldByName(u"KhHyZt").asInteger());
    bill.Provide_id = rows::text(CDS_Ddcx, u"Provide_id");
    bill.ID = rows::text(CDS_Ddcx, u"id");
    bill.CarNO = rows::text(CDS_Ddcx, u"CarNO");
    // Stored before accept, so the opener finds it as soon as the dialog returns. Leaving the
    // dialog any other way keeps chosen() empty.
    m_chosen = bill;
    accept();
}

// Deletes the current bill after three checks in order: the user's right, a bill to delete, and
// the confirmation. The user is therefore not asked about a deletion that could not go ahead.
void TF_Temp_djWx::DeleteClick()
{
    if (!core::checkRight(repairRights, repair::deleteTemporaryRight)) {
        return;
    }
    if (!hasCurrentBill()) {
        return;
    }
    if (!core::dialogs().ask(QString::fromUtf16(repair::deleteTemporaryQuestion), u"系统提示"_s)) {
        return;
    }
    const QString id = rows::text(CDS_Ddcx, u"id");
    const core::WaitCursor wait;
    // When the call does not succeed, the method stops here and the bill stays in the list with
    // its lines.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Temp_Dj(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        return;
    }
    // The server has already removed the bill, so dropping the local row avoids a new query.
    // Another bill may now be current, and LoadLines fetches its lines or clears the grids after
    // the last one.
    CDS_Ddcx.Delete();
    LoadLines();
}
