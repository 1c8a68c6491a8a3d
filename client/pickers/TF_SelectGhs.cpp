/*
 * Builds a supplier search dialog around one dataset, CDS_Ghs, which the grid shows and chosen()
 * reads. Queries run in SpeedButton6Click, which joins the text in AdvEdit1 with the category
 * codes in SelectID; the query button, the tree, the search field and the reload after a save all
 * lead there. SpeedButton1Click accepts the dialog only when the list has rows. Adding and editing
 * pass through a right check and the supplier editor, then showSaved re-queries and moves to the
 * saved record.
 */
#include "pickers/TF_SelectGhs.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_trees.h"
#include "pickers/category_picker.h"
#include "pickers/picker_keys.h"

#include <QLineEdit>
#include <QPushButton>
#include <settings/settings_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server's right for saving a supplier, added or changed.
constexpr int suppliersGroup = 1;
constexpr int supplierRight = 12;

} // namespace

TF_SelectGhs::TF_SelectGhs(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectGhs"_s);
    setWindowTitle(u"选择供货商"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton6", u"查询", Qt::Key_F3, [this] { SpeedButton6Click(); }},
                                    {u"SpeedButton1", u"选中", Qt::Key_F4, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"新增", Qt::Key_F5, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton4", u"修改", Qt::Key_F6, [this] { SpeedButton4Click(); }},
                                    {u"SpeedButton3", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });
    // The indexes follow the order of the list above: 3 is 修改 (SpeedButton4) and 4 is 退出
    // (SpeedButton3), so a reordered list needs these lines changed too.
    SpeedButton6 = tools.buttons[0];
    SpeedButton1 = tools.buttons[1];
    SpeedButton2 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    SpeedButton3 = tools.buttons[4];
    AdvEdit1 = pickers::addSearchField(*this, tools, u"供货商编号或名称："_s,
                                       u"可以输入供货商编号、名称或名称简拼查询。快捷键是：F2"_s,
                                       {u"F3"_s, u"F4"_s, u"F5"_s, u"F6"_s, u"Esc"_s});
    RzTreeView1 = pickers::addCategoryTree(*this, U_Public::LoadTree_Ghslx, SelectID, [this] { SpeedButton6Click(); });

    CDS_Ghs.setObjectName(u"CDS_Ghs"_s);
    // The constructor runs no query, so a one-field dataset stands in until the first one.
    CDS_Ghs.createDataSet({{u"Provide_id"_s, FieldType::String, 50}});
    grids::GridColumn code = kit::textColumn(u"Provide_id"_s, u"供货商编号"_s, 90);
    grids::GridColumn name = kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 200);
    pickers::addCountFooters(code, name);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Ghs,
        {code, name, kit::textColumn(u"NoteName"_s, u"供货商类型"_s, 100),
         kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s, 80), kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s, 110),
         kit::textColumn(u"Provide_Address"_s, u"联系地址"_s, 200), kit::textColumn(u"Provide_BZ"_s, u"备注"_s, 150)});
    pickers::takeOnEnter(DBGridEh1, [this] { SpeedButton1Click(); });
    // A search from the field uses searchAndMove, so it goes on to afterSearch with the row count;
    // the 查询 button only refreshes the list.
    pickers::watchSearchField(
        AdvEdit1, [this] { return &CDS_Ghs; }, [this] { searchAndMove(); }, [this] { SpeedButton1Click(); });
    StatusBar1 = pickers::layOutPicker(*this, tools, RzTreeView1, DBGridEh1,
                                       u"  F2-输入供货商编号 F3-查询 F4-选中 F5-新增 F6-修改 Esc-退出"_s);
}

pickers::ChosenSupplier TF_SelectGhs::chosen()
{
    return pickers::chosenSupplier(CDS_Ghs);
}

void TF_SelectGhs::SpeedButton6Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(pickers::supplierPickerSql(AdvEdit1->text(), SelectID), CDS_Ghs);
    // A query run before the dialog is shown leaves the focus alone.
    if (isVisible()) {
        AdvEdit1->setFocus();
    }
}

void TF_SelectGhs::searchAndMove()
{
    // Must come first: the count passed on below is that of the new result.
    SpeedButton6Click();
    pickers::afterSearch(CDS_Ghs.RecordCount(), AdvEdit1, DBGridEh1, [this] { SpeedButton1Click(); });
}

void TF_SelectGhs::SpeedButton1Click()
{
    if (!CDS_Ghs.IsEmpty()) {
        accept();
    }
}

void TF_SelectGhs::SpeedButton2Click()
{
    if (!core::checkRight(suppliersGroup, supplierRight)) {
        return;
    }
    showSaved(settings::addSupplier());
}

void TF_SelectGhs::SpeedButton4Click()
{
    // The empty test stands first, so an empty list ends here without a right check; the code
    // below needs a current row.
    if (CDS_Ghs.IsEmpty() || !core::checkRight(suppliersGroup, supplierRight)) {
        return;
    }
    // Taken from the current row before the editor opens, because showSaved replaces the rows.
    const bool openingEditable = pickers::openingDebtEditable(chosen());
    showSaved(settings::modifySupplier(CDS_Ghs, openingEditable));
}

void TF_SelectGhs::showSaved(const std::optional<QString> &supplierId)
{
    // No id means nothing was saved, so the list and its current row stay as they are.
    if (!supplierId) {
        return;
    }
    // The query keeps the present search text and category, so a supplier outside them is not in
    // the new rows and Locate has nothing to move to.
    SpeedButton6Click();
    CDS_Ghs.Locate({u"Provide_id"_s}, {*supplierId});
}
