/*
 * Lists the stock moves between warehouses and opens the dialog that makes a new one. The date
 * range, the two warehouses and the handler are read by Query, which turns them into SQL and loads
 * the result into CDS, the dataset behind the grid. A changed filter, the query button and an
 * accepted move all lead to Query. The constructor builds and fills the controls first and
 * connects the filters last, and the grid's layout is restored on opening and saved on closing.
 */
#include "inventory/TF_Kc_Spyk.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/TF_Kc_SpykAdd.h"
#include "inventory/warehouse_moves.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts on the current date, so until the user changes them both ends of the range are today.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

// The first entry added to an empty box becomes the current one, so each filter starts on its
// "all" entry without a call to setCurrentIndex.
QComboBox *filterBox(QWidget *parent, const QString &name, const QString &first)
{
    auto *b = new QComboBox(parent);
    b->setObjectName(name);
    b->setMinimumWidth(110);
    b->addItem(first);
    return b;
}

} // namespace

TF_Kc_Spyk::TF_Kc_Spyk(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Kc_Spyk"_s);
    setWindowTitle(u"商品移库"_s);

    // The actions use DBGridEh1 through this when a button is clicked, which is why they can be
    // set up before the grid exists. The buttons come back by position, so the indexes below have
    // to follow the order of this list.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button2", u"打印", Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button3", u"商品移库", {}, [this] { Button3Click(); }},
                   {u"Button4", u"退出", {}, [this] { close(); }},
               });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    tools.layout->addWidget(new QLabel(u"商品移库功能可以把某个仓库中的商品移到指定的仓库中。"_s, this));

    DateTimePicker1 = dateEdit(this, u"DateTimePicker1"_s);
    DateTimePicker2 = dateEdit(this, u"DateTimePicker2"_s);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn_More = new QPushButton(u"▼"_s, this);
    BitBtn_More->setObjectName(u"BitBtn_More"_s);
    BitBtn_More->setToolTip(u"更多查询"_s);
    BitBtn_More->setFixedWidth(28);
    connect(BitBtn_More, &QPushButton::clicked, this, [this] {
        QMenu *menu = U_Public::createDatePresetMenu(
            BitBtn_More, [this](int zt) { U_Public::Set_Select_Date(DateTimePicker1, DateTimePicker2, BitBtn1, zt); });
        // popup() wants screen coordinates; (0, height) is the button's lower left corner, so the
        // menu opens right beneath it. The call returns at once and the choice arrives later
        // through the callback.
        menu->popup(BitBtn_More->mapToGlobal(QPoint(0, BitBtn_More->height())));
    });
    AdvComboBox1 = filterBox(this, u"AdvComboBox1"_s, inventory::allWarehouses);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    AdvComboBox2 = filterBox(this, u"AdvComboBox2"_s, inventory::allWarehouses);
    AdvComboBox2->addItems(U_Public::Ware_Name);
    AdvComboBox3 = filterBox(this, u"AdvComboBox3"_s, inventory::allHandlers);
    {
        // The names are loaded into a throwaway box and copied over, so whatever Load_Ygxx does to
        // the box it fills, the "all" entry of AdvComboBox3 stays first. Three names give four
        // entries.
        QComboBox staff;
        U_Public::Load_Ygxx(&staff, 0, U_Public::Setup_ygxx);
        for (int i = 0; i < staff.count(); ++i) {
            AdvComboBox3->addItem(staff.itemText(i));
        }
    }
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"查询日期："_s, this));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(BitBtn_More);
    filters->addWidget(new QLabel(u"移出仓库："_s, this));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(new QLabel(u"移入仓库："_s, this));
    filters->addWidget(AdvComboBox2);
    filters->addWidget(new QLabel(u"经办人："_s, this));
    filters->addWidget(AdvComboBox3);
    filters->addWidget(BitBtn1);
    filters->addStretch();

    CDS = new ClientDataSet(this);
    CDS->setObjectName(u"CDS"_s);
    // The footers of the first two columns are read together: the label stands under the time and
    // the number of rows under the source warehouse, such as 记录数： and 12.
    grids::GridColumn when = kit::textColumn(u"Date_Time"_s, u"移库时间"_s, 140);
    when.footer = grids::FooterKind::Text;
    when.footerText = u"记录数："_s;
    grids::GridColumn source = kit::textColumn(u"W_Name1"_s, u"移出仓库"_s, 100);
    source.footer = grids::FooterKind::Count;
    grids::GridColumn quantity = kit::textColumn(u"Kcsl"_s, u"库存总数"_s, 80);
    quantity.footer = grids::FooterKind::Sum;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS,
                          {when, source, kit::textColumn(u"W_Name2"_s, u"移入仓库"_s, 100), quantity,
                           kit::moneyColumn(u"Kcje"_s, u"仓库总值"_s, 100), kit::textColumn(u"jbr"_s, u"经办人"_s, 80),
                           kit::textColumn(u"bz"_s, u"备注"_s, 200), kit::textColumn(u"U_Name"_s, u"操作员"_s, 80)});
    // Time and source warehouse stay in view while the other columns scroll sideways.
    DBGridEh1->setFrozenColumns(2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"商品移库"_s, this, &TF_Kc_Spyk::Button3Click);
    // Export and print go through the buttons' click(), so menu and button share one action, and a
    // disabled button would also stop its menu entry.
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button1->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button2->click(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    // The grid and its columns have to be in place before a saved layout can be applied to them;
    // closeEvent writes that layout.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);

    // Every change of a filter runs the query; opening does not.
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Kc_Spyk::Query);
    // Connected only now because filling a box moves its index from -1 to 0, which would already
    // have run the query while the screen was being built.
    for (QComboBox *b : {AdvComboBox1, AdvComboBox2, AdvComboBox3}) {
        connect(b, &QComboBox::currentIndexChanged, this, &TF_Kc_Spyk::Query);
    }
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        connect(d, &QDateEdit::dateChanged, this, &TF_Kc_Spyk::Query);
    }
}

// Takes no arguments, so it fits the click, index and date signals alike; Qt drops the values they
// carry. The filters are read afresh from the controls on each run.
void TF_Kc_Spyk::Query()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(inventory::movesSql(DateTimePicker1->date(), DateTimePicker2->date(),
                                             AdvComboBox1->currentText(), AdvComboBox2->currentText(),
                                             AdvComboBox3->currentText()),
                         *CDS);
}

void TF_Kc_Spyk::Button3Click()
{
    TF_Kc_SpykAdd move;
    if (core::dialogs().exec(move) == QDialog::Accepted) {
        // The list is loaded again before Last(), since the cursor has to be placed in the new
        // rows. The filters still apply, so a move they exclude does not show up after it is made.
        Query();
        CDS->Last();
    }
}

void TF_Kc_Spyk::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_Kc_Spyk::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        // Esc ends here; handing it on as well would give the base class the same key press after
        // the screen was told to close.
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_Kc_Spyk::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the close, while the grid still has the user's columns.
    // The exit button and Esc both call close(), so they pass through here too.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
