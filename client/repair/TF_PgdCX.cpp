/*
 * Builds a query screen for dispatches with a list above and the service lines of the current
 * dispatch below. QueryClick turns the filter widgets into SQL, fills the list, moves to its first
 * row and calls LoadDetail, which clicks in the list call as well. Whether a row is settled is
 * read from its state text, and that decides which detail query and which print view are used and
 * whether deletion is allowed. As a picker the screen hands over no data itself: it calls the
 * chosen or cancelled callback, and the opener fetches the row through current().
 */
#include "repair/TF_PgdCX.h"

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
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print.h"
#include "repair/dispatch_queries.h"
#include "repair/line_grid_tools.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
constexpr int deleteRight = 16;

} // namespace

TF_PgdCX::TF_PgdCX(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_PgdCX"_s);
    setWindowTitle(u"派工单查询"_s);
    // Created on the heap with the screen as parent, because the header merely forward-declares
    // the class. The screen deletes them.
    CDS_PgdCX = new ClientDataSet(this);
    CDS_PgdCX->setObjectName(u"CDS_PgdCX"_s);
    CDS_PgdMx = new ClientDataSet(this);
    CDS_PgdMx->setObjectName(u"CDS_PgdMx"_s);

    BitBtn_cx = new QPushButton(u"查询"_s, this);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    auto *filter = new QHBoxLayout;
    const kit::DateRange range = kit::dateRange(this, filter, BitBtn_cx);
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    // Sets the start of the period to today; the end stays as kit::dateRange left it.
    DateTimePicker1->setDate(QDate::currentDate());
    filter->addWidget(new QLabel(u"客户名称："_s, this));
    AdvComboBox_khmc = new QComboBox(this);
    AdvComboBox_khmc->setObjectName(u"AdvComboBox_khmc"_s);
    AdvComboBox_khmc->setEditable(true);
    AdvComboBox_khmc->setMinimumWidth(200);
    AdvComboBox_khmc->lineEdit()->setPlaceholderText(u"选择客户或者输入车牌号码"_s);
    AdvComboBox_khmc->setToolTip(u"可以输入客户编号、名称、车牌号码进行查询"_s);
    ClientDataSet names;
    // If the query fails the list stays empty, but a customer or plate can still be typed.
    if (U_Public::Select_SQL(u"SELECT C_Name FROM CustomerBasic WHERE C_Stop = 0 ORDER BY C_ID"_s, names)) {
        for (names.First(); !names.Eof(); names.Next()) {
            AdvComboBox_khmc->addItem(rows::text(names, u"C_Name"));
        }
    }
    // The first addItem also puts that customer's name into the edit field. Clearing it keeps the
    // first query from being limited to this customer.
    AdvComboBox_khmc->setEditText(QString());
    connect(AdvComboBox_khmc->lineEdit(), &QLineEdit::returnPressed, this, &TF_PgdCX::QueryClick);
    filter->addWidget(AdvComboBox_khmc);
    filter->addWidget(new QLabel(u"经办人："_s, this));
    AdvComboBox_jbr = kit::loadedFilterList(
        this, u"AdvComboBox_jbr"_s, u"所有员工"_s, [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, false); },
        [this] { QueryClick(); });
    filter->addWidget(AdvComboBox_jbr);
    filter->addWidget(new QLabel(u"单据状态："_s, this));
    // These texts are more than captions: QueryClick sends the selected one as the filter value,
    // and currentSettled compares the zt column with the same constant.
    AdvComboBox_zt = kit::filterList(
        this, u"AdvComboBox_zt"_s, u"所有单据"_s,
        {QString::fromUtf16(repair::openDispatchState), QString::fromUtf16(repair::settledDispatchState)},
        [this] { QueryClick(); });
    filter->addWidget(AdvComboBox_zt);
    filter->addWidget(BitBtn_cx);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_PgdCX::QueryClick);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_View", u"查看单据", {}, [this] { ViewBill(); }},
                   {u"Button_Delete", u"删除单据", {}, [this] { DeleteBill(); }},
                   {u"Button_Choose", u"选中", {}, [this] { Choose(); }},
                   {u"Button_Close", u"退出", {}, [this] { leave(); }},
               });
    // The indexes follow the order of the list above, so an entry inserted before "选中" shifts
    // them. The other buttons need no member because nothing changes them later.
    Button_Delete = tools.buttons[3];
    Button_Choose = tools.buttons[4];
    Button_Choose->hide();

    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_PgdCX,
        {kit::labelled(kit::textColumn(u"ID"_s, u"单据号"_s, 120)),
         kit::counted(kit::dateColumn(u"Date_Time"_s, u"派工日期"_s, 150)),
         kit::textColumn(u"C_Name"_s, u"客户名称"_s, 130), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 90),
         kit::textColumn(u"C_Type"_s, u"车型"_s, 90), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
         repair::numberColumn(u"WX_je"_s, u"维修费用"_s, 80, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"fdjh"_s, u"发动机号"_s, 90), kit::textColumn(u"cjh"_s, u"车架号"_s, 110),
         kit::dateColumn(u"pgd_jrrq"_s, u"制单日期"_s, 150), kit::dateColumn(u"WG_Date_Time"_s, u"预交车时间"_s, 150),
         kit::textColumn(u"zt"_s, u"单据状态"_s, 110)});
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this] { LoadDetail(); });
    // The visibility of "选中" serves as the picker flag, so a double-click outside picker mode does
    // nothing here.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (Button_Choose->isVisible()) {
            Choose();
        }
    });
    auto *menu = new QMenu(this);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    menu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    menu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    menu->addAction(u"查看单据"_s, this, [this] { ViewBill(); });
    menu->addAction(u"删除单据"_s, this, [this] { DeleteBill(); });
    kit::popupMenuOn(DBGridEh1, menu);

    DBGridEh2 = kit::grid(this, u"DBGridEh2"_s, CDS_PgdMx,
                          {kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 90),
                           kit::counted(kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 140)),
                           repair::numberColumn(u"dj"_s, u"服务单价"_s, 70, u"0.00"_s),
                           repair::numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
                           repair::numberColumn(u"sl"_s, u"数量/次数"_s, 70, {}, grids::FooterKind::Sum),
                           repair::numberColumn(u"zje"_s, u"总金额"_s, 80, u"0.00"_s, grids::FooterKind::Sum),
                           kit::textColumn(u"Personnel_Name_wx"_s, u"服务员工"_s, 120),
                           kit::textColumn(u"bz"_s, u"备注"_s, 120)});
    auto *detailTitle = new QLabel(u"派工明细"_s, this);
    auto *export_ = new QLabel(u"<a href=\"#\">导出明细</a>"_s, this);
    export_->setObjectName(u"Label_ExportDetail"_s);
    connect(export_, &QLabel::linkActivated, this, [this] { U_Public::SaveExcel(DBGridEh2); });
    auto *detailBar = new QHBoxLayout;
    detailBar->addWidget(detailTitle);
    detailBar->addStretch();
    detailBar->addWidget(export_);
    // A splitter takes widgets, not layouts, so the title bar and the lower grid are wrapped in
    // one widget that moves as a single pane.
    auto *detail = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(detailBar);
    detailLayout->addWidget(DBGridEh2);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(DBGridEh1);
    split->addWidget(detail);
    // Extra height is shared about 3 to 2 between the list and the detail pane; the user can still
    // drag the divider.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(split, 1);
    // Comes after both grids have been created, since it is handed the screen rather than the
    // grids.
    U_Public::SetDBGrid(this);
}

void TF_PgdCX::setPickerMode(bool openOnly)
{
    // Stored before the state box is changed, so that any query set off by that change already
    // keeps to open dispatches.
    m_openOnly = openOnly;
    Button_Delete->hide();
    Button_Choose->show();
    if (openOnly) {
        // Position 1 is the open state, after "所有单据". The box is then locked so that it keeps
        // showing the filter that QueryClick applies from m_openOnly. Without openOnly the box
        // stays free and settled dispatches can be picked too.
        AdvComboBox_zt->setCurrentIndex(1);
        AdvComboBox_zt->setEnabled(false);
    }
}

void TF_PgdCX::QueryClick()
{
    repair::DispatchFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    // Position 0 is the "所有员工" entry and not a name, so a null string is passed for it.
    f.handler = AdvComboBox_jbr->currentIndex() > 0 ? AdvComboBox_jbr->currentText() : QString();
    f.search = AdvComboBox_khmc->currentText();
    // m_openOnly overrides the box. Otherwise the selected text itself is the state, and "所有单据" at
    // position 0 becomes a null string.
    f.state = m_openOnly ? QString::fromUtf16(repair::openDispatchState)
                         : (AdvComboBox_zt->currentIndex() > 0 ? AdvComboBox_zt->currentText() : QString());
    {
        // The inner block ends the wait cursor before the detail is loaded.
        const core::WaitCursor wait;
        U_Public::Select_SQL(repair::dispatchListSql(f), *CDS_PgdCX);
    }
    // LoadDetail depends on the cursor position, so the list is put on its first row beforehand.
    CDS_PgdCX->First();
    LoadDetail();
}

// Compares the state text of the current row, so the callers first make sure that the list is not
// empty.
bool TF_PgdCX::currentSettled() const
{
    return rows::text(*CDS_PgdCX, u"zt") == QStringView(repair::settledDispatchState);
}

// Reads the service lines of the current dispatch. Must be called after the list or its current
// row changes, otherwise the lower grid keeps showing another dispatch.
void TF_PgdCX::LoadDetail()
{
    if (CDS_PgdCX->IsEmpty() || CDS_PgdCX->Eof()) {
        // With no current row there is no number to query by, so the old lines are cleared
        // instead.
        CDS_PgdMx->emptyDataSet();
        return;
    }
    // The settled flag goes along because open dispatches and settled ones are kept in different
    // places and need different queries.
    U_Public::Select_SQL(repair::dispatchDetailSql(rows::text(*CDS_PgdCX, u"id"), currentSettled()), *CDS_PgdMx);
}

void TF_PgdCX::ViewBill()
{
    if (CDS_PgdCX->IsEmpty()) {
        return;
    }
    const QString id = rows::text(*CDS_PgdCX, u"id");
    // A settled dispatch is shown with the Wxd print, an open one with the Pgd print, both by the
    // same number.
    currentSettled() ? U_Print::Print_Wxd_Cx(id, true, true) : U_Print::Print_Pgd_Cx(id, true);
}

// Right, row and state are checked before the question, so the user never confirms a deletion that
// would then be refused.
void TF_PgdCX::DeleteBill()
{
    if (!core::checkRight(repairRights, deleteRight) || CDS_PgdCX->IsEmpty()) {
        return;
    }
    if (currentSettled()) {
        core::dialogs().inform(u"已结算的派工单不能删除！"_s, u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(u"是否要删除当前选中的派工单?"_s, u"系统提示"_s)) {
        return;
    }
    const QString id = rows::text(*CDS_PgdCX, u"id");
    if (!core::callServer(core::prefix::standard, [&id](TServerMethods1Client &server) {
            return server.Delete_Pgd(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        return;
    }
    // Runs only after the server call succeeded and spares a new query. LoadDetail then follows to
    // the row that became current, or clears the lines if none is left.
    CDS_PgdCX->Delete();
    LoadDetail();
}

// Returns nothing for an empty list or a cursor past the last row, so the opener has to test the
// result before using it.
std::optional<repair::PickedDispatch> TF_PgdCX::current() const
{
    if (CDS_PgdCX->IsEmpty() || CDS_PgdCX->Eof()) {
        return std::nullopt;
    }
    return repair::PickedDispatch{int(rows::integer(*CDS_PgdCX, u"KhHyZt")), rows::text(*CDS_PgdCX, u"C_ID"),
                                  rows::text(*CDS_PgdCX, u"CarNO"), rows::text(*CDS_PgdCX, u"id")};
}

// Calling an empty std::function would throw, so the callback is tested along with the row. The
// callback gets no arguments; its receiver asks current() while the row is unchanged.
void TF_PgdCX::Choose()
{
    if (current() && chosen) {
        chosen();
    }
}

void TF_PgdCX::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
    }
}

void TF_PgdCX::leave()
{
    // A set cancelled callback leaves the closing to the opener; without one the screen closes
    // itself. The cast to void is needed because close() returns bool and both branches must have
    // the same type.
    cancelled ? cancelled() : void(close());
}
