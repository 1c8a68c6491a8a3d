// The service lines of the dispatch with the mechanics' commissions tied to them by the line key.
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
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/TF_wx_pgd.h"
#include "repair/line_cell_editor.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/service_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

bool TF_wx_pgd::pricesLocked() const
{
    return !core::hasRight(repairRights, servicePriceRight);
}

void TF_wx_pgd::buildServices(QWidget *box)
{
    CDS_Wx_Items = new ClientDataSet(this);
    CDS_Wx_Items->setObjectName(u"CDS_Wx_Items"_s);
    CDS_Wx_Items->createDataSet(repair::serviceLineFields());
    CDS_Wx_Items_Ygtc = new ClientDataSet(this);
    CDS_Wx_Items_Ygtc->setObjectName(u"CDS_Wx_Items_Ygtc"_s);
    CDS_Wx_Items_Ygtc->createDataSet(repair::commissionFields());

    const kit::ToolRow tools = kit::toolButtons(*box, {
                                                          {u"Button_AddWx", u"添加维修", {}, [this] { AddItems(); }},
                                                          {u"Button_EditWx", u"修改维修", {}, [this] { EditItem(); }},
                                                          {u"Button_DelWx", u"删除维修", {}, [this] { DeleteItem(); }},
                                                          {u"Button_Print", u"打印单据", {}, [this] { PrintBill(); }},
                                                      });
    tools.buttons[0]->setToolTip(u"快捷键F8"_s);
    tools.buttons[2]->setToolTip(u"快捷键F10"_s);
    AdvEdit_wxxm = new QLineEdit(box);
    AdvEdit_wxxm->setObjectName(u"AdvEdit_wxxm"_s);
    AdvEdit_wxxm->setToolTip(u"可以录入查询条件并回车"_s);
    connect(AdvEdit_wxxm, &QLineEdit::returnPressed, this, [this] { QuickItem(); });
    auto *newItem = new QPushButton(u"新增维修项目"_s, box);
    newItem->setObjectName(u"Button_NewItem"_s);
    connect(newItem, &QPushButton::clicked, this, [this] { NewItem(); });
    auto *bar = new QHBoxLayout;
    bar->addLayout(tools.layout);
    bar->addWidget(new QLabel(u"维修代码、名称、简码(F2)："_s, box));
    bar->addWidget(AdvEdit_wxxm, 1);
    bar->addWidget(newItem);

    DBGridEh1 =
        kit::grid(box, u"DBGridEh1"_s, CDS_Wx_Items,
                  {kit::labelled(kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 100)),
                   kit::counted(kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 160)),
                   repair::numberColumn(u"dj"_s, u"服务单价"_s, 80, u"0.00"_s),
                   repair::numberColumn(u"sl"_s, u"数量/次数"_s, 75, {}, grids::FooterKind::Sum),
                   repair::numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
                   repair::numberColumn(u"ze"_s, u"总金额"_s, 85, u"0.00"_s, grids::FooterKind::Sum),
                   kit::textColumn(u"Personnel_Name"_s, u"服务员工"_s, 140), kit::textColumn(u"bz"_s, u"备注"_s, 140),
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
        [this](int row, const QString &field, const QString &typed) {
            if (repair::applyTyped(*CDS_Wx_Items, row, field, typed, u"ze")) {
                linesChanged();
            }
        }));
    grids::useButtonColumn(DBGridEh1, u"修改"_s, [this] { EditItem(); });
    grids::useButtonColumn(DBGridEh1, u"删除"_s, [this] { DeleteItem(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString field = DBGridEh1->columns().value(index.column()).fieldName;
        if (field != u"dj"_s && field != u"dzl"_s && field != u"sl"_s && field != u"bz"_s) {
            EditItem();
        }
    });

    CDS_Items = new ClientDataSet(this);
    DBGrid_Items =
        kit::grid(box, u"DBGrid_Items"_s, CDS_Items,
                  {kit::textColumn(u"p_id"_s, u"维修项目代码"_s), kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 140),
                   repair::numberColumn(u"R_Expense"_s, u"服务单价"_s, 70, u"0.00"_s),
                   kit::textColumn(u"R_BZ"_s, u"备注"_s, 120)});
    Panel_wxxm = repair::searchListPanel(box, DBGrid_Items, [this] { TakeItemRow(); });

    auto *layout = new QVBoxLayout(box);
    layout->addLayout(bar);
    layout->addWidget(Panel_wxxm, 1);
    layout->addWidget(DBGridEh1, 2);
}

void TF_wx_pgd::appendService(ClientDataSet &source)
{
    // Lines keep their stored key when it is free; any other line (a quotation's random number,
    // a fresh line) takes the next key of the bill, so commission rows never mix two lines.
    qint64 key = source.FindField(u"ID") ? source.FieldByName(u"ID").asInteger() : 0;
    if (key <= 0 || repair::keyTaken(*CDS_Wx_Items, key)) {
        key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    }
    const QString itemId = rows::text(source, u"p_ID");
    const double rate = source.FindField(u"dzl") ? repair::numberOr(source, u"dzl", 1)
                        : memberMode()           ? U_Public::GetHyItemsDzl(KhID, itemId, wxzk.toDouble())
                                                 : wxzk.toDouble();
    repair::appendServiceLine(*CDS_Wx_Items,
                              {key, itemId, rows::text(source, u"R_name"), rows::text(source, u"bz").trimmed(),
                               rows::money(source, u"dj").rounded(4), rows::number(source, u"sl"), rate,
                               rows::money(source, u"R_Expense"), rows::money(source, u"R_FetchMoney"),
                               rows::text(source, u"R_BZ"), rows::text(source, u"tcyg").trimmed()});
}

void TF_wx_pgd::AddItems()
{
    TF_SelectItems picker(this);
    picker.wxzk = wxzk.toDouble();
    picker.Hykh = memberMode() ? KhID : QString();
    if (pricesLocked()) {
        picker.lockPrices();
    }
    picker.Search();
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    const core::WaitCursor wait;
    ClientDataSet &chosen = *picker.ClientDataSet1;
    for (chosen.First(); !chosen.Eof(); chosen.Next()) {
        repair::ServiceLine line;
        line.key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
        line.itemId = chosen.FieldByName(u"p_id").asString();
        line.itemName = chosen.FieldByName(u"r_name").asString();
        line.remark = chosen.FieldByName(u"bz").asString();
        line.price = chosen.FieldByName(u"dj").asCurrency();
        line.quantity = chosen.FieldByName(u"sl").asFloat();
        line.rate = chosen.FieldByName(u"dzl").asFloat();
        line.staff = repair::appendCommissions(
            *CDS_Wx_Items_Ygtc, line.key,
            repair::commissionsOf(*picker.CDS_Items_Ygtc, chosen.FieldByName(u"ID").asInteger()));
        repair::appendServiceLine(*CDS_Wx_Items, line);
    }
    linesChanged();
}

void TF_wx_pgd::EditItem()
{
    if (CDS_Wx_Items->IsEmpty() || CDS_Wx_Items->RecNo() < 1) {
        return;
    }
    const qint64 key = CDS_Wx_Items->FieldByName(u"ID").asInteger();
    const int line = CDS_Wx_Items->RecNo();
    TF_Items_Sl dialog(this);
    dialog.setItem({rows::text(*CDS_Wx_Items, u"P_id"), rows::text(*CDS_Wx_Items, u"r_name"),
                    rows::text(*CDS_Wx_Items, u"R_BZ"), rows::money(*CDS_Wx_Items, u"R_Expense"),
                    rows::money(*CDS_Wx_Items, u"R_FetchMoney")});
    dialog.setLine(rows::money(*CDS_Wx_Items, u"dj"), rows::number(*CDS_Wx_Items, u"sl"),
                   repair::numberOr(*CDS_Wx_Items, u"dzl", 1), rows::text(*CDS_Wx_Items, u"bz"));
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

void TF_wx_pgd::storeServiceEntry(qint64 key, const repair::ServiceLineEntry &entry)
{
    const core::WaitCursor wait;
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

void TF_wx_pgd::DeleteItem()
{
    if (CDS_Wx_Items->IsEmpty() || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    U_Public::Delete_Temp_Ygtc(*CDS_Wx_Items_Ygtc, int(CDS_Wx_Items->FieldByName(u"ID").asInteger()));
    CDS_Wx_Items->Delete();
    linesChanged();
}

void TF_wx_pgd::QuickItem()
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

void TF_wx_pgd::TakeItemRow()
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

void TF_wx_pgd::NewItem()
{
    if (!core::checkRight(settingsRights, addItemRight)) {
        return;
    }
    const std::optional<master_data::ServiceItem> item = master_data::addServiceItem();
    if (!item) {
        return;
    }
    repair::appendServiceLine(*CDS_Wx_Items, {repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc),
                                              item->code.trimmed(), item->name, item->remark.trimmed(), item->price, 1,
                                              wxzk.toDouble(), item->price, item->commission, item->remark, QString()});
    linesChanged();
}

void TF_wx_pgd::linesChanged()
{
    Currency total;
    for (CDS_Wx_Items->First(); !CDS_Wx_Items->Eof(); CDS_Wx_Items->Next()) {
        total = total + CDS_Wx_Items->FieldByName(u"ze").asCurrency();
    }
    CDS_Wx_Items->First();
    AdvEdit_wxje->setText(total.toString(2));
}
