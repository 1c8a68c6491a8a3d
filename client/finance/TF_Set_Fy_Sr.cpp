/*
 * Shows the income or expense categories of one kind in a grid and lets the user add, change and
 * delete them. The kind text given to the constructor titles the window, selects the rows and is
 * handed on to the editor dialog. After an accepted edit the list is loaded afresh, while a
 * deletion removes just the local row once the server call has succeeded.
 */
#include "finance/TF_Set_Fy_Sr.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/TF_Fy_Sr.h"
#include "finance/expense_entries.h"
#include "finance/finance_form_parts.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

// m_kindText is set in the initialiser list because load() at the end already needs it, as it
// needs CDS. The key hints are listed in the order of the buttons.
TF_Set_Fy_Sr::TF_Set_Fy_Sr(const QString &kindText, QWidget *parent) : QDialog(parent), m_kindText(kindText)
{
    setObjectName(u"F_Set_Fy_Sr"_s);
    setWindowTitle(kindText + u"设置"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"添加", Qt::Key_F2, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"修改", Qt::Key_F3, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton3", u"删除", Qt::Key_F4, [this] { SpeedButton3Click(); }},
                                    {u"SpeedButton4", u"退出", {}, [this] { reject(); }},
                                });
    SpeedButton1 = tools.buttons[0];
    SpeedButton2 = tools.buttons[1];
    SpeedButton3 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    finance::hintKeys(tools.buttons, {u"F2"_s, u"F3"_s, u"F4"_s, u"Esc"_s});
    CDS = new ClientDataSet(this);
    CDS->setObjectName(u"CDS"_s);
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS,
                          {kit::labelled(kit::textColumn(u"mc"_s, u"费用名称"_s, 160)),
                           kit::counted(kit::textColumn(u"bz"_s, u"备注"_s, 200))});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Fy_Sr::SpeedButton2Click);
    StatusBar1 = new QLabel(u"  F2-添加 F3-修改 F4-删除 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    resize(460, 400);
    U_Public::SetDBGrid(this);
    load();
}

// Replaces the whole content of CDS, so callers that care about the current row must set it again.
void TF_Set_Fy_Sr::load()
{
    U_Public::Select_SQL(finance::categoriesSql(m_kindText), *CDS);
}

void TF_Set_Fy_Sr::SpeedButton1Click()
{
    // Empty name and note with id 0 stand for a new category; an existing one is opened with its
    // own id.
    TF_Fy_Sr editor(m_kindText, {}, {}, 0, this);
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        load();
        CDS->Last();
    }
}

void TF_Set_Fy_Sr::SpeedButton2Click()
{
    if (CDS->IsEmpty()) {
        return;
    }
    // The position is noted before the reload replaces the rows. It is a row number, not an id, so
    // it finds the same category only if the order has not changed.
    const int row = CDS->RecNo();
    TF_Fy_Sr editor(m_kindText, CDS->FieldByName(u"mc").asString(), CDS->FieldByName(u"bz").asString(),
                    int(CDS->FieldByName(u"id").asInteger()), this);
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        load();
        CDS->setRecNo(row);
    }
}

// Checks for use, asks the user, calls the server and then removes the row; a failure or refusal
// at one step ends the method with the list unchanged.
void TF_Set_Fy_Sr::SpeedButton3Click()
{
    if (CDS->IsEmpty()) {
        return;
    }
    // A dataset of its own, so that CDS keeps the row to be deleted as its current one.
    ClientDataSet uses;
    if (!U_Public::Select_SQL(finance::categoryUseSql(CDS->FieldByName(u"mc").asString()), uses)) {
        return;
    }
    // The first field is a count: 3 stops here with the message, 0 goes on to the question.
    if (uses.fieldAt(0).asInteger() > 0) {
        core::dialogs().inform(m_kindText + u"已经在使用，不能删除！"_s, u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该信息吗?"_s, u"系统提示"_s)) {
        return;
    }
    const int id = int(CDS->FieldByName(u"id").asInteger());
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Fy_Sr(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        // The current row is still the one whose id was sent, so it can be dropped without another
        // load.
        CDS->Delete();
    }
}
