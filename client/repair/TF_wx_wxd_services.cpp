// The left half of the quick repair order: its service lines with the staff commissions tied to them.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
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
#include "repair/line_grid_tools.h"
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

constexpr int repairRights = 4;
constexpr int servicePriceRight = 4;
constexpr int settingsRights = 1;
constexpr int addItemRight = 8;

} // namespace

bool TF_wx_wxd::pricesLocked() const
{
    return !core::hasRight(repairRights, servicePriceRight);
}

// --- service side

void TF_wx_wxd::buildServiceSide(QWidget *side)
{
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
    DBGridEh1 =
        kit::grid(side, u"DBGridEh1"_s, CDS_Wx_Items,
                  {kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 80), name,
                   repair::numberColumn(u"dj"_s, u"服务单价"_s, 70, u"0.00"_s),
                   repair::numberColumn(u"dzl"_s, u"折扣率"_s, 55, u"0.000"_s),
                   repair::numberColumn(u"sl"_s, u"数量/次数"_s, 65, {}, grids::FooterKind::Sum),
                   repair::numberColumn(u"ze"_s, u"总金额"_s, 75, u"0.00"_s, grids::FooterKind::Sum),
                   kit::textColumn(u"Personnel_Name"_s, u"服务员工"_s, 100), kit::textColumn(u"bz"_s, u"备注"_s, 90),
                   kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)},
                  1);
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

    CDS_Items = new ClientDataSet(this);
    DBGrid_Items =
        kit::grid(side, u"DBGrid_Items"_s, CDS_Items,
                  {kit::textColumn(u"p_id"_s, u"维修项目代码"_s), kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 140),
                   repair::numberColumn(u"R_Expense"_s, u"服务单价"_s, 70, u"0.00"_s),
                   kit::textColumn(u"R_BZ"_s, u"备注"_s, 120)});
    Panel_wxxm = repair::searchListPanel(side, DBGrid_Items, [this] { TakeItemRow(); });

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(Panel_wxxm, 1);
    layout->addWidget(DBGridEh1, 2);
}

double TF_wx_wxd::itemRate(const QString &itemId) const
{
    return memberMode() ? U_Public::GetHyItemsDzl(KhID, itemId, WXZK.toDouble()) : WXZK.toDouble();
}

void TF_wx_wxd::appendService(ClientDataSet &source, const QString &tempId)
{
    qint64 key = source.FindField(u"ID") ? source.FieldByName(u"ID").asInteger() : 0;
    // A key a line of this bill already holds (two quotation lines may draw the same random
    // number) gets the bill's next key; a fresh line always does.
    if (key <= 0 || repair::keyTaken(*CDS_Wx_Items, key)) {
        key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    }
    QString staff = rows::text(source, u"tcyg").trimmed();
    if (!tempId.isEmpty() && source.FindField(u"ID")) {
        ClientDataSet stored;
        if (U_Public::Select_SQL(repair::temporaryCommissionsSql(tempId, source.FieldByName(u"ID").asInteger()),
                                 stored)) {
            QList<repair::StaffShare> shares;
            for (stored.First(); !stored.Eof(); stored.Next()) {
                repair::StaffShare s;
                s.staffId = rows::text(stored, u"ygid");
                s.staffName = rows::text(stored, u"ygmc");
                s.amount = rows::money(stored, u"tcje");
                s.code = rows::text(stored, u"mcjm");
                s.kind = rows::text(stored, u"tczt");
                s.rate = rows::number(stored, u"tcbl");
                shares << s;
            }
            staff = repair::appendCommissions(*CDS_Wx_Items_Ygtc, key, shares);
        }
    }
    const QString itemId = rows::text(source, u"p_ID");
    const Currency price = rows::money(source, u"dj").rounded(4);
    const double quantity = Currency::fromDouble(rows::number(source, u"sl")).value_or(Currency()).toDouble();
    const double rate = source.FindField(u"dzl") ? repair::numberOr(source, u"dzl", 1) : itemRate(itemId);
    repair::appendServiceLine(*CDS_Wx_Items,
                              {key, itemId, rows::text(source, u"R_name"), rows::text(source, u"bz").trimmed(), price,
                               quantity, rate, rows::money(source, u"R_Expense"), rows::money(source, u"R_FetchMoney"),
                               rows::text(source, u"R_BZ"), staff});
}

void TF_wx_wxd::AddItems()
{
    TF_SelectItems picker(this);
    picker.wxzk = WXZK.toDouble();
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

void TF_wx_wxd::EditItem()
{
    if (CDS_Wx_Items->IsEmpty() || CDS_Wx_Items->RecNo() < 1) {
        return;
    }
    const qint64 key = CDS_Wx_Items->FieldByName(u"ID").asInteger();
    TF_Items_Sl dialog(this);
    dialog.setItem({rows::text(*CDS_Wx_Items, u"P_id"), rows::text(*CDS_Wx_Items, u"r_name"),
                    rows::text(*CDS_Wx_Items, u"R_BZ"), rows::money(*CDS_Wx_Items, u"R_Expense"),
                    rows::money(*CDS_Wx_Items, u"R_FetchMoney")});
    dialog.setLine(rows::money(*CDS_Wx_Items, u"dj"), rows::number(*CDS_Wx_Items, u"sl"),
                   repair::numberOr(*CDS_Wx_Items, u"dzl", 1), rows::text(*CDS_Wx_Items, u"bz"));
    const int line = CDS_Wx_Items->RecNo();
    for (const repair::StaffShare &share : repair::commissionsOf(*CDS_Wx_Items_Ygtc, key)) {
        dialog.tick(share);
    }
    if (pricesLocked()) {
        dialog.lockPrices();
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    CDS_Wx_Items->setRecNo(line);
    storeServiceEntry(key, dialog.entry());
}

void TF_wx_wxd::storeServiceEntry(qint64 key, const repair::ServiceLineEntry &entry)
{
    core::WaitCursor wait;
    const int line = CDS_Wx_Items->RecNo();
    U_Public::Delete_Temp_Ygtc(*CDS_Wx_Items_Ygtc, int(key));
    const QString staff = repair::appendCommissions(*CDS_Wx_Items_Ygtc, key, entry.staff);
    CDS_Wx_Items->setRecNo(line);
    CDS_Wx_Items->Edit();
    CDS_Wx_Items->FieldByName(u"dj").setCurrency(entry.price);
    CDS_Wx_Items->FieldByName(u"sl").setFloat(entry.quantity);
    CDS_Wx_Items->FieldByName(u"dzl").setFloat(entry.rate);
    CDS_Wx_Items->FieldByName(u"ze").setCurrency(repair::lineTotal(entry.price, entry.quantity, entry.rate));
    CDS_Wx_Items->FieldByName(u"bz").setString(entry.remark);
    CDS_Wx_Items->FieldByName(u"Personnel_Name").setString(staff);
    CDS_Wx_Items->Post();
    linesChanged();
}

void TF_wx_wxd::DeleteItem()
{
    if (CDS_Wx_Items->IsEmpty() || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    U_Public::Delete_Temp_Ygtc(*CDS_Wx_Items_Ygtc, int(CDS_Wx_Items->FieldByName(u"ID").asInteger()));
    CDS_Wx_Items->Delete();
    linesChanged();
}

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
    CDS_Items->First();
    if (CDS_Items->RecordCount() == 1) {
        TakeItemRow();
        return;
    }
    Panel_wxxm->show();
    DBGrid_Items->setFocus();
}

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

void TF_wx_wxd::NewItem()
{
    if (!core::checkRight(settingsRights, addItemRight)) {
        return;
    }
    const std::optional<master_data::ServiceItem> item = master_data::addServiceItem();
    if (!item) {
        return;
    }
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

void TF_wx_wxd::serviceEdited(int row, const QString &field, const QString &typed)
{
    if (repair::applyTyped(*CDS_Wx_Items, row, field, typed, u"ze")) {
        linesChanged();
    }
}

void TF_wx_wxd::ItemDiscount()
{
    if (CDS_Wx_Items->IsEmpty()) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        repair::discountAll(*CDS_Wx_Items, *rate, u"ze");
        linesChanged();
    }
}
