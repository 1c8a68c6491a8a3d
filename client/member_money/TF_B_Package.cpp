/*
 * Shows the package definitions in a grid and opens the editor on them. Query fills CDS_Package
 * from the search text and the checkbox, and the grid, the editor and the delete all work from
 * that data set's current row. Adding and changing run in the modal TF_B_Package_Add, which stores
 * the package itself; this screen only learns whether something was saved and then queries again.
 * Deleting calls the server first and afterwards removes the local row without a new query. The
 * constructor itself runs no query.
 */
#include "member_money/TF_B_Package.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "member_money/TF_B_Package_Add.h"
#include "member_money/package_lines.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_B_Package::TF_B_Package(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_B_Package"_s);
    setWindowTitle(u"套餐信息"_s);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"增加", Qt::Key_F2, [this] { AddClick(); }},
                   {u"Button2", u"修改", Qt::Key_F3, [this] { ModifyClick(); }},
                   {u"Button3", u"删除", Qt::Key_F4, [this] { DeleteClick(); }},
                   {u"Button4", u"打印", Qt::Key_F5, [this] { U_Public::PrintGrid(DBGridEh1, u"套餐信息表"_s); }},
                   {u"Button5", u"导出", Qt::Key_F6, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button6", u"退出", {}, [this] { close(); }},
               });
    // The indexes follow the order of the table above, so moving an entry there means moving its
    // line here.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button6 = tools.buttons[5];
    // Runs parallel to the button table: six buttons, six texts. A further button needs a further
    // entry, or the loop reads past the end of the array. Esc is only named here; the exit button
    // has no shortcut in the table, and the key is handled in FormKeyDown.
    const QString keys[] = {u"F2"_s, u"F3"_s, u"F4"_s, u"F5"_s, u"F6"_s, u"Esc"_s};
    for (int i = 0; i < tools.buttons.size(); ++i) {
        tools.buttons[i]->setToolTip(u"快捷键是："_s + keys[i]);
    }

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setToolTip(u"可以输入套餐编号、名称、名称简码查询"_s);
    Edit1->setMinimumWidth(200);
    Button7 = new QPushButton(u"查询"_s, this);
    Button7->setObjectName(u"Button7"_s);
    CheckBox1 = new QCheckBox(u"显示禁用套餐"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // The lambdas call Query with its defaults, so a search asks for no particular row. The
    // checkbox uses clicked, which fires on user action and not on setChecked.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Query(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Query(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Query(); });
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"套餐编号或名称："_s, this));
    search->addWidget(Edit1);
    search->addWidget(Button7);
    search->addWidget(CheckBox1);
    search->addStretch();

    CDS_Package = new ClientDataSet(this);
    CDS_Package->setObjectName(u"CDS_Package"_s);
    grids::GridColumn disabled = kit::tickColumn(u"Package_zt"_s, u"是否禁用"_s, 70);
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Package,
                          {kit::labelled(kit::textColumn(u"Package_id"_s, u"套餐编号"_s, 90)),
                           kit::counted(kit::textColumn(u"Package_Name"_s, u"套餐名称"_s, 160)),
                           kit::unsummed(kit::moneyColumn(u"Package_Value"_s, u"套餐价值"_s, 90)),
                           kit::unsummed(kit::moneyColumn(u"Package_Price"_s, u"售价"_s, 90)), disabled,
                           kit::textColumn(u"Package_mx"_s, u"所含服务项目或产品"_s, 360),
                           kit::textColumn(u"Package_bz"_s, u"备注"_s, 200)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { ModifyClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"增加"_s, this, [this] { AddClick(); });
    PopupMenu1->addAction(u"修改"_s, this, [this] { ModifyClick(); });
    PopupMenu1->addAction(u"删除"_s, this, [this] { DeleteClick(); });
    // Printing and exporting go through the buttons, so the menu runs the same lambdas, with the
    // same title for the printout.
    PopupMenu1->addAction(u"打印"_s, this, [this] { Button4->click(); });
    PopupMenu1->addAction(u"导出"_s, this, [this] { Button5->click(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(search);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    // Both calls take the whole screen, so they come after the grid and its columns exist.
    // closeEvent is the counterpart that saves the layout.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
}

// After a failed query the cursor is not moved. A non-empty moveTo takes precedence over last;
// with neither, the cursor stays where the query left it. A code that the current search leaves
// out is simply not found, as the result of Locate is ignored.
void TF_B_Package::Query(const QString &moveTo, bool last)
{
    const core::WaitCursor wait;
    if (!U_Public::Select_SQL(member_money::packageListSql(Edit1->text(), CheckBox1->isChecked()), *CDS_Package)) {
        return;
    }
    if (!moveTo.isEmpty()) {
        CDS_Package->Locate({u"Package_id"_s}, {moveTo});
    } else if (last) {
        CDS_Package->Last();
    }
}

// Reads the row under the cursor, so the list must not be empty; ModifyClick checks that first.
// Package_QX has no grid column but is needed here, so packageListSql has to keep selecting it.
PackageDefinition TF_B_Package::currentPackage()
{
    PackageDefinition p;
    p.code = CDS_Package->FieldByName(u"Package_id").asString();
    p.name = CDS_Package->FieldByName(u"Package_Name").asString();
    p.value = CDS_Package->FieldByName(u"Package_Value").asFloat();
    p.price = CDS_Package->FieldByName(u"Package_Price").asFloat();
    p.disabled = CDS_Package->FieldByName(u"Package_zt").asBoolean();
    p.days = CDS_Package->FieldByName(u"Package_QX").asInteger();
    p.remark = CDS_Package->FieldByName(u"Package_bz").asString();
    return p;
}

void TF_B_Package::AddClick()
{
    // With "保存后继续添加" the editor may have stored packages and still be left without OK.
    QString saved;
    screens::openModal(u"TF_B_Package_Add"_s, 0, 0, {},
                       [&saved](QDialog &d, int) { saved = static_cast<TF_B_Package_Add &>(d).savedCode(); });
    // The code only tells that something was stored. Several packages may have been added in one
    // session, so the cursor goes to the last row and not to this code.
    if (!saved.isEmpty()) {
        Query({}, true);
    }
}

void TF_B_Package::ModifyClick()
{
    if (CDS_Package->IsEmpty()) {
        return;
    }
    // A copy taken before the editor opens, so it does not depend on the cursor afterwards. Its
    // code is still valid for the new query, because the editor locks the code field when changing
    // a package.
    const PackageDefinition package = currentPackage();
    bool saved = false;
    screens::openModal(
        u"TF_B_Package_Add"_s, 0, 0, [&package](QDialog &d) { static_cast<TF_B_Package_Add &>(d).setPackage(package); },
        [&saved](QDialog &, int result) { saved = result == QDialog::Accepted; });
    if (saved) {
        Query(package.code);
    }
}

void TF_B_Package::DeleteClick()
{
    if (CDS_Package->IsEmpty()) {
        return;
    }
    // The code is read before the question and the server call, so the package the user chose is
    // the one deleted even if the cursor moves meanwhile.
    const QString code = CDS_Package->FieldByName(u"Package_id").asString();
    if (!core::dialogs().ask(u"是否要删除该套餐信息？"_s, u"系统提示"_s)) {
        return;
    }
    // The server deletes the lines with the package and logs it; the row goes only then.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Package(U_Public::Client_Database, U_Public::Result_Str, code);
        })) {
        return;
    }
    // Looks the row up again by code, since Delete acts on whichever row is current.
    if (CDS_Package->Locate({u"Package_id"_s}, {code})) {
        CDS_Package->Delete();
    }
}

void TF_B_Package::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_B_Package::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        // Returning here keeps Esc from also reaching the base class after the screen has been
        // told to close.
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_B_Package::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the close, while the grid still has the user's column
    // layout.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
