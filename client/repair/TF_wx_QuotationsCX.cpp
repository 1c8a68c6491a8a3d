/*
 * Lists saved quotations by date, customer, handler and state, and lets the operator view, export,
 * print, delete or choose them. QueryClick turns the filter controls into one query that fills
 * CDS_QuotationsCX, and the row actions work on that set's current row. The three deletes differ
 * in the ids they collect and meet in deleteQuotations, which calls the server and queries again.
 * After setPickerMode a choice is stored in m_chosen and announced by choiceMade, and leaving
 * emits exitRequested instead of closing.
 */
#include "repair/TF_wx_QuotationsCX.h"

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
#include "repair/quotation_list.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
constexpr int idSize = 20;
constexpr int allStaff = 0; // "所有员工" in the handler list
constexpr int newState = 1; // "新开的单据" in the state list

// Builds a one-column table with a row per id. An empty list still gives a valid packet with its
// field and no rows, which is what DeleteAll sends.
DataPacket idPacket(const QStringList &ids)
{
    DataPacket packet({FieldDef{u"id"_s, FieldType::String, idSize}});
    for (const QString &id : ids) {
        // appendRow returns the new row's index, which setText needs; 0 is the single id column.
        packet.setText(packet.appendRow(), 0, id);
    }
    return packet;
}

} // namespace

TF_wx_QuotationsCX::TF_wx_QuotationsCX(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_wx_QuotationsCX"_s);
    setWindowTitle(u"估价单查询"_s);
    CDS_QuotationsCX.setObjectName(u"CDS_QuotationsCX"_s);

    BitBtn_cx = new QPushButton(u"查询"_s, this);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    // Without this a push button inside a dialog can react to Enter, which is meant here for the
    // query from the customer field.
    BitBtn_cx->setAutoDefault(false);
    auto *filter = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filter, BitBtn_cx);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());

    AdvComboBox_khmc = new QComboBox(this);
    AdvComboBox_khmc->setObjectName(u"AdvComboBox_khmc"_s);
    AdvComboBox_khmc->setEditable(true);
    AdvComboBox_khmc->setMinimumWidth(180);
    AdvComboBox_khmc->setToolTip(u"可以输入客户编号、名称、车牌号码进行查询"_s);
    ClientDataSet names;
    // Stopped customers are left out of the list. If the read fails the list is just empty, and a
    // customer can still be typed in.
    if (U_Public::Select_SQL(u"SELECT C_Name FROM CustomerBasic WHERE C_Stop = 0 ORDER BY C_ID"_s, names)) {
        for (names.First(); !names.Eof(); names.Next()) {
            AdvComboBox_khmc->addItem(names.FieldByName(u"C_Name").asString());
        }
    }
    // Filling an empty combo box selects its first entry. Clearing the text keeps the first query
    // from being limited to that customer.
    AdvComboBox_khmc->setEditText(QString());
    AdvComboBox_jbr = kit::loadedFilterList(
        this, u"AdvComboBox_jbr"_s, u"所有员工"_s, [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, false); },
        [this] { QueryClick(); });
    // The first entry means no restriction and the rest are the states. Their order matters, since
    // QueryClick derives the state from the index.
    const QStringList states = repair::quotationStateEntries();
    AdvComboBox_zt =
        kit::filterList(this, u"AdvComboBox_zt"_s, states.first(), states.mid(1), [this] { QueryClick(); });
    filter->addWidget(new QLabel(u"客户名称："_s, this));
    filter->addWidget(AdvComboBox_khmc);
    filter->addWidget(new QLabel(u"经办人："_s, this));
    filter->addWidget(AdvComboBox_jbr);
    filter->addWidget(new QLabel(u"单据状态："_s, this));
    filter->addWidget(AdvComboBox_zt);
    filter->addWidget(BitBtn_cx);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_wx_QuotationsCX::QueryClick);
    // lineEdit() exists only because the box was made editable above; on a plain combo box it
    // would be null.
    connect(AdvComboBox_khmc->lineEdit(), &QLineEdit::returnPressed, this, &TF_wx_QuotationsCX::QueryClick);

    // The order of this list is the order of the indexes below, so a button added in the middle
    // shifts the assignments after it.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_View", u"查看单据", {}, [this] { ViewClick(); }},
                   {u"Button_Choose", u"选中", {}, [this] { ChooseClick(); }},
                   {u"Button_Delete", u"删除单据", {}, [] {}},
                   {u"Button_Close", u"退出", {}, [this] { FormKeyDown(nullptr); }},
               });
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_View = tools.buttons[2];
    Button_Choose = tools.buttons[3];
    Button_Delete = tools.buttons[4];
    Button_Close = tools.buttons[5];
    // Hidden until setPickerMode shows it in place of the delete button.
    Button_Choose->setVisible(false);

    PopupMenu_Delete = new QMenu(u"删除估价单"_s, this);
    PopupMenu_Delete->setObjectName(u"PopupMenu_Delete"_s);
    PopupMenu_Delete->addAction(u"删除当前选中的估价单"_s, this, [this] { DeleteSelected(); });
    PopupMenu_Delete->addAction(u"删除当前查询到的估价单"_s, this, [this] { DeleteQueried(); });
    PopupMenu_Delete->addAction(u"删除所有的估价单"_s, this, [this] { DeleteAll(); });
    // Connected here rather than in the button list, because the menu is built after the buttons.
    // It opens at the button's lower left corner: for a button 30 pixels high, at (0, 30) in its
    // own coordinates.
    connect(Button_Delete, &QPushButton::clicked, this,
            [this] { PopupMenu_Delete->popup(Button_Delete->mapToGlobal(QPoint(0, Button_Delete->height()))); });

    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_QuotationsCX,
        {kit::labelled(kit::textColumn(u"ID"_s, u"单据号"_s, 120)),
         kit::counted(kit::dateColumn(u"Date_Time"_s, u"日期"_s, 140)), kit::textColumn(u"sm"_s, u"单据状态"_s, 90),
         kit::textColumn(u"C_Name"_s, u"客户名称/会员"_s, 140), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 90),
         kit::textColumn(u"C_Type"_s, u"车型"_s, 100), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
         kit::moneyColumn(u"PJ_je"_s, u"配件估价"_s, 90), kit::moneyColumn(u"WX_je"_s, u"维修估价"_s, 90),
         kit::moneyColumn(u"Other_je"_s, u"其它费用"_s, 90), kit::moneyColumn(u"zje"_s, u"费用合计"_s, 90)});
    // A double click chooses the row in picker mode and does nothing in the ordinary list.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_picker) {
            ChooseClick();
        }
    });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    PopupMenu1->addAction(u"查看单据"_s, this, [this] { ViewClick(); });
    // The same menu object drops from the delete button and hangs here as a submenu, so a new
    // delete action appears in both places.
    PopupMenu1->addMenu(PopupMenu_Delete);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    U_Public::SetDBGrid(this);
}

// Call it once, after construction; nothing here switches the screen back.
void TF_wx_QuotationsCX::setPickerMode(bool newOnly)
{
    m_picker = true;
    Button_Choose->setVisible(true);
    Button_Delete->setVisible(false);
    // Hides the submenu's entry in PopupMenu1, so the right-click menu offers no delete either.
    PopupMenu_Delete->menuAction()->setVisible(false);
    if (newOnly) {
        AdvComboBox_zt->setCurrentIndex(newState);
    }
    // The disabled state list is more than looks: QueryClick reads it as the sign to leave out
    // settled quotations. Enabling it again would bring them back.
    AdvComboBox_zt->setEnabled(false);
}

// The set is not open before the first query, so active() is tested before IsEmpty().
bool TF_wx_QuotationsCX::hasCurrentRow()
{
    return CDS_QuotationsCX.active() && !CDS_QuotationsCX.IsEmpty();
}

void TF_wx_QuotationsCX::QueryClick()
{
    const core::WaitCursor wait;
    repair::QuotationFilter f;
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.customer = AdvComboBox_khmc->currentText();
    // Index 0 is "所有员工" and -1 is no selection; both give an empty name, meaning no handler
    // filter.
    f.handler = AdvComboBox_jbr->currentIndex() > allStaff ? AdvComboBox_jbr->currentText() : QString();
    // Shifts the list index to the state number: entry 0, no restriction, becomes -1, and entry 1,
    // "新开的单据", becomes 0.
    f.state = AdvComboBox_zt->currentIndex() - 1;
    f.openOnly = !AdvComboBox_zt->isEnabled();
    U_Public::Select_SQL(repair::quotationListSql(f), CDS_QuotationsCX);
}

void TF_wx_QuotationsCX::ViewClick()
{
    if (hasCurrentRow()) {
        U_Print::Print_Quotations_Cx(rows::text(CDS_QuotationsCX, u"id"), true);
    }
}

bool TF_wx_QuotationsCX::deleteQuotations(const QStringList &ids, bool all)
{
    qint32 kept = 0;
    // The lambda is called on the spot so that the wait cursor ends with it, before a message box
    // can open.
    const bool done = [&] {
        const core::WaitCursor wait;
        return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Quotations(U_Public::Client_Database, U_Public::Result_Str, idPacket(ids), all, kept);
        });
    }();
    // A failed call leaves the list as it was, without a new query.
    if (!done) {
        return false;
    }
    // A partly refused delete still counts as done: the server's text is shown and the list is
    // refreshed.
    if (kept > 0) {
        core::dialogs().inform(U_Public::Result_Str, u"系统信息"_s);
    }
    // What the server kept stays listed; the rest of the list is what the query finds now.
    QueryClick();
    return true;
}

void TF_wx_QuotationsCX::DeleteSelected()
{
    // The right is checked first, so an operator without it learns that even when the list is
    // empty.
    if (!core::checkRight(repairRights, repair::deleteQuotationRight) || !hasCurrentRow()) {
        return;
    }
    if (core::dialogs().ask(u"是否要删除当前选中的估价单?"_s, u"系统提示"_s)) {
        deleteQuotations({rows::text(CDS_QuotationsCX, u"id")}, false);
    }
}

// Works on the rows the last query returned, not on what the filter controls show now; changing a
// date without querying again doesn't alter what is deleted.
void TF_wx_QuotationsCX::DeleteQueried()
{
    if (!core::checkRight(repairRights, repair::deleteQuotationRight) || !hasCurrentRow()) {
        return;
    }
    if (!core::dialogs().ask(repair::deleteQueriedQuestion(CDS_QuotationsCX.RecordCount()), u"系统提示"_s)) {
        return;
    }
    QStringList ids;
    // The walk leaves the cursor behind the last row; after a successful delete the new query
    // replaces the rows anyway.
    for (CDS_QuotationsCX.First(); !CDS_QuotationsCX.Eof(); CDS_QuotationsCX.Next()) {
        ids << rows::text(CDS_QuotationsCX, u"id");
    }
    deleteQuotations(ids, false);
}

// No current row is required, because this delete doesn't depend on the list: the ids stay empty
// and the flag tells the server to take all.
void TF_wx_QuotationsCX::DeleteAll()
{
    if (!core::checkRight(repairRights, repair::deleteQuotationRight)) {
        return;
    }
    if (core::dialogs().ask(u"是否要删除所有的估价单?"_s, u"系统提示"_s)) {
        deleteQuotations({}, true);
    }
}

void TF_wx_QuotationsCX::ChooseClick()
{
    if (!m_picker || !hasCurrentRow()) {
        return;
    }
    repair::ChosenQuotation q;
    q.KhHyZt = int(CDS_QuotationsCX.FieldByName(u"KhHyZt").asInteger());
    q.C_ID = rows::text(CDS_QuotationsCX, u"C_ID");
    q.CarNO = rows::text(CDS_QuotationsCX, u"CarNO");
    q.id = rows::text(CDS_QuotationsCX, u"id");
    // Stored before the signal, since a directly connected receiver reads chosen() while the
    // signal is being emitted.
    m_chosen = q;
    emit choiceMade();
}

void TF_wx_QuotationsCX::FormKeyDown(QKeyEvent *event)
{
    // A null event comes from the exit button and is treated like Escape, so both ways out share
    // the code below.
    if (event && event->key() != Qt::Key_Escape) {
        return;
    }
    if (m_picker) {
        // In picker mode the screen sits inside a dialog, which has to do the closing itself;
        // m_chosen isn't touched here.
        emit exitRequested();
    } else {
        close();
    }
}
