/*
 * Lists parts whose stock sets off an alarm and lets the user act on them. Query loads CDS from
 * the search text and the chosen alarm kind, and the grid, the limit dialog and the bill creation
 * all work from that dataset. ChangeLimit deals with the current row and queries again afterwards,
 * while MakeBills passes the whole loaded list on to one server call. Buttons, shortcuts, the
 * popup menu and double clicks lead to the same few methods. Column layouts are restored on
 * construction and saved on closing.
 */
#include "inventory/TF_KC_BJ.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/TF_KC_BJDJ.h"
#include "inventory/TF_KC_BJSL.h"
#include "inventory/stock_alarm.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_KC_BJ::TF_KC_BJ(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_KC_BJ"_s);
    setWindowTitle(u"库存报警"_s);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button2", u"打印", Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh1, u"库存报警"_s); }},
                   {u"Button3", u"修改数量", Qt::Key_F4, [this] { ChangeLimit(); }},
                   {u"Button4", u"生成单据", Qt::Key_F5, [this] { MakeBills(); }},
                   {u"Button5", u"退出", {}, [this] { close(); }},
               });
    // The buttons are picked up by position, so this order must match the list given to
    // toolButtons.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    // Query casts the index of the chosen entry to AlarmKind, so the order of these entries has to
    // match that enumeration.
    ComboBox1->addItems({u"所有报警"_s, u"上限报警"_s, u"下限报警"_s});
    Button6 = new QPushButton(u"查询"_s, this);
    Button6->setObjectName(u"Button6"_s);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"商品编码或名称："_s, this));
    filters->addWidget(Edit1);
    filters->addWidget(new QLabel(u"报警类型："_s, this));
    filters->addWidget(ComboBox1);
    filters->addWidget(Button6);
    filters->addStretch();

    CDS = new ClientDataSet(this);
    CDS->setObjectName(u"CDS"_s);
    // The label stands in the footer under the code column and the count under the name column
    // beside it, so together they read as one phrase. Both are among the two frozen columns and
    // stay in view when the grid scrolls sideways.
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"商品编码"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"商品名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, CDS,
                  {code, name, kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"规格"_s, 90),
                   kit::textColumn(u"sl"_s, u"库存数量"_s, 80), kit::textColumn(u"P_StockUp"_s, u"库存上限"_s, 80),
                   kit::textColumn(u"P_StockDown"_s, u"库存下限"_s, 80), kit::textColumn(u"lx"_s, u"报警类型"_s, 90)});
    DBGridEh1->setFrozenColumns(2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_KC_BJ::ChangeLimit);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    // Export and print go through the buttons, so a disabled button also disables its menu entry.
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button1->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button2->click(); });
    PopupMenu1->addAction(u"修改数量"_s, this, &TF_KC_BJ::ChangeLimit);
    PopupMenu1->addAction(u"生成单据"_s, this, &TF_KC_BJ::MakeBills);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    StatusBar1 = new QLabel(u"  F2-导出 F3-打印 F4-修改数量 F5-生成单据 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    U_Public::SetDBGrid(this);
    // This needs the grid with its columns in place and the screen's object name set, because that
    // name is the section to read.
    grids::restoreGridLayouts(*this);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_KC_BJ::Query);
    connect(Button6, &QPushButton::clicked, this, &TF_KC_BJ::Query);
    // Connected after the entries were added: filling an empty combo box changes its index from -1
    // to 0, which would have run Query before CDS existed. The first load is therefore the
    // explicit call below.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TF_KC_BJ::Query);
    Query();
}

// Edits in the search field take effect here and not while typing, so CDS keeps the earlier result
// until Enter, the query button or a new alarm kind runs this.
void TF_KC_BJ::Query()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(inventory::alarmSql(inventory::AlarmKind(ComboBox1->currentIndex()), Edit1->text()), *CDS);
}

// Limits are part data: changing one needs the right to change parts (1/3) besides the alarm's.
void TF_KC_BJ::ChangeLimit()
{
    // The empty check comes first, so without a row no right is checked and no dialog opens.
    if (CDS->IsEmpty() || !core::checkRight(1, 3)) {
        return;
    }
    // The alarm type of the row decides which limit is edited. Any value other than aboveUpper is
    // treated as a lower-limit alarm and passes P_StockDown.
    const bool upper = CDS->FieldByName(u"lx").asString() == inventory::aboveUpper;
    TF_KC_BJSL dialog;
    dialog.setLimit(CDS->FieldByName(u"p_id").asString(), CDS->FieldByName(u"p_name").asString(),
                    CDS->FieldByName(u"sl").asFloat(), upper,
                    CDS->FieldByName(upper ? u"P_StockUp" : u"P_StockDown").asInteger());
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // The list is loaded again because a changed limit can alter the row's values or take it
        // off the list altogether.
        Query();
    }
}

// Both bills are stored by one call, so that they are saved together or not at all.
void TF_KC_BJ::MakeBills()
{
    if (CDS->IsEmpty()) {
        return;
    }
    TF_KC_BJDJ confirm;
    if (core::dialogs().exec(confirm) != QDialog::Accepted) {
        return;
    }
    // The lines come from CDS as last queried, so the filters in effect then also limit what goes
    // into the bills. Text typed since without a query has no influence. The flag asks for the
    // receipt lines first and the give-back lines second, in the order the server call takes them.
    const VariantValue receipt = inventory::alarmBillLines(*CDS, true);
    const VariantValue giveBack = inventory::alarmBillLines(*CDS, false);
    const VariantValue header =
        inventory::alarmBillHeader(QDate::currentDate(), U_Public::U_Name, U_Public::Uses_ID, U_Public::Chain_ID);
    // The success message depends on callServer returning true. The list is not queried again
    // after saving, so it still shows the rows the bills were made from.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_Temp_Dj_Bj(U_Public::Client_Database, U_Public::Result_Str, receipt, giveBack, header);
        })) {
        core::dialogs().inform(u"保存完成！"_s, u"系统提示"_s);
    }
}

void TF_KC_BJ::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_KC_BJ::keyPressEvent(QKeyEvent *event)
{
    // Escape ends here and is not passed to the base class; other keys are.
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_KC_BJ::closeEvent(QCloseEvent *event)
{
    // The layouts are saved before the base class handles the close. The result is not looked at,
    // so a failed write does not keep the screen open.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
