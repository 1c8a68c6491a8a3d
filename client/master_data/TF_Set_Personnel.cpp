/*
 * Shows the staff list and runs the actions on it. BitBtn1Click builds a query from the two filter
 * controls and loads the result into CDS, which feeds the grid. Adding and changing open an editor
 * and, once it is accepted, run the query again and go to the saved code. Deleting, stopping and
 * setting commission touch only the current row: the outside step comes first, and CDS is altered
 * only when it succeeded. The constructor runs no query, so rows appear only after BitBtn1Click.
 */
#include "master_data/TF_Set_Personnel.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "master_data/TF_Set_PersonnelAdd.h"
#include "master_data/TF_ygtc.h"
#include "master_data/staff.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::StaffMember;

TF_Set_Personnel::TF_Set_Personnel(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Set_Personnel"_s);
    setWindowTitle(u"员工设置"_s);

    // The position of an entry in this list matters, because the pointers below are taken by
    // index. An entry inserted in the middle would shift all later ones, so SpeedButton6 would no
    // longer point at the commission button.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"SpeedButton1", u"添加员工", Qt::Key_F2, [this] { SpeedButton1Click(); }},
                   {u"SpeedButton2", u"修改员工", Qt::Key_F3, [this] { SpeedButton2Click(); }},
                   {u"SpeedButton3", u"删除员工", Qt::Key_F4, [this] { SpeedButton3Click(); }},
                   {u"SpeedButton4", u"导出员工", Qt::Key_F5, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"SpeedButton5", u"打印", Qt::Key_F6, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"SpeedButton6", u"设置提成", Qt::Key_F7, [this] { SpeedButton6Click(); }},
                   {u"SpeedButton7", u"退出", {}, [this] { close(); }},
               });
    SpeedButton1 = tools.buttons[0];
    SpeedButton2 = tools.buttons[1];
    SpeedButton3 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    SpeedButton5 = tools.buttons[4];
    SpeedButton6 = tools.buttons[5];
    SpeedButton7 = tools.buttons[6];

    CheckBox1 = new QCheckBox(u"显示禁用员工"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *filter = new QHBoxLayout;
    filter->addWidget(CheckBox1);
    filter->addSpacing(16);
    filter->addWidget(new QLabel(u"员工编号或名称："_s, this));
    filter->addWidget(AdvEdit1);
    filter->addWidget(BitBtn1);
    filter->addStretch(1);
    // clicked fires only for the user's own clicks, so a setChecked from code would not start a
    // query. The check box, Enter in the text field and the button share one slot, so each of them
    // applies both filter values.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Set_Personnel::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Set_Personnel::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Set_Personnel::BitBtn1Click);

    CDS.setObjectName(u"CDS"_s);
    // The footer is split over two columns: the label stands under the code and the row count
    // under the name beside it, so that they read as one phrase. Moving either column apart breaks
    // that reading.
    grids::GridColumn code = kit::textColumn(u"Personnel_id"_s, u"员工编号"_s, 90);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"Personnel_Name"_s, u"员工姓名"_s, 100);
    name.footer = grids::FooterKind::Count;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS,
                          {code, name, kit::textColumn(u"Personnel_Section"_s, u"所在部门"_s, 100),
                           kit::textColumn(u"Personnel_Stop"_s, u"是否禁用"_s, 70),
                           kit::textColumn(u"Chain_Name"_s, u"所属分店"_s, 100),
                           kit::textColumn(u"Personnel_BZ"_s, u"备注"_s, 200)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Personnel::SpeedButton2Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"添加员工"_s, this, &TF_Set_Personnel::SpeedButton1Click);
    PopupMenu1->addAction(u"修改员工"_s, this, &TF_Set_Personnel::SpeedButton2Click);
    PopupMenu1->addAction(u"删除员工"_s, this, &TF_Set_Personnel::SpeedButton3Click);
    PopupMenu1->addAction(u"提成设置"_s, this, &TF_Set_Personnel::SpeedButton6Click);
    // A checkable action flips its own mark when clicked, but N6Click never reads the mark. It
    // works from the row, and the mark is set afresh the next time the menu opens.
    N6 = PopupMenu1->addAction(u"是否禁用"_s, this, &TF_Set_Personnel::N6Click);
    N6->setCheckable(true);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The mark has to be set before the menu pops up, since it describes the row that is current
    // at that moment; with an empty list it is off. The position arrives in viewport coordinates,
    // as usual for scroll areas, hence the mapping through viewport() and not through the grid
    // itself.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        N6->setChecked(!CDS.IsEmpty() && CDS.FieldByName(u"Personnel_Stop").asBoolean());
        PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at));
    });

    StatusBar1 = new QLabel(u"  F2-添加员工 F3-修改员工 F4-删除员工 F5-导出员工 F6-打印 F7-设置提成 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    // Both calls are given the screen and not the grid, so they come after the grid and its
    // columns exist.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
}

void TF_Set_Personnel::BitBtn1Click()
{
    // The controls are read on every run, so a reload after an edit uses whatever the filter holds
    // then, even if it was typed but not yet searched for.
    U_Public::Select_SQL(master_data::staffListSql(CheckBox1->isChecked(), AdvEdit1->text()), CDS);
}

// Looks the code up in the rows already loaded, so it must follow the reload. The result of Locate
// is not checked: a code that the current filter leaves out brings no message.
void TF_Set_Personnel::moveTo(const QString &code)
{
    CDS.Locate({u"Personnel_id"_s}, {code});
}

void TF_Set_Personnel::SpeedButton1Click()
{
    TF_Set_PersonnelAdd editor(this);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    // The list is queried again instead of appending a row, so the new member appears as the query
    // delivers it, with columns that the editor does not hold, such as the commission fields.
    BitBtn1Click();
    moveTo(editor.member().code);
}

void TF_Set_Personnel::SpeedButton2Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    TF_Set_PersonnelAdd editor(this);
    // The values are matched to StaffMember by position: code, name, section, stopped, remark,
    // branch. The remark comes before the branch here, while the grid shows them the other way
    // round.
    editor.setChange({CDS.FieldByName(u"Personnel_id").asString(), CDS.FieldByName(u"Personnel_Name").asString(),
                      CDS.FieldByName(u"Personnel_Section").asString(), CDS.FieldByName(u"Personnel_Stop").asBoolean(),
                      CDS.FieldByName(u"Personnel_BZ").asString(), CDS.FieldByName(u"Chain_Name").asString()});
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    BitBtn1Click();
    // The code field is disabled during a change, so member() returns the code the row had before
    // and the cursor goes back to the same person.
    moveTo(editor.member().code);
}

void TF_Set_Personnel::SpeedButton3Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    // The code is copied before the question is asked, and the same copy then goes to the server.
    const QString code = CDS.FieldByName(u"Personnel_id").asString();
    if (!core::dialogs().ask(u"是否要删除该员工信息吗?"_s, u"系统提示"_s)) {
        return;
    }
    // The server refuses staff that any bill or commission names.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_ygxx(U_Public::Client_Database, U_Public::Result_Str, code);
        })) {
        return;
    }
    // Reached only after the server call succeeded. Taking out the one row saves a reload and
    // leaves the rest of the list as it was.
    CDS.Delete();
}

// Flips the stop flag of the current row, first in the database and then in CDS. The statement
// gets only the code and not the wanted state, so the local copy is negated to match: false
// becomes true, and a second click makes it false again. There is no reload, so a member just
// stopped stays in the list until the next query, whatever CheckBox1 says.
void TF_Set_Personnel::N6Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    if (!U_Public::Exec_SQL(master_data::toggleStopSql(CDS.FieldByName(u"Personnel_id").asString()))) {
        return;
    }
    CDS.Edit();
    CDS.FieldByName(u"Personnel_Stop").setBoolean(!CDS.FieldByName(u"Personnel_Stop").asBoolean());
    CDS.Post();
}

void TF_Set_Personnel::SpeedButton6Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    TF_ygtc dialog(this);
    // Personnel_Tc and Personnel_Tc_Je are not grid columns, yet the staff query has to deliver
    // them, because they are read here and written back below. The mode is kept in the row as an
    // integer and cast to the enum without a range check.
    dialog.setStaff(CDS.FieldByName(u"Personnel_id").asString(), CDS.FieldByName(u"Personnel_Name").asString(),
                    CDS.FieldByName(u"Personnel_Section").asString(),
                    master_data::CommissionMode(CDS.FieldByName(u"Personnel_Tc").asInteger()),
                    CDS.FieldByName(u"Personnel_Tc_Je").asCurrency());
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    // Copies the mode and the amount that the dialog reports as saved into the loaded row, so that
    // opening it again shows them without a new query. This method itself sends nothing to the
    // server.
    CDS.Edit();
    CDS.FieldByName(u"Personnel_Tc").setInteger(int(dialog.savedMode()));
    CDS.FieldByName(u"Personnel_Tc_Je").setCurrency(dialog.savedProfitShare());
    CDS.Post();
}

void TF_Set_Personnel::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

void TF_Set_Personnel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    // Other keys go straight to QWidget, past any handling in TabScreen.
    QWidget::keyPressEvent(event);
}

void TF_Set_Personnel::closeEvent(QCloseEvent *event)
{
    // The layout is saved before the base class handles the event, while the grid and its column
    // widths are still in place.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
