/*
 * Lists service items in a grid and runs the actions on them: add, change, delete, change of code,
 * disabling, import, export and print. Query fills CDS_Items from the search text and the check
 * box, and the handlers take their item from its current row or from the grid's selection.
 * Handlers check the user's right, then open a dialog or call the server, and touch the list only
 * after success, either with a new Query or by patching the local row. Grid layouts are restored
 * on construction and saved on closing.
 */
#include "master_data/TF_SetItems.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "master_data/TF_Items_ChangeID.h"
#include "master_data/TF_SetItemsAdd.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::ServiceItem;

namespace {

// Service-item rights of group 1.
constexpr int addRight = 8;
constexpr int changeRight = 9;
constexpr int deleteRight = 10;
constexpr int exportRight = 11;

// Fixes the rights group to 1, so callers pass just the position. The handlers that need a row
// test IsEmpty before this, so on an empty list they return without asking for the right.
bool allowed(int position)
{
    return core::checkRight(1, position);
}

} // namespace

TF_SetItems::TF_SetItems(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_SetItems"_s);
    setWindowTitle(u"服务项目"_s);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"添加项目", {}, [this] { AddClick(); }},
                                                           {u"Button2", u"修改项目", {}, [this] { EditClick(); }},
                                                           {u"Button3", u"删除项目", {}, [this] { DeleteClick(); }},
                                                           {u"Button4",
                                                            u"导出项目",
                                                            {},
                                                            [this] {
                                                                if (allowed(exportRight)) {
                                                                    U_Public::SaveExcel(DBGridEh1);
                                                                }
                                                            }},
                                                           {u"Button5", u"导入项目", {}, [this] { ImportClick(); }},
                                                           {u"Button6",
                                                            u"打印",
                                                            {},
                                                            [this] {
                                                                if (allowed(exportRight)) {
                                                                    U_Public::PrintGrid(DBGridEh1, windowTitle());
                                                                }
                                                            }},
                                                           {u"Button7", u"退出", {}, [this] { close(); }},
                                                       });
    // The buttons come back in the order of the list above, so inserting one there shifts these
    // indexes.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button6 = tools.buttons[5];
    Button7 = tools.buttons[6];

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Button8 = new QPushButton(u"查询"_s, this);
    Button8->setObjectName(u"Button8"_s);
    CheckBox1 = new QCheckBox(u"显示禁用项目"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Query(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Query(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Query(); });
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"请输入服务编号或名称："_s, this));
    search->addWidget(Edit1);
    search->addWidget(Button8);
    search->addWidget(CheckBox1);
    search->addStretch();

    CDS_Items = new ClientDataSet(this);
    CDS_Items->setObjectName(u"CDS_Items"_s);
    grids::GridColumn code = kit::textColumn(u"R_ID"_s, u"服务项目代码"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"R_Name"_s, u"服务项目名称"_s, 200);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn price = kit::textColumn(u"R_Expense"_s, u"单价"_s, 80);
    price.displayFormat = u"0.00"_s;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Items,
                          {code, name, kit::textColumn(u"R_NameShort"_s, u"服务简拼"_s, 100), price,
                           kit::textColumn(u"R_Zt"_s, u"是否禁用"_s, 70), kit::textColumn(u"wxmr"_s, u"服务类型"_s, 90),
                           kit::textColumn(u"R_BZ"_s, u"备注"_s, 200)},
                          2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { EditClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"添加维修项目"_s, this, [this] { AddClick(); });
    PopupMenu1->addAction(u"修改维修项目"_s, this, [this] { EditClick(); });
    PopupMenu1->addAction(u"删除维修项目"_s, this, [this] { DeleteClick(); });
    PopupMenu1->addAction(u"更换项目编号"_s, this, [this] { ChangeIdClick(); });
    N6 = PopupMenu1->addAction(u"是否禁用"_s, this, [this] { DisableClick(); });
    N6->setObjectName(u"N6"_s);
    N6->setCheckable(true);
    // This entry and the next click the tool buttons instead of repeating their work, so the
    // exportRight check in those lambdas covers the menu as well.
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button4->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button6->click(); });
    // Qt flips a checkable action's tick on every click, even if DisableClick then returns early
    // or the server refuses. Setting the tick from R_Zt each time the menu opens keeps it true to
    // the current row; an empty list shows it unticked.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { N6->setChecked(!CDS_Items->IsEmpty() && CDS_Items->FieldByName(u"R_Zt").asBoolean()); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(search);
    layout->addWidget(DBGridEh1, 1);
    U_Public::SetDBGrid(this);
    DBGridEh1->setFilterRowVisible(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The layout can be restored only once the grid and its columns exist. Query comes last
    // because it reads Edit1 and CheckBox1 and fills CDS_Items.
    grids::restoreGridLayouts(*this);
    Query();
}

// Reloads the list by the current search text and check box, then tries to stand on the item with
// code moveTo. The result of Locate is not used: an item that the search leaves out is simply not
// selected. If the select fails, the method returns before any move.
void TF_SetItems::Query(const QString &moveTo)
{
    const core::WaitCursor wait;
    if (!U_Public::Select_SQL(master_data::itemsSql(Edit1->text(), CheckBox1->isChecked()), *CDS_Items)) {
        return;
    }
    if (!moveTo.isEmpty()) {
        CDS_Items->Locate({u"R_ID"_s}, {moveTo}, {});
    }
}

// Builds the item from the current row, so callers must rule out an empty list first.
// R_FetchMoney, R_Jf, Man_Haur and MrORWx are not grid columns, yet the query has to deliver them:
// the editor and DisableClick send the whole item back to the server.
ServiceItem TF_SetItems::currentItem()
{
    ServiceItem item;
    item.code = CDS_Items->FieldByName(u"R_ID").asString();
    item.name = CDS_Items->FieldByName(u"R_Name").asString();
    item.price = CDS_Items->FieldByName(u"R_Expense").asCurrency();
    item.commission = CDS_Items->FieldByName(u"R_FetchMoney").asCurrency();
    item.remark = CDS_Items->FieldByName(u"R_BZ").asString();
    item.pointsBase = CDS_Items->FieldByName(u"R_Jf").asCurrency();
    item.hours = int(CDS_Items->FieldByName(u"Man_Haur").asInteger());
    item.usage = master_data::ItemUsage(CDS_Items->FieldByName(u"MrORWx").asInteger());
    return item;
}

// Collects the codes of the selected grid rows, falling back to the current row when the selection
// yields none. On a list with rows the result therefore has at least one code, which DeleteClick
// relies on when it reads codes[0].
QStringList TF_SetItems::selectedCodes()
{
    QStringList codes;
    const int field = CDS_Items->FieldByName(u"R_ID").index();
    for (const QModelIndex &index : DBGridEh1->selectionModel()->selectedRows()) {
        // The grid can be filtered, so a row number on screen need not be the row number in the
        // packet. storedRow translates it, and a negative answer is skipped as no record.
        const int stored = DBGridEh1->dataSetModel()->storedRow(index.row());
        if (stored >= 0) {
            codes << CDS_Items->packet().text(stored, field);
        }
    }
    if (codes.isEmpty() && !CDS_Items->IsEmpty()) {
        codes << CDS_Items->FieldByName(u"R_ID").asString();
    }
    return codes;
}

void TF_SetItems::AddClick()
{
    if (!allowed(addRight)) {
        return;
    }
    QString code;
    // The code is read in the closing callback, while the dialog and its fields still exist. It
    // stays empty unless the dialog was accepted, and then no Query runs.
    if (screens::openModal(u"TF_SetItemsAdd"_s, 0, 0, {},
                           [&code](QDialog &d, int result) {
                               if (result == QDialog::Accepted) {
                                   code = static_cast<TF_SetItemsAdd &>(d).enteredItem().code;
                               }
                           }) &&
        !code.isEmpty()) {
        Query(code);
    }
}

void TF_SetItems::EditClick()
{
    if (CDS_Items->IsEmpty() || !allowed(changeRight)) {
        return;
    }
    // The copy is taken before the dialog opens. The editor locks the code field when changing an
    // item, so this code still finds the row after saving.
    const ServiceItem item = currentItem();
    bool saved = false;
    screens::openModal(
        u"TF_SetItemsAdd"_s, 0, 0, [&item](QDialog &d) { static_cast<TF_SetItemsAdd &>(d).setItem(item); },
        [&saved](QDialog &, int result) { saved = result == QDialog::Accepted; });
    if (saved) {
        Query(item.code);
    }
}

void TF_SetItems::DeleteClick()
{
    if (CDS_Items->IsEmpty() || !allowed(deleteRight)) {
        return;
    }
    // Taken before the question, so the number shown and the codes sent come from the same
    // selection. With three rows selected the question says 3 and the server gets those three
    // codes in one packet.
    const QStringList codes = selectedCodes();
    if (!core::dialogs().ask(u"是否要删除选中的[%1]条维修项目信息?"_s.arg(codes.size()), u"系统提示"_s)) {
        return;
    }
    const bool deleted = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        // One code goes to the server as plain text; two or more are packed into a list for the
        // batch method.
        return codes.size() == 1 ? server.Delete_Wxxm(U_Public::Client_Database, U_Public::Result_Str, codes[0])
                                 : server.Delete_Wxxm_Pl(U_Public::Client_Database, U_Public::Result_Str,
                                                         master_data::codeListPacket(codes));
    });
    if (!deleted) {
        return;
    }
    // After a single delete, dropping the local row saves a reload. Locate is needed because the
    // selected row need not be the current one, and Delete acts on the current row. Several codes,
    // or a row that is not found, lead to a fresh Query instead.
    if (codes.size() == 1 && CDS_Items->Locate({u"R_ID"_s}, {codes[0]}, {})) {
        CDS_Items->Delete();
    } else {
        Query();
    }
}

void TF_SetItems::ChangeIdClick()
{
    if (CDS_Items->IsEmpty() || !allowed(changeRight)) {
        return;
    }
    const ServiceItem item = currentItem();
    QString newCode;
    screens::openModal(
        u"TF_Items_ChangeID"_s, 0, 0,
        [&item](QDialog &d) { static_cast<TF_Items_ChangeID &>(d).setItem(item.code, item.name); },
        [&newCode](QDialog &d, int result) {
            if (result == QDialog::Accepted) {
                newCode = static_cast<TF_Items_ChangeID &>(d).newCode();
            }
        });
    // The list still holds the old code at this point, so it is reloaded and searched by the new
    // one. newCode stays empty when the dialog was not accepted, and the list is then left alone.
    if (!newCode.isEmpty()) {
        Query(newCode);
    }
}

void TF_SetItems::DisableClick()
{
    if (CDS_Items->IsEmpty() || !allowed(changeRight)) {
        return;
    }
    // The item carries no disabled state; the ToggleDisabled mode passed along with it is what
    // makes this call differ from an ordinary change.
    const ServiceItem item = currentItem();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Wxxm(U_Public::Client_Database, U_Public::Result_Str, master_data::itemPacket(item),
                                      int(master_data::ItemSave::ToggleDisabled));
        })) {
        return;
    }
    // Mirrors the toggle in the local row without a reload: a row with R_Zt true becomes false and
    // the other way round. This runs only after the server call succeeded, since otherwise the
    // list would show a state that was not stored. A newly disabled row stays in view until the
    // next Query, whatever CheckBox1 says.
    Field disabled = CDS_Items->FieldByName(u"R_Zt");
    const bool now = !disabled.asBoolean();
    CDS_Items->Edit();
    disabled.setBoolean(now);
    CDS_Items->Post();
}

void TF_SetItems::ImportClick()
{
    if (!allowed(exportRight)) {
        return;
    }
    // The import dialog reports no codes back, so the reload has no row to move to.
    bool imported = false;
    screens::openModal(u"TF_InputItems"_s, 0, 0, {},
                       [&imported](QDialog &, int result) { imported = result == QDialog::Accepted; });
    if (imported) {
        Query();
    }
}

// Other keys are ignored here. Closing this way also passes through closeEvent, so the grid layout
// is saved as it is with the exit button.
void TF_SetItems::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_SetItems::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_SetItems::closeEvent(QCloseEvent *event)
{
    // Counterpart of restoreGridLayouts in the constructor. It runs before the base class handles
    // the event, while the grid still has its columns.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
