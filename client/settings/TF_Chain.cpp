/*
 * Lists the branches and lets the user add, change, delete, export and print them. TF_Chain holds
 * the rows in CDS_Chain, which query() fills and the grid displays. Adding and changing both open
 * TF_ChainAdd, which checks the input and saves it on the server itself; the list is then reloaded
 * through the callback handed to editThenReload. For a change, the editor's fields are filled from
 * the current row and setEditing switches its mode before it is shown.
 */
#include "settings/TF_Chain.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "settings/grid_menu.h"
#include "settings/keep_adding.h"
#include "settings/list_editing.h"
#include "settings/settings_lists.h"
#include "settings/status_line.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared as text, so the code has to match exactly, leading zero included.
const QString headOffice = u"01"_s;

} // namespace

TF_ChainAdd::TF_ChainAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_ChainAdd"_s);
    setWindowTitle(u"添加分店"_s);
    AdvEdit1 = settings::namedEdit(this, u"AdvEdit1"_s);
    AdvEdit2 = settings::namedEdit(this, u"AdvEdit2"_s);
    AdvEdit3 = settings::namedEdit(this, u"AdvEdit3"_s);
    AdvEdit4 = settings::namedEdit(this, u"AdvEdit4"_s);
    AdvEdit5 = settings::namedEdit(this, u"AdvEdit5"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"分店编号："_s, AdvEdit1);
    rows->add(u"分店名称："_s, AdvEdit2);
    rows->add(u"联系电话："_s, AdvEdit3);
    rows->add(u"联系地址："_s, AdvEdit4);
    rows->add(u"备注信息："_s, AdvEdit5);
    CheckBox1 = new QCheckBox(u"是否停止使用"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // Takes the dialog's objectName(), so the name must have been set before this line.
    CheckBox3 = settings::keepAddingBox(this, objectName());
    settings::focusOnReturn({AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4}, AdvEdit5);
    // Return in the last field saves, so a branch can be entered without the mouse.
    connect(AdvEdit5, &QLineEdit::returnPressed, this, &TF_ChainAdd::Button1Click);
    const kit::ToolRow tools = settings::saveAndExitButtons(*this, [this] { Button1Click(); });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(CheckBox1);
    boxes->addStretch();
    boxes->addWidget(CheckBox3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(boxes);
    layout->addLayout(tools.layout);
    resize(420, 260);
}

// Keeps the name as it was before the change, because the field itself can be edited and the
// packet carries the old name along with the new one. Disabling the code field is also what marks
// the dialog as editing.
void TF_ChainAdd::setEditing(const QString &oldName)
{
    Old_Chain_Name = oldName;
    AdvEdit1->setEnabled(false);
    CheckBox3->hide();
    setWindowTitle(u"修改分店"_s);
}

// The mode is not stored separately; it is read from the code field. Nothing else may disable that
// field, or the dialog around it, or a new branch would be treated as a change.
bool TF_ChainAdd::editing() const
{
    return !AdvEdit1->isEnabled();
}

// Checks first, then builds the packet, then calls the server. Each failure returns early with the
// dialog open and the input untouched.
void TF_ChainAdd::Button1Click()
{
    // The texts go in as typed, without trimming, and in the order of Branch's members.
    const settings::Branch branch{AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text(),
                                  AdvEdit4->text(), AdvEdit5->text(), CheckBox1->isChecked()};
    if (const QString why = settings::branchRefusal(branch, editing()); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统信息"_s);
        (branch.id.trimmed().isEmpty() ? AdvEdit1 : AdvEdit2)->setFocus();
        return;
    }
    const VariantValue packet = settings::branchPacket(branch, editing(), Old_Chain_Name);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Chain(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        return;
    }
    // Keep-adding empties the form for the next branch and returns before accept(), so the dialog
    // stays open.
    if (settings::keepsAdding(CheckBox3)) {
        for (QLineEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5}) {
            e->clear();
        }
        CheckBox1->setChecked(false);
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

TF_Chain::TF_Chain(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Chain"_s);
    setWindowTitle(u"分店设置"_s);
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"添加分店", Qt::Key_F2, [this] { Button1Click(); }},
                   {u"Button2", u"修改分店", Qt::Key_F3, [this] { Button2Click(); }},
                   {u"Button3", u"删除分店", Qt::Key_F4, [this] { Button3Click(); }},
                   {u"Button4", u"导出分店", Qt::Key_F5, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button5", u"打印", Qt::Key_F6, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button6", u"退出", Qt::Key_Escape, [this] { reject(); }},
               });
    // The indexes follow the order of the list above, so a button inserted there shifts the ones
    // after it.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button6 = tools.buttons[5];
    CheckBox1 = new QCheckBox(u"显示禁用分店"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // clicked fires for the user's clicks but not for setChecked(), so setting the box in code
    // does not reload the list.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Chain::query);
    tools.layout->addWidget(CheckBox1);

    CDS_Chain.setObjectName(u"CDS_Chain"_s);
    grids::GridColumn id = kit::textColumn(u"Chain_ID"_s, u"分店编号"_s, 80);
    // The label stands in the footer of the code column and the count in that of the name column
    // beside it, so the two read as one text.
    id.footer = grids::FooterKind::Text;
    id.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"Chain_Name"_s, u"分店名称"_s, 150);
    name.footer = grids::FooterKind::Count;
    // Displays the text form of the flag; the editor reads the numeric Chain_Stop instead.
    grids::GridColumn stopped = kit::textColumn(u"Chain_Stop_Text"_s, u"是否停用"_s, 70);
    stopped.alignment = Qt::AlignCenter;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_Chain,
                          {id, name, kit::textColumn(u"Chain_Tel"_s, u"联系电话"_s, 110),
                           kit::textColumn(u"Chain_Address"_s, u"联系地址"_s, 200), stopped,
                           kit::textColumn(u"Chain_bz"_s, u"备注"_s, 150)});
    // A double click does the same as the change button, and on an empty list Button2Click returns
    // at once.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Chain::Button2Click);
    settings::gridMenu(DBGridEh1, {
                                      {u"设置显示列", [this] { U_Public::SeTtitle(DBGridEh1); }},
                                      {u"添加分店", [this] { Button1Click(); }},
                                      {u"修改分店", [this] { Button2Click(); }},
                                      {u"删除分店", [this] { Button3Click(); }},
                                      {u"导    出", [this] { U_Public::SaveExcel(DBGridEh1); }},
                                      {u"打    印", [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                                  });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(
        settings::statusLine(this, u"  F2-添加分店 F3-修改分店 F4-删除分店 F5-导出分店 F6-打印 Esc-退出"_s));
    resize(860, 480);
    U_Public::SetDBGrid(this);
    // Reads CheckBox1 and fills CDS_Chain, so it can run only once the box exists. The saved
    // layouts are restored last, after the grid has its columns and rows.
    query();
    grids::restoreGridLayouts(*this);
}

void TF_Chain::query()
{
    // If the very first load fails, the data set is not open yet, so an empty one with just the
    // code column is created. The buttons can then ask IsEmpty() and do nothing. When a later
    // reload fails, the data set is already active and this fallback is skipped.
    if (!U_Public::Select_SQL(settings::branchesSql(CheckBox1->isChecked()), CDS_Chain) && !CDS_Chain.active()) {
        CDS_Chain.createDataSet({{u"Chain_ID"_s, FieldType::String, 50}});
    }
}

void TF_Chain::Button1Click()
{
    // Without a call to setEditing the editor stays in its adding mode, with the code field
    // enabled.
    TF_ChainAdd editor(this);
    settings::editThenReload(editor, CDS_Chain, [this] { query(); });
}

void TF_Chain::Button2Click()
{
    if (CDS_Chain.IsEmpty()) {
        return;
    }
    TF_ChainAdd editor(this);
    editor.AdvEdit1->setText(CDS_Chain.FieldByName(u"Chain_ID").asString());
    editor.AdvEdit2->setText(CDS_Chain.FieldByName(u"Chain_Name").asString());
    editor.AdvEdit3->setText(CDS_Chain.FieldByName(u"Chain_Tel").asString());
    editor.AdvEdit4->setText(CDS_Chain.FieldByName(u"Chain_Address").asString());
    editor.AdvEdit5->setText(CDS_Chain.FieldByName(u"Chain_bz").asString());
    // Any value other than 0 counts as stopped.
    editor.CheckBox1->setChecked(CDS_Chain.FieldByName(u"Chain_Stop").asInteger() != 0);
    // Hands over the name a second time, as the old name, since the copy in AdvEdit2 may be
    // changed by the user.
    editor.setEditing(CDS_Chain.FieldByName(u"Chain_Name").asString());
    // The last two arguments name the key column and supply the edited branch's code. The code can
    // still be read from the editor because a disabled field keeps its text.
    settings::editThenReload(
        editor, CDS_Chain, [this] { query(); }, u"Chain_ID"_s, [&editor] { return editor.AdvEdit1->text().trimmed(); });
}

void TF_Chain::Button3Click()
{
    if (CDS_Chain.IsEmpty()) {
        return;
    }
    // Copied out of the row up front, so the check and the delete call both use the same code,
    // whatever happens to the data set in between.
    const QString code = CDS_Chain.FieldByName(u"Chain_ID").asString();
    // Stops before the confirmation question, so the user is not asked about a branch that cannot
    // go.
    if (code == headOffice) {
        core::dialogs().inform(u"该分店为系统默认不能被删除！"_s, u"系统信息"_s);
        return;
    }
    // The server refuses a branch that anything still names, and says so.
    settings::deleteCurrentRow(CDS_Chain, u"是否要删除该分店信息吗?"_s, [&](TServerMethods1Client &server) {
        return server.Delete_Chain(U_Public::Client_Database, U_Public::Result_Str, code);
    });
}

// accept() and reject() both end in done(), so the layouts are kept whichever way the list is
// closed.
void TF_Chain::done(int result)
{
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}
