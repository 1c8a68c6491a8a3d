/*
 * Builds a customer search dialog around one dataset, CDS_Kh, which the grid shows and chosen()
 * reads. An opener may call setPick first to fill in the search text and, if it asks for it, run
 * the query at once. Queries run in SpeedButton6Click from the search text, the category codes in
 * SelectID and a value worked out from two global settings. SpeedButton1Click accepts only a list
 * with rows, and SpeedButton2Click adds a customer, re-queries and moves to it.
 */
#include "pickers/TF_SelectKh.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "pickers/category_picker.h"
#include "pickers/picker_keys.h"

#include <QLineEdit>
#include <QPushButton>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server's right for adding a customer.
constexpr int customersGroup = 1;
constexpr int addCustomerRight = 13;

} // namespace

TF_SelectKh::TF_SelectKh(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectKh"_s);
    setWindowTitle(u"选择客户"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton6", u"查询", Qt::Key_F3, [this] { SpeedButton6Click(); }},
                                    {u"SpeedButton1", u"选中", Qt::Key_F4, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"新增", Qt::Key_F5, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton3", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });
    // The indexes follow the order of the list above; with no 修改 entry here, index 3 is 退出.
    SpeedButton6 = tools.buttons[0];
    SpeedButton1 = tools.buttons[1];
    SpeedButton2 = tools.buttons[2];
    SpeedButton3 = tools.buttons[3];
    AdvEdit1 = pickers::addSearchField(*this, tools, u"客户编号或名称："_s,
                                       u"可以输入客户编号、名称或名称简拼查询。快捷键是：F2"_s,
                                       {u"F3"_s, u"F4"_s, u"F5"_s, u"Esc"_s});
    RzTreeView1 = pickers::addCategoryTree(*this, U_Public::LoadTree_Khlx, SelectID, [this] { SpeedButton6Click(); });

    CDS_Kh.setObjectName(u"CDS_Kh"_s);
    // A one-field dataset stands in until the first query, which the constructor does not run.
    CDS_Kh.createDataSet({{u"C_ID"_s, FieldType::String, 50}});
    grids::GridColumn code = kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90);
    grids::GridColumn name = kit::textColumn(u"C_Name"_s, u"客户名称"_s, 180);
    pickers::addCountFooters(code, name);
    grids::GridColumn credit = kit::textColumn(u"C_Xyed"_s, u"信用额度"_s, 80);
    credit.displayFormat = u"0.00"_s;
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Kh,
        {code, name, kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100), kit::textColumn(u"NoteName"_s, u"客户类型"_s, 90),
         kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80), kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 110),
         kit::textColumn(u"C_Personnel_Name"_s, u"业务员"_s, 80), credit,
         kit::textColumn(u"C_Address"_s, u"联系地址"_s, 160), kit::textColumn(u"mrsjbz"_s, u"默认售价"_s, 80),
         kit::textColumn(u"C_BZ"_s, u"备注"_s, 120)});
    pickers::takeOnEnter(DBGridEh1, [this] { SpeedButton1Click(); });
    pickers::watchSearchField(
        AdvEdit1, [this] { return &CDS_Kh; }, [this] { searchAndMove(); }, [this] { SpeedButton1Click(); });
    StatusBar1 = pickers::layOutPicker(*this, tools, RzTreeView1, DBGridEh1,
                                       u"  F2-输入客户编号 F3-查询 F4-选中 F5-新增 Esc-退出"_s);
}

void TF_SelectKh::setPick(const pickers::CustomerPick &pick)
{
    // The text has to be set before the query, which reads it from AdvEdit1. Without queryFirst it
    // waits there until the operator searches.
    AdvEdit1->setText(pick.search);
    if (pick.queryFirst) {
        SpeedButton6Click();
    }
}

pickers::ChosenCustomer TF_SelectKh::chosen()
{
    return pickers::chosenCustomer(CDS_Kh);
}

void TF_SelectKh::SpeedButton6Click()
{
    const core::WaitCursor wait;
    // Worked out again for each query, so a change in either global counts from the next query on.
    const QString own = pickers::ownCustomersOf(U_Public::Setup_Mrkh, U_Public::Ht_Myyg);
    U_Public::Select_SQL(pickers::customerPickerSql(AdvEdit1->text(), SelectID, own), CDS_Kh);
}

void TF_SelectKh::searchAndMove()
{
    SpeedButton6Click();
    // Uses the count of the query just run, and gets SpeedButton1Click as the way to take a row.
    pickers::afterSearch(CDS_Kh.RecordCount(), AdvEdit1, DBGridEh1, [this] { SpeedButton1Click(); });
}

void TF_SelectKh::SpeedButton1Click()
{
    // With no rows the dialog stays open, so an OK result from here has a customer behind it.
    if (!CDS_Kh.IsEmpty()) {
        accept();
    }
}

void TF_SelectKh::SpeedButton2Click()
{
    // Checked before the editor opens, so an operator without the right does not get to fill it
    // in.
    if (!core::checkRight(customersGroup, addCustomerRight)) {
        return;
    }
    // The preset is a default one: the search text and category of this picker are not carried
    // into the editor.
    const std::optional<master_data::CustomerContact> added = master_data::addCustomer(master_data::CustomerPreset());
    if (!added) {
        return;
    }
    // The new customer is not in the rows yet. The query keeps the present filters, so a customer
    // outside them stays out of the list.
    SpeedButton6Click();
    // The code is trimmed before the comparison: " K01 " is looked up as "K01".
    CDS_Kh.Locate({u"C_ID"_s}, {added->code.trimmed()});
}
