// The left half of the quick repair order: its service lines with the staff commissions tied to them.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "pickers/pickers_entries.h"
#include "purchasing/purchasing_entries.h"
#include "repair/TF_Wx_Dhpj.h"
#include "repair/TF_wx_wxd.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/service_line.h"
#include "repair/service_line_editor.h"
#include "sales/sale_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

// --- service side

void TF_wx_wxd::buildServiceSide(QWidget *side)
{
    // Both datasets must exist before the grid and the line editor below are created, since these
    // are bound to them. Commission rows are kept apart from the service lines and are tied to
    // them by the line key.
    CDS_Wx_Items = repair::newServiceLines(this);
    CDS_Wx_Items_Ygtc = repair::newCommissionRows(this);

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

    // The name column is made separately because its footer counts the lines, while the quantity
    // and total columns show sums.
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
    // The context menu repeats the three line actions and is the place where this code offers the
    // column setup and the discount for the whole bill.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"添加维修"_s, this, [this] { AddItems(); });
    PopupMenu1->addAction(u"修改维修"_s, this, [this] { EditItem(); });
    PopupMenu1->addAction(u"删除维修"_s, this, [this] { DeleteItem(); });
    PopupMenu1->addAction(u"本单折扣"_s, this, [this] { ItemDiscount(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    // The callback goes through m_serviceLines, which is created only a few lines further down.
    // This works because it runs when the user picks a row, not while the window is being built.
    const repair::ServiceSearchList list = repair::serviceSearchList(this, side, [this] { TakeItemRow(); });
    CDS_Items = list.found;
    DBGrid_Items = list.grid;
    Panel_wxxm = list.panel;
    // The editor works on the grid, the datasets and the search panel but leaves two things to
    // this window: appendService turns a chosen row into a service line, and linesChanged brings
    // the footer up to date.
    m_serviceLines = new repair::ServiceLineEditor(
        {this, CDS_Wx_Items, CDS_Wx_Items_Ygtc, DBGridEh1, AdvEdit_wxxm, CDS_Items, Panel_wxxm, DBGrid_Items},
        {[this](ClientDataSet &row) { appendService(row); }, [this] { linesChanged(); }});
    m_serviceLines->editInGrid();

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(Panel_wxxm, 1);
    layout->addWidget(DBGridEh1, 2);
}

// Customers get the one rate in WXZK for all services. For members the rate is looked up by card
// and item, with WXZK passed along as the third argument.
double TF_wx_wxd::itemRate(const QString &itemId) const
{
    return memberMode() ? U_Public::GetHyItemsDzl(KhID, itemId, WXZK.toDouble()) : WXZK.toDouble();
}

// Adds one service line from a row of any source that uses these field names, such as a picked
// item, a new item or a line of a stored temporary bill. It does not touch the footer, so the
// caller has to see to linesChanged.
void TF_wx_wxd::appendService(ClientDataSet &source, const QString &tempId)
{
    // The key must be free among the lines and the commission rows alike; otherwise the new line
    // would pick up commissions that belong to another one.
    const qint64 key = repair::freeLineKey(source, *CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    QString staff = rows::text(source, u"tcyg").trimmed();
    // Only a line of a stored temporary bill has commissions to bring back. They are read by the
    // bill ID and the line's old ID and then filed under the new key. The staff text is then
    // rebuilt from them; if the query fails, the text from the tcyg field stays.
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
    // The unit price is kept to four decimals, so 12.34567 becomes 12.3457.
    const Currency price = rows::money(source, u"dj").rounded(4);
    // Going through Currency turns a quantity it cannot hold into zero.
    const double quantity = Currency::fromDouble(rows::number(source, u"sl")).value_or(Currency()).toDouble();
    // A row with its own dzl field keeps that rate, with 1, meaning no discount, as the fallback
    // value. Only a row without the field gets the rate of the current party from itemRate.
    const double rate = source.FindField(u"dzl") ? repair::numberOr(source, u"dzl", 1) : itemRate(itemId);
    repair::appendServiceLine(*CDS_Wx_Items,
                              {key, itemId, rows::text(source, u"R_name"), rows::text(source, u"bz").trimmed(), price,
                               quantity, rate, rows::money(source, u"R_Expense"), rows::money(source, u"R_FetchMoney"),
                               rows::text(source, u"R_BZ"), staff});
}

// The party is passed only in member mode; the empty string tells the editor that no member is
// involved.
void TF_wx_wxd::AddItems()
{
    m_serviceLines->add(WXZK.toDouble(), memberMode() ? KhID : QString());
}

void TF_wx_wxd::EditItem()
{
    m_serviceLines->edit();
}

void TF_wx_wxd::DeleteItem()
{
    m_serviceLines->remove();
}

void TF_wx_wxd::QuickItem()
{
    m_serviceLines->quickSearch();
}

void TF_wx_wxd::TakeItemRow()
{
    m_serviceLines->takeFound();
}

void TF_wx_wxd::NewItem()
{
    // Cancelling the entry returns nothing, and the order stays as it was.
    const std::optional<master_data::ServiceItem> item = repair::newServiceItem();
    if (!item) {
        return;
    }
    // A one-row dataset with the field names appendService reads lets a new item take the same
    // path as a picked one. It has no dzl field on purpose of that path: the rate then comes from
    // itemRate.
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
    // appendService only adds the line, so the footer totals have to be refreshed here.
    linesChanged();
}

void TF_wx_wxd::ItemDiscount()
{
    // Without lines there is nothing to discount, so the user is not asked for a rate.
    if (CDS_Wx_Items->IsEmpty()) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        // The field name tells discountAll where the line total is kept. linesChanged sums that
        // same field, so it must run afterwards for the footer to match.
        repair::discountAll(*CDS_Wx_Items, *rate, u"ze");
        linesChanged();
    }
}
