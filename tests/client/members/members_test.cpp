// The member screens offscreen through the real proxy, and the SQL text and checks they build, on
// both backends: the lists' queries, a top-up receipt printed again, the member types and the
// customer points rate. The walk of one member from card to books is members_walk_test.cpp.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "lookups/U_Public_settings.h"
#include "members/TF_M_TypeBasic.h"
#include "members/TF_Member.h"
#include "members/TF_jfsz.h"
#include "members/TF_member_hylx.h"
#include "members/member_lists.h"
#include "members/members_screens.h"
#include "printing/U_Print_member.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <raw_printer/memory_spooler.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Covers the members module at two levels. The MemberChecks tests call its checks and text
// builders with plain values and need no server. The MembersTest ones run the built SQL on seeded
// rows, or drive the screens and read the result from the data sets, the tables and the recorded
// dialogs. A screen that opens a modal dialog is driven by queueing a handler with onNext first
// and clicking afterwards, because the click does not return until the dialog is closed.
class MembersTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        // openModal finds a screen by its registered name, so this has to run before the tests
        // that use it.
        members::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Leaves 普通会员 as the single member type, which the record count in the types test relies
        // on.
        exec({u"DELETE FROM Member"_s, u"DELETE FROM M_Money"_s, u"DELETE FROM M_Integral"_s,
              u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s, u"DELETE FROM C_CarBasic"_s,
              u"DELETE FROM Member_Type WHERE M_T_Name <> '普通会员'"_s, u"DELETE FROM PJ_CK"_s});
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    QString shown() { return dialogs->texts().join(u'|'); }
    // Queues act for the next dialog. The cast is unchecked, so T must be the class of the dialog
    // that really opens.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
};

TEST(MemberChecks, birthdaysAreMonthAndDayOfALeapYear)
{
    struct Case
    {
        int month;
        int day;
        std::optional<QString> stored;
    };
    // 0 and 0 mean no birthday and give an empty text, which is different from no value, the
    // answer for a day that does not exist. A month without a day, or a day without a month, is
    // refused too.
    const Case cases[] = {
        {3, 8, u"03-08"_s},   {2, 29, u"02-29"_s},  {0, 0, u""_s},         {4, 31, std::nullopt},
        {0, 5, std::nullopt}, {5, 0, std::nullopt}, {13, 1, std::nullopt}, {12, 31, u"12-31"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(members::birthdayOf(c.month, c.day), c.stored) << c.month << "-" << c.day;
    }
}

TEST(MemberChecks, theEditorsChecksRunInOrder)
{
    struct Case
    {
        QString card, name, type, password, confirmation;
        int month, day;
        QString refusal;
    };
    // Each case mends one field and leaves the later ones wrong, so the message shows which check
    // comes first. In the fifth case " 1" and "1 " count as the same password, which leaves the
    // 31st of April to be refused.
    const Case cases[] = {
        {u" "_s, u""_s, u""_s, u"1"_s, u"2"_s, 4, 31, u"会员编号不能为空，请重新输入！"_s},
        {u"H1"_s, u" "_s, u""_s, u"1"_s, u"2"_s, 4, 31, u"会员姓名不能为空，请重新输入！"_s},
        {u"H1"_s, u"张三"_s, u" "_s, u"1"_s, u"2"_s, 4, 31, u"会员类型不能为空，请重新输入！"_s},
        {u"H1"_s, u"张三"_s, u"普通会员"_s, u"1"_s, u"2"_s, 4, 31, u"两次输入的密码不相同，请重新输入！"_s},
        {u"H1"_s, u"张三"_s, u"普通会员"_s, u" 1"_s, u"1 "_s, 4, 31, u"请输入正确的会员生日！"_s},
        {u"H1"_s, u"张三"_s, u"普通会员"_s, u""_s, u""_s, 2, 29, u""_s},
    };
    for (const Case &c : cases) {
        const auto why = members::memberRefusal(c.card, c.name, c.type, c.password, c.confirmation, c.month, c.day);
        // No refusal is compared as an empty text, the way the table writes it.
        EXPECT_EQ(why ? why->text : QString(), c.refusal);
    }
}

TEST(MemberChecks, typesNeedEveryRateWithinZeroAndOneAndAnOrderedBand)
{
    struct Case
    {
        members::MemberType type;
        QString refusal;
    };
    // Builds a type that passes the checks apart from what change sets, so each case tests one
    // value.
    auto type = [](auto change) {
        members::MemberType t;
        t.name = u"金卡"_s;
        change(t);
        return t;
    };
    const QString rate = u"折扣率应该大于0小于1，请重新输入！"_s;
    // Both ends of the rate are allowed: 0 and 1 pass, 1.001 and -0.1 do not. A band may start and
    // end at the same amount, as 3000 to 3000 does, but may not run backwards.
    const Case cases[] = {
        {type([](auto &t) { t.partsRate = 1; }), u""_s},
        {type([](auto &t) { t.partsRate = 0; }), u""_s},
        {type([](auto &t) { t.partsRate = 1.001; }), rate},
        {type([](auto &t) { t.itemsRate = 1.5; }), rate},
        {type([](auto &t) { t.careProductsRate = -0.1; }), rate},
        {type([](auto &t) { t.careItemsRate = 2; }), rate},
        {type([](auto &t) { t.bandStart = 5000, t.bandEnd = 3000; }), u"升级区间上限不能大于下限，请重新输入！"_s},
        {type([](auto &t) { t.bandStart = 3000, t.bandEnd = 3000; }), u""_s},
        {type([](auto &t) { t.name = u" "_s; }), u"会员类型不能为空！"_s},
    };
    for (const Case &c : cases) {
        const auto why = members::typeRefusal(c.type);
        EXPECT_EQ(why ? why->text : QString(), c.refusal);
    }
    // Two zeros mean no band at all, while a band starting at 0 with an upper end is a real one.
    EXPECT_EQ(members::bandText(0, 0), u"无"_s);
    EXPECT_EQ(members::bandText(0, 3000), u"升级区间为：0.00元至3000.00元"_s);
}

TEST(MemberChecks, theWeekdayMaskStartsOnSunday)
{
    // The first and last places are set, which are Sunday and Saturday.
    EXPECT_EQ(members::weekdayMask({true, false, false, false, false, false, true}), u"1000001"_s);
    EXPECT_EQ(members::weekdayMask({}), u"0000000"_s);
    // A mask shorter than seven places is read as far as it goes, and the missing days are off.
    EXPECT_EQ(members::weekdaysOf(u"01"_s), (QList<bool>{false, true, false, false, false, false, false}));
}

TEST_F(MembersTest, theListsQueriesRunOnTheServerWithTypedTextAsLiteral)
{
    // One name holds a quote and the other a percent sign, the two characters that would change
    // the SQL or the LIKE pattern if they were not escaped. A2 also has state 1 and another
    // Chain_ID.
    exec({u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_State, Chain_ID) VALUES "
          "('A1', 'O''Brien', 'ob', '普通会员', 0, '01'), ('A2', '百分之50%', 'bfz', '普通会员', 1, '02')"_s,
          u"INSERT INTO M_Integral (M_ID, Date_Time, Integral, U_Name, Integral_bz) VALUES "
          "('A1', '2026-12-10 10:00:00', 5, 'admin', '手工')"_s,
          u"INSERT INTO PJ_CK (id, C_id, KhHyZt, Date_Time, jf, xf_jf) VALUES "
          "('CK1', 'A1', 1, '2026-12-11 09:00:00', 8, 3)"_s,
          u"INSERT INTO Member_Account (Member_ID, Date_Time, Consumption_ZT, Consumption_Integral) VALUES "
          "('A1', '2026-12-12 09:00:00', 2, 4)"_s});
    struct Case
    {
        members::MemberFilter filter;
        QString cards;
    };
    // A2 is found only with the last flag set, because its state is 1. With that flag "%" still
    // finds A2 alone; taken as a wildcard it would find A1 as well.
    const Case cases[] = {
        {{u"O'B"_s, {}, {}, false}, u"A1"_s}, {{u"50%"_s, {}, {}, false}, u""_s},
        {{u"50%"_s, {}, {}, true}, u"A2"_s},  {{u""_s, u"普通会员"_s, u"02"_s, true}, u"A2"_s},
        {{u"%"_s, {}, {}, true}, u"A2"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(column(members::membersSql(c.filter) + u" ORDER BY M_ID"_s), c.cards) << c.filter.text.toStdString();
    }
    // A sale that earned and spent points shows twice; the consumption bill's points show too.
    EXPECT_EQ(column(u"SELECT Integral_bz || ':' || CAST(Integral AS TEXT) FROM ("_s +
                     members::pointsSql(u"2026-12-01"_s, u"2026-12-31"_s, u"ob"_s) + u") x ORDER BY Date_Time"_s),
              u"手工:5|销售积分:8|积分消费扣除:-3|会员消费积分:4"_s);
    // A period of one day includes the sale at 09:00, so the last day counts in full. The sale
    // gives two rows, one for the points earned and one for those spent.
    EXPECT_EQ(column(members::pointsSql(u"2026-12-11"_s, u"2026-12-11"_s, u""_s)), u"A1|A1"_s);
    // The typed "o'" is lower case and still finds O'Brien.
    EXPECT_EQ(column(members::usableMembersSql(u"o'"_s, u"普通会员"_s)), u"A1"_s);
}

TEST_F(MembersTest, aTopUpRecordsReceiptIsPrintedAgainAndAFailedPrintIsSaid)
{
    // The record is dated today because the search below is started without setting a period.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    exec({u"INSERT INTO Member (M_ID, M_Name, M_Type, M_State) VALUES ('00001', '张三', '普通会员', 0)"_s,
          u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, Chain_ID) "
          "VALUES ('00001', '"_s +
              today + u" 09:30:00', 200, 20, '现金', 'admin', 'TOPUP-REMARK', '01')"_s});
    // The receipt goes to the printer named here, so it has to be the name the memory spooler
    // offers.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"F_Print_Setup"_s, u"Print_Name"_s, u"wxraw"_s);
    auto spooler = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"wxraw"_s});
    platform::raw_printer::MemorySpooler *printed = spooler.get();
    // The earlier spooler is held here to be put back at the end. Once it is back, the printed
    // pointer must not be used.
    std::unique_ptr<platform::raw_printer::RawSpooler> before = U_Print::setReceiptSpooler(std::move(spooler));

    TF_Member screen;
    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn2->click();
    // ReprintTopUp works on a record of this list, so the test stops here if the search found
    // none.
    ASSERT_EQ(screen.CDS_Czjl.RecordCount(), 1);
    screen.ReprintTopUp();
    ASSERT_EQ(printed->jobs().size(), 1);
    const QByteArray bytes = printed->jobs().first().bytes;
    // The fragments looked for are plain ASCII, so the check does not depend on how the receipt
    // encodes its Chinese text.
    EXPECT_TRUE(bytes.contains("00001") && bytes.contains("200") && bytes.contains("TOPUP-REMARK"));
    EXPECT_EQ(shown(), u""_s);

    // The refused job is not added to the list, so the count stays at 1.
    printed->setRefuseJobs(true);
    screen.ReprintTopUp();
    EXPECT_EQ(printed->jobs().size(), 1);
    EXPECT_EQ(dialogs->texts().size(), 1); // the spooler's reason
    U_Print::setReceiptSpooler(std::move(before));
}

TEST_F(MembersTest, typesAreAddedChangedAndDeletedFromTheTypesScreen)
{
    TF_member_hylx screen;
    screen.resize(1000, 500);
    screen.show();
    // 1.5 is refused and the dialog stays open, so the same handler can correct the rate and click
    // again.
    onNext<TF_M_TypeBasic>([](TF_M_TypeBasic &editor) {
        editor.AdvEdit1->setText(u"金卡"_s);
        editor.AdvEdit2->setText(u"1.5"_s);
        editor.Button1->click();
        editor.AdvEdit2->setText(u"0.9"_s);
        editor.AdvEdit6->setText(u"3000"_s);
        editor.AdvEdit7->setText(u"5000"_s);
        test_support::screenshot(editor, u"TF_M_TypeBasic"_s);
        editor.Button1->click();
    });
    screen.Button1->click();
    // After adding, the screen stands on the new type; the change and the deletion below act on
    // that row.
    EXPECT_EQ(screen.CDS_hylx.FieldByName(u"M_T_Name").asString(), u"金卡"_s);
    // The band's text is stored with the type and built from the two amounts entered.
    EXPECT_EQ(column(u"SELECT sjbz FROM Member_Type WHERE M_T_Name = '金卡'"_s), u"升级区间为：3000.00元至5000.00元"_s);
    test_support::screenshot(screen, u"TF_member_hylx"_s);

    // Gives the type a member: the rename must reach the member's own M_Type, and the deletion
    // must then be refused.
    exec({u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES ('T1', '王五', '金卡')"_s});
    onNext<TF_M_TypeBasic>([](TF_M_TypeBasic &editor) {
        EXPECT_EQ(editor.windowTitle(), u"修改会员类型"_s);
        // The stored 0.9 is shown with three decimals.
        EXPECT_EQ(editor.AdvEdit2->text(), u"0.900"_s);
        editor.AdvEdit1->setText(u"白金卡"_s);
        editor.Button1->click();
    });
    screen.Button2->click();
    EXPECT_EQ(column(u"SELECT M_Type FROM Member WHERE M_ID = 'T1'"_s), u"白金卡"_s);

    // Answers the question whether to delete, and has to be there before the click asks it.
    dialogs->answers.push_back(true);
    screen.Button3->click();
    // 普通会员 and the renamed type are both still there, since the server refused.
    EXPECT_EQ(screen.CDS_hylx.RecordCount(), 2);
    EXPECT_EQ(
        shown(),
        u"折扣率应该大于0小于1，请重新输入！|是否要删除该会员类型?|服务器返回提示！还有1个会员属于会员类型“白金卡”，不能删除"_s);
}

TEST_F(MembersTest, theCustomerPointsRateKeepsItsDecimalsAndIsHeldOnceStored)
{
    // Known starting values, so the first field must read 1 and the change to 0.5 can be seen
    // afterwards.
    U_Public::Kh_jfje = Currency::fromInteger(1);
    U_Public::Kh_jfjf = Currency::fromInteger(1);
    onNext<TF_jfsz>([](TF_jfsz &d) {
        EXPECT_EQ(d.AdvEdit1->text(), u"1"_s);
        d.AdvEdit1->setText(u"0.5"_s);
        d.AdvEdit2->setText(u"1"_s);
        test_support::screenshot(d, u"TF_jfsz"_s);
        d.Button1->click();
    });
    screens::openModal(u"TF_jfsz"_s);
    // The value held by the running client changes with the save, without a new login.
    EXPECT_EQ(U_Public::Kh_jfje, Currency::parse(u"0.5").value());
    // Multiplied by ten before the cast, 0.5 becomes 5; a rate rounded to 0 or 1 would give 0 or
    // 10.
    EXPECT_EQ(column(u"SELECT CAST(jfje * 10 AS INTEGER) || '/' || CAST(jfjf AS INTEGER) FROM Sys_Setup"_s), u"5/1"_s);
}

} // namespace
