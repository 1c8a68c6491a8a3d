// The service lines of the dispatch with the mechanics' commissions tied to them by the line key.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "repair/TF_wx_pgd.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/service_line.h"
#include "repair/service_line_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

// Creates the two line sets first, because the grid and the line editor below are bound to them.
void TF_wx_pgd::buildServices(QWidget *box)
{
    CDS_Wx_Items = repair::newServiceLines(this);
    CDS_Wx_Items_Ygtc = repair::newCommissionRows(this);

    const kit::ToolRow tools = kit::toolButtons(*box, {
                                                          {u"Button_AddWx", u"添加维修", {}, [this] { AddItems(); }},
                                                          {u"Button_EditWx", u"修改维修", {}, [this] { EditItem(); }},
                                                          {u"Button_DelWx", u"删除维修", {}, [this] { DeleteItem(); }},
                                                          {u"Button_Print", u"打印单据", {}, [this] { PrintBill(); }},
                                                      });
    // The indexes follow the order of the list above, 0 for adding and 2 for deleting, so a button
    // inserted there moves these hints to the wrong ones.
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

    const repair::ServiceSearchList list = repair::serviceSearchList(this, box, [this] { TakeItemRow(); });
    CDS_Items = list.found;
    DBGrid_Items = list.grid;
    Panel_wxxm = list.panel;
    // The editor works on the form's own sets and grids and comes back through two callbacks:
    // appendService, so that the rows it hands over are keyed and priced here, and linesChanged,
    // so that the total follows.
    m_serviceLines = new repair::ServiceLineEditor(
        {this, CDS_Wx_Items, CDS_Wx_Items_Ygtc, DBGridEh1, AdvEdit_wxxm, CDS_Items, Panel_wxxm, DBGrid_Items},
        {[this](ClientDataSet &row) { appendService(row); }, [this] { linesChanged(); }});
    m_serviceLines->editInGrid();

    auto *layout = new QVBoxLayout(box);
    layout->addLayout(bar);
    layout->addWidget(Panel_wxxm, 1);
    layout->addWidget(DBGridEh1, 2);
}

// Adds the current row of source as a service line without moving in source, so callers can loop
// over it. It does not refresh the total; the caller runs linesChanged once after its last row.
void TF_wx_pgd::appendService(ClientDataSet &source)
{
    // Both sets are passed because a commission finds its line by this key. A key still used by a
    // commission row would give the new line someone else's share.
    const qint64 key = repair::freeLineKey(source, *CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    const QString itemId = rows::text(source, u"p_ID");
    // A dzl column in the source wins, as with a reloaded line that must keep its agreed discount:
    // 0.9 stays 0.9 whatever the counterparty has now, and 1 is the fallback. Without that column
    // a member's rate is asked for by item, with wxzk passed along, and a customer gets wxzk
    // itself.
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
    // In customer mode the id is left empty, since KhID then holds a customer's id and must not be
    // taken for a member's.
    m_serviceLines->add(wxzk.toDouble(), memberMode() ? KhID : QString());
}

void TF_wx_pgd::EditItem()
{
    m_serviceLines->edit();
}

void TF_wx_pgd::DeleteItem()
{
    m_serviceLines->remove();
}

void TF_wx_pgd::QuickItem()
{
    m_serviceLines->quickSearch();
}

void TF_wx_pgd::TakeItemRow()
{
    m_serviceLines->takeFound();
}

// Lets the user create a service item and puts it on the sheet with quantity 1. There is no source
// row to read, so the line is built here without appendService: it takes a fresh key, uses wxzk as
// the rate in both modes and starts with no mechanics. Cancelling adds nothing.
void TF_wx_pgd::NewItem()
{
    const std::optional<master_data::ServiceItem> item = repair::newServiceItem();
    if (!item) {
        return;
    }
    repair::appendServiceLine(*CDS_Wx_Items, {repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc),
                                              item->code.trimmed(), item->name, item->remark.trimmed(), item->price, 1,
                                              wxzk.toDouble(), item->price, item->commission, item->remark, QString()});
    linesChanged();
}

// Adds up ze over the lines and shows the sum, so 120.00 and 80.50 give 200.50 and an empty sheet
// gives 0.00. fillHeader saves this text as wx_je, so it has to run after each change to the lines
// or an old total is stored.
void TF_wx_pgd::linesChanged()
{
    Currency total;
    for (CDS_Wx_Items->First(); !CDS_Wx_Items->Eof(); CDS_Wx_Items->Next()) {
        total = total + CDS_Wx_Items->FieldByName(u"ze").asCurrency();
    }
    // The loop leaves the set at its end; this puts the cursor on the first line. The row that was
    // current before the call is not restored, so callers cannot count on it.
    CDS_Wx_Items->First();
    AdvEdit_wxje->setText(total.toString(2));
}
