/*
 * Lists bookings by date range, state and plate, and lets the user change the state of the current
 * one from the grid's popup menu. A state is a number that doubles as its position in
 * bookingStateTexts: the filter list, the menu items and the zt field all depend on that order.
 * Changing a state goes to the server first, then the list is queried again and the cursor returns
 * to the same booking.
 */
#include "repair/wx_cx_booking_tab.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/choice_menu.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "messaging/booking_queries.h"
#include "repair/wx_cx_filters.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxBookingTab::WxCxBookingTab(QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_Hyyy"_s);
    setWindowTitle(u"车辆预约查询"_s);
    Cds_Hyyy = new ClientDataSet(this);
    Cds_Hyyy->setObjectName(u"Cds_Hyyy"_s);

    auto *filter = new QHBoxLayout;
    // Both the range and its presets come from presetDates; the starting date is today, not the
    // first of the month as on the bill page.
    const DateBar dates = presetDates(this, filter, u"预约时间："_s, QDate::currentDate());
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_More = dates.presets;
    filter->addWidget(new QLabel(u"预约状态："_s, this));
    AdvComboBox_Yyzt = kit::filterList(this, u"AdvComboBox_Yyzt"_s, u"所有状态"_s, messaging::bookingStateTexts(),
                                       [this] { QueryClick(); });
    filter->addWidget(AdvComboBox_Yyzt);
    filter->addWidget(new QLabel(u"车牌号码："_s, this));
    AdvEdit_Yycphm = new QLineEdit(this);
    AdvEdit_Yycphm->setObjectName(u"AdvEdit_Yycphm"_s);
    AdvEdit_Yycphm->setMaxLength(50);
    connect(AdvEdit_Yycphm, &QLineEdit::returnPressed, this, &WxCxBookingTab::QueryClick);
    filter->addWidget(AdvEdit_Yycphm);
    BitBtn_Hyyy = new QPushButton(u"查询"_s, this);
    BitBtn_Hyyy->setObjectName(u"BitBtn_Hyyy"_s);
    // In a dialog, an auto-default button also reacts to Enter, so Enter in the plate box could
    // run the query a second time.
    BitBtn_Hyyy->setAutoDefault(false);
    connect(BitBtn_Hyyy, &QPushButton::clicked, this, &WxCxBookingTab::QueryClick);
    filter->addWidget(BitBtn_Hyyy);
    filter->addWidget(BitBtn_More);
    filter->addStretch(1);

    DBGridEh_Hyyy = kit::grid(
        this, u"DBGridEh_Hyyy"_s, Cds_Hyyy,
        {kit::labelled(kit::textColumn(u"cphm"_s, u"车牌号码"_s, 100)), kit::textColumn(u"lxdh"_s, u"联系电话"_s, 110),
         kit::counted(kit::textColumn(u"ztsm"_s, u"预约状态"_s, 80)), kit::textColumn(u"yynr"_s, u"预约内容"_s, 160),
         kit::textColumn(u"yyrqbz"_s, u"预约时间"_s, 160), kit::textColumn(u"bz"_s, u"备注"_s, 240)});

    PopupMenu_Hyyy = new QMenu(DBGridEh_Hyyy);
    PopupMenu_Hyyy->setObjectName(u"PopupMenu_Hyyy"_s);
    PopupMenu_Hyyy->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh_Hyyy); });
    // The callback receives the chosen state's number, which goes on unchanged as the new zt.
    const kit::ChoiceMenu states = kit::choiceSubmenu(PopupMenu_Hyyy, u"预约状态"_s, messaging::bookingStateTexts(),
                                                      this, [this](int zt) { StateItemClick(zt); });
    states.menu->setObjectName(u"N_Yyzt"_s);
    stateItems = states.items;
    // The tick is set as the menu opens, since the current booking may have changed since the last
    // time.
    connect(PopupMenu_Hyyy, &QMenu::aboutToShow, this, &WxCxBookingTab::PopupMenuPopup);
    kit::popupMenuOn(DBGridEh_Hyyy, PopupMenu_Hyyy);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh_Hyyy, 1);
    // Called last, when the grid already exists as a child of this page.
    U_Public::SetDBGrid(this);
}

void WxCxBookingTab::QueryClick()
{
    messaging::BookingFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    // The list has "所有状态" in front, so positions are shifted by one: 0 becomes -1 for no state
    // filter, 1 becomes state 0 and 4 becomes state 3.
    f.state = AdvComboBox_Yyzt->currentIndex() - 1;
    f.plate = AdvEdit_Yycphm->text().trimmed();
    const core::WaitCursor wait;
    U_Public::Select_SQL(messaging::bookingListSql(f), *Cds_Hyyy);
}

void WxCxBookingTab::PopupMenuPopup()
{
    if (!Cds_Hyyy->active() || Cds_Hyyy->IsEmpty()) {
        return;
    }
    const qint64 zt = rows::integer(*Cds_Hyyy, u"zt");
    // zt is used as an index into stateItems, so with four items just 0 to 3 may pass; for other
    // values the ticks are left alone.
    if (zt < 0 || zt >= stateItems.size()) {
        return;
    }
    kit::checkChoice(stateItems, int(zt));
}

void WxCxBookingTab::StateItemClick(int zt)
{
    if (!Cds_Hyyy->active() || Cds_Hyyy->IsEmpty()) {
        return;
    }
    // Read before QueryClick, which replaces the rows and with them the current one.
    const qint64 id = rows::integer(*Cds_Hyyy, u"id");
    // When the call fails, the list stays as it was and no success message appears.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Update_Hyyy_Zt(U_Public::Client_Database, U_Public::Result_Str, int(id), zt);
        })) {
        return;
    }
    QueryClick();
    // A booking can drop out of the list by its own change: with the filter on state 0 and the
    // booking set to 2, Locate finds nothing, yet the change has been made.
    Cds_Hyyy->Locate({u"id"_s}, {id});
    core::dialogs().inform(u"修改完成！"_s);
}

} // namespace repair
