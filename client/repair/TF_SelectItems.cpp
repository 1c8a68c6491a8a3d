/*
 * Collects repair service items into an in-memory list that stays with the dialog until it is
 * accepted. A search fills CDS_Items, and choosing its current row runs a TF_Items_Sl dialog whose
 * result becomes one line in ClientDataSet1 plus commission rows in CDS_Items_Ygtc. One key from
 * m_nextKey joins the two sets, so a line and its commissions must be added and deleted together.
 * Hykh, wxzk and Tag are read each time an item is chosen, so they have to be set before the user
 * starts choosing. The line total ze is derived and is recalculated whenever a cell of the line is
 * edited.
 */
#include "repair/TF_SelectItems.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "master_data/master_data_entries.h"
#include "repair/TF_Items_Sl.h"
#include "repair/line_cell_editor.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// These numbers go in pairs to the rights checks: (4, 4) decides whether prices stay open in the
// service line dialog, (1, 8) whether a new item may be added.
constexpr int repairRights = 4;
constexpr int servicePriceRight = 4;
constexpr int settingsRights = 1;
constexpr int addItemRight = 8;

// Layout of a chosen line: dj is the unit price, sl the quantity, dzl the rate, ze the total and
// tcyg the staff as display text. ID holds the key shared with the commission rows. The names are
// repeated as plain strings in the grid columns, Choose and lineEdited, so a rename has to reach
// all of them.
QList<FieldDef> chosenFields()
{
    return {{u"p_id"_s, FieldType::String, 50},  {u"r_name"_s, FieldType::String, 100},
            {u"dj"_s, FieldType::Currency},      {u"dzl"_s, FieldType::Float},
            {u"sl"_s, FieldType::Float},         {u"ze"_s, FieldType::Currency},
            {u"bz"_s, FieldType::String, 200},   {u"tcyg"_s, FieldType::Memo},
            {u"ID"_s, FieldType::Integer},       {u"R_Expense"_s, FieldType::Currency},
            {u"R_BZ"_s, FieldType::String, 100}, {u"R_FetchMoney"_s, FieldType::Currency}};
}

} // namespace

TF_SelectItems::TF_SelectItems(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectItems"_s);
    setWindowTitle(u"选择维修项目"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setToolTip(u"可以输入维修编号、名称或名称简拼查询"_s);
    // Enter saves a step where the result allows it: no hit selects the text for retyping, one hit
    // opens the line dialog at once, and several hits move the focus to the grid for a choice. The
    // checks rely on Search having refilled CDS_Items before it returns.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        Search();
        if (CDS_Items->IsEmpty()) {
            Edit1->selectAll();
        } else if (CDS_Items->RecordCount() == 1) {
            Choose();
        } else {
            DBGridEh1->setFocus();
        }
    });
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Search", u"查询", {}, [this] { Search(); }},
                                    {u"Button_Choose", u"选中", Qt::Key_F8, [this] { Choose(); }},
                                    {u"Button_Add", u"新增", {}, [this] { AddItem(); }},
                                    {u"Button_Save", u"保存", Qt::Key_F5, [this] { SaveClick(); }},
                                    {u"Button_Exit", u"退出", {}, [this] { reject(); }},
                                });
    // The tooltips address the buttons by their position in the list above, so a button inserted
    // or moved there shifts these indexes.
    tools.buttons[1]->setToolTip(u"快捷键F8"_s);
    tools.buttons[2]->setToolTip(u"快捷键F9"_s);
    tools.buttons[3]->setToolTip(u"快捷键F5"_s);
    tools.buttons[4]->setToolTip(u"快捷键Esc"_s);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"维修编号或名称："_s, this));
    bar->addWidget(Edit1, 1);
    bar->addLayout(tools.layout);

    CDS_Items = new ClientDataSet(this);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_Items,
        {kit::counted(kit::textColumn(u"R_ID"_s, u"维修项目代码"_s, 100)),
         kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 180), kit::textColumn(u"R_NameShort"_s, u"维修简拼"_s),
         kit::unsummed(kit::moneyColumn(u"R_Expense"_s, u"服务单价"_s)), kit::textColumn(u"R_BZ"_s, u"备注"_s, 200)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { Choose(); });

    // Both sets get their fields here and not from a query, so lines and commissions can be
    // appended before anything has been loaded.
    ClientDataSet1 = new ClientDataSet(this);
    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    ClientDataSet1->createDataSet(chosenFields());
    CDS_Items_Ygtc = new ClientDataSet(this);
    CDS_Items_Ygtc->setObjectName(u"CDS_Items_Ygtc"_s);
    CDS_Items_Ygtc->createDataSet(repair::commissionFields());
    PageControl1 = new QTabWidget(this);
    DBGridEh2 = kit::grid(
        PageControl1, u"DBGridEh2"_s, ClientDataSet1,
        {kit::counted(kit::textColumn(u"p_id"_s, u"维修项目代码"_s, 100)),
         kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 160), kit::unsummed(kit::moneyColumn(u"dj"_s, u"服务单价"_s)),
         kit::quantityColumn(u"sl"_s, u"数量/次数"_s), kit::unsummed(kit::quantityColumn(u"dzl"_s, u"折扣率"_s)),
         kit::moneyColumn(u"ze"_s, u"总金额"_s), kit::textColumn(u"tcyg"_s, u"服务员工"_s, 140),
         kit::textColumn(u"bz"_s, u"备注"_s, 120), kit::buttonColumn(u"删除"_s)},
        1);
    // The first callback decides which cells open for editing: price and rate until lockPrices is
    // called, quantity and remark at any time, other columns never. It reads m_pricesLocked on
    // each call, so locking after construction still takes effect. The second callback passes the
    // typed text to lineEdited.
    DBGridEh2->setItemDelegate(new repair::LineCellEditor(
        DBGridEh2,
        [this](const QString &field) {
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !m_pricesLocked;
            }
            return field == u"sl"_s || field == u"bz"_s;
        },
        [this](int row, const QString &field, const QString &text) { lineEdited(row, field, text); }));
    grids::useButtonColumn(DBGridEh2, u"删除"_s, [this] { DeleteLine(); });
    PageControl1->addTab(DBGridEh2, u"已选择的维修项目"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(PageControl1, 2);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    // Both calls receive the whole dialog, not a single grid, so they stay after the creation of
    // the two grids.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
}

// Closes dj and dzl in the grid of chosen lines for the rest of the dialog's life, since nothing
// sets the flag back. The prices in the service line dialog are not affected: Choose locks those
// separately, by the user's right.
void TF_SelectItems::lockPrices()
{
    m_pricesLocked = true;
}

// Replaces the search result and leaves the chosen lines alone, so the user can search and choose
// in turn to build up one list.
void TF_SelectItems::Search()
{
    core::WaitCursor wait;
    U_Public::Select_SQL(repair::serviceItemListSql(Edit1->text()), *CDS_Items);
}

// Turns the current search row into a chosen line. Nothing is written until the service line
// dialog is accepted, so cancelling it leaves both collecting sets and the key counter as they
// were.
void TF_SelectItems::Choose()
{
    // Record numbers start at 1, so a value below 1 means there is no current row to take.
    if (CDS_Items->IsEmpty() || CDS_Items->RecNo() < 1) {
        return;
    }
    ClientDataSet &item = *CDS_Items;
    const QString code = item.FieldByName(u"R_ID").asString();
    TF_Items_Sl dialog(this);
    dialog.setItem({code, item.FieldByName(u"R_Name").asString(), item.FieldByName(u"R_BZ").asString(),
                    item.FieldByName(u"R_Expense").asCurrency(), item.FieldByName(u"R_FetchMoney").asCurrency()});
    // The line starts at the item's own price, a quantity of 1 and the rate looked up for member
    // Hykh and this item, with wxzk passed along as the default rate.
    dialog.setLine(item.FieldByName(u"R_Expense").asCurrency(), 1, U_Public::GetHyItemsDzl(Hykh, code, wxzk),
                   QString());
    dialog.GroupBox3->setVisible(Tag != 1);
    if (!core::hasRight(repairRights, servicePriceRight)) {
        dialog.lockPrices();
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    core::WaitCursor wait;
    const repair::ServiceLineEntry entry = dialog.entry();
    // Keys count up within the picker: choosing the same item twice gives two lines, each with
    // its own commission rows.
    const qint64 key = m_nextKey++;
    // The commissions go in before the line because this call also returns the staff text that the
    // line stores in tcyg.
    const QString staff = repair::appendCommissions(*CDS_Items_Ygtc, key, entry.staff);
    ClientDataSet1->Append();
    ClientDataSet1->FieldByName(u"ID").setInteger(key);
    ClientDataSet1->FieldByName(u"p_id").setString(code);
    ClientDataSet1->FieldByName(u"r_name").setString(item.FieldByName(u"R_Name").asString());
    ClientDataSet1->FieldByName(u"dj").setCurrency(entry.price);
    ClientDataSet1->FieldByName(u"sl").setFloat(entry.quantity);
    ClientDataSet1->FieldByName(u"dzl").setFloat(entry.rate);
    // The same repair::lineTotal is used in lineEdited, so a new line and an edited one follow one
    // formula.
    ClientDataSet1->FieldByName(u"ze").setCurrency(repair::lineTotal(entry.price, entry.quantity, entry.rate));
    ClientDataSet1->FieldByName(u"bz").setString(entry.remark);
    ClientDataSet1->FieldByName(u"tcyg").setString(staff);
    ClientDataSet1->Post();
    // Back to the search box, ready for the next item.
    Edit1->setFocus();
}

// Stores one cell typed in the lower grid and brings the line total up to date. The text is
// converted according to the field, and a number that can't be parsed is stored as 0 instead of
// being refused.
void TF_SelectItems::lineEdited(int row, const QString &field, const QString &typed)
{
    if (row < 0 || row >= ClientDataSet1->RecordCount()) {
        return;
    }
    // Grid rows count from 0 and records from 1: an edit in row 2 goes to record 3.
    ClientDataSet1->setRecNo(row + 1);
    ClientDataSet1->Edit();
    if (field == u"bz"_s) {
        ClientDataSet1->FieldByName(field).setString(typed);
    } else if (field == u"dj"_s) {
        ClientDataSet1->FieldByName(field).setCurrency(Currency::parse(typed.trimmed()).value_or(Currency()));
    } else if (field == u"dzl"_s) {
        // A rate above 1 is stored as 1, one below 0 as 0.
        ClientDataSet1->FieldByName(field).setFloat(std::clamp(typed.trimmed().toDouble(), 0.0, 1.0));
    } else {
        // Of the editable fields, sl is the one left for this branch. Its value is not limited to
        // a range, unlike the rate above.
        ClientDataSet1->FieldByName(field).setFloat(typed.trimmed().toDouble());
    }
    // Runs after the new value is in place, so the total is built from it. An edited remark passes
    // through here too and leaves the three factors unchanged.
    ClientDataSet1->FieldByName(u"ze").setCurrency(repair::lineTotal(ClientDataSet1->FieldByName(u"dj").asCurrency(),
                                                                     ClientDataSet1->FieldByName(u"sl").asFloat(),
                                                                     ClientDataSet1->FieldByName(u"dzl").asFloat()));
    ClientDataSet1->Post();
}

void TF_SelectItems::DeleteLine()
{
    if (ClientDataSet1->IsEmpty() || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    // The commission rows are removed first because their key is read from the current line. After
    // Delete another line is current, and its ID would remove the wrong staff.
    U_Public::Delete_Temp_Ygtc(*CDS_Items_Ygtc, int(ClientDataSet1->FieldByName(u"ID").asInteger()));
    ClientDataSet1->Delete();
}

void TF_SelectItems::AddItem()
{
    if (!core::checkRight(settingsRights, addItemRight)) {
        return;
    }
    const std::optional<master_data::ServiceItem> item = master_data::addServiceItem();
    if (!item) {
        return;
    }
    // The list is reloaded with whatever text is still in Edit1. Locate then looks for the new
    // code, so that the new item can become the current row and be chosen directly.
    Search();
    CDS_Items->Locate({u"R_ID"_s}, {item->code.trimmed()});
}

// Accepts only when at least one line has been chosen, and saves the grid layouts on that path
// alone. With no line the dialog stays open and returns the user to the search box.
void TF_SelectItems::SaveClick()
{
    if (!ClientDataSet1->IsEmpty()) {
        grids::saveGridLayouts(*this);
        accept();
        return;
    }
    core::dialogs().inform(u"还没有选择维修项目，请先选择维修项目再保存！"_s);
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}
