// The booking screens offscreen through the real proxy on both backends: the booking rules with
// their fallback times and slot check, the second contents list opened from the other-settings
// panel, the booking list's filters, state menu and kept columns, and a member's booking made on
// the server's booking page (opened with the simulated platform's page code), found in the list and
// marked done.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "messaging/TF_Hyyy.h"
#include "messaging/TF_Hyyy_Yynr.h"
#include "messaging/TF_Hyyycx.h"
#include "messaging/booking_queries.h"
#include "messaging/messaging_screens.h"
#include "official_account_fixture.h"
#include "screenshot.h"
#include "settings/TF_Set_Other.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"
#include "test_server.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works the booking screens of the client on two server tables: Hyyy, whose row holds the booking
// rules, and Hyyyjl, which holds the bookings. SetUp puts both into a known state, so each test
// starts with empty times and contents, 30-minute slots and no bookings. The tests then click
// through the windows and read the tables back with value, or compare the list's own data set
// through plates. Tests that need the list call openMainWindow first, as the list opens as a tab.
class Bookings : public OfficialAccountClient
{
protected:
    void SetUp() override
    {
        OfficialAccountClient::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // before the server is used.
        if (IsSkipped()) {
            return;
        }
        rules(u"UPDATE Hyyy SET Hyyy_Yynr = '', Hyyy_swrq1 = '', Hyyy_swrq2 = '', Hyyy_xwrq1 = '', Hyyy_xwrq2 = '', "
              "Hyyy_sjd = 30, Hyyy_xzrs = 0"_s);
        exec({u"DELETE FROM Hyyyjl"_s});
    }
    // Hyyy is written only by its methods, so the test sets its starting row past the server.
    void rules(const QString &sql) { ASSERT_EQ(server->execInAccountSet(sql), u""_s); }
    QString value(const QString &sql)
    {
        ClientDataSet ds;
        // A failed query fails the test but still returns an empty text, the same as a query
        // without rows.
        EXPECT_TRUE(U_Public::Select_SQL(sql, ds)) << shownTexts();
        return ds.IsEmpty() ? QString() : ds.fieldAt(0).asString();
    }
    TF_Hyyycx *openList()
    {
        auto *screen = qobject_cast<TF_Hyyycx *>(screens::openTab(u"TF_Hyyycx"_s));
        // A function that returns a value cannot use ASSERT, so callers check the pointer
        // themselves before using it.
        EXPECT_NE(screen, nullptr) << shownTexts();
        return screen;
    }
    static QStringList plates(ClientDataSet &ds)
    {
        QStringList out;
        // The walk leaves the cursor at the end of the data set. A caller that needs a certain
        // booking has to move to it afterwards, with Locate or First.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            out << ds.FieldByName(u"cphm").asString() + u'/' + ds.FieldByName(u"ztsm").asString();
        }
        return out;
    }
    void openMainWindow()
    {
        form = std::make_unique<TForm1>();
        form->show();
        // Stopping both timers keeps their work from running in the middle of a test.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        // The main window goes before the session it works with is taken down.
        form.reset();
        LoggedInClient::TearDown();
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(Bookings, theRulesWindowFallsBackToTheUsualHoursAndRefusesSlotsBelowTenMinutes)
{
    TF_Hyyy window;
    test_support::screenshot(window, u"TF_Hyyy"_s);
    const QStringList shown{
        window.DateTimePicker1->time().toString(u"HH:mm"_s), window.DateTimePicker2->time().toString(u"HH:mm"_s),
        window.DateTimePicker3->time().toString(u"HH:mm"_s), window.DateTimePicker4->time().toString(u"HH:mm"_s)};
    // The stored times are empty here, so these four are the window's own defaults, while the 30
    // comes from the row.
    EXPECT_EQ(shown, (QStringList{u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s}));
    EXPECT_EQ(window.AdvEdit_sjd->text(), u"30"_s);

    window.Memo1->setPlainText(u"  保养\n洗车\n\n"_s);
    window.Button1->click();
    // Lines are trimmed, blank ones dropped and the rest joined with CR LF, so four lines of input
    // leave two.
    EXPECT_EQ(value(u"SELECT Hyyy_Yynr FROM Hyyy"_s), u"保养\r\n洗车"_s);

    window.DateTimePicker1->setTime(QTime(8, 30));
    window.AdvEdit_sjd->setText(u"9"_s);
    window.AdvEdit_xzrs->setText(u"3"_s);
    dialogs->clear();
    window.Button2->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"间隔时间段不能小于10分钟！"_s});
    // A refusal must leave the row alone: the slot length is still the 30 from SetUp, not 9.
    EXPECT_EQ(value(u"SELECT Hyyy_sjd FROM Hyyy"_s), u"30"_s);

    // Ten is the smallest length that is accepted, one above the refused value.
    window.AdvEdit_sjd->setText(u"10"_s);
    window.AdvEdit_xzrs->setText(u"0"_s);
    dialogs->clear();
    window.Button2->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"保存完成！"_s});
    // The afternoon's end was never edited, yet 18:00 is now stored: saving writes the shown
    // defaults too.
    EXPECT_EQ(value(u"SELECT Hyyy_swrq1 || ' ' || Hyyy_xwrq2 || ' ' || Hyyy_sjd || ' ' || Hyyy_xzrs FROM Hyyy"_s),
              u"08:30 18:00 10 0"_s);

    // a stored row reads back as stored, and one unreadable time brings back all four defaults
    TF_Hyyy again;
    EXPECT_EQ(again.DateTimePicker1->time(), QTime(8, 30));
    EXPECT_EQ(again.Memo1->toPlainText(), u"保养\n洗车"_s);
    // Only the afternoon's start is spoilt. The morning's start still holds 08:30 in the table but
    // comes up as 08:00.
    rules(u"UPDATE Hyyy SET Hyyy_xwrq1 = '下午'"_s);
    TF_Hyyy fallback;
    EXPECT_EQ(fallback.DateTimePicker1->time(), QTime(8, 0));
}

TEST_F(Bookings, theSecondContentsListOpensFromTheOtherSettingsPanel)
{
    TF_Set_Other panel;
    bool opened = false;
    // The handler has to be in place before the button is clicked, because it works the dialog
    // while that is open. The cast to a reference throws if some other dialog appears.
    dialogs->onDialog([&](QDialog &d) {
        auto &window = dynamic_cast<TF_Hyyy_Yynr &>(d);
        opened = true;
        test_support::screenshot(window, u"TF_Hyyy_Yynr"_s);
        EXPECT_TRUE(window.Memo1->toPlainText().isEmpty() || !window.Memo1->toPlainText().contains(u"喷漆"_s));
        window.Memo1->setPlainText(u"钣金\n 喷漆 \n钣金\n"_s);
        window.Button1->click();
        window.Button2->click();
    });
    ASSERT_NE(panel.button(u"预约内容"_s), nullptr);
    panel.button(u"预约内容"_s)->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialogs->texts().contains(u"保存完成！"_s)) << shownTexts();
    // Three lines were typed, but 钣金 stands there twice and is stored once.
    EXPECT_EQ(value(u"SELECT count(*) FROM Hyyy_Yynr"_s), u"2"_s);
    TF_Hyyy_Yynr reopened;
    EXPECT_EQ(reopened.Memo1->toPlainText().split(u'\n').size(), 2);
}

TEST_F(Bookings, theListFiltersByDayStateAndPlateAndAStateChangeKeepsTheBooking)
{
    // tomorrow's bookings: the server's sweep would expire today's past ones during the test
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString day = tomorrow.toString(u"yyyy-MM-dd"_s);
    exec({u"INSERT INTO Hyyyjl (cphm, lxdh, zt, yynr, yyrq1, yyrqbz, bz) VALUES "
          "('粤A10001', '1391', 0, '保养', '%1 09:00:00', '%1 09:00-09:30', ''), "
          "('粤A10002', '1392', 2, '洗车', '%1 10:00:00', '%1 10:00-10:30', '改天'), "
          "('粤B20003', '1393', 0, '维修', '%1 14:00:00', '%1 14:00-14:30', ''), "
          "('粤A10004', '1394', 0, '保养', '2020-01-01 09:00:00', '2020-01-01 09:00-09:30', '')"_s.arg(day)});
    openMainWindow();
    TF_Hyyycx *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(list->DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(list->AdvComboBox1->currentText(), u"所有状态"_s);
    // Both dates start at today, so tomorrow's three bookings are out of range, and so is the one
    // from 2020.
    list->BitBtn1->click();
    EXPECT_TRUE(list->CDS_Hyyy.IsEmpty());
    list->DateTimePicker2->setDate(tomorrow);
    list->BitBtn1->click();
    EXPECT_EQ(plates(list->CDS_Hyyy), (QStringList{u"粤A10001/已预约"_s, u"粤A10002/已取消"_s, u"粤B20003/已预约"_s}));
    test_support::screenshot(*list, u"TF_Hyyycx"_s);

    // Setting the index in code does not emit activated, so the test emits it itself. Entry 0
    // stands for all states and the others are one above the stored zt: entry 3 finds zt 2.
    list->AdvComboBox1->setCurrentIndex(3);
    list->AdvComboBox1->activated(3); // chosen by the operator: the query runs
    EXPECT_EQ(plates(list->CDS_Hyyy), QStringList{u"粤A10002/已取消"_s});
    list->AdvComboBox1->setCurrentIndex(0);
    // The blanks around the text are ignored, and B2 is found inside 粤B20003, not just at its
    // start.
    list->AdvEdit1->setText(u" B2 "_s);
    list->BitBtn1->click();
    EXPECT_EQ(plates(list->CDS_Hyyy), QStringList{u"粤B20003/已预约"_s});
    // A percent sign is searched for as a plain character. Taken as a wildcard it would list all
    // three bookings.
    list->AdvEdit1->setText(u"%"_s);
    list->BitBtn1->click();
    EXPECT_TRUE(list->CDS_Hyyy.IsEmpty());

    // the menu ticks the current booking's state; choosing another sets it and keeps the booking
    list->AdvEdit1->clear();
    list->BitBtn1->click();
    ASSERT_TRUE(list->CDS_Hyyy.Locate({u"cphm"_s}, {u"粤A10002"_s}));
    list->PopupMenu1Popup();
    // Unlike the filter's entries, the menu items are numbered as zt itself, so the cancelled
    // booking ticks item 2.
    EXPECT_TRUE(list->stateItems[2]->isChecked());
    EXPECT_FALSE(list->stateItems[0]->isChecked());
    dialogs->clear();
    list->stateItems[1]->trigger();
    EXPECT_EQ(dialogs->texts(), QStringList{u"修改完成！"_s});
    EXPECT_EQ(list->CDS_Hyyy.FieldByName(u"cphm").asString(), u"粤A10002"_s);
    EXPECT_EQ(list->CDS_Hyyy.FieldByName(u"ztsm").asString(), u"已完工"_s);
    // RecNo counts from one and grid rows from zero; the grid's selection has to follow the data
    // set after the change.
    EXPECT_EQ(list->DBGridEh1->currentIndex().row(), list->CDS_Hyyy.RecNo() - 1);
    EXPECT_EQ(value(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤A10002'"_s), u"1"_s);

    // a hidden column stays hidden when the screen is opened again
    const int remark = list->DBGridEh1->columnIndex(u"bz");
    list->DBGridEh1->setColumnVisible(remark, false);
    list->close();
    TF_Hyyycx *again = openList();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->DBGridEh1->columnVisible(again->DBGridEh1->columnIndex(u"bz")));
    // The column choice outlives the screen, so it is put back for whoever opens the list next.
    again->DBGridEh1->setColumnVisible(remark, true);
    again->close();
}

TEST_F(Bookings, aMembersBookingOnThePageIsListedAndMarkedDone)
{
    rules(u"UPDATE Hyyy SET Hyyy_Yynr = '保养\r\n洗车', Hyyy_xzrs = 1"_s);
    switchOn();
    exec({u"UPDATE WeChat SET WeChat_CompanyName = '好车行'"_s});
    // The member's side talks to the server's port directly, as a browser would, and not through
    // the client.
    httplib::Client browser("127.0.0.1", server->port());
    const std::string pagePath = "/official-account/" + std::string(TestServer::accountSet) + "/booking";
    const httplib::Result page = browser.Get(pagePath + "?code=" + platform().pageCode(u"o-e2e"_s).toStdString());
    ASSERT_TRUE(page);
    const QString html = QString::fromStdString(page->body);
    // A slot tomorrow cannot have passed already, whatever time of day the test runs.
    const QDateTime slot(QDate::currentDate().addDays(1), QTime(9, 0));
    const QString slotText = slot.toString(u"yyyy-MM-dd HH:mm"_s);
    ASSERT_TRUE(html.contains(slotText)) << page->body;
    // The page hands out this value in a form field, and the booking has to send it back.
    const QString pass = QRegularExpression(u"name=\"pass\" value=\"([^\"]+)\""_s).match(html).captured(1);
    ASSERT_FALSE(pass.isEmpty()) << page->body;
    // All four values go in with one call to arg. Chained calls could take an escape such as %27
    // inside an encoded value for a placeholder.
    const QString form = u"pass=%1&cphm=%2&lxdh=13700000000&yynr=%3&yyrq=%4&bz="_s.arg(
        QString::fromLatin1(QUrl::toPercentEncoding(pass)), QString::fromLatin1(QUrl::toPercentEncoding(u"粤E77777"_s)),
        QString::fromLatin1(QUrl::toPercentEncoding(u"洗车"_s)),
        QString::fromLatin1(QUrl::toPercentEncoding(slotText)));
    const httplib::Result booked = browser.Post(pagePath, form.toStdString(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(booked);
    EXPECT_TRUE(QString::fromStdString(booked->body).contains(u"预约成功"_s)) << booked->body;

    openMainWindow();
    TF_Hyyycx *list = openList();
    ASSERT_NE(list, nullptr);
    list->DateTimePicker2->setDate(slot.date());
    list->AdvComboBox1->setCurrentIndex(1);
    list->AdvComboBox1->activated(1);
    ASSERT_EQ(plates(list->CDS_Hyyy), QStringList{u"粤E77777/已预约"_s});
    // The end of the slot is its start plus the 30 minutes set in SetUp: 09:00 gives 09:00-09:30.
    EXPECT_EQ(list->CDS_Hyyy.FieldByName(u"yyrqbz").asString(), slotText + u"-09:30"_s);
    // plates has just run to the end, so the cursor goes back to the booking before its state is
    // changed.
    list->CDS_Hyyy.First();
    list->stateItems[1]->trigger();
    EXPECT_EQ(value(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E77777'"_s), u"1"_s);
    // the list still shows "已预约" only, so the done booking has left it
    EXPECT_TRUE(list->CDS_Hyyy.IsEmpty());
    list->AdvComboBox1->setCurrentIndex(2);
    list->AdvComboBox1->activated(2);
    EXPECT_EQ(plates(list->CDS_Hyyy), QStringList{u"粤E77777/已完工"_s});
}

} // namespace
