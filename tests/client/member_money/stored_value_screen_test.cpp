// "会员储值管理" offscreen through the real proxy, on both backends: the pages each hub shows, the
// three queries, the rights of the money commands and of export and print, the repayment, the
// receipt reprint by kind, F12, and a member's money walked end to end through the screen.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "member_money/TF_M_Money.h"
#include "member_money/TF_Member_Money_HK.h"
#include "member_money/TF_Member_Package_MoneyTF.h"
#include "member_money/TF_member_hycz.h"
#include "member_money/TF_sf.h"
#include "member_money/TF_xfsf.h"
#include "member_money/member_money_screens.h"
#include "member_money/member_packages.h"
#include "member_money/stored_value_packets.h"
#include "printing/U_Print_member.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_Mr.h"
#include "shell/hubs/TF_hygl.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <card_reader/fake_card_reader.h>
#include <gtest/gtest.h>
#include <raw_printer/memory_spooler.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the member money screen, TF_member_hycz, against a server with a small set of seeded cards
// and checks its datasets, the dialogs it opens, the receipts it spools and the rows left in the
// database. SetUp clears the money tables and seeds three cards; helpers then add payment records,
// narrow the rights, divert receipts into memory or sell a package. A window is answered by a
// handler registered through `dialogs->onDialog` before the command that opens it, and a charge
// window by a second handler registered inside the first. The U_Public login fields are
// process-wide, so tests may change them only because TearDown puts them back.
class StoredValueScreen : public LoggedInClient
{
protected:
    // Registration needs doing once per suite, not per test. The hub test depends on it most
    // visibly, since it reaches the screen by clicking in the shell instead of constructing it.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_money::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the statements below would still run.
        if (IsSkipped()) {
            return;
        }
        // 80001 and 80002 are usable cards of different types; 80003 has M_State 1 and must stay
        // out of the lists. All three start with no money and no debt, so the amounts expected
        // later are sums of what a test itself does. The card type and the service W01 are deleted
        // before they are inserted, which lets SetUp repeat on the same database. Package rows
        // refer to W01 through s_id.
        exec({u"DELETE FROM Member_Package"_s, u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s,
              u"DELETE FROM M_Money"_s, u"DELETE FROM ygtcjl"_s, u"DELETE FROM hyczyh"_s, u"DELETE FROM Member"_s,
              u"INSERT INTO hyczyh (mc, czje, yhje, bz) VALUES ('充500送50', 500, 50, '')"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_Money, M_State, M_Tel, M_CarNo, "
              "Member_YS, Member_SS, Member_YH) VALUES "
              "('80001', '赵敏', 'ZM', '普通会员', 0, 0, '13700137001', '粤B11111', 0, 0, 0), "
              "('80002', '周芷若', 'ZZR', '金卡会员', 0, 0, '13700137002', '粤B22222', 0, 0, 0), "
              "('80003', '停用卡', 'TYK', '普通会员', 0, 1, '13700137003', '', 0, 0, 0)"_s,
              u"DELETE FROM Member_Type WHERE M_T_Name = '金卡会员'"_s,
              u"INSERT INTO Member_Type (M_T_Name, dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl, M_T_Jf, sx, xx, Usehydj) VALUES "
              "('金卡会员', 1, 1, 1, 1, 1, 0, 0, 0)"_s,
              u"DELETE FROM RepairBasic WHERE R_ID = 'W01'"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('W01', '精致洗车', 40)"_s});
        // Saved after the base SetUp, so these are the values of the logged-in user that
        // actAsClerkWithout overwrites.
        m_name = U_Public::U_Name;
        m_rights = U_Public::Qx;
        m_branch = U_Public::Chain_ID;
    }
    void TearDown() override
    {
        U_Public::U_Name = m_name;
        U_Public::Qx = m_rights;
        U_Public::Chain_ID = m_branch;
        // Takes out the memory spooler that receiptsOn58 installed. The raw pointer that helper
        // returned must not be used after this.
        U_Print::setReceiptSpooler(nullptr);
        LoggedInClient::TearDown();
    }
    // A clerk of branch "02" with every right of the members and settings groups but `missing` (group, position).
    void actAsClerkWithout(int group, int position)
    {
        U_Public::U_Name = u"clerk"_s;
        U_Public::Chain_ID = u"02"_s;
        // Groups are numbered from 1, so index 0 is left as it was. Each group becomes forty
        // granted positions, replacing whatever the login had.
        for (int g = 1; g < int(U_Public::Qx.size()); ++g) {
            U_Public::Qx[g] = QString(40, u'1');
        }
        // Positions also count from 1: (8, 7) clears index 6 of group 8. Group 0 means nothing is
        // missing, so (0, 0) gives a clerk with all the rights set above.
        if (group > 0) {
            U_Public::Qx[group][position - 1] = u'0';
        }
    }
    // Joins one field of the rows in dataset order, for example "80001|80002"; an empty dataset
    // gives an empty string. It moves the dataset's own cursor and leaves it past the last row, so
    // a test that needs a current row must position it again afterwards.
    static QString keys(ClientDataSet &rows, const QString &field)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(field).asString();
        }
        return list.join(u'|');
    }
    // Reads the first value of the first column. No result or no row gives -1, so a missing row
    // cannot pass for a balance or count of 0.
    double number(const QString &sql)
    {
        const std::optional<QStringList> v = query::firstColumn(sql);
        return v && !v->isEmpty() ? v->first().toDouble() : -1;
    }
    // Writes a payment record straight into the table, without touching the card or the cash
    // account. `paid` fills both SS and xj, as %4 appears twice, so the record counts as paid
    // wholly in cash; a refund is passed as a negative amount. The kinds used here are 0 top-up, 1
    // package sale, 3 repayment, 4 stored-value refund and 5 package refund, while 9 is listed as
    // other.
    void addRecord(const QString &who, int kind, const QString &when, const QString &branch, double paid)
    {
        exec({u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, czk, xyk, djq, wx, zfb, "
              "DJ_ID, BZ, NR, U_Name, Chain_id, Chain_name, Consumption_ZT) VALUES (%1, %2, %3, %4, 0, %4, 0, 0, 0, "
              "0, 0, 'X1', '', '交费内容', 'admin', %5, '', 1)"_s.arg(
                  sql::quoted(who), sql::quoted(when), QString::number(kind), sql::number(paid), sql::quoted(branch))});
    }
    // Sends the receipts to a spooler in memory and returns it for counting jobs. The settings
    // must be written before the command that prints, and the printer name in the ini file has to
    // match the one the spooler offers.
    platform::raw_printer::MemorySpooler *receiptsOn58()
    {
        core::IniFile ini(u"Sys_Setup.ini"_s);
        for (const QString &kind : {u"Czk"_s, u"Tc"_s, u"TcT"_s}) {
            ini.writeString(u"Print"_s, u"CheckBox_Print_"_s + kind, u"1"_s);
            ini.writeString(u"Print"_s, u"AdvComboBox_"_s + kind, u"3"_s);
        }
        ini.writeString(u"Print58"_s, u"AdvComboBox1"_s, u"POS58"_s);
        auto memory = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"POS58"_s});
        // The pointer is taken before the move, because ownership passes to U_Print in the next
        // step. It stays valid only while that spooler is installed.
        platform::raw_printer::MemorySpooler *spooler = memory.get();
        U_Print::setReceiptSpooler(std::move(memory));
        return spooler;
    }
    // A package of five washes at 30 sold to 80001 for 150, `card` of it off the card and `owing` left open.
    void sellWashes(double card, double owing)
    {
        // The parts must add up to the price: paid plus owing is 150, and paid is card plus cash.
        // With card 100 and owing 20, paid is 130 and cash is 30.
        member_money::PackageHeader h;
        h.card = u"80001"_s;
        h.charge.due = Currency::fromInteger(150);
        h.charge.paid = *Currency::fromDouble(150 - owing);
        h.charge.card = *Currency::fromDouble(card);
        h.charge.cash = *Currency::fromDouble(150 - owing - card);
        h.remark = u"套餐交费;"_s;
        h.packageName = u"自定义"_s;
        h.price = Currency::fromInteger(150);
        h.account = u"现金"_s;
        DataPacket lines({{u"S_ID"_s, FieldType::String, 20},
                          {u"S_Name"_s, FieldType::String, 100},
                          {u"S_Price"_s, FieldType::Float, 0},
                          {u"Package_CS"_s, FieldType::Integer, 0},
                          {u"Package_DJ"_s, FieldType::Float, 0},
                          {u"ZJE"_s, FieldType::Float, 0},
                          {u"BZ"_s, FieldType::String, 100},
                          {u"Package_LX"_s, FieldType::Integer, 0},
                          {u"Package_ZQ"_s, FieldType::Integer, 0},
                          {u"Lx"_s, FieldType::String, 20},
                          {u"Services_lb"_s, FieldType::String, 50}});
        const int r = lines.appendRow();
        // Cells are matched to the columns above by position, so a column added or moved there
        // needs the same change here. Five washes at 30 make the 150 of the header, while 40 is
        // the normal price of one wash.
        const QVariantList cells{u"W01"_s, u"精致洗车"_s, 40.0, 5, 30.0, 150.0, u""_s, 0, 0, u"服务"_s, u""_s};
        for (int c = 0; c < cells.size(); ++c) {
            lines.setValue(r, c, cells[c]);
        }
        const VariantValue header =
            member_money::packageHeader(h, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
        const VariantValue staff = member_money::commissionPacket({});
        const VariantValue packageLines = lines;
        // The sale goes directly to the server and no window is involved, so an open screen shows
        // it only after its next query. A fatal failure here leaves this helper but not the
        // calling test, which carries on.
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Member_Package_Money(U_Public::Client_Database, U_Public::Result_Str, header, staff,
                                                      packageLines);
        })) << shownTexts();
    }

    QString m_name;
    decltype(U_Public::Qx) m_rights;
    QString m_branch;
};

TEST_F(StoredValueScreen, eachHubShowsItsPagesAndOpeningAgainReappliesThem)
{
    TForm1 form;
    form.show();
    // Both timers are stopped so that neither can fire while the hubs are being clicked.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    struct Case
    {
        const char *hub;
        std::function<void()> press;
        QList<bool> shown;
        int current;
    };
    // The order matters: each hub that hides pages is followed by one that shows all three, which
    // proves that hidden pages come back on the same screen. A `current` of -1 means the active
    // page is not checked.
    const Case cases[] = {
        {"会员储值统计", [&] { form.F_hygl1->Label1Click(); }, {false, true, true}, 1},
        {"会员储值管理", [&] { form.F_hygl1->AdvShapeButton5Click(); }, {true, true, true}, -1},
        {"会员交费统计", [&] { form.F_Mr1->Label3Click(); }, {false, false, true}, 2},
        {"会员交费", [&] { form.F_Mr1->AdvShapeButton2Click(); }, {true, true, true}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hub);
        c.press();
        auto *screen = form.AdvPageControl1->findChild<TF_member_hycz *>();
        ASSERT_NE(screen, nullptr) << shownTexts();
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(screen->PageControl1->isTabVisible(p), c.shown[p]) << p;
        }
        if (c.current >= 0) {
            EXPECT_EQ(screen->PageControl1->currentIndex(), c.current);
        }
    }
    // Four openings must leave one instance, so a later hub reuses the screen and only applies its
    // pages again.
    EXPECT_EQ(form.AdvPageControl1->findChildren<TF_member_hycz *>().size(), 1);
}

TEST_F(StoredValueScreen, theMemberPageListsUsableMembersAndFollowsTheCurrentOnesBalances)
{
    // Only 80002 owns a package, so the package list must be empty on one member and hold one row
    // on the other. The empty end date is what the screen has to show as 无.
    exec({u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_zq, bz, "
          "Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Member_Package_Jzrq, Package_id, DJ_ID, "
          "Package_Used, Package_TFCS) VALUES ('80002', 'W01', 4, 30, 4, 0, '', 0, 0, '2026-12-01 09:00:00', '', '', "
          "'TC1', 0, 0)"_s});
    TF_member_hycz screen;
    EXPECT_TRUE(screen.CDS_Hyxx.IsEmpty()) << "nothing is queried before the operator asks";
    struct Case
    {
        QString text;
        int type; // index in the type list; 0 all types
        QString listed;
    };
    const int gold = screen.AdvComboBox1->findText(u"金卡会员"_s);
    // Plate, short name, phone and name are all searched, with part of the value being enough: 粤B2
    // finds 粤B22222. The short name is stored as ZM, so "zm" also shows that case is ignored. 停用
    // matches the name of 80003, yet the result is empty because that card is not usable.
    const Case cases[] = {
        {QString(), 0, u"80001|80002"_s},  {u"粤B2"_s, 0, u"80002"_s}, {u"zm"_s, 0, u"80001"_s},
        {u"13700137001"_s, 0, u"80001"_s}, {u"停用"_s, 0, QString()},
    };
    for (const Case &c : cases) {
        screen.AdvEdit1->setText(c.text);
        screen.AdvComboBox1->setCurrentIndex(c.type);
        screen.QueryMembers();
        EXPECT_EQ(keys(screen.CDS_Hyxx, u"M_ID"_s), c.listed) << c.text.toStdString();
    }
    // findText gives -1 for a missing entry and 0 is the entry for all types, so either would make
    // the filter check below meaningless.
    ASSERT_GT(gold, 0);
    screen.AdvEdit1->clear();
    screen.AdvComboBox1->setCurrentIndex(gold);
    screen.QueryMembers();
    EXPECT_EQ(keys(screen.CDS_Hyxx, u"M_ID"_s), u"80002"_s);
    screen.AdvEdit1->clear();
    screen.AdvComboBox1->setCurrentIndex(0);
    screen.QueryMembers();
    // No query is called between the moves below: changing the current record alone must refresh
    // both the caption and the package list.
    screen.CDS_Hyxx.First();
    EXPECT_EQ(screen.Label_tc->text(), u"会员[赵敏]可用的服务项目或产品"_s);
    EXPECT_TRUE(screen.CDS_Tcxx.IsEmpty());
    screen.CDS_Hyxx.Next();
    EXPECT_EQ(screen.Label_tc->text(), u"会员[周芷若]可用的服务项目或产品"_s);
    ASSERT_EQ(screen.CDS_Tcxx.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_Tcxx.FieldByName(u"s_name").asString(), u"精致洗车"_s);
    EXPECT_EQ(screen.CDS_Tcxx.FieldByName(u"jzrq").asString(), u"无"_s);
}

TEST_F(StoredValueScreen, moneyCommandsNeedTheStoredValueRightAndExportAndPrintTheListRight)
{
    TF_member_hycz screen;
    screen.QueryMembers();
    // A current member is needed, otherwise a command could stop for lack of a row and the rights
    // would not be tested.
    ASSERT_FALSE(screen.CDS_Hyxx.IsEmpty());
    struct Case
    {
        const char *action;
        int group;
        int position;
        std::function<void()> run;
        QStringList opened;
    };
    // Each row removes a single right and names the windows expected; F_Popedom is the refusal.
    // The last row takes away 8/6 instead of 8/7, so the top-up must still open, which shows that
    // the list right does not govern it.
    const Case cases[] = {
        {"储值交费 without 8/7", 8, 7, [&] { screen.TopUp(false); }, {u"F_Popedom"_s}},
        {"储值退费 without 8/7", 8, 7, [&] { screen.TopUp(true); }, {u"F_Popedom"_s}},
        {"套餐退费 without 8/7", 8, 7, [&] { screen.RefundPackage(); }, {u"F_Popedom"_s}},
        {"套餐交费 without 8/7", 8, 7, [&] { screen.SellPackage(); }, {u"F_Popedom"_s}},
        {"导出 without 8/6", 8, 6, [&] { screen.ExportMembers(); }, {u"F_Popedom"_s}},
        {"打印 without 8/6", 8, 6, [&] { screen.PrintMembers(); }, {u"F_Popedom"_s}},
        // The settings group's position 12 has nothing to do with this list.
        {"导出 without 1/12", 1, 12, [&] { screen.ExportMembers(); }, {}},
        {"储值交费 with 8/7", 8, 6, [&] { screen.TopUp(false); }, {u"F_M_Money"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        actAsClerkWithout(c.group, c.position);
        // The log of opened windows accumulates, so it is emptied for each case.
        dialogs->executed.clear();
        c.run();
        EXPECT_EQ(dialogs->executed, c.opened);
    }
    // Holds for the last case as well, where the top-up window did open but nothing was entered.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM M_Money"_s), 0);
}

TEST_F(StoredValueScreen, aTopUpQueriesTheListAgainAndKeepsTheRow)
{
    TF_member_hycz screen;
    screen.QueryMembers();
    // Row 2 is 80002. A row other than the first is chosen because a fresh query that lost its
    // place could land on row 1 and go unnoticed.
    screen.CDS_Hyxx.setRecNo(2);
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_M_Money &>(d);
        EXPECT_EQ(w.Label2->text(), u"80002"_s);
        w.AdvEdit2->setText(u"100"_s);
        // The charge window opens inside the click below, so its handler has to be registered
        // before that click. The 100 entered lies under the 500 tier, and the card is expected to
        // gain exactly 100.
        dialogs->onDialog([](QDialog &c) { static_cast<TF_sf &>(c).Button1->click(); });
        w.Button1->click();
    });
    screen.TopUp(false);
    EXPECT_EQ(screen.CDS_Hyxx.RecNo(), 2);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_Money").asCurrency(), Currency::fromInteger(100)) << shownTexts();
    EXPECT_EQ(screen.Label_tc->text(), u"会员[周芷若]可用的服务项目或产品"_s);
}

TEST_F(StoredValueScreen, aMemberWithoutDebtCannotRepayAndARepaymentRequeriesOnTheSameCard)
{
    // The debt of 30 is written twice, as the member's total and as an open account row, and the
    // two must agree. The row is what gets ticked in the repayment window.
    exec({u"UPDATE Member SET Member_YS = 30 WHERE M_ID = '80002'"_s,
          u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, czk, BZ) "
          "VALUES ('80002', '2026-12-01 10:00:00', 'TC202612010001', 1, 30, 0, 0, 0, '套餐交费;')"_s});
    TF_member_hycz screen;
    screen.QueryRepayments();
    EXPECT_EQ(keys(screen.CDS_Hyhk, u"M_ID"_s), u"80001|80002"_s);
    // Clicking the box must query by itself; QueryRepayments is not called before the check.
    screen.CheckBox1->click();
    EXPECT_EQ(keys(screen.CDS_Hyhk, u"M_ID"_s), u"80002"_s) << "只显示欠款会员";
    screen.CheckBox1->click();
    screen.AdvComboBox1->setCurrentIndex(screen.AdvComboBox1->findText(u"金卡会员"_s));
    screen.QueryRepayments();
    EXPECT_EQ(keys(screen.CDS_Hyhk, u"M_ID"_s), u"80001|80002"_s) << "the first page's type box is its own";

    // Row 1 is 80001, who owes nothing: the command must end with a message and open no window.
    screen.CDS_Hyhk.First();
    screen.Repay();
    EXPECT_EQ(dialogs->texts(), QStringList{u"该会员没有欠款不能还款！"_s});
    EXPECT_TRUE(dialogs->executed.isEmpty());

    screen.CDS_Hyhk.Next();
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Money_HK &>(d);
        EXPECT_EQ(w.Label8->text(), u"30.00元"_s);
        // Ticks the open debt. With the charge window confirmed as it stands, the whole 30 is
        // paid, so `qkje` ends at zero.
        w.CheckBox1->click();
        dialogs->onDialog([](QDialog &c) { static_cast<TF_xfsf &>(c).Button1->click(); });
        w.Button1->click();
    });
    screen.Repay();
    EXPECT_EQ(screen.CDS_Hyhk.FieldByName(u"M_ID").asString(), u"80002"_s);
    EXPECT_EQ(screen.CDS_Hyhk.FieldByName(u"qkje").asCurrency(), Currency());
}

TEST_F(StoredValueScreen, recordsFollowTheDatesKindAndTextAndAClerkSeesOwnBranchOnly)
{
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd 10:00:00"_s);
    // Two records belong to the login's branch and three to branch 02, one of those from 2020. The
    // old one stays out of every case in the table and appears only when the start date is moved
    // back below.
    addRecord(u"80001"_s, 0, today, U_Public::Chain_ID, 100);
    addRecord(u"80001"_s, 4, today, U_Public::Chain_ID, -20);
    addRecord(u"80002"_s, 5, today, u"02"_s, -30);
    addRecord(u"80002"_s, 9, today, u"02"_s, 5);
    addRecord(u"80002"_s, 0, u"2020-01-01 10:00:00"_s, u"02"_s, 50);
    TF_member_hycz screen;
    struct Case
    {
        const char *what;
        QString kind;
        QString text;
        bool clerk;
        QString kinds; // Fk_nr of the records listed
    };
    // The clerk case has to be last, because the switch of user is not undone until TearDown. The
    // blanks around the plate show that the search text is trimmed. The first four cases run as
    // the login, who sees both branches.
    const Case cases[] = {
        {"everything this month", u"所有交费"_s, QString(), false, u"储值卡交费|储值卡退费|套餐退费|其它交费"_s},
        {"stored-value refunds", u"储值卡退费"_s, QString(), false, u"储值卡退费"_s},
        {"package refunds", u"套餐退费"_s, QString(), false, u"套餐退费"_s},
        {"by plate", u"所有交费"_s, u" 粤B22222 "_s, false, u"套餐退费|其它交费"_s},
        {"a clerk of branch 02", u"所有交费"_s, QString(), true, u"套餐退费|其它交费"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.clerk) {
            actAsClerkWithout(0, 0);
        }
        screen.AdvComboBox3->setCurrentText(c.kind);
        screen.AdvEdit3->setText(c.text);
        screen.QueryRecords();
        // Both sides are sorted, as the order of records is not checked here. Skipping empty parts
        // makes an empty result an empty list instead of a list with one blank entry.
        QStringList kinds = keys(screen.CDS_Hyjfjl, u"Fk_nr"_s).split(u'|', Qt::SkipEmptyParts);
        kinds.sort();
        QStringList expected = c.kinds.split(u'|');
        expected.sort();
        EXPECT_EQ(kinds, expected);
    }
    // Still the clerk of branch 02: the two records of today and the one from 2020 make three, and
    // the two of the other branch stay hidden.
    screen.DateTimePicker1->setDate(QDate(2020, 1, 1));
    screen.AdvComboBox3->setCurrentIndex(0);
    screen.AdvEdit3->clear();
    screen.QueryRecords();
    EXPECT_EQ(screen.CDS_Hyjfjl.RecordCount(), 3) << "the clerk's branch from 2020 on";
}

TEST_F(StoredValueScreen, aReprintFollowsTheRecordsKindAndAPackageReprintShowsTodaysBalances)
{
    platform::raw_printer::MemorySpooler *spooler = receiptsOn58();
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd 10:00:00"_s);
    // The test walks the list by position and relies on the newest record coming first: the
    // repayment, then the top-up at 09:00, then the package sale at 08:00.
    addRecord(u"80001"_s, 3, today, U_Public::Chain_ID, 10);
    addRecord(u"80001"_s, 0, u"2026-12-01 09:00:00"_s, U_Public::Chain_ID, 100);
    addRecord(u"80001"_s, 1, u"2026-12-01 08:00:00"_s, U_Public::Chain_ID, 150);
    // Five washes bought, three used and two left. The sale record itself carries no such count,
    // so the reprint has to read the package as it is now.
    exec({u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_zq, bz, "
          "Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Member_Package_Jzrq, Package_id, DJ_ID, "
          "Package_Used, Package_TFCS) VALUES ('80001', 'W01', 5, 30, 2, 0, '', 0, 0, '2026-12-01 09:00:00', '', '', "
          "'TC1', 3, 0)"_s});
    TF_member_hycz screen;
    screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
    screen.QueryRecords();
    ASSERT_EQ(screen.CDS_Hyjfjl.RecordCount(), 3);
    screen.CDS_Hyjfjl.First(); // a repayment: no receipt
    screen.Reprint();
    EXPECT_EQ(spooler->jobs().size(), 0);
    screen.CDS_Hyjfjl.Next(); // the top-up
    screen.Reprint();
    ASSERT_EQ(spooler->jobs().size(), 1) << shownTexts();
    screen.CDS_Hyjfjl.Next(); // the package sale, with the two washes left now
    screen.Reprint();
    ASSERT_EQ(spooler->jobs().size(), 2) << shownTexts();
    EXPECT_TRUE(spooler->jobs().back().bytes.contains("2")) << "the balances of today";
}

TEST_F(StoredValueScreen, f12ReadsTheCardIntoTheActivePagesSearchAndQueries)
{
    core::IniFile ini(u"Sys_Setup.ini"_s);
    ini.writeString(u"IC"_s, u"ICzt"_s, u"1"_s);
    ini.writeString(u"IC"_s, u"IClx"_s, u"0"_s);
    // The reader is process-wide and takes ownership of the fake, so the card number must be set
    // before the move. A reader without a card is put back at the end of the test.
    auto installed = std::make_unique<platform::card_reader::FakeCardReader>();
    installed->number4442 = u"80002"_s;
    platform::card_reader::setCurrentReader(std::move(installed));
    TF_member_hycz screen;
    screen.resize(1366, 700);
    screen.show();
    screen.activateWindow();
    // Qt delivers shortcuts only to an active window, so the key press waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // F12 is pressed on the first two pages only. The third search box must then still be empty,
    // which shows that the number goes to the active page alone.
    for (int page = 0; page < 2; ++page) {
        screen.PageControl1->setCurrentIndex(page);
        QTest::keyClick(screen.PageControl1->currentWidget(), Qt::Key_F12);
    }
    EXPECT_EQ(screen.AdvEdit1->text(), u"80002"_s);
    EXPECT_EQ(keys(screen.CDS_Hyxx, u"M_ID"_s), u"80002"_s);
    EXPECT_EQ(screen.AdvEdit2->text(), u"80002"_s);
    EXPECT_EQ(keys(screen.CDS_Hyhk, u"M_ID"_s), u"80002"_s);
    EXPECT_TRUE(screen.AdvEdit3->text().isEmpty());
    platform::card_reader::setCurrentReader(std::make_unique<platform::card_reader::NoCardReader>());
}

// Top-up 500 with its bonus of 50, a package of five washes bought with 100 off the card and 20
// owing, two washes given back onto the card, the debt repaid in cash: the card, the balances, the
// records, the receipts and the cash account agree.
TEST_F(StoredValueScreen, endToEndAMembersMoneyThroughTheScreenAgrees)
{
    platform::raw_printer::MemorySpooler *spooler = receiptsOn58();
    core::IniFile(u"SysSetup.ini"_s).writeString(u"F_M_Money"_s, u"CheckBox1"_s, u"1"_s);
    // SetUp does not reset the cash account, so the test compares against its starting balance and
    // not a fixed amount.
    const double cashBefore = number(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s);
    TF_member_hycz screen;
    screen.resize(1366, 700);
    screen.AdvEdit1->setText(u"80001"_s);
    screen.QueryMembers();
    ASSERT_EQ(screen.CDS_Hyxx.RecordCount(), 1);

    // 500 reaches the tier with a bonus of 50, so the card shows 550 while the cash account gains
    // only 500.
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_M_Money &>(d);
        w.AdvEdit2->setText(u"500"_s);
        w.proposeBonus();
        w.AdvComboBox1->setCurrentText(u"现金"_s);
        dialogs->onDialog([](QDialog &c) { static_cast<TF_sf &>(c).Button1->click(); });
        w.Button1->click();
    });
    screen.TopUp(false);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_Money").asCurrency(), Currency::fromInteger(550)) << shownTexts();

    // Takes 100 off the card, leaving 450, which the refund window must show, and leaves a debt of
    // 20. The new query is needed because the sale bypassed the screen.
    sellWashes(100, 20);
    screen.QueryMembers();
    ASSERT_EQ(screen.CDS_Tcxx.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_Tcxx.FieldByName(u"Package_SYCS").asInteger(), 5);

    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Package_MoneyTF &>(d);
        EXPECT_EQ(w.knje, Currency::fromInteger(450));
        w.tick(0, true);
        w.CDS_Tcxx.First();
        w.CDS_Tcxx.Edit();
        w.CDS_Tcxx.FieldByName(u"Package_TFCS").setInteger(2);
        w.CDS_Tcxx.Post();
        w.AdvComboBox1->setCurrentText(u"现金"_s);
        // Two washes at 30 give 60, all of it put back on the card and none in cash: the card
        // rises from 450 to 510, and the cash account stays as it was. Three of the five washes
        // remain.
        dialogs->onDialog([](QDialog &c) {
            auto &charge = static_cast<TF_xfsf &>(c);
            charge.AdvEdit10->setText(u"0"_s);
            charge.AdvEdit9->setText(u"60"_s);
            charge.Button1->click();
        });
        w.Button1->click();
    });
    screen.RefundPackage();
    EXPECT_EQ(screen.CDS_Tcxx.FieldByName(u"Package_SYCS").asInteger(), 3) << shownTexts();

    screen.PageControl1->setCurrentIndex(1);
    screen.AdvEdit2->setText(u"80001"_s);
    screen.QueryRepayments();
    ASSERT_EQ(screen.CDS_Hyhk.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_Hyhk.FieldByName(u"qkje").asCurrency(), Currency::fromInteger(20));
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Money_HK &>(d);
        w.CheckBox1->click();
        dialogs->onDialog([](QDialog &c) { static_cast<TF_xfsf &>(c).Button1->click(); });
        w.Button1->click();
    });
    // The 20 are paid in cash, so the debt goes to zero and the card keeps its 510.
    screen.Repay();
    EXPECT_EQ(screen.CDS_Hyhk.FieldByName(u"qkje").asCurrency(), Currency()) << shownTexts();
    EXPECT_EQ(screen.CDS_Hyhk.FieldByName(u"M_Money").asCurrency(), Currency::fromInteger(510));

    screen.PageControl1->setCurrentIndex(2);
    screen.AdvEdit3->setText(u"80001"_s);
    screen.QueryRecords();
    QStringList kinds = keys(screen.CDS_Hyjfjl, u"Fk_nr"_s).split(u'|');
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{u"会员还款"_s, u"储值卡交费"_s, u"套餐交费"_s, u"套餐退费"_s}));
    // The repayment prints nothing, and the package sale went straight to the server, so two of
    // the four records have a receipt.
    EXPECT_EQ(spooler->jobs().size(), 2) << "the top-up and the package refund receipts; " << shownTexts();
    // 500 topped up, 30 paid for the package in cash (150 − 100 card − 20 owing), 20 repaid.
    EXPECT_DOUBLE_EQ(number(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), cashBefore + 500 + 30 + 20);
    EXPECT_DOUBLE_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s), 510);
    // The suite's other tests clear money rows of the cash account; the member's own invariants
    // (cards, arrears, packages) must hold.
    QStringList memberFindings;
    // The check returns its findings as text, one per line. Only lines naming a listed invariant
    // are kept, and comparing with an empty list makes a failure print the findings themselves.
    for (const QString &line : server->booksCheck().split(u'\n')) {
        for (const char *invariant : {"(10)", "(11)", "(14)", "(15)", "(19)", "(20)", "(22)"}) {
            if (line.contains(QLatin1StringView(invariant))) {
                memberFindings << line;
            }
        }
    }
    EXPECT_EQ(memberFindings, QStringList());
}

TEST_F(StoredValueScreen, eachPageAsTheOperatorSeesIt)
{
    addRecord(u"80001"_s, 0, QDate::currentDate().toString(u"yyyy-MM-dd 10:00:00"_s), U_Public::Chain_ID, 100);
    TF_member_hycz screen;
    screen.resize(1366, 700);
    screen.show();
    screen.QueryMembers();
    screen.QueryRepayments();
    screen.QueryRecords();
    // The names follow the tab order, since the page index selects them. All three queries run
    // first, so each picture shows its page after a query.
    const QString names[] = {u"TF_member_hycz_payments"_s, u"TF_member_hycz_repayments"_s, u"TF_member_hycz_records"_s};
    for (int page = 0; page < 3; ++page) {
        screen.PageControl1->setCurrentIndex(page);
        test_support::screenshot(screen, names[page]);
    }
    EXPECT_EQ(screen.CDS_Hyjfjl.RecordCount(), 1);
}

} // namespace
