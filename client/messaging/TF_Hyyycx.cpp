/*
 * Queries bookings by date range, state and plate into CDS_Hyyy, which the grid shows, and lets
 * the grid menu change the state of the current one. The query button, Enter in the plate field
 * and the state list all end in BitBtn1Click, which builds the filter afresh from the controls.
 * StateItemClick writes through the server and then runs the same query, so the grid shows stored
 * data and not a local edit. Column layouts are restored at construction and saved on close under
 * the same object name.
 */
#include "messaging/TF_Hyyycx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/choice_menu.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "messaging/booking_queries.h"
#include "transport/TServerMethods1Client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Hyyycx::TF_Hyyycx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Hyyycx"_s);
    setWindowTitle(u"车辆预约查询"_s);
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button2", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button3", u"退出", {}, [this] { close(); }},
               });
    // The indexes follow the order of the list above, so a button inserted there shifts them.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];

    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    auto *filters = new QHBoxLayout;
    const kit::DateRange dates = kit::dateRange(this, filters, BitBtn1, u"预约时间："_s);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DateTimePicker1->setDate(QDate::currentDate());
    // The entry for all states stands in front of the state texts, so list positions are one
    // higher than the state numbers; BitBtn1Click takes that one off again.
    AdvComboBox1 = kit::filterList(this, u"AdvComboBox1"_s, u"所有状态"_s, messaging::bookingStateTexts(),
                                   [this] { BitBtn1Click(); });
    filters->addWidget(new QLabel(u"预约状态："_s, this));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(BitBtn1);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(50);
    filters->addWidget(new QLabel(u"车牌号码："_s, this));
    filters->addWidget(AdvEdit1);
    filters->addStretch(1);

    CDS_Hyyy.setObjectName(u"CDS_Hyyy"_s);
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, &CDS_Hyyy,
                  {kit::labelled(kit::textColumn(u"cphm"_s, u"车牌号码"_s, 100)),
                   kit::counted(kit::textColumn(u"lxdh"_s, u"联系电话"_s, 110)),
                   kit::textColumn(u"ztsm"_s, u"预约状态"_s, 70), kit::textColumn(u"yynr"_s, u"预约内容"_s, 120),
                   kit::textColumn(u"yyrqbz"_s, u"预约时间"_s, 150), kit::textColumn(u"bz"_s, u"备注"_s, 200)});

    PopupMenu1 = new QMenu(DBGridEh1);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); })->setObjectName(u"N1"_s);
    const kit::ChoiceMenu states = kit::choiceSubmenu(PopupMenu1, u"预约状态"_s, messaging::bookingStateTexts(), this,
                                                      [this](int zt) { StateItemClick(zt); });
    states.menu->setObjectName(u"N2"_s);
    stateItems = states.items;
    for (QAction *item : stateItems) {
        // N1 and N2 are taken by the two entries above, so states 0 to 3 become N3 to N6.
        item->setObjectName(u"N%1"_s.arg(item->data().toInt() + 3));
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TF_Hyyycx::PopupMenu1Popup);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(DBGridEh1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_Hyyycx::BitBtn1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Hyyycx::BitBtn1Click);

    U_Public::SetDBGrid(this);
    // The grid must exist by now, and the key has to stay the one closeEvent saves under, or a
    // saved layout would not be found again.
    grids::restoreGridLayouts(*this, objectName());
}

void TF_Hyyycx::BitBtn1Click()
{
    const core::WaitCursor wait;
    messaging::BookingFilter filter;
    filter.from = DateTimePicker1->date();
    filter.to = DateTimePicker2->date();
    // Position 0, all states, becomes -1, and position 1 becomes state 0.
    filter.state = AdvComboBox1->currentIndex() - 1;
    filter.plate = AdvEdit1->text().trimmed();
    U_Public::Select_SQL(messaging::bookingListSql(filter), CDS_Hyyy);
}

void TF_Hyyycx::PopupMenu1Popup()
{
    const bool any = CDS_Hyyy.active() && !CDS_Hyyy.IsEmpty();
    // With no booking to show, -1 is passed, which equals none of the items' data values 0 to 3.
    kit::checkChoice(stateItems, any ? int(CDS_Hyyy.FieldByName(u"zt").asInteger()) : -1);
}

void TF_Hyyycx::StateItemClick(int zt)
{
    if (!CDS_Hyyy.active() || CDS_Hyyy.IsEmpty()) {
        return;
    }
    // The id is taken before the query below replaces the rows, because it is needed afterwards to
    // find the booking again.
    const qint64 id = CDS_Hyyy.FieldByName(u"id").asInteger();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Update_Hyyy_Zt(U_Public::Client_Database, U_Public::Result_Str, int(id), zt);
        })) {
        return;
    }
    BitBtn1Click();
    // The changed booking may no longer meet the filter: with the list limited to state 0, a
    // booking set to 1 drops out, and there is nothing to return to. The result is not checked,
    // and the message appears either way.
    CDS_Hyyy.Locate({u"id"_s}, {id});
    core::dialogs().inform(u"修改完成！"_s);
}

void TF_Hyyycx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_Hyyycx::closeEvent(QCloseEvent *event)
{
    // The layout is saved first, while the grid is still intact, and only then does the base class
    // handle the event.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
