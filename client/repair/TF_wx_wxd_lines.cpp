// The two line grids of the quick repair order: service lines with their staff commissions on the
// left, part lines on the right.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "master_data/master_data_entries.h"
#include "pickers/pickers_entries.h"
#include "purchasing/purchasing_entries.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/TF_Wx_Dhpj.h"
#include "repair/TF_wx_wxd.h"
#include "repair/line_cell_editor.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "sales/sale_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rights are asked as pairs, the first number and then the right under it: 4 and 3 for part
// prices, 4 and 4 for service prices, 1 and 8 for adding a service item. Right 3 and right 4 are
// separate, so an operator may be free to change the prices on one grid and not on the other.
constexpr int repairRights = 4;
constexpr int partPriceRight = 3;
constexpr int servicePriceRight = 4;
constexpr int settingsRights = 1;
constexpr int addItemRight = 8;
constexpr int lastPriceKind = 1; // Get_khxsje: customers and members alike

// Reads a field that the row source may not have. The rows come from searches, quotations,
// temporary bills, receipts and hand-built datasets with differing columns; a missing column gives
// an empty string here, so one copy routine can serve them.
QString text(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asString() : QString();
}

// Like text(), but a missing column counts as a zero amount. Callers that must tell "no such
// column" from "zero" have to ask FindField themselves, as appendService does for the rate.
Currency money(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asCurrency() : Currency();
}

// The fallback stands in for a missing column and for a null value, but not for a stored zero:
// with fallback 1, a null dzl reads as 1 and a dzl of 0 stays 0. Rates are read with fallback 1 so
// that a line without one is charged in full; quantities use the default 0.
double real(ClientDataSet &rows, QStringView field, double fallback = 0)
{
    const std::optional<Field> f = rows.FindField(field);
    return f && !f->isNull() ? f->asFloat() : fallback;
}

grids::GridColumn number(const QString &field, const QString &title, int width, const QString &format,
                         grids::FooterKind footer = grids::FooterKind::None)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.displayFormat = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = footer;
    return c;
}

// Wraps a search grid and its two buttons in one panel that starts hidden; the quick searches show
// it only when there is more than one match. The button and a double-click on the grid run the
// same `take`, which has to hide the panel itself, since only 取消 is wired to hide it here.
QWidget *searchList(QWidget *parent, grids::DataGrid *grid, std::function<void()> take)
{
    auto *panel = new QWidget(parent);
    auto *takeButton = new QPushButton(u"选中"_s, panel);
    QObject::connect(takeButton, &QPushButton::clicked, panel, take);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, panel, take);
    auto *cancel = new QPushButton(u"取消"_s, panel);
    QObject::connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid was built as a child of the side widget. From here the panel owns it, so hiding the
    // panel hides the grid too.
    grid->setParent(panel);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(takeButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    panel->hide();
    return panel;
}

} // namespace

// True when the operator lacks the right. The right is asked on each call and not stored, so the
// delegate, the picker and the line dialog each get the current answer.
bool TF_wx_wxd::pricesLocked() const
{
    return !core::hasRight(repairRights, servicePriceRight);
}

bool TF_wx_wxd::partPricesLocked() const
{
    return !core::hasRight(repairRights, partPriceRight);
}

// --- service side

void TF_wx_wxd::buildServiceSide(QWidget *side)
{
    // The datasets come first because the grid and its delegate below are bound to them. Lines and
    // commissions are two separate datasets joined only by the line key: a commission belongs to
    // the service line whose ID it carries, so code that adds, changes or removes a line has to
    // keep both in step.
    CDS_Wx_Items = new ClientDataSet(this);
    CDS_Wx_Items->setObjectName(u"CDS_Wx_Items"_s);
    CDS_Wx_Items->createDataSet(repair::serviceLineFields());
    CDS_Wx_Items_Ygtc = new ClientDataSet(this);
    CDS_Wx_Items_Ygtc->setObjectName(u"CDS_Wx_Items_Ygtc"_s);
    CDS_Wx_Items_Ygtc->createDataSet(repair::commissionFields());

    const kit::ToolRow tools = kit::toolButtons(*side, {
                                                           {u"Button_AddWx", u"添加维修", {}, [this] { AddItems(); }},
                                                           {u"Button_EditWx", u"修改维修", {}, [this] { EditItem(); }},
                                                           {u"Button_DelWx", u"删除维修", {}, [this] { DeleteItem(); }},
                                                       });
    tools.buttons[0]->setToolTip(u"快捷键F8"_s);
    tools.buttons[1]->setToolTip(u"快捷键F9"_s);
    tools.buttons[2]->setToolTip(u"快捷键F10"_s);
    AdvEdit_wxxm = new QLineEdit(side);
    AdvEdit_wxxm->setObjectName(u"AdvEdit_wxxm"_s);
    AdvEdit_wxxm->setToolTip(u"可以录入查询条件并回车"_s);
    connect(AdvEdit_wxxm, &QLineEdit::returnPressed, this, [this] { QuickItem(); });
    auto *newItem = new QPushButton(u"新增维修项目"_s, side);
    newItem->setObjectName(u"Button_NewItem"_s);
    connect(newItem, &QPushButton::clicked, this, [this] { NewItem(); });
    auto *bar = new QHBoxLayout;
    bar->addLayout(tools.layout);
    bar->addWidget(AdvEdit_wxxm, 1);
    bar->addWidget(newItem);

    grids::GridColumn name = kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 120);
    name.footer = grids::FooterKind::Count;
    DBGridEh1 = kit::grid(
        side, u"DBGridEh1"_s, CDS_Wx_Items,
        {kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 80), name, number(u"dj"_s, u"服务单价"_s, 70, u"0.00"_s),
         number(u"dzl"_s, u"折扣率"_s, 55, u"0.000"_s), number(u"sl"_s, u"数量/次数"_s, 65, {}, grids::FooterKind::Sum),
         number(u"ze"_s, u"总金额"_s, 75, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"Personnel_Name"_s, u"服务员工"_s, 100), kit::textColumn(u"bz"_s, u"备注"_s, 90),
         kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)},
        1);
    // The first function decides which cells may be typed into: price and rate only with the price
    // right, quantity and remark without it, the other columns not at all. The second receives the
    // typed text, which serviceEdited checks before anything is stored.
    DBGridEh1->setItemDelegate(new repair::LineCellEditor(
        DBGridEh1,
        [this](const QString &field) {
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !pricesLocked();
            }
            return field == u"sl"_s || field == u"bz"_s;
        },
        [this](int row, const QString &field, const QString &typed) { serviceEdited(row, field, typed); }));
    grids::useButtonColumn(DBGridEh1, u"修改"_s, [this] { EditItem(); });
    grids::useButtonColumn(DBGridEh1, u"删除"_s, [this] { DeleteItem(); });
    // The four columns that can be typed into are left out, so that a double-click there does not
    // open the line dialog over the cell. This goes by the column alone and holds for price and
    // rate even while they are locked.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString field = DBGridEh1->columns().value(index.column()).fieldName;
        if (field != u"dj"_s && field != u"dzl"_s && field != u"sl"_s && field != u"bz"_s) {
            EditItem();
        }
    });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"添加维修"_s, this, [this] { AddItems(); });
    PopupMenu1->addAction(u"修改维修"_s, this, [this] { EditItem(); });
    PopupMenu1->addAction(u"删除维修"_s, this, [this] { DeleteItem(); });
    PopupMenu1->addAction(u"本单折扣"_s, this, [this] { ItemDiscount(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    // No fields are created here: the search in QuickItem fills this dataset with its own result,
    // and the columns below pick from it by field name.
    CDS_Items = new ClientDataSet(this);
    DBGrid_Items =
        kit::grid(side, u"DBGrid_Items"_s, CDS_Items,
                  {kit::textColumn(u"p_id"_s, u"维修项目代码"_s), kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 140),
                   number(u"R_Expense"_s, u"服务单价"_s, 70, u"0.00"_s), kit::textColumn(u"R_BZ"_s, u"备注"_s, 120)});
    Panel_wxxm = searchList(side, DBGrid_Items, [this] { TakeItemRow(); });

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(Panel_wxxm, 1);
    layout->addWidget(DBGridEh1, 2);
}

// The rate for a service line whose source brings none. For a member it is looked up by card and
// service item, with the bill's service rate WXZK passed along; a customer gets WXZK for whatever
// item. KhID holds the member's number in member mode and the customer's otherwise, so the mode
// has to be tested before KhID is used in a member lookup.
double TF_wx_wxd::itemRate(const QString &itemId) const
{
    return memberMode() ? U_Public::GetHyItemsDzl(KhID, itemId, WXZK.toDouble()) : WXZK.toDouble();
}

// Copies one row from a search, a new item, a quotation or a temporary bill into the service
// lines. It settles the line's key first, then brings over the commissions under that key, and
// adds the line last, because the staff text shown on the line comes out of the commission step.
// The caller runs linesChanged afterwards, once for however many rows it adds.
void TF_wx_wxd::appendService(ClientDataSet &source, const QString &tempId)
{
    // A source without an ID column gives 0, which the test below treats as "no key yet".
    qint64 key = source.FindField(u"ID") ? source.FieldByName(u"ID").asInteger() : 0;
    // A key a line of this bill already holds (two quotation lines may draw the same random
    // number) gets the bill's next key; a fresh line always does.
    if (key <= 0 || repair::keyTaken(*CDS_Wx_Items, key)) {
        key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    }
    QString staff = text(source, u"tcyg").trimmed();
    // Only a line of a temporary bill has stored commissions. They are looked up by the ID the
    // line had in that bill, not by `key`: if the ID was 7 and 7 is already taken here, the query
    // still asks for 7 while the shares are added under the new key.
    if (!tempId.isEmpty() && source.FindField(u"ID")) {
        ClientDataSet stored;
        if (U_Public::Select_SQL(repair::temporaryCommissionsSql(tempId, source.FieldByName(u"ID").asInteger()),
                                 stored)) {
            QList<repair::StaffShare> shares;
            for (stored.First(); !stored.Eof(); stored.Next()) {
                repair::StaffShare s;
                s.staffId = text(stored, u"ygid");
                s.staffName = text(stored, u"ygmc");
                s.amount = money(stored, u"tcje");
                s.code = text(stored, u"mcjm");
                s.kind = text(stored, u"tczt");
                s.rate = real(stored, u"tcbl");
                shares << s;
            }
            // The staff text is rebuilt from the shares just added, so the line names the people
            // the commission rows hold. If the query fails, the text from tcyg stays.
            staff = repair::appendCommissions(*CDS_Wx_Items_Ygtc, key, shares);
        }
    }
    const QString itemId = text(source, u"p_ID");
    const Currency price = money(source, u"dj").rounded(4);
    // The quantity passes through Currency and so takes on its fixed decimals before the line
    // total is worked out. A missing or null sl becomes 0.
    const double quantity = Currency::fromDouble(real(source, u"sl")).value_or(Currency()).toDouble();
    // A source that has a dzl column keeps its own rate, with a null read as 1. Only when the
    // column is absent does itemRate decide, so a quotation or temporary bill that carries rates
    // is not repriced to the customer's present discount.
    const double rate = source.FindField(u"dzl") ? real(source, u"dzl", 1) : itemRate(itemId);
    repair::appendServiceLine(*CDS_Wx_Items, {key, itemId, text(source, u"R_name"), text(source, u"bz").trimmed(),
                                              price, quantity, rate, money(source, u"R_Expense"),
                                              money(source, u"R_FetchMoney"), text(source, u"R_BZ"), staff});
}

// Lets the operator choose several services in one dialog and copies them to the bill on
// acceptance. Until then the picker works on its own datasets, so cancelling leaves the bill as it
// was.
void TF_wx_wxd::AddItems()
{
    TF_SelectItems picker(this);
    picker.wxzk = WXZK.toDouble();
    // An empty card number tells the picker that this is not a member. In customer mode KhID is a
    // customer number and must not be handed over as a card.
    picker.Hykh = memberMode() ? KhID : QString();
    if (pricesLocked()) {
        picker.lockPrices();
    }
    picker.Search();
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    core::WaitCursor wait;
    ClientDataSet &chosen = *picker.ClientDataSet1;
    ClientDataSet &shares = *picker.CDS_Items_Ygtc;
    for (chosen.First(); !chosen.Eof(); chosen.Next()) {
        // The picker's own keys become keys of this bill; the line's commissions follow it.
        const qint64 key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
        const qint64 pickerKey = chosen.FieldByName(u"ID").asInteger();
        QList<repair::StaffShare> staff = repair::commissionsOf(shares, pickerKey);
        const Currency price = chosen.FieldByName(u"dj").asCurrency();
        const double quantity = chosen.FieldByName(u"sl").asFloat();
        const double rate = chosen.FieldByName(u"dzl").asFloat();
        repair::ServiceLine line;
        line.key = key;
        line.itemId = chosen.FieldByName(u"p_id").asString();
        line.itemName = chosen.FieldByName(u"r_name").asString();
        line.remark = chosen.FieldByName(u"bz").asString();
        line.price = price;
        line.quantity = quantity;
        line.rate = rate;
        line.staff = repair::appendCommissions(*CDS_Wx_Items_Ygtc, key, staff);
        repair::appendServiceLine(*CDS_Wx_Items, line);
    }
    linesChanged();
}

// Opens the line dialog filled from the current line and its commissions, and hands an accepted
// entry to storeServiceEntry. The bill is not touched while the dialog is open, so cancelling
// needs no undoing.
void TF_wx_wxd::EditItem()
{
    if (CDS_Wx_Items->IsEmpty() || CDS_Wx_Items->RecNo() < 1) {
        return;
    }
    const qint64 key = CDS_Wx_Items->FieldByName(u"ID").asInteger();
    TF_Items_Sl dialog(this);
    dialog.setItem({text(*CDS_Wx_Items, u"P_id"), text(*CDS_Wx_Items, u"r_name"), text(*CDS_Wx_Items, u"R_BZ"),
                    money(*CDS_Wx_Items, u"R_Expense"), money(*CDS_Wx_Items, u"R_FetchMoney")});
    // Price, quantity and rate are the line's own, not the item's list values passed in setItem,
    // so earlier changes to this line are what the operator sees. A null rate shows as 1.
    dialog.setLine(money(*CDS_Wx_Items, u"dj"), real(*CDS_Wx_Items, u"sl"), real(*CDS_Wx_Items, u"dzl", 1),
                   text(*CDS_Wx_Items, u"bz"));
    const int line = CDS_Wx_Items->RecNo();
    // Each stored share ticks its member of staff again. A share left out here would be lost on
    // acceptance, since the old commissions are then replaced by what the dialog returns.
    for (const repair::StaffShare &share : repair::commissionsOf(*CDS_Wx_Items_Ygtc, key)) {
        dialog.tick(share);
    }
    if (pricesLocked()) {
        dialog.lockPrices();
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    // The cursor is put back on the line whose key was read before the dialog opened.
    // storeServiceEntry writes to the current record, so the two must belong together.
    CDS_Wx_Items->setRecNo(line);
    storeServiceEntry(key, dialog.entry());
}

// Replaces a line's commissions and values with those from the dialog. The current record of
// CDS_Wx_Items must be the line that holds `key`: the key selects the commissions, the cursor
// selects the line.
void TF_wx_wxd::storeServiceEntry(qint64 key, const repair::ServiceLineEntry &entry)
{
    core::WaitCursor wait;
    const int line = CDS_Wx_Items->RecNo();
    // The old shares go before the new ones are added, otherwise a member of staff who stays on
    // the line would be counted twice. The key is narrowed to int for this call, so line keys have
    // to stay within the range of int.
    U_Public::Delete_Temp_Ygtc(*CDS_Wx_Items_Ygtc, int(key));
    const QString staff = repair::appendCommissions(*CDS_Wx_Items_Ygtc, key, entry.staff);
    CDS_Wx_Items->setRecNo(line);
    CDS_Wx_Items->Edit();
    CDS_Wx_Items->FieldByName(u"dj").setCurrency(entry.price);
    CDS_Wx_Items->FieldByName(u"sl").setFloat(entry.quantity);
    CDS_Wx_Items->FieldByName(u"dzl").setFloat(entry.rate);
    // The total is stored, not calculated by the grid, so it has to be written together with the
    // price, quantity and rate it depends on.
    CDS_Wx_Items->FieldByName(u"ze").setCurrency(repair::lineTotal(entry.price, entry.quantity, entry.rate));
    CDS_Wx_Items->FieldByName(u"bz").setString(entry.remark);
    CDS_Wx_Items->FieldByName(u"Personnel_Name").setString(staff);
    CDS_Wx_Items->Post();
    linesChanged();
}

// Removes the current line and its commissions after a question. An empty grid returns before the
// question is asked.
void TF_wx_wxd::DeleteItem()
{
    if (CDS_Wx_Items->IsEmpty() || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    // This must come before the delete: the key is read from the current record, and after the
    // delete the cursor stands on another line or on none.
    U_Public::Delete_Temp_Ygtc(*CDS_Wx_Items_Ygtc, int(CDS_Wx_Items->FieldByName(u"ID").asInteger()));
    CDS_Wx_Items->Delete();
    linesChanged();
}

// Looks up the typed text and adds the item at once if exactly one matches. With several the list
// opens and TakeItemRow follows from the operator's choice; with none the field is cleared for
// another try. Blank text or a failed query ends here with the bill unchanged.
void TF_wx_wxd::QuickItem()
{
    const QString typed = AdvEdit_wxxm->text().trimmed();
    if (typed.isEmpty() || !U_Public::Select_SQL(repair::serviceItemSearchSql(typed), *CDS_Items)) {
        return;
    }
    if (CDS_Items->IsEmpty()) {
        core::dialogs().inform(u"没有找到维修项目信息，请重新输入！"_s);
        AdvEdit_wxxm->clear();
        AdvEdit_wxxm->setFocus();
        return;
    }
    // TakeItemRow copies the current record, so the cursor has to stand on the first match both
    // for the direct take and for the opened list.
    CDS_Items->First();
    if (CDS_Items->RecordCount() == 1) {
        TakeItemRow();
        return;
    }
    Panel_wxxm->show();
    DBGrid_Items->setFocus();
}

// Adds the current search row and gets ready for the next search: the field is emptied and has the
// focus, so items can be entered one after another from the keyboard. QuickItem also calls it with
// the list still hidden, where the final hide changes nothing.
void TF_wx_wxd::TakeItemRow()
{
    if (CDS_Items->IsEmpty()) {
        return;
    }
    appendService(*CDS_Items);
    linesChanged();
    AdvEdit_wxxm->clear();
    AdvEdit_wxxm->setFocus();
    Panel_wxxm->hide();
}

// Creates a service item in the master data and puts it on the bill straight away. The item is
// kept even if the line is deleted later, as DeleteItem only touches the bill.
void TF_wx_wxd::NewItem()
{
    if (!core::checkRight(settingsRights, addItemRight)) {
        return;
    }
    const std::optional<master_data::ServiceItem> item = master_data::addServiceItem();
    if (!item) {
        return;
    }
    // A one-row dataset with the search's field names lets appendService do the copying. The
    // columns left out matter: without ID the line gets the bill's next key, without dzl it gets
    // itemRate, and without tcyg it starts with no staff.
    ClientDataSet row;
    row.createDataSet({{u"p_ID"_s, FieldType::String, 50},
                       {u"R_name"_s, FieldType::String, 100},
                       {u"dj"_s, FieldType::Currency},
                       {u"sl"_s, FieldType::Float},
                       {u"bz"_s, FieldType::String, 200},
                       {u"R_Expense"_s, FieldType::Currency},
                       {u"R_FetchMoney"_s, FieldType::Currency},
                       {u"R_BZ"_s, FieldType::String, 100}});
    row.Append();
    row.FieldByName(u"p_ID").setString(item->code.trimmed());
    row.FieldByName(u"R_name").setString(item->name);
    // The list price goes into both dj and R_Expense. With a price of 120 the line starts at 120
    // and can be repriced in dj, while R_Expense still holds 120 for the line dialog to show.
    row.FieldByName(u"dj").setCurrency(item->price);
    row.FieldByName(u"sl").setFloat(1);
    row.FieldByName(u"bz").setString(item->remark);
    row.FieldByName(u"R_Expense").setCurrency(item->price);
    row.FieldByName(u"R_FetchMoney").setCurrency(item->commission);
    row.FieldByName(u"R_BZ").setString(item->remark);
    row.Post();
    appendService(row);
    linesChanged();
}

namespace {

// Sets every line's rate and total; `totalField` is ze or zje.
void discountAll(ClientDataSet &lines, double rate, QStringView totalField)
{
    // Rounded once before the loop, so that the rate stored on a line is exactly the one its total
    // was worked out with.
    const double rounded = Currency::fromDouble(rate).value_or(Currency()).toDouble();
    // The loop leaves the cursor past the last line. The record number is kept so that the
    // operator's line is current again afterwards; both callers have already ruled out an empty
    // grid.
    const int at = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        lines.Edit();
        lines.FieldByName(u"dzl").setFloat(rounded);
        lines.FieldByName(totalField)
            .setCurrency(
                repair::lineTotal(lines.FieldByName(u"dj").asCurrency(), lines.FieldByName(u"sl").asFloat(), rounded));
        lines.Post();
    }
    lines.setRecNo(at);
}

// A price, rate or quantity typed into a line grid: the line's new value and total, or a refusal.
bool applyTyped(ClientDataSet &lines, int row, const QString &field, const QString &typed, QStringView totalField)
{
    if (row < 0 || row >= lines.RecordCount()) {
        return false;
    }
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
    lines.setRecNo(row + 1);
    // A remark is settled before the number check, as it may be any text and does not affect the
    // total. It is cut to the size of its field.
    if (field == u"bz"_s) {
        lines.Edit();
        lines.FieldByName(field).setString(typed.left(lines.FieldByName(field).def().size));
        lines.Post();
        return true;
    }
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok) {
        core::dialogs().inform(QString::fromUtf16(sales::notANumber));
        return false;
    }
    // Only the rate is held to a range. A price or quantity has to be a number and nothing more at
    // this point.
    if (field == u"dzl"_s) {
        if (const QString refusal = repair::rateRefusal(value); !refusal.isEmpty()) {
            core::dialogs().inform(refusal);
            return false;
        }
    }
    lines.Edit();
    if (field == u"dj"_s) {
        lines.FieldByName(field).setCurrency(Currency::fromDouble(value).value_or(Currency()));
    } else {
        lines.FieldByName(field).setFloat(Currency::fromDouble(value).value_or(Currency()).toDouble());
    }
    // The total is worked out from the record being edited, after the new value was set. If 3 is
    // typed over a quantity of 2, sl already reads 3 here, while dj and dzl still give the line's
    // stored values.
    lines.FieldByName(totalField)
        .setCurrency(repair::lineTotal(lines.FieldByName(u"dj").asCurrency(), lines.FieldByName(u"sl").asFloat(),
                                       lines.FieldByName(u"dzl").asFloat()));
    lines.Post();
    return true;
}

} // namespace

// Called by the grid's delegate with the text as typed. A refused value does not reach
// linesChanged, so the footer's amounts are left alone.
void TF_wx_wxd::serviceEdited(int row, const QString &field, const QString &typed)
{
    if (applyTyped(*CDS_Wx_Items, row, field, typed, u"ze")) {
        linesChanged();
    }
}

// Sets one rate for the whole service side. No rate comes back if the question is given up, and
// the lines then keep their own.
void TF_wx_wxd::ItemDiscount()
{
    if (CDS_Wx_Items->IsEmpty()) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        discountAll(*CDS_Wx_Items, *rate, u"ze");
        linesChanged();
    }
}

// --- part side

void TF_wx_wxd::buildPartSide(QWidget *side)
{
    CDS_Pj = new ClientDataSet(this);
    CDS_Pj->setObjectName(u"CDS_Pj"_s);
    CDS_Pj->createDataSet(repair::partLineFields());

    const kit::ToolRow tools = kit::toolButtons(*side, {
                                                           {u"Button_AddPj", u"添加配件", {}, [this] { AddParts(); }},
                                                           {u"Button_EditPj", u"修改配件", {}, [this] { EditPart(); }},
                                                           {u"Button_DelPj", u"删除配件", {}, [this] { DeletePart(); }},
                                                       });
    tools.buttons[0]->setToolTip(u"快捷键F8"_s);
    tools.buttons[1]->setToolTip(u"快捷键F9"_s);
    tools.buttons[2]->setToolTip(u"快捷键F10"_s);
    AdvEdit_pj = new QLineEdit(side);
    AdvEdit_pj->setObjectName(u"AdvEdit_pj"_s);
    AdvEdit_pj->setToolTip(u"可以录入查询条件并回车"_s);
    connect(AdvEdit_pj, &QLineEdit::returnPressed, this, [this] { QuickPart(); });
    auto *temporary = new QPushButton(u"销售临时配件"_s, side);
    temporary->setObjectName(u"Button_Temp"_s);
    connect(temporary, &QPushButton::clicked, this, [this] { TemporaryPart(); });
    auto *transferred = new QPushButton(u"调货配件销售"_s, side);
    transferred->setObjectName(u"Button_Dhpj"_s);
    connect(transferred, &QPushButton::clicked, this, [this] { TransferredPart(); });
    auto *bar = new QHBoxLayout;
    bar->addLayout(tools.layout);
    bar->addWidget(AdvEdit_pj, 1);
    bar->addWidget(temporary);
    bar->addWidget(transferred);

    grids::GridColumn code = kit::textColumn(u"p_id"_s, u"配件编码"_s, 80);
    code.footer = grids::FooterKind::Count;
    DBGridEh2 = kit::grid(
        side, u"DBGridEh2"_s, CDS_Pj,
        {kit::textColumn(u"W_Name"_s, u"出货仓库"_s, 70), code, kit::textColumn(u"p_name"_s, u"配件名称"_s, 110),
         kit::textColumn(u"cx"_s, u"配件类型"_s, 70), kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),
         kit::textColumn(u"p_type"_s, u"规格"_s, 70), kit::textColumn(u"P_Brand"_s, u"品牌"_s, 60),
         number(u"dj"_s, u"单价"_s, 65, u"0.00"_s), number(u"dzl"_s, u"折扣率"_s, 55, u"0.000"_s),
         number(u"sl"_s, u"数量"_s, 55, {}, grids::FooterKind::Sum),
         number(u"zje"_s, u"总金额"_s, 75, u"0.00"_s, grids::FooterKind::Sum), kit::textColumn(u"bz"_s, u"备注"_s, 90),
         kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)},
        1);
    // The same typing rule as on the service side, but price and rate depend on the part price
    // right.
    DBGridEh2->setItemDelegate(new repair::LineCellEditor(
        DBGridEh2,
        [this](const QString &field) {
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !partPricesLocked();
            }
            return field == u"sl"_s || field == u"bz"_s;
        },
        [this](int row, const QString &field, const QString &typed) { partEdited(row, field, typed); }));
    grids::useButtonColumn(DBGridEh2, u"修改"_s, [this] { EditPart(); });
    grids::useButtonColumn(DBGridEh2, u"删除"_s, [this] { DeletePart(); });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString field = DBGridEh2->columns().value(index.column()).fieldName;
        // Tested before the column, so with no part lines a double-click leads to choosing parts
        // whichever column it falls on. The service grid has no such shortcut.
        if (CDS_Pj->IsEmpty()) {
            AddParts();
        } else if (field != u"dj"_s && field != u"dzl"_s && field != u"sl"_s && field != u"bz"_s) {
            EditPart();
        }
    });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    PopupMenu2->addAction(u"添加配件"_s, this, [this] { AddParts(); });
    PopupMenu2->addAction(u"修改配件"_s, this, [this] { EditPart(); });
    PopupMenu2->addAction(u"删除配件"_s, this, [this] { DeletePart(); });
    PopupMenu2->addAction(u"本单折扣"_s, this, [this] { PartDiscount(); });
    PopupMenu2->addAction(u"选择进货单"_s, this, [this] { PartsFromReceipt(); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);

    CDS_Sp = new ClientDataSet(this);
    DBGrid_Sp =
        kit::grid(side, u"DBGrid_Sp"_s, CDS_Sp,
                  {kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 120),
                   kit::textColumn(u"P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s), kit::textColumn(u"cx"_s, u"配件类型"_s),
                   kit::textColumn(u"P_Tm"_s, u"条码"_s), number(u"P_TradePrice1"_s, u"批发价格1"_s, 70, u"0.00"_s),
                   number(u"P_TradePrice2"_s, u"批发价格2"_s, 70, u"0.00"_s),
                   number(u"P_TradePrice3"_s, u"批发价格3"_s, 70, u"0.00"_s),
                   number(u"P_RetailPrice"_s, u"零售价"_s, 70, u"0.00"_s), kit::textColumn(u"hjwz"_s, u"货架位置"_s),
                   kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s))});
    Panel_pj = searchList(side, DBGrid_Sp, [this] { TakePartRow(); });

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(Panel_pj, 1);
    layout->addWidget(DBGridEh2, 2);
}

// The copy rule: picker rows, quotation, temporary-bill and receipt lines.
void TF_wx_wxd::appendPart(ClientDataSet &source)
{
    repair::PartLine line;
    line.partId = text(source, u"p_ID");
    line.partName = text(source, u"p_name");
    line.unit = text(source, u"T_P_Unit");
    line.size = text(source, u"P_Type");
    line.brand = text(source, u"P_Brand");
    line.partClass = text(source, u"cx");
    line.remark = text(source, u"bz");
    line.warehouse = text(source, u"w_name");
    line.price = money(source, u"dj");
    line.quantity = real(source, u"sl");
    line.rate = real(source, u"dzl", 1);
    line.cost = money(source, u"cb");
    // The flag is 1 for a part kept out of stock. A source without the column gives 0, which makes
    // the line an ordinary stocked part.
    line.notStocked = source.FindField(u"Kc_SP") ? int(source.FieldByName(u"Kc_SP").asInteger()) : 0;
    repair::appendPartLine(*CDS_Pj, line);
}

// Opens the parts picker with the terms of the chosen customer or member and copies the picked
// lines. Price and rate arrive on each line as the picker left them; PJZK is only the rate the
// picker starts from.
void TF_wx_wxd::AddParts()
{
    pickers::SalesPickerRequest request;
    request.counterpartyName = AdvEdit_khmc->text();
    request.counterpartyId = KhID;
    if (!request.counterpartyName.isEmpty()) {
        request.caption += u" 客户："_s + request.counterpartyName;
    }
    // A member has one fixed price level; a customer brings their own in khmrsj.
    request.priceLevel = memberMode() ? int(pickers::PriceLevel::Member) : khmrsj;
    request.defaultRate = PJZK.toDouble();
    request.offerTemporaryPart = true;
    request.priceLocked = request.rateLocked = partPricesLocked();
    QList<pickers::PickedLine> picked;
    {
        core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    for (const pickers::PickedLine &l : picked) {
        // Rows without a part number are not parts of the bill and are passed over.
        if (l.partId.isEmpty()) {
            continue;
        }
        repair::appendPartLine(*CDS_Pj, {l.partId, l.partName, l.unit, l.size, l.brand, l.partClass, l.remark,
                                         l.warehouse, Currency::fromDouble(l.price).value_or(Currency()), l.quantity,
                                         l.rate, l.cost, l.notStocked});
    }
    linesChanged();
}

// Works like QuickItem: one match is taken at once, several open the list, none clears the field.
// The blank test uses trimmed text, but the search gets the text as it was typed.
void TF_wx_wxd::QuickPart()
{
    const QString typed = AdvEdit_pj->text();
    if (typed.trimmed().isEmpty() || !U_Public::Select_SQL(sales::quickSearchSql(typed), *CDS_Sp)) {
        return;
    }
    if (CDS_Sp->IsEmpty()) {
        core::dialogs().inform(u"配件不存在，请重新输入！"_s);
        AdvEdit_pj->clear();
        AdvEdit_pj->setFocus();
        return;
    }
    CDS_Sp->First();
    if (CDS_Sp->RecordCount() == 1) {
        TakePartRow();
        return;
    }
    Panel_pj->show();
    DBGrid_Sp->setFocus();
}

// Works out the price and rate offered for the part found, asks for the quantity and the rest in
// the line dialog, and adds the line if the entry is confirmed. The search field is cleared and
// the list closed in either case, so giving up the dialog also ends the search.
void TF_wx_wxd::TakePartRow()
{
    if (CDS_Sp->IsEmpty()) {
        return;
    }
    ClientDataSet &part = *CDS_Sp;
    const QString partId = text(part, u"P_ID");
    pickers::SalesLineRequest request;
    request.partId = partId;
    request.partName = text(part, u"P_Name");
    request.brand = text(part, u"P_Brand");
    request.partSize = text(part, u"P_Type");
    // The last price charged is looked up for customers only. In member mode it stays zero and is
    // shown as zero among the other prices.
    const Currency last = memberMode() ? Currency() : U_Public::Get_khxsje(KhID, partId, lastPriceKind);
    const pickers::PartPrices prices{money(part, u"P_TradePrice1"), money(part, u"P_TradePrice2"),
                                     money(part, u"P_TradePrice3"), money(part, u"P_RetailPrice"),
                                     money(part, u"P_Member_Price")};
    if (memberMode()) {
        // A member's price comes from the card together with the retail and member prices, and the
        // rate from the card and the part's P_Specifications. Neither depends on khmrsj, which
        // applies to customers.
        request.price = U_Public::GetHylxdj(KhID, prices.retail, prices.member);
        request.rate = U_Public::GetHyPjDzl(KhID, text(part, u"P_Specifications"), PJZK.toDouble());
        request.counterparty = pickers::SalesCounterparty::Member;
    } else {
        // The last charged price is not one of the part's list prices, so it is handled before
        // listPrice. If listPrice has nothing for the level, the request keeps its initial price
        // and the operator enters one, provided prices are not locked.
        if (khmrsj == int(pickers::PriceLevel::LastCharged)) {
            request.price = last;
        } else if (const std::optional<Currency> listed = pickers::listPrice(khmrsj, prices)) {
            request.price = *listed;
        }
        request.rate = PJZK.toDouble();
        request.counterparty = pickers::SalesCounterparty::Customer;
    }
    request.counterpartyId = KhID;
    request.counterpartyName = AdvEdit_khmc->text();
    request.otherPrices = {{u"批发价格1："_s, prices.trade1},
                           {u"批发价格2："_s, prices.trade2},
                           {u"批发价格3："_s, prices.trade3},
                           {u"零售价格："_s, prices.retail},
                           {u"最近售价："_s, last}};
    request.priceEditable = request.rateEditable = request.totalEditable = !partPricesLocked();
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (entry) {
        core::WaitCursor wait;
        // The part's own stock flag: a part kept out of stock must not be issued from stock.
        repair::appendPartLine(*CDS_Pj,
                               {partId, request.partName, text(part, u"P_Unit"), request.partSize, request.brand,
                                text(part, u"cx"), entry->remark, entry->warehouse, entry->price, entry->quantity,
                                entry->rate, Currency(), int(part.FieldByName(u"Kc_SP").asInteger())});
        linesChanged();
    }
    AdvEdit_pj->clear();
    AdvEdit_pj->setFocus();
    Panel_pj->hide();
}

// Adds a part that is not in the master data. Its line carries the common temporary part code and
// the not-stocked flag 1, and EditPart needs both to recognise it later, so neither may be changed
// alone.
void TF_wx_wxd::TemporaryPart()
{
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
    if (!part) {
        return;
    }
    // The values go by position: code, name, unit, then size, brand and class left blank, remark,
    // warehouse, price, quantity, rate 1, cost and the flag. Price and cost are of the same type,
    // so swapping them would still compile.
    repair::appendPartLine(*CDS_Pj, {QString::fromUtf16(repair::temporaryPartCode),
                                     part->name,
                                     part->unit,
                                     {},
                                     {},
                                     {},
                                     part->remark,
                                     part->warehouse,
                                     part->price,
                                     part->quantity,
                                     1,
                                     part->cost,
                                     1});
    linesChanged();
}

namespace {

// Writes a part bought in from a supplier for this bill onto the current line. The caller puts the
// dataset into append or edit state before and posts after. What identifies the part, and the
// quantity bought in, are written only when the line is added; a later edit changes the sale,
// warehouse, cost and supplier terms.
void storeTransfer(ClientDataSet &lines, const repair::TransferredPart &p, bool added)
{
    if (added) {
        lines.FieldByName(u"p_id").setString(p.partId.trimmed());
        lines.FieldByName(u"p_name").setString(p.partName);
        lines.FieldByName(u"P_Unit").setString(p.unit);
        lines.FieldByName(u"p_type").setString(p.size);
        lines.FieldByName(u"P_Brand").setString(p.brand);
        lines.FieldByName(u"cx").setString(p.partClass);
        lines.FieldByName(u"Kc_SP").setInteger(0);
        // Blanked only on a new line, so a remark typed into the grid afterwards survives an edit
        // through the dialog.
        lines.FieldByName(u"bz").setString(QString());
        lines.FieldByName(u"rksl").setFloat(p.boughtIn);
    }
    lines.FieldByName(u"dj").setCurrency(p.price);
    lines.FieldByName(u"sl").setFloat(p.issued);
    // The dialog's price is final, so the rate goes back to 1 on each save through it, even if
    // another rate was typed into the grid or set by a bill discount. The total below uses the
    // same 1.
    lines.FieldByName(u"dzl").setFloat(1);
    lines.FieldByName(u"zje").setCurrency(repair::lineTotal(p.price, p.issued, 1));
    lines.FieldByName(u"W_Name").setString(p.warehouse);
    lines.FieldByName(u"cb").setCurrency(p.cost);
    // The cost is kept twice, in cb as on other part lines and in rkje for the purchase. EditPart
    // reads it back from rkje.
    lines.FieldByName(u"rkje").setFloat(p.cost.toDouble());
    lines.FieldByName(u"Ghs_id").setString(p.supplierId);
    lines.FieldByName(u"Ghs_Name").setString(p.supplierName);
    lines.FieldByName(u"rkqk").setBoolean(p.onAccount);
    lines.FieldByName(u"rkfkfs").setString(p.account);
}

} // namespace

void TF_wx_wxd::TransferredPart()
{
    TF_Wx_Dhpj dialog(this);
    // The dialog gets the customer's number only. In member mode KhID is a card number, so it is
    // left empty.
    dialog.dw_id = memberMode() ? QString() : KhID;
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    // The line is appended after the dialog was accepted, so cancelling leaves no blank line
    // behind.
    CDS_Pj->Append();
    storeTransfer(*CDS_Pj, dialog.part(), true);
    CDS_Pj->Post();
    linesChanged();
}

// Chooses the dialog by what the line is: a supplier number marks a transferred part, flag 1 with
// the temporary code a temporary part, and the rest are ordinary parts. A line has to be changed
// through the dialog that made its kind, as the others do not show or store all its values. Each
// path returns to the remembered record before writing.
void TF_wx_wxd::EditPart()
{
    if (CDS_Pj->IsEmpty() || CDS_Pj->RecNo() < 1) {
        return;
    }
    const int line = CDS_Pj->RecNo();
    ClientDataSet &l = *CDS_Pj;
    if (!text(l, u"Ghs_id").isEmpty()) {
        TF_Wx_Dhpj dialog(this);
        dialog.dw_id = memberMode() ? QString() : KhID;
        repair::TransferredPart p;
        p.partId = text(l, u"p_id");
        p.partName = text(l, u"p_name");
        p.size = text(l, u"p_type");
        p.brand = text(l, u"P_Brand");
        p.unit = text(l, u"P_Unit");
        p.partClass = text(l, u"cx");
        p.supplierId = text(l, u"Ghs_id");
        p.supplierName = text(l, u"Ghs_Name");
        p.warehouse = text(l, u"W_Name");
        // The quantity bought in is shown along with the quantity issued, but storeTransfer does
        // not write it again for a line that already exists.
        p.boughtIn = real(l, u"rksl");
        p.cost = Currency::fromDouble(real(l, u"rkje")).value_or(Currency());
        p.onAccount = l.FieldByName(u"rkqk").asBoolean();
        p.account = text(l, u"rkfkfs");
        p.issued = real(l, u"sl");
        p.price = money(l, u"dj");
        dialog.showPart(p);
        if (core::dialogs().exec(dialog) != QDialog::Accepted) {
            return;
        }
        CDS_Pj->setRecNo(line);
        CDS_Pj->Edit();
        storeTransfer(*CDS_Pj, dialog.part(), false);
        CDS_Pj->Post();
        linesChanged();
        return;
    }
    // Both conditions are needed: an ordinary part may also be kept out of stock, and it then
    // still belongs in the sales line dialog below.
    if (l.FieldByName(u"Kc_SP").asInteger() == 1 && text(l, u"p_id") == QString::fromUtf16(repair::temporaryPartCode)) {
        // By position: name, cost, price, quantity, unit, remark, warehouse. Here the cost stands
        // before the price, the other way round from the part line in TemporaryPart.
        pickers::TemporaryPart current{text(l, u"p_name"), money(l, u"cb"), money(l, u"dj"),   real(l, u"sl"),
                                       text(l, u"P_Unit"), text(l, u"bz"),  text(l, u"W_Name")};
        // The temporary part dialog has no rate, so the line's own is kept and used for the new
        // total. A line at 0.9 changed to price 100 and quantity 2 passes 100, 2 and 0.9 to
        // lineTotal, and dzl stays 0.9.
        const double rate = real(l, u"dzl", 1);
        const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(current);
        if (!part) {
            return;
        }
        CDS_Pj->setRecNo(line);
        CDS_Pj->Edit();
        CDS_Pj->FieldByName(u"p_name").setString(part->name);
        CDS_Pj->FieldByName(u"dj").setCurrency(part->price);
        CDS_Pj->FieldByName(u"sl").setFloat(part->quantity);
        CDS_Pj->FieldByName(u"zje").setCurrency(repair::lineTotal(part->price, part->quantity, rate));
        CDS_Pj->FieldByName(u"bz").setString(part->remark);
        CDS_Pj->FieldByName(u"cb").setCurrency(part->cost);
        CDS_Pj->FieldByName(u"W_Name").setString(part->warehouse);
        CDS_Pj->Post();
        linesChanged();
        return;
    }
    pickers::SalesLineRequest request;
    request.partId = text(l, u"p_id");
    request.partName = text(l, u"p_name");
    request.brand = text(l, u"P_Brand");
    request.partSize = text(l, u"p_type");
    request.priceCaption = u"售价："_s;
    // The dialog starts from the line's own price and rate, not from the price level of the
    // customer or member, so opening a line to change its quantity does not reprice it.
    request.price = money(l, u"dj");
    request.quantity = real(l, u"sl");
    request.rate = real(l, u"dzl", 1);
    request.remark = text(l, u"bz");
    request.warehouse = text(l, u"W_Name");
    ClientDataSet prices;
    // The list prices are only shown for comparison. If the query fails or the part is no longer
    // found, the dialog opens without them and the line can still be edited.
    if (U_Public::Select_SQL(repair::partPricesSql(request.partId), prices) && !prices.IsEmpty()) {
        request.otherPrices = {{u"批发价格1："_s, money(prices, u"P_TradePrice1")},
                               {u"批发价格2："_s, money(prices, u"P_TradePrice2")},
                               {u"批发价格3："_s, money(prices, u"P_TradePrice3")},
                               {u"零售价格："_s, money(prices, u"P_RetailPrice")}};
    }
    request.priceEditable = request.rateEditable = request.totalEditable = !partPricesLocked();
    request.counterparty = memberMode() ? pickers::SalesCounterparty::Member : pickers::SalesCounterparty::Customer;
    request.counterpartyId = KhID;
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    core::WaitCursor wait;
    CDS_Pj->setRecNo(line);
    CDS_Pj->Edit();
    CDS_Pj->FieldByName(u"dj").setCurrency(entry->price);
    CDS_Pj->FieldByName(u"sl").setFloat(entry->quantity);
    CDS_Pj->FieldByName(u"dzl").setFloat(entry->rate);
    CDS_Pj->FieldByName(u"zje").setCurrency(repair::lineTotal(entry->price, entry->quantity, entry->rate));
    CDS_Pj->FieldByName(u"W_Name").setString(entry->warehouse);
    CDS_Pj->FieldByName(u"bz").setString(entry->remark);
    CDS_Pj->Post();
    linesChanged();
}

// Removes the current part line after a question; an empty grid returns without asking.
void TF_wx_wxd::DeletePart()
{
    if (CDS_Pj->IsEmpty() || !core::dialogs().ask(u"是否要删除该配件信息?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Pj->Delete();
    linesChanged();
}

// The part grid's counterpart of serviceEdited; the total of a part line is in zje, not ze.
void TF_wx_wxd::partEdited(int row, const QString &field, const QString &typed)
{
    if (applyTyped(*CDS_Pj, row, field, typed, u"zje")) {
        linesChanged();
    }
}

// Sets one rate on the whole part side, including temporary and transferred parts, whose totals
// are worked out again in the same way.
void TF_wx_wxd::PartDiscount()
{
    if (CDS_Pj->IsEmpty()) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        discountAll(*CDS_Pj, *rate, u"zje");
        linesChanged();
    }
}

// Copies the lines of a chosen purchase receipt onto the bill by the rule in appendPart. If no
// receipt is chosen or its lines cannot be read, the bill stays as it is. The lines are added to
// those already there, and the amounts are refreshed once at the end, not for each line.
void TF_wx_wxd::PartsFromReceipt()
{
    const std::optional<purchasing::PickedReceipt> receipt = purchasing::pickPurchaseReceipt();
    if (!receipt) {
        return;
    }
    ClientDataSet rows;
    if (!U_Public::Select_SQL(repair::receiptLinesSql(receipt->id), rows)) {
        return;
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        appendPart(rows);
    }
    linesChanged();
}
