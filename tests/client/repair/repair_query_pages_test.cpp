// The repair query's staff, vehicle and booking pages offscreen through the real proxy, in a small
// host with the three pages as tabs, on the workshop of the fixture.
#include "base/U_Public.h"
#include "grid_clicks.h"
#include "grids/data_grid.h"
#include "grids/grid_footer.h"
#include "repair/wx_cx_booking_tab.h"
#include "repair/wx_cx_staff_tab.h"
#include "repair/wx_cx_vehicle_tab.h"
#include "repair_query_pages_fixture.h"
#include "screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The three pages as the workbench holds them.
struct PagesHost
{
    // The pages are made by the member initialisers below, and addTab hands them over to tabs, so
    // the raw pointers need no delete and stay valid as long as the host.
    PagesHost()
    {
        tabs.setObjectName(u"PageControl1"_s);
        tabs.addTab(staff, staff->windowTitle());
        tabs.addTab(vehicles, vehicles->windowTitle());
        tabs.addTab(bookings, bookings->windowTitle());
        tabs.resize(1366, 768);
        tabs.show();
    }
    // Brings a page to the front and lets the pending show and layout events run, so that later
    // clicks on grid cells meet a laid-out grid.
    void show(repair::WxCxTab *page)
    {
        tabs.setCurrentWidget(page);
        QCoreApplication::processEvents();
    }

    QTabWidget tabs;
    repair::WxCxStaffTab *staff = new repair::WxCxStaffTab;
    repair::WxCxVehicleTab *vehicles = new repair::WxCxVehicleTab;
    repair::WxCxBookingTab *bookings = new repair::WxCxBookingTab;
};

// Reads the footer as formatted text instead of a number, which is why a count is compared with
// "4" and an amount with "330.00".
QString footer(grids::DataGrid *grid, const QString &field)
{
    return grid->footer()->text(grid->columnIndex(field));
}

// Qt emits activated for a choice by the user but not for setCurrentIndex, so it is emitted by
// hand to run what the page does on a choice. It also fires when the entry is already the current
// one.
void choose(QComboBox *list, const QString &item)
{
    list->setCurrentIndex(list->findText(item));
    emit list->activated(list->currentIndex());
}

void setRange(repair::WxCxTab &page, QDate from, QDate to)
{
    page.fromDate()->setDate(from);
    page.toDate()->setDate(to);
}

} // namespace

TEST_F(RepairQueryPages, eachPageStartsOnItsOwnRangeAndFirstEntries)
{
    PagesHost host;
    const QDate today = QDate::currentDate();
    for (repair::WxCxTab *page :
         {static_cast<repair::WxCxTab *>(host.staff), static_cast<repair::WxCxTab *>(host.vehicles)}) {
        EXPECT_EQ(page->fromDate()->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(page->toDate()->date(), today);
        EXPECT_EQ(page->morePresetsButton()->text(), u"更多查询"_s);
    }
    EXPECT_EQ(host.bookings->fromDate()->date(), today);
    EXPECT_EQ(host.bookings->toDate()->date(), today);
    EXPECT_EQ(host.staff->AdvComboBox_Ygmc->currentText(), u"所有员工"_s);
    // An index of at least 1 means the name is listed behind another entry; a missing name gives
    // -1 and fails too.
    EXPECT_GE(host.staff->AdvComboBox_Ygmc->findText(u"陈刚"_s), 1);
    EXPECT_EQ(host.vehicles->AdvComboBox_Wxzt->currentText(), u"所有车辆"_s);
    EXPECT_EQ(host.bookings->AdvComboBox_Yyzt->currentText(), u"所有状态"_s);
    // Nothing is read before the first query.
    EXPECT_FALSE(host.staff->CDS_Ygtc->active());
    EXPECT_FALSE(host.vehicles->CDS_CarZT->active());
    EXPECT_FALSE(host.bookings->Cds_Hyyy->active());
    EXPECT_EQ(host.staff->mainGrid(), host.staff->DBGridEh_Ygtc);
    EXPECT_EQ(host.vehicles->gridsWithServiceLineMenu(), QList<grids::DataGrid *>{host.vehicles->DBGridEh_CarZT});
    EXPECT_EQ(host.staff->gridsWithServiceLineMenu(), QList<grids::DataGrid *>{host.staff->DBGridEh_YgtcMx});
}

TEST_F(RepairQueryPages, theStaffFootersAreTheRealTotalsOfTheLines)
{
    PagesHost host;
    host.show(host.staff);
    repair::WxCxStaffTab &page = *host.staff;
    setRange(page, december1, december16);
    QTest::mouseClick(page.BitBtn_Ygtc, Qt::LeftButton);
    ASSERT_EQ(page.CDS_Ygtc->RecordCount(), 3) << shownTexts();
    // The shares are 5/6, 17/6 and 1/3, which make exactly 4; added up from two decimals, 0.83 +
    // 2.83 + 0.33, they would give 3.99. The amounts are 60 + 240 + 30 = 330 and the commissions
    // 15 + 21 + 3 = 39.
    EXPECT_EQ(footer(page.DBGridEh_Ygtc, u"cs"_s), u"4"_s);
    EXPECT_EQ(footer(page.DBGridEh_Ygtc, u"zje"_s), u"330.00"_s);
    EXPECT_EQ(footer(page.DBGridEh_Ygtc, u"tcje"_s), u"39.00"_s);

    // The lines of the mechanic clicked, whose footers are that mechanic's row.
    ASSERT_TRUE(page.CDS_Ygtc->Locate({u"ygmc"_s}, {u"王工"_s}));
    // RecNo counts from 1 and the grid's rows from 0. The row is looked up by name, so the test
    // does not depend on how a backend sorts the names.
    const int row = page.CDS_Ygtc->RecNo() - 1;
    test_support::clickCell(*page.DBGridEh_Ygtc, row, u"维修员工"_s);
    // One line is shared by three, one by two and one is held alone: 90/3 + 60/2 + 180 = 240, with
    // commissions of 3 + 8 + 10 = 21.
    EXPECT_EQ(page.CDS_YgtcMx->RecordCount(), 3);
    EXPECT_EQ(footer(page.DBGridEh_YgtcMx, u"ze"_s), u"240.00"_s);
    EXPECT_EQ(footer(page.DBGridEh_YgtcMx, u"tcje"_s), u"21.00"_s);
    test_support::screenshot(host.tabs, u"wx_cx_staff"_s);

    // The staff filter reruns the query by itself.
    choose(page.AdvComboBox_Ygmc, u"陈刚"_s);
    EXPECT_EQ(cellsOf(*page.CDS_Ygtc, {u"ygmc"_s, u"zje#"_s}), QStringList{u"陈刚 30.00"_s});

    // With no summary row the lines close.
    setRange(page, QDate(2020, 1, 1), QDate(2020, 1, 31));
    QTest::mouseClick(page.BitBtn_Ygtc, Qt::LeftButton);
    EXPECT_TRUE(page.CDS_Ygtc->IsEmpty());
    page.LoadCommissionLines();
    EXPECT_FALSE(page.CDS_YgtcMx->active());
}

TEST_F(RepairQueryPages, theStaffMenuOffersItsEntriesWithTheBillsGreyedAndTheItemsHidden)
{
    PagesHost host;
    QStringList entries;
    for (QAction *a : host.staff->PopupMenu_Ygtc->actions()) {
        // Hidden is tested before disabled so that an entry gets one mark at most. The parentheses
        // are needed because + binds tighter than the conditional operator.
        entries << a->text() + (!a->isVisible() ? u" (hidden)"_s : a->isEnabled() ? u""_s : u" (disabled)"_s);
    }
    EXPECT_EQ(entries, (QStringList{u"设置显示列"_s, u"导    出"_s, u"打    印"_s, u"查看单据 (disabled)"_s,
                                    u"查看该员工的维修项目 (hidden)"_s}));
}

TEST_F(RepairQueryPages, theVehicleDetailFollowsTheClickedVehicle)
{
    PagesHost host;
    host.show(host.vehicles);
    repair::WxCxVehicleTab &page = *host.vehicles;
    setRange(page, december1, december16);
    QTest::mouseClick(page.BitBtn_CarZT, Qt::LeftButton);
    // The clicks below go by row number, so the order of the three vehicles is asserted first: row
    // 1 is the one in work, row 2 the waiting one.
    ASSERT_EQ(cellsOf(*page.CDS_CarZT, {u"CarNO"_s, u"wxzt"_s}),
              (QStringList{u"粤B111 维修完成"_s, u"粤C333 正在维修"_s, u"粤D444 等待维修"_s}))
        << shownTexts();
    // The query shows the first vehicle's work: the lines of its bill only.
    EXPECT_EQ(cellsOf(*page.Cds_Clzt_Fw, {u"zje#"_s}), (QStringList{u"50.00"_s, u"180.00"_s, u"60.00"_s}));
    EXPECT_EQ(footer(page.DBGridEh_Clzt_Fw, u"zje"_s), u"290.00"_s);

    test_support::clickCell(*page.DBGridEh_CarZT, 1, u"车牌号码"_s);
    EXPECT_EQ(cellsOf(*page.Cds_Clzt_Fw, {u"r_name"_s}), (QStringList{u"项目R2"_s, u"项目R1"_s}));
    EXPECT_EQ(cellsOf(*page.Cds_Clzt_Pj, {u"P_Name"_s, u"sl#"_s}), QStringList{u"机油滤芯 2.00"_s});
    page.PageControl_Clzt->setCurrentIndex(1);
    test_support::screenshot(host.tabs, u"wx_cx_vehicles"_s);

    test_support::clickCell(*page.DBGridEh_CarZT, 2, u"车牌号码"_s);
    EXPECT_EQ(cellsOf(*page.Cds_Clzt_Fw, {u"r_name"_s, u"zje#"_s}), QStringList{u"项目R1 45.00"_s});

    // The state list and Enter in the plate box run the query.
    choose(page.AdvComboBox_Wxzt, u"维修完成"_s);
    EXPECT_EQ(cellsOf(*page.CDS_CarZT, {u"CarNO"_s}), QStringList{u"粤B111"_s});
    // The state and plate filters apply together, and the vehicle searched next is a waiting one,
    // so the state has to go back to all vehicles first.
    choose(page.AdvComboBox_Wxzt, u"所有车辆"_s);
    page.AdvEdit_Cphm->setText(u"D4"_s);
    QTest::keyClick(page.AdvEdit_Cphm, Qt::Key_Return);
    EXPECT_EQ(cellsOf(*page.CDS_CarZT, {u"CarNO"_s}), QStringList{u"粤D444"_s});

    // No vehicle: both details close.
    page.AdvEdit_Cphm->setText(u"粤Z"_s);
    QTest::keyClick(page.AdvEdit_Cphm, Qt::Key_Return);
    EXPECT_TRUE(page.CDS_CarZT->IsEmpty());
    EXPECT_FALSE(page.Cds_Clzt_Fw->active());
    EXPECT_FALSE(page.Cds_Clzt_Pj->active());
}

TEST_F(RepairQueryPages, bookingsAreFilteredByStateAndPlate)
{
    PagesHost host;
    repair::WxCxBookingTab &page = *host.bookings;
    const struct Case
    {
        const char *name;
        QString state, plate;
        QStringList plates;
    } cases[] = {
        {"the day's bookings", u"所有状态"_s, {}, {u"粤B111"_s, u"粤B50%"_s, u"粤C333"_s, u"粤D444"_s}},
        {"booked", u"已预约"_s, {}, {u"粤B111"_s, u"粤C333"_s}},
        {"cancelled", u"已取消"_s, {}, {u"粤D444"_s}},
        {"expired", u"已过期"_s, {}, {}},
        {"a part of the plate, trimmed", u"所有状态"_s, u" B1 "_s, {u"粤B111"_s}},
        {"a wildcard is a character", u"所有状态"_s, u"%"_s, {u"粤B50%"_s}},
        {"both", u"已预约"_s, u"粤B"_s, {u"粤B111"_s}},
    };
    // The plate is filled in before the state because choose already runs the query. Each case
    // sets both boxes, so nothing is carried over. In the last case the plate part alone fits two
    // bookings, and the state leaves the booked one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        page.AdvEdit_Yycphm->setText(c.plate);
        choose(page.AdvComboBox_Yyzt, c.state);
        EXPECT_EQ(cellsOf(*page.Cds_Hyyy, {u"cphm"_s}), c.plates) << shownTexts();
    }
}

TEST_F(RepairQueryPages, aBookingsStateIsSetFromTheMenuAndTheRowKeepsItsPlace)
{
    PagesHost host;
    host.show(host.bookings);
    repair::WxCxBookingTab &page = *host.bookings;
    QTest::mouseClick(page.BitBtn_Hyyy, Qt::LeftButton);
    ASSERT_EQ(page.Cds_Hyyy->RecordCount(), 4) << shownTexts();
    // Joins every ticked entry, so a second tick left on would show up in the comparison.
    const auto ticked = [&page] {
        QStringList on;
        for (QAction *item : page.stateItems) {
            if (item->isChecked()) {
                on << item->text();
            }
        }
        return on.join(u',');
    };
    test_support::clickCell(*page.DBGridEh_Hyyy, 2, u"车牌号码"_s);
    // The signal stands in for opening the menu; the ticks are brought in line with the current
    // row at that moment.
    emit page.PopupMenu_Hyyy->aboutToShow();
    EXPECT_EQ(ticked(), u"已预约"_s);

    // The entry's index is the state written: entry 3 stores 3. The list shows the new text
    // without another click on the query button, and grid row 2, counted from 0, is still record
    // 3, counted from 1.
    page.stateItems[3]->trigger();
    EXPECT_EQ(column(u"SELECT zt FROM Hyyyjl WHERE id = "_s + bookingIds[2]), u"3"_s);
    EXPECT_EQ(page.Cds_Hyyy->RecNo(), 3);
    EXPECT_EQ(page.Cds_Hyyy->FieldByName(u"ztsm").value().toString(), u"已过期"_s);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().kind, u"inform"_s);
    EXPECT_EQ(dialogs->shown.back().text, u"修改完成！"_s);
    emit page.PopupMenu_Hyyy->aboutToShow();
    EXPECT_EQ(ticked(), u"已过期"_s);
    test_support::screenshot(host.tabs, u"wx_cx_bookings"_s);

    // A refused change shows the server's text and leaves the list as it was.
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM Hyyyjl WHERE id = "_s + bookingIds[1]), QString());
    test_support::clickCell(*page.DBGridEh_Hyyy, 1, u"车牌号码"_s);
    dialogs->clear();
    page.stateItems[2]->trigger();
    EXPECT_EQ(dialogs->texts(), QStringList{u"服务器返回提示！该预约记录不存在！"_s});
    // Four records, the deleted one among them: a refused change does not read the list again.
    EXPECT_EQ(page.Cds_Hyyy->RecordCount(), 4);
    EXPECT_EQ(page.Cds_Hyyy->RecNo(), 2);

    // With no row the ticks stay and the entries do nothing.
    page.fromDate()->setDate(QDate(2020, 1, 1));
    page.toDate()->setDate(QDate(2020, 1, 1));
    QTest::mouseClick(page.BitBtn_Hyyy, Qt::LeftButton);
    ASSERT_TRUE(page.Cds_Hyyy->IsEmpty());
    dialogs->clear();
    const QString before = ticked();
    emit page.PopupMenu_Hyyy->aboutToShow();
    EXPECT_EQ(ticked(), before);
    page.stateItems[0]->trigger();
    EXPECT_TRUE(dialogs->shown.empty());
    // The 3 is the booking set above; the last trigger, made without a current row, has written
    // nothing.
    EXPECT_EQ(column(u"SELECT zt FROM Hyyyjl ORDER BY id"_s), u"0|3|2|0"_s);
}
