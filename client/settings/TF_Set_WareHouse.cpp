/*
 * Shows the warehouses and adds, renames or deletes them. The list dialog sets the name dialog's
 * mode, and the old name for a rename, before running it. The name dialog makes the server call
 * and brings U_Public::Ware_Name into line; the list then writes the accepted name into its own
 * dataset without rereading. The server always goes first, so a refused change reaches neither the
 * session's list nor the rows on screen.
 */
#include "settings/TF_Set_WareHouse.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "settings/list_editing.h"
#include "settings/settings_lists.h"
#include "settings/status_line.h"
#include "transport/TServerMethods1Client.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Set_Ware_Add::TF_Set_Ware_Add(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Ware_Add"_s);
    setWindowTitle(u"仓库设置"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"仓库名称："_s, AdvEdit1);
    // Neither button gets a shortcut key here; Return in the name field saves through the
    // connection below.
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Set_Ware_Add::Button1Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
    resize(340, 110);
}

// Both the save and the list dialog take the name from here, so the row shown carries the same
// trimmed text that was sent.
QString TF_Set_Ware_Add::name() const
{
    return AdvEdit1->text().trimmed();
}

// Checks the name, calls the server, then updates the session. An empty name or a failed call
// returns early and keeps the dialog open.
void TF_Set_Ware_Add::Button1Click()
{
    const QString newName = name();
    if (newName.isEmpty()) {
        core::dialogs().inform(u"仓库名称不能为空！"_s, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    // The old name goes out only for a rename; when adding it is empty even if Ware_Name_Old was
    // set.
    const QString oldName = T_ZT == Rename ? Ware_Name_Old : QString();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Ware(U_Public::Client_Database, U_Public::Result_Str, newName, oldName, T_ZT);
        })) {
        return;
    }
    // Reached only after the server took the change, so the session's list never receives a
    // refused name. Any mode other than Add is handled as a rename.
    if (T_ZT == Add) {
        settings::addWarehouse(U_Public::Ware_Name, newName);
    } else {
        settings::renameWarehouse(U_Public::Ware_Name, oldName, newName);
    }
    accept();
}

TF_Set_WareHouse::TF_Set_WareHouse(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_WareHouse"_s);
    setWindowTitle(u"仓库设置"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"添加仓库", Qt::Key_F2, [this] { Button1Click(); }},
                                    {u"Button2", u"修改仓库", Qt::Key_F3, [this] { Button2Click(); }},
                                    {u"Button3", u"删除仓库", Qt::Key_F4, [this] { Button3Click(); }},
                                    {u"Button4", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    CDS_Ware.setObjectName(u"CDS_Ware"_s);
    grids::GridColumn name = kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 300);
    name.footer = grids::FooterKind::Text;
    name.footerText = u"记录数："_s;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_Ware, {name});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_WareHouse::Button2Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(settings::statusLine(this, u"  F2-添加仓库 F3-修改仓库 F4-删除仓库 Esc-退出"_s));
    resize(480, 420);
    U_Public::SetDBGrid(this);
    load();
}

// Runs once, from the constructor; later changes are made row by row in CDS_Ware. After a failed
// read an empty dataset is created, so Button1Click still has a W_Name field to append to.
void TF_Set_WareHouse::load()
{
    if (!U_Public::Select_SQL(settings::warehousesSql(), CDS_Ware)) {
        CDS_Ware.createDataSet({{u"id"_s, FieldType::Integer, 0}, {u"W_Name"_s, FieldType::String, 50}});
    }
}

void TF_Set_WareHouse::Button1Click()
{
    TF_Set_Ware_Add editor(this);
    editor.T_ZT = TF_Set_Ware_Add::Add;
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    // The server already holds the warehouse, so this only adds the matching row on screen. Just
    // W_Name is set, and the row's id is not filled in here.
    CDS_Ware.Append();
    CDS_Ware.FieldByName(u"W_Name").setString(editor.name());
    CDS_Ware.Post();
}

void TF_Set_WareHouse::Button2Click()
{
    if (CDS_Ware.IsEmpty()) {
        return;
    }
    TF_Set_Ware_Add editor(this);
    editor.T_ZT = TF_Set_Ware_Add::Rename;
    // Must be set before the dialog runs, since the server call and the session's list both
    // identify the warehouse by its old name.
    editor.Ware_Name_Old = CDS_Ware.FieldByName(u"W_Name").asString();
    editor.AdvEdit1->setText(editor.Ware_Name_Old);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    CDS_Ware.Edit();
    CDS_Ware.FieldByName(u"W_Name").setString(editor.name());
    CDS_Ware.Post();
}

// Deleted at once: the server refuses a warehouse that still holds stock or movements.
void TF_Set_WareHouse::Button3Click()
{
    if (CDS_Ware.IsEmpty()) {
        return;
    }
    // Copied first because the row is gone once deleteCurrentRow succeeds, while removeWarehouse
    // still needs the name. If the user declines or the server refuses, the session's list keeps
    // the entry.
    const QString name = CDS_Ware.FieldByName(u"W_Name").asString();
    // The server refuses a warehouse with stock or movements, and says so.
    if (settings::deleteCurrentRow(CDS_Ware, u"是否要删除该仓库吗?"_s, [&](TServerMethods1Client &server) {
            return server.Delete_Ware(U_Public::Client_Database, U_Public::Result_Str, name);
        })) {
        settings::removeWarehouse(U_Public::Ware_Name, name);
    }
}
