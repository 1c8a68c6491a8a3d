// "会员消费", the member counter, offscreen through the real proxy on both backends: the member
// search by card and text, the pages' lists, a package use saved as a bill of 0, the void of a
// bill putting stock, card, packages, points and accounts back, the reminders across the new year,
// the remark save's refusal, and the rights of the buttons. The checkout and its package-use
// dialogs are stand-ins.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "lookups/U_Public_settings.h"
#include "member_consumption/TF_Consumption_Hyxf.h"
#include "member_consumption/member_consumption_screens.h"
#include "member_counter/TF_Hyxf.h"
#include "member_counter/checkout_link.h"
#include "member_counter/counter_queries.h"
#include "member_counter/member_counter_screens.h"
#include "member_counter/member_links.h"
#include "member_money/TF_Member_Money_HK.h"
#include "member_money/TF_xfsf.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_money_screens.h"
#include "member_money/member_packages.h"
#include "member_money/stored_value_packets.h"
#include "messaging/U_Record_sms.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print_member.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_Mr.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <card_reader/fake_card_reader.h>
#include <gtest/gtest.h>
#include <raw_printer/gbk.h>
#include <raw_printer/memory_spooler.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the member counter screen against a real server, from the search for a member to the
// voiding of a bill. SetUp fills the account set with three members and some cars and packages,
// and a test then calls the screen's click methods and reads its datasets, labels and tables.
// Neighbouring windows are reached through entries such as openCheckout, where a test can install
// a lambda that records the request and returns an answer. Settings in U_Public are shared between
// tests, so the fixture saves and restores them; replies are queued before the click that asks.
const QString card = u"80001"_s;

// Starts a test from the same rows and puts back the shared state it changed. topUp and stockUp go
// through server calls, so the books stay in step with the balances, while exec writes rows
// straight to the tables for cases where the lists matter and not the books.
class MemberCounter : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_counter::registerScreens();
    }
    // If the base class has skipped the test, no rows are written. The deletes come before the
    // inserts so that the fixed ids can be used again in the next test.
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Settlement.dqje goes back to S_Money, so takings of an earlier test do not count in the
        // sums taken below. RepairBasic, PartBasic and PersonnelBasic lose only the ids inserted
        // here. Member 80002 has M_State 1, which the screen shows as disabled, and 80001 has two
        // cars.
        exec(
            {u"DELETE FROM Member_Package"_s, u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s,
             u"DELETE FROM Member_Consumption"_s, u"DELETE FROM TempSave_Consumption"_s, u"DELETE FROM M_Money"_s,
             u"DELETE FROM M_Integral"_s, u"UPDATE Settlement SET dqje = S_Money"_s, u"DELETE FROM ygtcjl"_s,
             u"DELETE FROM C_CarBasic"_s, u"DELETE FROM Member"_s,
             u"DELETE FROM RepairBasic WHERE R_ID IN ('W01', 'W02')"_s, u"DELETE FROM PartBasic WHERE P_ID = 'C01'"_s,
             u"DELETE FROM PersonnelBasic WHERE Personnel_id = 'Y901'"_s,
             u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES ('Y901', '王建国', '总店')"_s,
             u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_Money, M_State, M_Tel, M_CarNo, "
             "M_Integral, M_Consume, Member_YS, Member_SS, Member_YH, M_Bz) VALUES "
             "('80001', '赵敏', 'ZM', '普通会员', 0, 0, '13700137001', '粤B11111', 0, 0, 0, 0, 0, ''), "
             "('80002', '赵雅芝', 'ZYZ', '普通会员', 0, 1, '13700137002', '粤B22222', 0, 0, 0, 0, 0, ''), "
             "('80003', '周芷若', 'ZZR', '普通会员', 0, 0, '13700137003', '粤B33333', 0, 0, 0, 0, 0, '')"_s,
             u"INSERT INTO C_CarBasic (C_CarNO, M_ID, CarType, EngineNO, InsuranceDate) VALUES "
             "('粤B11111', '80001', '轿车', 'E1', ''), ('粤B11112', '80001', 'SUV', 'E2', '')"_s,
             u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('W01', '精致洗车', 40), "
             "('W02', '全车打蜡', 120)"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice, P_Unit) VALUES ('C01', '机油', 25, '桶')"_s});
        // Five washes bought today that never expire, and three waxes that ended long ago.
        exec({u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_zq, bz, "
              "Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Member_Package_Jzrq, Package_Used, Package_TFCS) "
              "VALUES "
              "('80001', 'W01', 5, 30, 5, 0, '', 0, 0, "_s +
              sql::quoted(QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s)) +
              u", '', 0, 0), ('80001', 'W02', 3, 100, 3, 0, '', 0, 10, '2000-01-01 08:00:00', "
              "'2000-01-11 08:00:00', 0, 0)"_s});
        // Kept so that TearDown can put them back. Tests that play a clerk also use m_rights and
        // m_name to return to the first user halfway.
        m_name = U_Public::U_Name;
        m_rights = U_Public::Qx;
        m_mode = {U_Public::UseID, U_Public::FuzzySelect, U_Public::CreditCard};
        m_fields = U_Public::SelectTJ;
        m_database = U_Public::Client_Database;
    }
    // Runs after a failed assertion too, so a test may stop in the middle of a changed setting.
    void TearDown() override
    {
        U_Public::U_Name = m_name;
        U_Public::Qx = m_rights;
        std::tie(U_Public::UseID, U_Public::FuzzySelect, U_Public::CreditCard) = m_mode;
        U_Public::SelectTJ = m_fields;
        U_Public::Client_Database = m_database;
        member_counter::useServicePackage.install({});
        member_counter::useProductPackage.install({});
        member_counter::openCheckout.install({});
        LoggedInClient::TearDown();
    }
    // Gives -1 when the query fails or finds no row, so a check for 0 cannot pass just because
    // nothing came back.
    double number(const QString &sql)
    {
        const std::optional<QStringList> v = query::firstColumn(sql);
        return v && !v->isEmpty() ? v->first().toDouble() : -1;
    }
    // Walks the dataset and joins one field, which checks the number of rows, their order and
    // their values in one comparison. The cursor ends up at the end, so callers move it again
    // before they choose a row.
    static QString column(ClientDataSet &rows, const QString &field)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(field).asString();
        }
        return list.join(u'|');
    }
    // Types into the search field and presses the search button, the way a user does. One match is
    // shown at once, while several go through the picker.
    void showMember(TF_Hyxf &screen, const QString &text)
    {
        screen.AdvEdit1->setText(text);
        screen.SpeedButton2Click();
    }
    // Loads the card with one cash payment through the server: received and cash are the same
    // amount, on the account 现金. The balance and the account move together, which booksCheck needs
    // later. A failed ASSERT ends only this helper, not the calling test.
    void topUp(int amount)
    {
        member_money::StoredValuePayment p;
        p.card = card;
        p.received = Currency::fromInteger(amount);
        p.account = u"现金"_s;
        p.cash = p.received;
        const VariantValue packet =
            member_money::storedValuePacket(p, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
        const VariantValue staff = member_money::commissionPacket({});
        QString number;
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.hyxx_hycz(U_Public::Client_Database, U_Public::Result_Str, number, packet, staff);
        })) << shownTexts();
    }
    // Enters stock of C01 in 总仓库 through the server. The values are set by column number, so they
    // must keep the order of the field list; column 2 is Part_CB and column 3 Part_Sl.
    void stockUp(double quantity)
    {
        DataPacket p({{u"W_Name"_s, FieldType::String, 50},
                      {u"P_id"_s, FieldType::String, 50},
                      {u"Part_CB"_s, FieldType::Float},
                      {u"Part_Sl"_s, FieldType::Float},
                      {u"u_name"_s, FieldType::String, 50},
                      {u"P_unit"_s, FieldType::String, 50},
                      {u"P_tm"_s, FieldType::String, 50},
                      {u"Chain_ID"_s, FieldType::String, 50},
                      {u"Useful_Life"_s, FieldType::String, 50}});
        const int r = p.appendRow();
        p.setText(r, 0, u"总仓库"_s);
        p.setText(r, 1, u"C01"_s);
        p.setNumber(r, 2, 10);
        p.setNumber(r, 3, quantity);
        p.setText(r, 4, u"admin"_s);
        p.setText(r, 5, u"桶"_s);
        p.setText(r, 6, QString());
        p.setText(r, 7, U_Public::Chain_ID);
        p.setText(r, 8, QString());
        const VariantValue v = p;
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Spxx_Qcjz(U_Public::Client_Database, U_Public::Result_Str, v);
        })) << shownTexts();
    }
    // A clerk with every right but `missing` (group, position).
    void actAsClerkWithout(int group, int position)
    {
        U_Public::U_Name = u"clerk"_s;
        // Index 0 is left alone: the groups that the tests name start at 1.
        for (int g = 1; g < int(U_Public::Qx.size()); ++g) {
            U_Public::Qx[g] = QString(40, u'1');
        }
        if (group > 0) {
            // Positions count from 1 and the string from 0, so position 6 clears index 5. Passing
            // group 0 skips this and leaves the clerk with the rights granted above.
            U_Public::Qx[group][position - 1] = u'0';
        }
    }
    // The wash line of the package page made current.
    static void chooseWash(TF_Hyxf &screen) { ASSERT_TRUE(screen.CDS_Tcxx_Xf.Locate({u"S_ID"_s}, {u"W01"_s})); }

    // The state found by SetUp, for TearDown to restore. The flags UseID, FuzzySelect and
    // CreditCard travel as one tuple so that std::tie can put them back in a single assignment, in
    // the same order.
    QString m_name;
    decltype(U_Public::Qx) m_rights;
    std::tuple<bool, bool, bool> m_mode;
    QString m_fields;
    QString m_database;
};

// Runs the generated condition on the database instead of comparing SQL text, so a case passes
// only when the right members come back. The flags and the column mask arrive in SearchMode, so no
// global setting has to be changed here.
TEST_F(MemberCounter, theSearchFindsByTheParametersColumnsAndKeepsTextItDoesNotFind)
{
    struct Case
    {
        const char *name;
        bool exactOnly;
        bool cardOnly;
        QString fields;
        QString text;
        QString found; // card numbers, "|"-joined
    };
    // The mask has one digit per column: 0001000 leaves the phone alone, and a mask of zeros
    // behaves like an empty one. 137003 is found inside 13700137003. With exactOnly, 8000 finds
    // nobody although all three cards begin with it.
    const Case cases[] = {
        {"default columns, a name part", false, false, u""_s, u"赵"_s, u"80001|80002"_s},
        {"default columns, a plate", false, false, u""_s, u"B333"_s, u"80003"_s},
        {"all flags off falls back to the default", false, false, u"0000000"_s, u"ZZR"_s, u"80003"_s},
        {"phone only", false, false, u"0001000"_s, u"137003"_s, u"80003"_s},
        {"phone only does not search names", false, false, u"0001000"_s, u"赵"_s, u""_s},
        {"fuzzy forbidden wants the whole card", true, false, u""_s, u"8000"_s, u""_s},
        {"card-only mode, the whole card", false, true, u""_s, u"80003"_s, u"80003"_s},
        {"a quote stays text", false, false, u""_s, u"赵' OR '1'='1"_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet rows;
        // The first flag stays false here; its effect on the prompt is checked below.
        const member_counter::SearchMode mode{false, c.exactOnly, c.cardOnly, c.fields};
        // ORDER BY is added because the joined result is compared as one text.
        ASSERT_TRUE(U_Public::Select_SQL(
            member_counter::membersSql(member_counter::memberSearchCondition(c.text, mode)) + u" ORDER BY M_ID"_s,
            rows))
            << shownTexts();
        EXPECT_EQ(column(rows, u"M_ID"_s), c.found);
    }

    // The digits are the first three SearchMode flags. 110 against 100 shows the second flag
    // turning the request to swipe into one to type, and 011 shows the third flag winning over the
    // second.
    const QString prompts[][2] = {{u"000"_s, u"请输入会员卡号或姓名(F12)："_s},
                                  {u"100"_s, u"请刷会员卡(F12)："_s},
                                  {u"110"_s, u"请输入会员卡号(F12)："_s},
                                  {u"011"_s, u"请刷会员卡(F12)："_s}};
    for (const auto &p : prompts) {
        const member_counter::SearchMode mode{p[0][0] == u'1', p[0][1] == u'1', p[0][2] == u'1', {}};
        EXPECT_EQ(member_counter::searchPrompt(mode), p[1]) << p[0].toStdString();
    }
}

// Opens the counter from the shell's hub rather than building it, then searches with one hit, with
// none and with several. The steps share one screen, so what the last search showed is the
// starting point of the next.
TEST_F(MemberCounter, aCardFromTheHubShowsTheMemberAndSeveralFoundGoThroughThePicker)
{
    TForm1 form;
    form.show();
    // Both timers are stopped so that nothing they start can add to the recorded dialogs and
    // texts.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    form.F_Mr1->AdvShapeButton1Click();
    // The hub creates the screen inside the tab control, so the test looks it up there. Without it
    // the rest would use a null pointer, hence the ASSERT.
    auto *screen = form.AdvPageControl1->findChild<TF_Hyxf *>();
    ASSERT_NE(screen, nullptr) << shownTexts();

    showMember(*screen, card);
    EXPECT_EQ(screen->Label2->text(), card);
    EXPECT_EQ(screen->Label4->text(), u"赵敏"_s);
    EXPECT_EQ(screen->Label16->text(), u"可用"_s);
    EXPECT_EQ(screen->Label12->text(), u"0.00元"_s);
    EXPECT_EQ(screen->AdvComboBox2->count(), 2);
    EXPECT_EQ(screen->Label29->text(), u"轿车"_s);
    // Label29 follows the chosen car: index 0 is the 轿车 and index 1 the SUV of the same member.
    screen->AdvComboBox2->setCurrentIndex(1);
    EXPECT_EQ(screen->Label29->text(), u"SUV"_s);
    // A hit empties the search field for the next card, while a miss, tried further down, keeps
    // the text for correction.
    EXPECT_TRUE(screen->AdvEdit1->text().isEmpty());
    // isHidden() asks for the button's own state and does not depend on its parents being shown.
    EXPECT_TRUE(screen->SpeedButton11->isHidden());

    dialogs->clear();
    showMember(*screen, u"没有这个人"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{u"没有查询到会员信息，请重新输入！"_s});
    EXPECT_EQ(screen->AdvEdit1->text(), u"没有这个人"_s);
    // A search without a hit leaves the member on show in place.
    EXPECT_EQ(screen->Label2->text(), card);

    QPoint placedAt;
    // Stands in for the picker. The choice is passed back through the cursor of candidates, and
    // the returned bool says whether one was made. 赵 matches 80001 and 80002, so the picker is
    // called.
    pickers::chooseAmongMembers.install([&placedAt](ClientDataSet &candidates, QPoint below) {
        placedAt = below;
        return candidates.Locate({u"M_ID"_s}, {u"80002"_s});
    });
    showMember(*screen, u"赵"_s);
    // Removed at once, since the lambda refers to the local placedAt.
    pickers::chooseAmongMembers.install({});
    EXPECT_EQ(screen->Label2->text(), u"80002"_s);
    EXPECT_EQ(screen->Label16->text(), u"禁用"_s);
    // The list is to open at the lower left corner of the search button, in screen coordinates.
    EXPECT_EQ(placedAt, screen->SpeedButton2->mapToGlobal(QPoint(0, screen->SpeedButton2->height())));

    // A member owing money shows the repayment button.
    exec({u"UPDATE Member SET Member_YS = 100, Member_SS = 60, Member_YH = 10 WHERE M_ID = '80003'"_s});
    showMember(*screen, u"80003"_s);
    EXPECT_FALSE(screen->SpeedButton11->isHidden());
    // 100 - 60 - 10 = 30 is owed. With 40 in place of the 10 nothing is left, and the notice is
    // empty.
    EXPECT_EQ(member_counter::arrearsNotice(100, 60, 10), u"该会员有欠款[30.00]元，请即时回款！"_s);
    EXPECT_EQ(member_counter::arrearsNotice(100, 60, 40), QString());

    // Button4Click empties the member and the car list together.
    screen->Button4Click();
    EXPECT_TRUE(screen->Label2->text().isEmpty());
    EXPECT_EQ(screen->AdvComboBox2->count(), 0);
}

// Tells a card reader from a person by speed: Timer1 runs once characters arrive, and what has not
// been finished with Enter when it fires is wiped.
TEST_F(MemberCounter, cardOnlyModeWipesSlowTypingAndRefusesPaste)
{
    // Set before the screen is built so that it starts in card-only mode, as the prompt shows.
    U_Public::CreditCard = true;
    TF_Hyxf screen;
    screen.show();
    EXPECT_EQ(screen.Label43->text(), u"请刷会员卡(F12)："_s);
    QTest::keyClicks(screen.AdvEdit1, u"800"_s);
    EXPECT_TRUE(screen.Timer1->isActive());
    // Long enough for Timer1 to have fired. Without Enter the three characters count as typed by
    // hand.
    QTest::qWait(650);
    EXPECT_TRUE(screen.AdvEdit1->text().isEmpty());

    // A valid card number is on the clipboard, so an empty field shows that the paste itself was
    // refused.
    QGuiApplication::clipboard()->setText(card);
    QTest::keyClick(screen.AdvEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(screen.AdvEdit1->text().isEmpty());

    // A reader types the whole number and Enter at once.
    screen.Timer1->stop();
    // keyClicks sends the digits without a delay, so Enter arrives before Timer1 fires. Enter also
    // has to stop the timer, or it would go off after the search.
    QTest::keyClicks(screen.AdvEdit1, card);
    QTest::keyClick(screen.AdvEdit1, Qt::Key_Return);
    EXPECT_FALSE(screen.Timer1->isActive());
    EXPECT_EQ(screen.Label2->text(), card);

    // F12 reads the IC card into the search and shows its member.
    core::IniFile ini(u"Sys_Setup.ini"_s);
    // The reader is switched on and its kind chosen in the ini file, and the fake answers for that
    // kind with number4442.
    ini.writeString(u"IC"_s, u"ICzt"_s, u"1"_s);
    ini.writeString(u"IC"_s, u"IClx"_s, u"0"_s);
    auto reader = std::make_unique<platform::card_reader::FakeCardReader>();
    reader->number4442 = u"80003"_s;
    // The current reader is a global, so the fake is replaced by NoCardReader as soon as the key
    // has been handled.
    platform::card_reader::setCurrentReader(std::move(reader));
    screen.activateWindow();
    // The check of hasFocus() at the end can hold only in an active window. F12 goes to the
    // current page, not to the search field, which shows that the key works from there too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QTest::keyClick(screen.PageControl1->currentWidget(), Qt::Key_F12);
    platform::card_reader::setCurrentReader(std::make_unique<platform::card_reader::NoCardReader>());
    EXPECT_EQ(screen.Label2->text(), u"80003"_s);
    EXPECT_TRUE(screen.AdvEdit1->hasFocus());
}

// Fills rows of several kinds and checks which page shows them. Consumption_ZT 2 is a settled
// bill, 1 a payment and 0 a voided bill; the parked lines live in their own table and appear as a
// single extra row of the bills.
TEST_F(MemberCounter, thePagesListTheMembersBillsWithTheParkedRowLastPaymentsPointsAndPackages)
{
    exec({u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, "
          "wx, zfb, BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO) VALUES "
          "('80001', '2026-12-01 10:00:00', 'XF202612010001', 2, 100, 80, 10, 80, 0, 0, 0, 0, 0, '', '洗车', 'admin', "
          "'01', '总店', 5, '粤B11111'), "
          "('80001', '2026-12-02 10:00:00', '', 1, 300, 300, 0, 300, 0, 0, 0, 0, 0, '储值交费', '充值', 'admin', "
          "'01', '总店', 0, ''), "
          "('80001', '2026-12-03 10:00:00', 'XF202612030001', 0, 50, 50, 0, 50, 0, 0, 0, 0, 0, '', '作废', 'admin', "
          "'01', '总店', 0, '')"_s,
          u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, zt, T_ID, T_Name, dj, sl, tcyg) VALUES "
          "('XF202612010001', '80001', 1, 'W01', '精致洗车', 50, 2, '王建国;')"_s,
          u"INSERT INTO TempSave_Consumption (Member_ID, zt, T_ID, T_Name, dj, sl, zje, tcbz, W_Name, Date_Time, "
          "U_Name) VALUES ('80001', 2, 'C01', '机油', 25, 2, 50, '', '总仓库', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 3, 'W01', '精致洗车', 0, 2, 0, '', '', '2026-12-04 09:00:00', 'admin')"_s,
          u"INSERT INTO M_Integral (M_ID, Date_Time, Integral, U_Name, Integral_bz) VALUES "
          "('80001', '2026-12-05 09:00:00', 20, 'admin', '活动赠送')"_s,
          u"UPDATE Member SET Member_YS = 100, Member_SS = 80, Member_YH = 10 WHERE M_ID = '80001'"_s});
    TF_Hyxf screen;
    showMember(screen, card);
    // Two rows: the settled bill and one row for both parked lines. The payment and the voided
    // bill are not listed here.
    ASSERT_EQ(screen.CDS_Hyxf.RecordCount(), 2) << shownTexts();
    EXPECT_EQ(column(screen.CDS_Hyxf, u"NR"_s), u"洗车|临时保存"_s);
    EXPECT_FALSE(screen.SpeedButton11->isHidden()); // 100 - 80 - 10 owed
    // column() has left the cursor at the end, so the bill is chosen again. CDS_Hyxf_Mx follows
    // the cursor and holds the lines of that bill.
    screen.CDS_Hyxf.First();
    EXPECT_EQ(column(screen.CDS_Hyxf_Mx, u"T_Name"_s), u"精致洗车"_s);
    screen.CDS_Hyxf.First();
    // The seeded line has no zje; the sum of 50 x 2 = 100 is worked out from dj and sl.
    EXPECT_DOUBLE_EQ(screen.CDS_Hyxf_Mx.FieldByName(u"zje").asFloat(), 100);
    // On the parked row the lines come from TempSave_Consumption instead.
    screen.CDS_Hyxf.Last();
    EXPECT_EQ(column(screen.CDS_Hyxf_Mx, u"T_ID"_s), u"C01|W01"_s);

    screen.PageControl1->setCurrentIndex(TF_Hyxf::Payments);
    // Newest first: the payment of 12-02 before the bill of 12-01. The voided one of 12-03 stays
    // out.
    EXPECT_EQ(column(screen.CDS_Hyqk, u"nr"_s), u"充值|洗车"_s);
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Points);
    EXPECT_EQ(column(screen.CDS_Hyjf, u"Integral_bz"_s), u"活动赠送"_s);
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Packages);
    // W02 ended in 2000 and is left out until CheckBox1 is ticked. An empty end date is shown as
    // 无, for a package that does not expire.
    EXPECT_EQ(column(screen.CDS_Tcxx_Xf, u"S_ID"_s), u"W01"_s);
    EXPECT_EQ(column(screen.CDS_Tcxx_Xf, u"jzrq"_s), u"无"_s);
    screen.CheckBox1->setChecked(true);
    EXPECT_EQ(column(screen.CDS_Tcxx_Xf, u"S_ID"_s), u"W01|W02"_s);
    EXPECT_EQ(column(screen.CDS_Tcxx_Xf, u"jzrq"_s), u"无|2000-01-11"_s);

    // A loaded page is not read again; the bills page always is.
    exec({u"INSERT INTO M_Integral (M_ID, Date_Time, Integral, U_Name, Integral_bz) VALUES "
          "('80001', '2026-12-06 09:00:00', -5, 'admin', '兑换')"_s,
          u"DELETE FROM TempSave_Consumption"_s});
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Points);
    // The table now holds two rows, but the page still shows the one it loaded before.
    EXPECT_EQ(screen.CDS_Hyjf.RecordCount(), 1);
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Bills);
    // Coming back to the bills reads them again, so the parked row is gone with its lines.
    EXPECT_EQ(column(screen.CDS_Hyxf, u"NR"_s), u"洗车"_s);
}

// Parks a line of each of four kinds, zt 1 for a service, 2 for a product, 3 for a package service
// and 4 for a package product, and looks at the request that the counter makes of them. The
// prepared result then shows how the counter's card and consumption labels follow a checkout.
TEST_F(MemberCounter, parkedLinesGoToTheCheckoutWithTheirPackageUseMarkedAndTheCounterFollowsItsResult)
{
    topUp(200);
    exec({u"INSERT INTO TempSave_Consumption (Member_ID, zt, T_ID, T_Name, dj, sl, zje, tcbz, W_Name, Date_Time, "
          "U_Name) VALUES ('80001', 1, 'W02', '全车打蜡', 100, 1, 100, '', '', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 2, 'C01', '机油', 25, 2, 50, '', '总仓库', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 3, 'W01', '精致洗车', 0, 2, 0, '', '', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 4, 'C99', '没有的套餐产品', 0, 1, 0, '', '总仓库', '2026-12-04 09:00:00', 'admin')"_s});
    TF_Hyxf screen;
    showMember(screen, card);
    // Keeps a copy of the request, because the reference is good only during the call. The answer
    // holds a card part of 150, 160 due and a discount of 10.
    std::optional<member_counter::CheckoutRequest> handed;
    member_counter::openCheckout.install([&handed](const member_counter::CheckoutRequest &r) {
        handed = r;
        return std::optional<member_counter::CheckoutResult>(member_counter::CheckoutResult{
            Currency::fromInteger(150), Currency::fromInteger(160), Currency::fromInteger(10)});
    });
    screen.OpenCheckout();
    ASSERT_TRUE(handed) << shownTexts();
    EXPECT_FALSE(handed->walkIn);
    EXPECT_EQ(handed->card, card);
    EXPECT_EQ(handed->balance, Currency::fromInteger(200));
    EXPECT_TRUE(handed->payByCard);
    EXPECT_EQ(handed->plate, u"粤B11111"_s);
    ClientDataSet services, products, packages;
    services.loadPacket(handed->services);
    products.loadPacket(handed->products);
    packages.loadPacket(handed->packages);
    EXPECT_EQ(column(services, u"T_ID"_s) + u'/' + column(services, u"ZJE"_s), u"W02/100"_s);
    EXPECT_EQ(column(products, u"T_ID"_s) + u'/' + column(products, u"W_Name"_s), u"C01/总仓库"_s);
    // Ids differ across the two lists, not just within one.
    EXPECT_NE(services.FieldByName(u"ID").asInteger(), products.FieldByName(u"ID").asInteger());
    // Only the unexpired wash line, marked with its parked amount; the use of a line that is gone is dropped.
    EXPECT_EQ(column(packages, u"S_ID"_s), u"W01"_s);
    EXPECT_TRUE(packages.FieldByName(u"xzzt").asBoolean());
    EXPECT_EQ(packages.FieldByName(u"Package_XFCS").asInteger(), 2);
    // The counter takes the card part off, adds due less discount and reads the points again.
    EXPECT_EQ(screen.Label12->text(), u"50.00元"_s);
    // The card went from 200 to 200 - 150 = 50, and 0 + 160 - 10 = 150 has been consumed.
    EXPECT_EQ(screen.Label14->text(), u"150.00元"_s);

    // A walk-in checkout needs its right and hands over no member.
    actAsClerkWithout(9, 1);
    // Emptied so that the request from the earlier call cannot be taken for a new one. A missing
    // right opens the F_Popedom dialog, and no request is made.
    handed.reset();
    dialogs->executed.clear();
    screen.OpenWalkInCheckout();
    EXPECT_FALSE(handed);
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    // Back to the saved user, to make the same call with the right.
    U_Public::Qx = m_rights;
    U_Public::U_Name = m_name;
    screen.OpenWalkInCheckout();
    ASSERT_TRUE(handed);
    EXPECT_TRUE(handed->walkIn);
    // A walk-in carries fixed words in place of a member: 无 for the card, 散客 for the name and 无
    // for the type.
    EXPECT_EQ(handed->card + handed->name + handed->type, u"无散客无"_s);

    // "删除临时消费" removes the member's parked lines after the question.
    screen.CDS_Hyxf.Last();
    // DeleteParked works on the current row, the parked one at the end of the list, and asks
    // before deleting.
    dialogs->answers = {true};
    screen.DeleteParked();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM TempSave_Consumption"_s), 0);
}

// A use of 2 from a package of 5 goes the whole way from the button to the database: a bill
// without money, a line of zt 3, a staff share and 3 uses left. The rest of the test covers ways
// in which no bill comes about.
TEST_F(MemberCounter, aPackageUseIsSavedAsABillOfZeroAndTheLineShowsWhatIsLeft)
{
    topUp(100);
    TF_Hyxf screen;
    showMember(screen, card);
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Packages);
    // Button6Click works on the current line, so the wash has to be chosen first.
    chooseWash(screen);
    member_counter::ServiceUseRequest asked;
    // Stands in for the use dialog and keeps what it was asked. The share is of kind 2, a fixed
    // amount: percentage 0, amount 5.
    member_counter::useServicePackage.install([&asked](const member_counter::ServiceUseRequest &r) {
        asked = r;
        member_counter::ServiceUse use;
        use.count = 2;
        use.staff = {{u"王建国"_s, 2, 0, 5, u"按固定金额提成"_s}};
        use.remark = u"周末洗车"_s;
        return std::optional<member_counter::ServiceUse>(use);
    });
    std::optional<U_Record::Thyxx_SMS> sent;
    // Catches the message data at the entry, so the figures can be checked without sending one.
    member_counter::sendConsumptionSms.install([&sent](const U_Record::Thyxx_SMS &sms) { sent = sms; });
    // The button asks before it saves. Yes makes the bill; No is tried further down.
    dialogs->answers = {true};
    screen.Button6Click();
    // Taken out before the ASSERT, which may leave the test, since the lambda holds a reference to
    // sent.
    member_counter::sendConsumptionSms.install({});
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->hykh + u'/' + sent->xfmc + u'/' + sent->Sms_lx, u"80001/精致洗车/会员消费"_s);
    // 2 used and 5 - 2 = 3 left. The card still holds 100, as a package use takes no money.
    EXPECT_EQ(sent->xfcs, 2);
    EXPECT_EQ(sent->sycs, 3);
    EXPECT_EQ(sent->knje, Currency::fromInteger(100));
    // The dialog was offered 1 as a start and told that 5 are left.
    EXPECT_EQ(asked.preset, 1);
    EXPECT_EQ(asked.left, 5);
    ASSERT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 1) << shownTexts();
    // The amounts add up to 0, with the card part among them.
    EXPECT_EQ(number(u"SELECT YS + SS + YH + czk FROM Member_Account WHERE Consumption_ZT = 2"_s), 0);
    EXPECT_EQ(query::firstColumn(u"SELECT NR || '/' || BZ FROM Member_Account WHERE Consumption_ZT = 2"_s)
                  .value_or(QStringList()),
              QStringList{u"周末洗车/套餐消费"_s});
    EXPECT_EQ(number(u"SELECT sl FROM Member_Consumption WHERE zt = 3 AND T_ID = 'W01'"_s), 2);
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'W01'"_s), 3);
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 100);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ygtcjl"_s), 1);
    // Updated in place: 3 left, nothing chosen.
    chooseWash(screen);
    EXPECT_EQ(screen.CDS_Tcxx_Xf.FieldByName(u"Package_SYCS").asInteger(), 3);
    EXPECT_EQ(screen.CDS_Tcxx_Xf.FieldByName(u"Package_XFCS").asInteger(), 0);
    EXPECT_FALSE(screen.CDS_Tcxx_Xf.FieldByName(u"xzzt").asBoolean());
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // "保存消费" with nothing chosen is the server's to refuse; No unmarks the current line only.
    dialogs->clear();
    dialogs->answers = {true};
    // No line is ticked any more, and the screen leaves it to the server to notice. The count of
    // bills stays at 1.
    screen.Button7Click();
    EXPECT_TRUE(dialogs->texts().last().startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 1);
    member_counter::useServicePackage.install([](const member_counter::ServiceUseRequest &) {
        return std::optional<member_counter::ServiceUse>(member_counter::ServiceUse{1, {}, {}});
    });
    dialogs->answers = {false};
    screen.Button6Click();
    chooseWash(screen);
    EXPECT_FALSE(screen.CDS_Tcxx_Xf.FieldByName(u"xzzt").asBoolean());
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 1);

    // An expired line is refused; a disabled member is refused before anything.
    screen.CheckBox1->setChecked(true);
    ASSERT_TRUE(screen.CDS_Tcxx_Xf.Locate({u"S_ID"_s}, {u"W02"_s}));
    dialogs->clear();
    // The refusal is the one text given: no question about saving follows.
    screen.Button6Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"该套餐内容已经到期，不能消费！"_s});
    const QDate today(2026, 12, 16);
    // The last day still counts: an end of 12-16 is fine on 12-16, while 12-15 is a day late. 无
    // stands for no end.
    EXPECT_EQ(member_counter::expiryRefusal(u"2026-12-16"_s, today), QString());
    EXPECT_EQ(member_counter::expiryRefusal(u"2026-12-15"_s, today), u"该套餐内容已经到期，不能消费！"_s);
    EXPECT_EQ(member_counter::expiryRefusal(u"无"_s, today), QString());
    showMember(screen, u"80002"_s);
    dialogs->clear();
    // 80002 has no packages either, yet the message is about the member, so that check comes
    // first.
    screen.Button6Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"该会员已被禁用或到期，请重新选择！"_s});
}

// Sends a bill by hand so that its parts are known exactly, then voids it from the screen and
// compares with the state before. Money and points must go back in the table as well as on the
// labels.
TEST_F(MemberCounter, aVoidPutsStockCardPackagesPointsAndAccountsBack)
{
    topUp(300);
    stockUp(10);
    exec({u"DELETE FROM Member_JF"_s});
    // Taken after the top-up, so its 300 in cash are part of the figure to return to.
    const double cash = number(u"SELECT COALESCE(SUM(dqje), 0) FROM Settlement"_s);
    // What a checkout would have sent: two oils from the card and two washes of the package.
    ClientDataSet services, products, packages, staff, balances;
    // Lists without rows still need their fields, since the server call takes a packet for each of
    // them.
    services.createDataSet(member_counter::serviceLineFields());
    products.createDataSet(member_counter::productLineFields(true));
    staff.createDataSet(member_counter::commissionFields());
    ASSERT_TRUE(U_Public::Select_Package_Hy(card, balances, false));
    // fillPackageLines turns the balances read from the server into the checkout's line format.
    // Ticking the line and setting 2 uses is what a user would do there.
    member_counter::fillPackageLines(balances, packages);
    packages.Edit();
    packages.FieldByName(u"xzzt").setBoolean(true);
    packages.FieldByName(u"Package_XFCS").setInteger(2);
    packages.Post();
    // Two pieces at 25 make the ZJE of 50; the finished sum is sent along with price and quantity.
    products.Append();
    products.FieldByName(u"ID").setInteger(1);
    products.FieldByName(u"T_ID").setString(u"C01"_s);
    products.FieldByName(u"P_Name").setString(u"机油"_s);
    for (const char16_t *f : {u"P_S_Price", u"dj"}) {
        products.FieldByName(f).setFloat(25);
    }
    products.FieldByName(u"sl").setFloat(2);
    products.FieldByName(u"ZJE").setFloat(50);
    for (const char16_t *f : {u"zjf", u"tje", u"p_Jf"}) {
        products.FieldByName(f).setFloat(0);
    }
    products.FieldByName(u"P_Jfzt").setBoolean(false);
    products.FieldByName(u"tcbz").setString(QString());
    products.FieldByName(u"W_Name").setString(u"总仓库"_s);
    products.FieldByName(u"dw"_s).setString(u"桶"_s);
    products.Post();
    // The header starts out as that of a package use, a bill of 0, so the 50 paid by card has to
    // be filled in. Columns are set by number and must match the header's layout.
    DataPacket header = member_counter::packageUseHeader({card, u"赵敏"_s, u"粤B11111"_s, u"消费"_s, U_Public::U_Name,
                                                          U_Public::Uses_ID, U_Public::Chain_ID, U_Public::Chain_Name,
                                                          QDateTime::currentDateTime()});
    for (int c : {1, 2, 8}) { // ys, ss, CZK
        header.setNumber(0, c, 50);
    }
    header.setText(0, 20, u"储值卡"_s);
    // These two columns take Currency values, unlike the plain numbers set above.
    for (int c : {26, 27}) {
        header.setCurrency(0, c, Currency::fromInteger(50));
    }
    // A local named number would hide the fixture's number(), which is used below.
    QString number1;
    const VariantValue fw = services.packet(), cp = products.packet(), tc = packages.packet(), dj = header,
                       yg = staff.packet();
    ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Update_Save_Consumption(U_Public::Client_Database, U_Public::Result_Str, number1, fw, cp, tc, dj,
                                              yg);
    })) << shownTexts();
    // 300 - 50 = 250 on the card and 10 - 2 = 8 in stock. These are ASSERTs because a void proves
    // nothing if the bill took nothing.
    ASSERT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 250);
    ASSERT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'C01'"_s), 8);

    TF_Hyxf screen;
    showMember(screen, card);
    ASSERT_EQ(screen.CDS_Hyxf.RecordCount(), 1);
    // Used only as extra output if the check of the points label fails.
    const double points = screen.CDS_Hyxf.FieldByName(u"Consumption_Integral").asFloat();

    // Without the void right nothing happens; with it the question decides.
    actAsClerkWithout(9, 6);
    // Position 6 of group 9 is the right to void. Without it the F_Popedom dialog opens instead.
    dialogs->executed.clear();
    screen.VoidBill();
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    U_Public::Qx = m_rights;
    U_Public::U_Name = m_name;
    // With the right restored, No leaves the bill as it is.
    dialogs->answers = {false};
    screen.VoidBill();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 1);

    dialogs->clear();
    dialogs->answers = {true};
    screen.VoidBill();
    EXPECT_EQ(dialogs->texts().last(), u"本单作废完成！"_s) << shownTexts();
    EXPECT_EQ(screen.CDS_Hyxf.RecordCount(), 0);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 0);
    // Card, consumption and points are checked twice, in the table and on the label, since a label
    // could lag behind the stored row.
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 300);
    EXPECT_EQ(screen.Label12->text(), u"300.00元"_s);
    EXPECT_EQ(number(u"SELECT M_Consume FROM Member WHERE M_ID = '80001'"_s), 0);
    EXPECT_EQ(screen.Label14->text(), u"0.00元"_s);
    EXPECT_EQ(number(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s), 0);
    EXPECT_EQ(screen.Label10->text(), u"0分"_s) << points;
    // 3 + 2 = 5: the uses return to the line they came from.
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'W01'"_s), 5);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'C01'"_s), 10);
    // The bill was paid from the card, so after its void the accounts must stand where the top-up
    // had put them.
    EXPECT_EQ(number(u"SELECT COALESCE(SUM(dqje), 0) FROM Settlement"_s), cash);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // A second void of the same bill is the server's to refuse; the list row is gone already.
    screen.VoidBill();
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 300);
}

// Checks the named periods as plain dates first, then the list and the void on the screen. A
// walk-in's bill has 无 as its Member_ID; the member's bill of the same day shows that others are
// kept out.
TEST_F(MemberCounter, theWalkInPageListsThePeriodsBillsAndVoidsOneWithoutPoints)
{
    // A fixed Wednesday in the middle of a month, so week, month and year start on different days.
    // The week starts on Monday the 14th, and the running periods end on the given day, not at the
    // end of the week or month.
    const QDate wednesday(2026, 12, 16);
    const struct
    {
        QString preset;
        QDate from;
        QDate to;
    } presets[] = {
        {u"今天"_s, wednesday, wednesday},           {u"昨天"_s, wednesday.addDays(-1), wednesday.addDays(-1)},
        {u"本周"_s, QDate(2026, 12, 14), wednesday}, {u"本月"_s, QDate(2026, 12, 1), wednesday},
        {u"本年"_s, QDate(2026, 1, 1), wednesday},   {u"所有"_s, QDate(2000, 1, 1), wednesday}};
    for (const auto &p : presets) {
        EXPECT_EQ(member_counter::presetPeriod(p.preset, wednesday), std::make_pair(p.from, p.to))
            << p.preset.toStdString();
    }

    // The page opens with today's bills, so these rows need the real date.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    exec({u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, "
          "wx, zfb, BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO, Temp_M_Name, Temp_M_Tel) VALUES "
          "('无', '2001-05-01 10:00:00', 'XF200105010001', 2, 40, 40, 0, 40, 0, 0, 0, 0, 0, '', '', 'admin', '01', "
          "'总店', 0, '', '老顾客', ''), "
          "('无', "_s +
          sql::quoted(today + u" 09:00:00"_s) +
          u", 'XF-TODAY', 2, 60, 60, 0, 60, 0, 0, 0, 0, 0, '', '', 'admin', '01', '总店', 0, '粤B99999', '王先生', "
          "'13900000000'), "
          "('80001', "_s +
          sql::quoted(today + u" 09:30:00"_s) +
          u", 'XF-MEMBER', 2, 80, 80, 0, 80, 0, 0, 0, 0, 0, '', '', 'admin', '01', '总店', 0, '', '', '')"_s});
    TF_Hyxf screen;
    // The first list holds the bill of today only; the one of 2001 needs the period 所有, which
    // starts in 2000.
    screen.SpeedButton1Click();
    EXPECT_EQ(column(screen.CDS_TempXf, u"Temp_M_Name"_s), u"王先生"_s);
    screen.SetPeriod(u"所有"_s);
    EXPECT_EQ(screen.DateTimePicker1->date(), QDate(2000, 1, 1));
    // Newest first, which makes the bill of today the first row and so the one to void.
    EXPECT_EQ(column(screen.CDS_TempXf, u"DJ_ID"_s), u"XF-TODAY|XF200105010001"_s);

    // The void goes to the server as a walk-in's, with no points; the row leaves the list.
    screen.CDS_TempXf.First();
    dialogs->clear();
    dialogs->answers = {false};
    // No keeps both rows; the bill is voided only after Yes.
    screen.VoidWalkIn();
    EXPECT_EQ(screen.CDS_TempXf.RecordCount(), 2);
    dialogs->answers = {true};
    screen.VoidWalkIn();
    EXPECT_EQ(dialogs->texts().last(), u"本单作废完成！"_s) << shownTexts();
    EXPECT_EQ(column(screen.CDS_TempXf, u"DJ_ID"_s), u"XF200105010001"_s);
    // A void sets Consumption_ZT to 0 and keeps the row. The member's bill next to it is
    // untouched.
    EXPECT_EQ(number(u"SELECT Consumption_ZT FROM Member_Account WHERE DJ_ID = 'XF-TODAY'"_s), 0);
    EXPECT_EQ(number(u"SELECT Consumption_ZT FROM Member_Account WHERE DJ_ID = 'XF-MEMBER'"_s), 2);
}

// Prints into memory and looks for the words that mark each receipt. The payments differ in their
// BZ: 储值交费, 储值退费 with an amount of -50, or 套餐交费 followed by the package name, and each must get
// its own heading.
TEST_F(MemberCounter, eachKindOfReprintPrintsItsOwnReceipt)
{
    core::IniFile ini(u"Sys_Setup.ini"_s);
    // Each kind has its own switch and choice in the ini file, and a document whose switch is off
    // is not printed.
    for (const QString &kind : {u"Czk"_s, u"CzkT"_s, u"Tc"_s, u"Hyxf"_s}) {
        ini.writeString(u"Print"_s, u"CheckBox_Print_"_s + kind, u"1"_s);
        ini.writeString(u"Print"_s, u"AdvComboBox_"_s + kind, u"3"_s);
    }
    // The name must be one that the spooler below offers.
    ini.writeString(u"Print58"_s, u"AdvComboBox1"_s, u"POS58"_s);
    auto memory = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"POS58"_s});
    // Taken before the move hands the spooler over. The pointer is good only until
    // setReceiptSpooler replaces the spooler at the end.
    platform::raw_printer::MemorySpooler *spooler = memory.get();
    U_Print::setReceiptSpooler(std::move(memory));
    exec({u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, "
          "wx, zfb, BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO, Temp_M_Name, Temp_M_Tel) VALUES "
          "('80001', '2026-12-01 10:00:00', 'XF-A', 2, 100, 100, 0, 100, 0, 0, 0, 0, 0, '', '', 'admin', '01', '总店', "
          "0, '', '', ''), "
          "('80001', '2026-12-02 10:00:00', 'TC-A', 1, 160, 160, 0, 160, 0, 0, 0, 0, 0, '套餐交费;洗车套餐', '', "
          "'admin', '01', '总店', 0, '', '', ''), "
          "('80001', '2026-12-03 10:00:00', 'CZ-T', 1, -50, -50, 0, -50, 0, 0, 0, 0, 0, '储值退费', '', 'admin', "
          "'01', '总店', 0, '', '', ''), "
          "('80001', '2026-12-04 10:00:00', 'CZ-A', 1, 300, 300, 0, 300, 0, 0, 0, 0, 0, '储值交费', '', 'admin', "
          "'01', '总店', 0, '', '', ''), "
          "('无', "_s +
          sql::quoted(QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 09:00:00"_s) +
          u", 'XF-W', 2, 60, 60, 0, 60, 0, 0, 0, 0, 0, '', '', 'admin', '01', '总店', 0, '', '王先生', '')"_s});
    TF_Hyxf screen;
    showMember(screen, card);
    // Looks at the last job only. The receipt bytes are GBK, so the heading is converted before
    // the search; without a job the answer is false and back() is not reached.
    const auto printed = [spooler](const QString &heading) {
        return !spooler->jobs().isEmpty() &&
               spooler->jobs().back().bytes.contains(platform::raw_printer::toGbk(heading).bytes);
    };
    screen.ReprintBill();
    EXPECT_TRUE(printed(u"会员消费"_s)) << shownTexts();
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Payments);
    const struct
    {
        QString bill;
        QString heading;
    } payments[] = {{u"CZ-A"_s, u"会员交费"_s}, {u"CZ-T"_s, u"会员退费"_s}, {u"TC-A"_s, u"会员套餐交费"_s}};
    for (const auto &p : payments) {
        SCOPED_TRACE(p.bill.toStdString());
        // Counted around the call, because printed() alone could match a job left from an earlier
        // reprint.
        const qsizetype before = spooler->jobs().size();
        // The list is searched by row id, which is looked up from the bill number. An unknown
        // number gives -1, and the ASSERT then stops the test before a wrong row is printed.
        ASSERT_TRUE(screen.CDS_Hyqk.Locate(
            {u"id"_s}, {number(u"SELECT id FROM Member_Account WHERE DJ_ID = "_s + sql::quoted(p.bill))}));
        screen.ReprintPayment();
        EXPECT_EQ(spooler->jobs().size(), before + 1) << shownTexts();
        EXPECT_TRUE(printed(p.heading));
    }
    screen.QueryWalkIns();
    screen.ReprintWalkIn();
    // 王先生 is on the walk-in's bill alone, so his name shows that it was his receipt that came out.
    EXPECT_TRUE(printed(u"王先生"_s));
    U_Print::setReceiptSpooler(nullptr);
}

// Birthdays are stored as month and day only, so they have to be matched across the turn of the
// year, where 01-02 is later than 12-30 though smaller as text.
TEST_F(MemberCounter, remindersAcrossTheNewYearFindTheDatesAfterIt)
{
    exec({u"INSERT INTO Member (M_ID, M_Name, M_Type, M_State, BirState, M_Birthday, End_Data) VALUES "
          "('90001', '甲', '普通会员', 0, 0, '12-31', '2027-01-02'), "
          "('90002', '乙', '普通会员', 0, 0, '01-02', ''), "
          "('90003', '丙', '普通会员', 0, 0, '01-10', '2027-01-10'), "
          "('90004', '丁', '普通会员', 0, 0, '12-29', '2026-12-29')"_s,
          u"INSERT INTO C_CarBasic (C_CarNO, M_ID, InsuranceDate, CensorDate) VALUES "
          "('粤B90001', '90001', '2027-01-03', '2027-02-01')"_s});
    // With 5 days the window runs to 2027-01-04. For 90001 the birthday on 12-31, the end on 01-02
    // and the insurance date on 01-03 lie inside it, and the CensorDate of 02-01 lies outside.
    const QDate today(2026, 12, 30);
    struct Case
    {
        QString card;
        QString kinds; // lx of the rows, "|"-joined
    };
    // 90002 is found only past the new year. 90003 is due on 01-10, which is too late, and 90004
    // on 12-29, which is already over.
    const Case cases[] = {{u"90001"_s, u"会员生日提醒|会员到期提醒|保险到期提醒"_s},
                          {u"90002"_s, u"会员生日提醒"_s},
                          {u"90003"_s, u""_s},
                          {u"90004"_s, u""_s}};
    // The same 5 for the four settings, so the dates alone decide.
    const member_counter::ReminderDays days{5, 5, 5, 5};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        ClientDataSet rows;
        ASSERT_TRUE(U_Public::Select_SQL(member_counter::remindersSql(c.card, today, days, {}, {}), rows))
            << shownTexts();
        EXPECT_EQ(column(rows, u"lx"_s), c.kinds);
    }
    ClientDataSet rows;
    ASSERT_TRUE(U_Public::Select_SQL(member_counter::remindersSql(u"90001"_s, today, days, {}, {}), rows));
    rows.First();
    // BirState 0 shows as 公历 before the stored month and day.
    EXPECT_EQ(rows.FieldByName(u"rq").asString(), u"公历12-31"_s);
    EXPECT_EQ(rows.FieldByName(u"bz").asString(), u"会员生日提前5天提醒"_s);
    rows.Last();
    EXPECT_EQ(rows.FieldByName(u"bz").asString(), u"车牌号:粤B90001;保险到期提前5天提醒"_s);
}

// Saves once with quotes in the text and once against an account set that does not exist. Success
// may be reported only if the row was changed.
TEST_F(MemberCounter, theRemarkSaveClaimsSuccessOnlyWhenStored)
{
    TF_Hyxf screen;
    showMember(screen, card);
    screen.PageControl1->setCurrentIndex(TF_Hyxf::Other);
    // The quotes must reach the table as part of the text and not end the SQL string.
    screen.Memo3->setPlainText(u"喜欢周末来，'常客'"_s);
    dialogs->clear();
    screen.SaveRemark();
    EXPECT_EQ(dialogs->texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(query::firstColumn(u"SELECT M_Bz FROM Member WHERE M_ID = '80001'"_s).value_or(QStringList()),
              QStringList{u"喜欢周末来，'常客'"_s});

    // Server calls name their account set through this variable, so the save fails. It is put back
    // before the table is read, which needs the real set.
    U_Public::Client_Database = u"no_such_set"_s;
    dialogs->clear();
    screen.Memo3->setPlainText(u"不会保存"_s);
    screen.SaveRemark();
    U_Public::Client_Database = m_database;
    // Some message must appear, but not the one for success; its wording is left open.
    EXPECT_FALSE(dialogs->texts().contains(u"保存成功！"_s)) << shownTexts();
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(query::firstColumn(u"SELECT M_Bz FROM Member WHERE M_ID = '80001'"_s).value_or(QStringList()),
              QStringList{u"喜欢周末来，'常客'"_s});
}

// The package windows open with the member's real card balance.
TEST_F(MemberCounter, thePackageWindowsOpenWithTheCardBalance)
{
    exec({u"UPDATE Member SET M_Money = 120 WHERE M_ID = '80001'"_s});
    // Collects what both windows are given, in the order of the calls below.
    QStringList shownBalances;
    member_money::sellPackage.install([&shownBalances](const member_money::PackageMember &m) {
        shownBalances << m.balanceText;
        // An empty result stands for a window closed without a sale, so the second call should
        // still show the same balance.
        return std::optional<Currency>();
    });
    member_money::refundPackages.install([&shownBalances](const member_money::PackageMember &m) {
        shownBalances << m.balanceText;
        return std::optional<Currency>();
    });
    TF_Hyxf screen;
    showMember(screen, card);
    screen.RenewPackage();
    screen.RefundPackage();
    // The text is passed without the 元 that the screen's label adds.
    EXPECT_EQ(shownBalances, (QStringList{u"120.00"_s, u"120.00"_s}));
}

// Regression: the repayment window showed "欠款金额：0.00元" for a member owing 70 when opened from
// the payments page, since its figure was the sum of a list that was not loaded or held no such row.
TEST_F(MemberCounter, theRepaymentOpensWithWhatTheMemberOwesFromEveryPage)
{
    // The repayment window itself is opened here, so the money screens have to be registered.
    member_money::registerScreens();
    // 50 owed on a consumption and 20 on a package sale.
    exec({u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, "
          "wx, zfb, BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO) VALUES "
          "('80001', '2026-12-01 10:00:00', 'XF202612010001', 2, 100, 50, 0, 50, 0, 0, 0, 0, 0, '', '洗车', 'admin', "
          "'01', '总店', 0, '粤B11111'), "
          "('80001', '2026-12-02 10:00:00', 'TC202612020001', 1, 120, 100, 0, 100, 0, 0, 0, 0, 0, '套餐交费;', '', "
          "'admin', '01', '总店', 0, '')"_s,
          u"UPDATE Member SET Member_YS = 220, Member_SS = 150, Member_YH = 0 WHERE M_ID = '80001'"_s});
    struct Case
    {
        const char *name;
        int page;
        const char *button;
    };
    // The stored totals give 220 - 150 - 0 = 70 owed, made up of 100 - 50 = 50 and 120 - 100 = 20.
    // The bills page lists only the first of the two, so a sum over it would miss the 20.
    const Case cases[] = {
        {"the bills page, whose list holds only the consumption", TF_Hyxf::Bills, "SpeedButton11"},
        {"the payments page, with the bill list not loaded", TF_Hyxf::Payments, "SpeedButton11"},
        {"the payments page's own button", TF_Hyxf::Payments, "SpeedButton16"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Hyxf screen;
        // The page is chosen before the member, so the search loads that page and not the one a
        // new screen starts with.
        screen.PageControl1->setCurrentIndex(c.page);
        showMember(screen, card);
        QString owed, rows;
        // Reads the window while it is open. If it does not open, owed and rows stay empty and the
        // checks below fail.
        dialogs->onDialog([&](QDialog &d) {
            auto &w = static_cast<TF_Member_Money_HK &>(d);
            owed = w.Label8->text();
            rows = QString::number(w.DBGridEh1->rowCount());
        });
        // Clicks the button by its object name instead of calling Repay(), so the button's
        // connection is tested too.
        screen.findChild<QPushButton *>(QLatin1StringView(c.button))->click();
        EXPECT_EQ(owed, u"70.00元"_s) << shownTexts();
        // Both open debts must be listed, whichever page was showing.
        EXPECT_EQ(rows, u"2"_s);
    }

    TF_Hyxf screen;
    showMember(screen, u"80003"_s);
    dialogs->clear();
    dialogs->executed.clear();
    // 80003 owes nothing, which gives a message and no window.
    screen.Repay();
    EXPECT_EQ(dialogs->texts(), QStringList{u"该会员没有欠款不能回款！"_s});
    EXPECT_TRUE(dialogs->executed.isEmpty());
}

TEST_F(MemberCounter, eachMoneyAndParameterButtonChecksItsRightAndTheMemberFirst)
{
    int opened = 0;
    // The money entries return nothing or false, as for a window that was cancelled, so they bring
    // no new figure to the screen.
    member_money::topUpCard.install([&opened](const member_money::MemberOnShow &) {
        ++opened;
        return std::optional<Currency>();
    });
    member_money::refundCard.install([&opened](const member_money::MemberOnShow &) {
        ++opened;
        return std::optional<Currency>();
    });
    member_money::sellPackage.install([&opened](const member_money::PackageMember &) {
        ++opened;
        return std::optional<Currency>();
    });
    member_money::refundPackages.install([&opened](const member_money::PackageMember &) {
        ++opened;
        return std::optional<Currency>();
    });
    member_money::repayMember.install([&opened](const member_money::MemberArrears &) {
        ++opened;
        return false;
    });
    // These two do return a number of points, by which the screen moves its label.
    member_counter::raisePoints.install([&opened](const member_counter::PointsOwner &) {
        ++opened;
        return std::optional<qint64>(30);
    });
    member_counter::lowerPoints.install([&opened](const member_counter::PointsOwner &) {
        ++opened;
        return std::optional<qint64>(12);
    });
    QString edited;
    // Gives back the card number it was given; the screen must still show that member afterwards.
    member_counter::editMember.install([&opened, &edited](const QString &who) {
        ++opened;
        edited = who;
        return who;
    });
    // The repayment opens only for a member who owes.
    exec({u"UPDATE Member SET Member_YS = 10 WHERE M_ID = '80001'"_s});
    TF_Hyxf screen;
    dialogs->clear();
    // Before a member is chosen the button only asks for one.
    screen.TopUp(false);
    EXPECT_EQ(dialogs->texts(), QStringList{u"请先选择会员！"_s});
    showMember(screen, card);
    struct Case
    {
        const char *action;
        int group;
        int position;
        std::function<void()> run;
    };
    // The lambdas refer to screen, so the table must not outlive it. Group and position name the
    // right that is taken away for that row.
    const Case cases[] = {
        {"修改会员", 8, 4, [&] { screen.EditMember(); }},        {"储值交费", 9, 7, [&] { screen.TopUp(false); }},
        {"储值退费", 9, 7, [&] { screen.TopUp(true); }},         {"套餐续费", 9, 7, [&] { screen.RenewPackage(); }},
        {"套餐退费", 9, 7, [&] { screen.RefundPackage(); }},     {"会员回款", 9, 7, [&] { screen.Repay(); }},
        {"积分增加", 9, 8, [&] { screen.ChangePoints(false); }}, {"积分减少", 9, 8, [&] { screen.ChangePoints(true); }},
        {"参数设置", 9, 13, [&] { screen.OpenParameters(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // The clerk keeps the other rights, so it is this right and no other that stops the
        // action.
        actAsClerkWithout(c.group, c.position);
        const int before = opened;
        dialogs->executed.clear();
        c.run();
        EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
        EXPECT_EQ(opened, before);
    }
    U_Public::Qx = m_rights;
    U_Public::U_Name = m_name;
    for (const Case &c : cases) {
        if (c.position != 13) {
            c.run();
        }
    }
    EXPECT_EQ(opened, 8);
    // The point changes move the shown points without a reread: 0 + 30 - 12.
    EXPECT_EQ(screen.Label10->text(), u"18分"_s);
    EXPECT_EQ(edited, card);
    EXPECT_EQ(screen.Label2->text(), card);
    // A disabled member is refused before the right is looked at.
    showMember(screen, u"80002"_s);
    dialogs->clear();
    screen.ChangePoints(false);
    EXPECT_EQ(dialogs->texts(), QStringList{u"该会员已被禁用或到期，请重新选择！"_s});
    EXPECT_EQ(opened, 8);
    member_counter::raisePoints.install({});
    member_counter::lowerPoints.install({});
    member_counter::editMember.install({});
    // topUpCard and refundCard have one type, so a loop over pointers serves both.
    for (auto *entry : {&member_money::topUpCard, &member_money::refundCard}) {
        entry->install({});
    }
    member_money::sellPackage.install({});
    member_money::refundPackages.install({});
    member_money::repayMember.install({});
}

// Saves a picture of each page with one bill and its line filled in. Nothing is compared here.
TEST_F(MemberCounter, screenshotsOfThePages)
{
    exec({u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, "
          "wx, zfb, BZ, NR, U_Name, Chain_ID, Chain_Name, Consumption_Integral, CpNO) VALUES "
          "('80001', '2026-12-01 10:00:00', 'XF202612010001', 2, 100, 80, 10, 80, 0, 0, 0, 0, 0, '', '洗车', 'admin', "
          "'01', '总店', 5, '粤B11111')"_s,
          u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, zt, T_ID, T_Name, dj, sl, tcyg) VALUES "
          "('XF202612010001', '80001', 1, 'W01', '精致洗车', 50, 2, '王建国;')"_s});
    TF_Hyxf screen;
    screen.resize(1366, 700);
    screen.show();
    showMember(screen, card);
    // The names stand in the order of the tabs, so a new tab needs an entry here and a higher
    // limit in the loop.
    const char *names[] = {"counter-bills",  "counter-walkins",   "counter-packages", "counter-payments",
                           "counter-points", "counter-reminders", "counter-other"};
    for (int p = 0; p < 7; ++p) {
        screen.PageControl1->setCurrentIndex(p);
        test_support::screenshot(screen, QString::fromLatin1(names[p]));
    }
}

} // namespace

// The whole road through the real checkout: a member's parked service, product and package use are
// settled from the counter by "联合结账" on the card, reprinted, then voided from the counter; stock,
// card, package, points and accounts come back and the books agree at both ends.
TEST_F(MemberCounter, aParkedBillIsSettledThroughTheRealCheckoutAndVoidedFromTheCounter)
{
    member_money::registerScreens();
    member_consumption::registerScreens();
    topUp(300);
    stockUp(10);
    // Taken after the top-up, as the figure to which the accounts must return.
    const double cash = number(u"SELECT COALESCE(SUM(dqje), 0) FROM Settlement"_s);
    exec({u"INSERT INTO TempSave_Consumption (Member_ID, zt, T_ID, T_Name, dj, sl, zje, tcbz, W_Name, Date_Time, "
          "U_Name) VALUES ('80001', 1, 'W02', '全车打蜡', 100, 1, 100, '', '', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 2, 'C01', '机油', 25, 2, 50, '', '总仓库', '2026-12-04 09:00:00', 'admin'), "
          "('80001', 3, 'W01', '精致洗车', 0, 2, 0, '', '', '2026-12-04 09:00:00', 'admin')"_s});
    TF_Hyxf screen;
    showMember(screen, card);
    // -1 shows up as a failure if the checkout does not open.
    int servicesShown = -1, productsShown = -1;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        servicesShown = w.CDS_Services_Xf->RecordCount();
        productsShown = w.CDS_Product_Xf->RecordCount();
        // Queued first, because Button1Click opens the split window. The split it proposes is
        // accepted as it stands.
        dialogs->onDialog([](QDialog &charge) { static_cast<TF_xfsf &>(charge).Button1->click(); });
        w.RadioButton5->setChecked(true);
        w.Button1Click();
    });
    screen.OpenCheckout();
    EXPECT_EQ(servicesShown, 1) << shownTexts();
    EXPECT_EQ(productsShown, 1);
    ASSERT_EQ(number(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT = 2"_s), 1) << shownTexts();
    // 100 + 50 = 150 comes off the 300, so the card covers the whole bill. Two oils and two washes
    // go with it: 10 - 2 = 8 and 5 - 2 = 3.
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 150);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'C01'"_s), 8);
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'W01'"_s), 3);
    // Settling removes the parked lines, or they could be billed a second time.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM TempSave_Consumption"_s), 0);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // Searched again so that the list holds the new bill, on which the reprint and the void then
    // work.
    showMember(screen, card);
    ASSERT_EQ(screen.CDS_Hyxf.RecordCount(), 1);
    // Regression: with the document's print switch off a reprint printed nothing and said nothing.
    core::IniFile ini(u"Sys_Setup.ini"_s);
    ini.writeString(u"Print"_s, u"CheckBox_Print_Hyxf"_s, u"0"_s);
    dialogs->clear();
    screen.ReprintBill();
    EXPECT_EQ(dialogs->texts(), QStringList{u"打印失败:“系统参数”中没有开启该单据的打印"_s});
    // The same reprint must now come out, with the switch on and the printer named.
    ini.writeString(u"Print"_s, u"CheckBox_Print_Hyxf"_s, u"1"_s);
    ini.writeString(u"Print"_s, u"AdvComboBox_Hyxf"_s, u"3"_s);
    ini.writeString(u"Print58"_s, u"AdvComboBox1"_s, u"POS58"_s);
    auto memory = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"POS58"_s});
    platform::raw_printer::MemorySpooler *spooler = memory.get();
    U_Print::setReceiptSpooler(std::move(memory));
    screen.ReprintBill();
    ASSERT_FALSE(spooler->jobs().isEmpty()) << shownTexts();
    EXPECT_TRUE(spooler->jobs().back().bytes.contains(platform::raw_printer::toGbk(u"会员消费"_s).bytes));
    // The heading alone would also fit a receipt without lines, so a line of the bill is looked
    // for as well.
    EXPECT_TRUE(spooler->jobs().back().bytes.contains(platform::raw_printer::toGbk(u"全车打蜡"_s).bytes));
    dialogs->clear();
    dialogs->answers = {true};
    screen.VoidBill();
    EXPECT_EQ(dialogs->texts().last(), u"本单作废完成！"_s) << shownTexts();
    // The void must undo what the real checkout stored: 150 + 150 = 300 on the card, 8 + 2 = 10 in
    // stock and 3 + 2 = 5 washes.
    EXPECT_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 300);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'C01'"_s), 10);
    EXPECT_EQ(number(u"SELECT Package_SYCS FROM Member_Package WHERE s_id = 'W01'"_s), 5);
    EXPECT_EQ(number(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s), 0);
    // The bill was paid from the card in full, so the accounts must match the figure taken before
    // it.
    EXPECT_EQ(number(u"SELECT COALESCE(SUM(dqje), 0) FROM Settlement"_s), cash);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}
