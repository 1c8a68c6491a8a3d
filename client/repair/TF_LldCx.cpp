/*
 * Builds a query screen from two grids, each bound to its own dataset: the upper lists
 * requisitions that match the filter bar, the lower the lines of the current one. QueryClick fills
 * the upper dataset and then calls LoadLines, which also answers clicks in the upper grid, so both
 * levels are read through the same two steps. Deleting and re-pricing take their keys from the
 * current rows, go through a server call and change the local datasets after that call has
 * succeeded. When setPickerMode supplies a hosting dialog, the result leaves through m_chosen and
 * the end of that dialog instead.
 */
#include "repair/TF_LldCx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "repair/TF_Lld_Xgdj.h"
#include "repair/requisition_queries.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
// QueryClick subtracts 1 from this position to get the settled state, so the order of the entries
// in the box must not change on its own.
constexpr int unsettledPosition = 1; // of AdvComboBox_zt: "未结算的领料单"

// Takes a plain text column and changes nothing but the alignment, so the field appears as the
// dataset delivers it, without a number format or a footer sum set here.
grids::GridColumn numberColumn(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The href exists so that QLabel emits linkActivated; its target is ignored. The text goes into
// the markup unescaped, so it must not contain markup characters. The connection uses the parent
// as context and ends with it.
QLabel *link(QWidget *parent, const QString &name, const QString &text, const std::function<void()> &clicked)
{
    auto *l = new QLabel(u"<a href=\"#\">"_s + text + u"</a>"_s, parent);
    l->setObjectName(name);
    QObject::connect(l, &QLabel::linkActivated, parent, [clicked] { clicked(); });
    return l;
}

} // namespace

TF_LldCx::TF_LldCx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_LldCx"_s);
    setWindowTitle(u"领料单查询"_s);
    CDS_LldCX.setObjectName(u"CDS_LldCX"_s);
    CDS_LldMx.setObjectName(u"CDS_LldMx"_s);

    // Has to exist before the filter bar is built because kit::dateRange takes it as an argument;
    // it joins the bar itself after the last filter.
    BitBtn_cx = new QPushButton(u"查询"_s, this);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    BitBtn_cx->setAutoDefault(false);
    auto *filter = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filter, BitBtn_cx);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // Sets the start of the period to today; the end stays as kit::dateRange left it.
    DateTimePicker1->setDate(QDate::currentDate());

    AdvComboBox_kh = new QComboBox(this);
    AdvComboBox_kh->setObjectName(u"AdvComboBox_kh"_s);
    AdvComboBox_kh->setEditable(true);
    // Without this, pressing Enter after typing a plate number would add that text to the customer
    // list.
    AdvComboBox_kh->setInsertPolicy(QComboBox::NoInsert);
    AdvComboBox_kh->setMinimumWidth(200);
    AdvComboBox_kh->setToolTip(u"可以输入客户编号、名称、车牌号码进行查询"_s);
    // If the query yields no value the list is simply empty; the box still accepts typed text, so
    // searching goes on working.
    AdvComboBox_kh->addItems(query::firstColumn(u"SELECT C_Name FROM CustomerBasic WHERE C_Stop = 0 ORDER BY C_Name"_s)
                                 .value_or(QStringList{}));
    // Adding items to an empty combo box makes the first one current. Resetting to -1 clears the
    // edit field, so the first query is not narrowed to the first customer and the placeholder can
    // show.
    AdvComboBox_kh->setCurrentIndex(-1);
    AdvComboBox_kh->lineEdit()->setPlaceholderText(u"选择客户或者输入车牌号码"_s);
    connect(AdvComboBox_kh->lineEdit(), &QLineEdit::returnPressed, this, &TF_LldCx::QueryClick);

    AdvComboBox_jbr = kit::loadedFilterList(
        this, u"AdvComboBox_jbr"_s, u"所有员工"_s,
        [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, U_Public::Setup_ygxx); }, [this] { QueryClick(); });
    // The position of these entries carries the meaning: 0 is all, 1 unsettled, 2 settled.
    // QueryClick and unsettledPosition both rely on it, so a new state belongs at the end.
    AdvComboBox_zt = kit::filterList(
        this, u"AdvComboBox_zt"_s, u"所有单据"_s,
        {QString::fromUtf16(repair::unsettledRequisitions), QString::fromUtf16(repair::settledRequisitions)},
        [this] { QueryClick(); });
    filter->addWidget(new QLabel(u"客户名称："_s, this));
    filter->addWidget(AdvComboBox_kh);
    filter->addWidget(new QLabel(u"经办人："_s, this));
    filter->addWidget(AdvComboBox_jbr);
    filter->addWidget(new QLabel(u"单据状态："_s, this));
    filter->addWidget(AdvComboBox_zt);
    filter->addWidget(BitBtn_cx);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_LldCx::QueryClick);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_Close", u"退出", {}, [this] { closeScreen(); }},
                   {u"Button_View", u"查看单据", {}, [this] { ViewClick(); }},
                   {u"Button_Delete", u"删除单据", {}, [this] { DeleteClick(); }},
                   {u"Button_Choose", u"选中", {}, [this] { ChooseClick(); }},
               });
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    // These indexes follow the order of the list above. Moving or inserting an entry there means
    // renumbering here, or a member will point at the wrong button.
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_Close = tools.buttons[2];
    Button_View = tools.buttons[3];
    Button_Delete = tools.buttons[4];
    Button_Choose = tools.buttons[5];
    // Stays hidden until setPickerMode shows it. The double-click handler below uses this
    // visibility as its test for picker mode.
    Button_Choose->setVisible(false);

    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, &CDS_LldCX,
                  {kit::labelled(kit::textColumn(u"ID"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"领料日期"_s, 140)),
                   kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 140), kit::textColumn(u"Car_NO"_s, u"车牌号码"_s, 90),
                   kit::textColumn(u"CType"_s, u"车型"_s, 100), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
                   kit::textColumn(u"fdjh"_s, u"发动机号"_s, 100), kit::textColumn(u"cjh"_s, u"车架号"_s, 120),
                   kit::textColumn(u"lld_jrrq"_s, u"制单日期"_s, 140), kit::textColumn(u"zt"_s, u"单据状态"_s, 110)});
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_LldCx::LoadLines);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (Button_Choose->isVisible()) {
            ChooseClick();
        }
    });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s);
    PopupMenu1->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    PopupMenu1->addAction(u"查看单据"_s, this, [this] { ViewClick(); });
    PopupMenu1->addAction(u"删除单据"_s, this, [this] { DeleteClick(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *linesBar = new QHBoxLayout;
    linesBar->addWidget(new QLabel(u"领料明细"_s, this));
    linesBar->addStretch();
    Label_Export = link(this, u"Label_Export"_s, u"导出明细"_s, [this] { U_Public::SaveExcel(DBGridEh2); });
    Label_Delete = link(this, u"Label_Delete"_s, u"删除配件"_s, [this] { DeleteLineClick(); });
    // LoadLines shows the link once an unsettled requisition is current. The popup menu entry does
    // not follow this state, which is why DeleteLineClick checks it again.
    Label_Delete->setVisible(false);
    linesBar->addWidget(Label_Export);
    linesBar->addWidget(Label_Delete);

    DBGridEh2 =
        kit::grid(this, u"DBGridEh2"_s, &CDS_LldMx,
                  {kit::labelled(kit::textColumn(u"w_name"_s, u"仓库名称"_s, 90)),
                   kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100)),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                   kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 100), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
                   numberColumn(u"dzl"_s, u"折扣率"_s, 60), kit::quantityColumn(u"sl"_s, u"数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 140)});
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"修改价格"_s, this, [this] { ChangePriceClick(); });
    PopupMenu2->addAction(u"删除配件"_s, this, [this] { DeleteLineClick(); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 3);
    layout->addLayout(linesBar);
    layout->addWidget(DBGridEh2, 2);
    // Comes after both grids have been created, since it is handed the screen rather than the
    // grids.
    U_Public::SetDBGrid(this);
}

// Guard for the handlers that read the current row. The dataset is not open before the first
// query, so active() is tested before IsEmpty().
bool TF_LldCx::hasRequisition() const
{
    return CDS_LldCX.active() && !CDS_LldCX.IsEmpty();
}

// Reads the current row, so callers test hasRequisition() first. Any non-zero Jszt counts as
// settled.
bool TF_LldCx::currentSettled()
{
    return CDS_LldCX.FieldByName(u"Jszt").asInteger() != 0;
}

// Shared by the search button, Enter in the customer box and the two filter lists, so every route
// builds the filter from the present state of the widgets.
void TF_LldCx::QueryClick()
{
    repair::RequisitionFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    // Position 0 is the "所有员工" entry and not a name; it and an empty selection are passed on as a
    // null string, meaning no handler was picked.
    f.handler = AdvComboBox_jbr->currentIndex() > 0 ? AdvComboBox_jbr->currentText() : QString();
    // Turns the position into a state: "所有单据" 0 becomes -1, unsettled 1 becomes 0, settled 2
    // becomes 1.
    f.settled = AdvComboBox_zt->currentIndex() - 1;
    f.counterparty = AdvComboBox_kh->currentText();
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::requisitionsSql(f), CDS_LldCX);
    // The lower grid still holds the lines of the requisition that was current before the query,
    // so it has to be refreshed even when nothing was found.
    LoadLines();
}

// Brings the lower grid and the delete link in line with the current requisition. It must run
// after each change of the current row or of the list.
void TF_LldCx::LoadLines()
{
    if (!hasRequisition()) {
        // With no requisition left, closing the dataset removes the old lines and makes the
        // active() tests in the line handlers fail.
        CDS_LldMx.close();
        Label_Delete->setVisible(false);
        return;
    }
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::requisitionLinesSql(rows::text(CDS_LldCX, u"id")), CDS_LldMx);
    Label_Delete->setVisible(!currentSettled());
}

void TF_LldCx::ViewClick()
{
    if (hasRequisition()) {
        U_Print::Print_Lld_Cx(rows::text(CDS_LldCX, u"id"), true);
    }
}

// Checks right, row and state before asking, so the user is not asked to confirm something that
// would then be refused. Each failed check returns with both datasets unchanged.
void TF_LldCx::DeleteClick()
{
    if (!core::checkRight(repairRights, repair::deleteRequisitionRight) || !hasRequisition()) {
        return;
    }
    if (currentSettled()) {
        core::dialogs().inform(QString::fromUtf16(repair::settledNotDeleted), u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(QString::fromUtf16(repair::deleteRequisitionQuestion), u"系统提示"_s)) {
        return;
    }
    // The keys are copied before the call, while the row is still current; the lambda captures
    // these copies by reference.
    const QString id = rows::text(CDS_LldCX, u"id");
    const QString plate = rows::text(CDS_LldCX, u"Car_NO");
    const core::WaitCursor wait;
    if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Delete_Lld(U_Public::Client_Database, U_Public::Result_Str, id, plate, U_Public::U_Name);
        })) {
        return;
    }
    // The server has already deleted the requisition, so dropping the local row avoids a new
    // query. LoadLines then shows the lines of the row that became current, or closes the lower
    // grid if that was the last one.
    CDS_LldCX.Delete();
    LoadLines();
}

// Works like DeleteClick but needs a current row in both grids: the upper one supplies the number,
// plate and settled state, the lower one the line.
void TF_LldCx::DeleteLineClick()
{
    if (!core::checkRight(repairRights, repair::deleteRequisitionRight) || !hasRequisition() || !CDS_LldMx.active() ||
        CDS_LldMx.IsEmpty()) {
        return;
    }
    if (currentSettled()) {
        core::dialogs().inform(QString::fromUtf16(repair::settledLineNotDeleted), u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(QString::fromUtf16(repair::deleteRequisitionLineQuestion), u"系统提示"_s)) {
        return;
    }
    const QString id = rows::text(CDS_LldCX, u"id");
    const QString plate = rows::text(CDS_LldCX, u"Car_NO");
    // Auto_ID tells the server which line of the requisition is meant; the part code is not sent.
    const QString line = rows::text(CDS_LldMx, u"Auto_ID");
    const core::WaitCursor wait;
    if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Delete_Lld_Pj(U_Public::Client_Database, U_Public::Result_Str, id, plate, U_Public::U_Name,
                                        line);
        })) {
        return;
    }
    // Only the line leaves the lower dataset. The requisition stays in the upper grid, even when
    // this was its last line.
    CDS_LldMx.Delete();
}

// Shows the current line in a modal dialog, sends the accepted price and rate to the server and
// reloads the lines. Here the settled state is tested before the right, the reverse of the delete
// handlers.
void TF_LldCx::ChangePriceClick()
{
    if (!hasRequisition() || !CDS_LldMx.active() || CDS_LldMx.IsEmpty()) {
        return;
    }
    if (currentSettled()) {
        core::dialogs().inform(QString::fromUtf16(repair::settledNotRepriced), u"系统信息"_s);
        return;
    }
    if (!core::checkRight(repairRights, repair::changePriceRight)) {
        return;
    }
    // Lives on the stack for the whole method because price() and rate() read its edit fields
    // after it has closed.
    TF_Lld_Xgdj dialog(this);
    TF_Lld_Xgdj::Line shown;
    shown.code = rows::text(CDS_LldMx, u"P_ID");
    shown.name = rows::text(CDS_LldMx, u"P_Name");
    shown.size = rows::text(CDS_LldMx, u"P_Type");
    shown.brand = rows::text(CDS_LldMx, u"P_Brand");
    shown.quantity = CDS_LldMx.FieldByName(u"sl").asFloat();
    shown.price = CDS_LldMx.FieldByName(u"dj").asFloat();
    shown.rate = CDS_LldMx.FieldByName(u"dzl").asFloat();
    dialog.showLine(shown);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const qint64 line = CDS_LldMx.FieldByName(u"Auto_ID").asInteger();
    const std::optional<Currency> price = Currency::fromDouble(dialog.price());
    const std::optional<Currency> rate = Currency::fromDouble(dialog.rate());
    // The conversion to Currency can yield no value. In that case the method ends without a
    // message and nothing is sent.
    if (!price || !rate) {
        return;
    }
    const core::WaitCursor wait;
    if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_Lld_Price(U_Public::Client_Database, U_Public::Result_Str, qint32(line), *price,
                                           *rate);
        })) {
        return;
    }
    // Re-reads the lines so that the grid shows the stored price, rate and total. The reload loses
    // the position, so Locate returns to the edited line by its Auto_ID.
    LoadLines();
    CDS_LldMx.Locate({u"Auto_ID"_s}, {QVariant(line)});
}

// Keeps the dialog as a plain pointer without owning it, so it must stay alive while this screen
// can still end it. The state box is preset but remains usable, hence the settled test in
// ChooseClick.
void TF_LldCx::setPickerMode(QDialog *host)
{
    m_host = host;
    Button_Delete->setVisible(false);
    Button_Choose->setVisible(true);
    AdvComboBox_zt->setCurrentIndex(unsettledPosition);
}

// Ignores an empty list and settled requisitions without a message, which leaves the picker open
// for another choice.
void TF_LldCx::ChooseClick()
{
    if (!hasRequisition() || currentSettled()) {
        return;
    }
    repair::ChosenRequisition r;
    r.KhHyZt = int(CDS_LldCX.FieldByName(u"KhHyZt").asInteger());
    r.DW_ID = rows::text(CDS_LldCX, u"DW_ID");
    r.Car_NO = rows::text(CDS_LldCX, u"Car_NO");
    r.id = rows::text(CDS_LldCX, u"id");
    // Stored before accept(), so that chosen() already has the value when the opener continues
    // after the dialog.
    m_chosen = r;
    if (m_host) {
        m_host->accept();
    }
}

// In picker mode the host has to be ended; closing just this widget would leave the dialog
// running. As an ordinary tab the screen closes itself.
void TF_LldCx::closeScreen()
{
    if (m_host) {
        m_host->reject();
    } else {
        close();
    }
}

// Esc takes the same way out as "退出", so a picker reports rejection in both cases.
void TF_LldCx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeScreen();
    }
}
