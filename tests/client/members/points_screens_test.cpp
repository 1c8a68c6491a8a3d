// "会员积分管理" and the customers' "积分管理" offscreen through the real proxy, on both backends:
// who is listed (never a disabled member or a stopped customer), a change by hand through the
// points dialogs with the list back on that row, the logs that show it, and the members' own
// rights for changing points and for export and print.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "grids/grid_footer.h"
#include "logged_in_client.h"
#include "members/TF_Integral_Add.h"
#include "members/TF_jfgl.h"
#include "members/TF_member_hyjf.h"
#include "members/members_screens.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_hygl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the members' and customers' points screens. Each test starts from the same three
// members and three customers, one of each disabled, and works on screens filled through the
// proxy. The operator's name and rights are process-wide globals, so SetUp keeps them and TearDown
// restores them after tests that act as a clerk. Changes by hand go through a dialog whose handler
// onNext() registers beforehand.
class PointsScreens : public LoggedInClient
{
protected:
    // A static suite setup hides the base class's one instead of extending it, so the base has to
    // be called by name. The screens are registered once for the suite, after the base setup.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        members::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // 00003 has M_State 1 and K3 has C_Stop 1, so neither may be listed. K3's 100 points would
        // also stand out in a total: the active customers add up to 15 + 5 = 20.
        exec({u"DELETE FROM Member"_s, u"DELETE FROM M_Integral"_s, u"DELETE FROM jfjl"_s,
              u"DELETE FROM CustomerBasic"_s, u"DELETE FROM Member_Type WHERE M_T_Name <> '普通会员'"_s,
              u"INSERT INTO Member_Type (M_T_Name, dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl, M_T_Jf, sx, xx, Usehydj) VALUES "
              "('金卡', 1, 1, 1, 1, 1, 0, 0, 0)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_Integral, M_Consume, M_State, M_Tel) VALUES "
              "('00001', '张三', 'ZS', '普通会员', 10, 300, 0, '139'), "
              "('00002', '李四', 'LS', '金卡', 20, 0, 0, '138'), "
              "('00003', '禁用卡', 'JYK', '金卡', 30, 0, 1, '137')"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Stop, C_Jf, CarNO) VALUES "
              "('K1', '东风修理厂', 'DFXLC', '00000001', 0, 15, '粤B12345'), "
              "('K2', '南城车行', 'NCCH', '00000001', 0, 5, ''), "
              "('K3', '停用客户', 'TYKH', '00000001', 1, 100, '')"_s});
        m_name = U_Public::U_Name;
        // Keeps the whole set of rights, because acting as a clerk rewrites two of its entries.
        m_rights = U_Public::Qx;
    }
    void TearDown() override
    {
        U_Public::U_Name = m_name;
        U_Public::Qx = m_rights;
        LoggedInClient::TearDown();
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // Joins one field over the rows in their current order. The walk moves the cursor, so a test
    // that needs a certain row selects it afterwards.
    static QString keys(ClientDataSet &rows, const QString &field)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(field).asString();
        }
        return list.join(u'|');
    }
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    // A clerk with every member right and every system-settings right but the ones named.
    static void actAsClerkWithout(int memberRight, int settingsRight = 0)
    {
        // Rights are strings of '1' and '0' counted from 1, so right 8 is cleared at index 7.
        // Passing 0 clears nothing. Both strings are rebuilt on each call, so a right taken away
        // by an earlier call comes back.
        U_Public::U_Name = u"clerk"_s;
        U_Public::Qx[8] = QString(11, u'1');
        U_Public::Qx[1] = QString(40, u'1');
        if (memberRight > 0) {
            U_Public::Qx[8][memberRight - 1] = u'0';
        }
        if (settingsRight > 0) {
            U_Public::Qx[1][settingsRight - 1] = u'0';
        }
    }

    QString m_name;
    decltype(U_Public::Qx) m_rights;
};

// Lists members, narrows them by type, adds points to one through the dialog and looks for the
// change on the second page.
TEST_F(PointsScreens, membersPointsAreChangedOnUsableMembersAndTheListComesBackToTheRow)
{
    TF_member_hyjf screen;
    screen.resize(1366, 700);
    screen.show();
    EXPECT_TRUE(screen.CDS_Hyxx.IsEmpty()); // nothing until asked
    screen.BitBtn1->click();
    EXPECT_EQ(keys(screen.CDS_Hyxx, u"M_ID"_s), u"00001|00002"_s);
    screen.AdvComboBox1->setCurrentIndex(screen.AdvComboBox1->findText(u"金卡"_s));
    // Changing a combo box from code does not emit activated(), which Qt sends for a user's
    // choice, so it is emitted by hand to run the filter.
    emit screen.AdvComboBox1->activated(screen.AdvComboBox1->currentIndex());
    EXPECT_EQ(keys(screen.CDS_Hyxx, u"M_ID"_s), u"00002"_s); // the disabled 00003 never
    // Back to the first entry, so both usable members are listed again and 00002 becomes row 2.
    screen.AdvComboBox1->setCurrentIndex(0);
    emit screen.AdvComboBox1->activated(0);
    test_support::screenshot(screen, u"TF_member_hyjf"_s);

    // A clerk with the members' points right but not the unrelated system-settings positions.
    actAsClerkWithout(0, 29);
    // keys() has moved the cursor, so the row is chosen explicitly. Row 2 is 00002 with 20 points.
    screen.CDS_Hyxx.setRecNo(2);
    QStringList shownInDialog;
    onNext<TF_Integral_Change>([&](TF_Integral_Change &d) {
        shownInDialog << d.windowTitle() << d.Label1->text() << d.Label5->text() << d.Label7->text()
                      << d.Label8->text();
        d.AdvEdit1->setText(u"5"_s);
        d.Button1->click();
    });
    // false adds points and true takes them off. The dialog enters 5, so 20 becomes 25.
    screen.ChangePoints(false);
    EXPECT_EQ(shownInDialog, (QStringList{u"会员积分增加"_s, u"会员编号："_s, u"00002"_s, u"0.00元"_s, u"20分"_s}));
    // The list must stand on the same row after the change, not jump back to the first.
    EXPECT_EQ(screen.CDS_Hyxx.RecNo(), 2);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_Integral").asInteger(), 25);

    screen.PageControl1->setCurrentIndex(1);
    screen.AdvEdit2->setText(u"李"_s);
    screen.BitBtn2->click();
    // The search by 李 finds one logged change, and its value is the 5 points added, not the new
    // total.
    EXPECT_EQ(keys(screen.CDS_Jfjl, u"Integral"_s), u"5"_s);
    test_support::screenshot(screen, u"TF_member_hyjf_changes"_s);
    // No message appeared although settings right 29 was missing, so changing members' points does
    // not depend on it.
    EXPECT_EQ(shownTexts(), "");
}

// Runs four actions, each without the member right it needs, and expects the refusal form alone.
TEST_F(PointsScreens, changingMembersPointsAndExportingNeedTheMembersOwnRights)
{
    // Adding and taking off points share right 8, and export and print share right 6.
    const struct
    {
        int missing;
        const char *action;
        std::function<void(TF_member_hyjf &)> run;
    } cases[] = {
        {8, "积分增加", [](TF_member_hyjf &s) { s.ChangePoints(false); }},
        {8, "积分减少", [](TF_member_hyjf &s) { s.ChangePoints(true); }},
        {6, "导出", [](TF_member_hyjf &s) { s.ExportMembers(); }},
        {6, "打印", [](TF_member_hyjf &s) { s.PrintMembers(); }},
    };
    TF_member_hyjf screen;
    // Fills the list first, so a refusal cannot be confused with having no member to act on.
    screen.BitBtn1->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        actAsClerkWithout(c.missing);
        // Cleared for each case, so the comparison sees that case's forms alone.
        dialogs->executed.clear();
        c.run(screen);
        // F_Popedom is the single form opened, which means the points dialog was not reached.
        EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    }
    // After all four cases the log is still empty, so no refused change was stored.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM M_Integral"_s), u"0"_s);
}

TEST_F(PointsScreens, theMembersHubsPointsQueryOpensTheChangesAloneWithThePointsRight)
{
    TForm1 form;
    form.show();
    // Both timers are stopped so that nothing they start can add to the forms and tabs counted
    // below.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    const int before = form.AdvPageControl1->count();
    actAsClerkWithout(8);
    form.F_hygl1->Label2Click();
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    // A refused click must leave the number of tabs as it was, so no half-opened page stays
    // behind.
    EXPECT_EQ(form.AdvPageControl1->count(), before);

    actAsClerkWithout(0);
    dialogs->executed.clear();
    form.F_hygl1->Label2Click();
    // The screen opens inside the main window's tabs, so it is looked up by type among their
    // children. It is dereferenced below, hence the ASSERT that follows.
    auto *screen = form.AdvPageControl1->findChild<TF_member_hyjf *>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(dialogs->executed.isEmpty());
    EXPECT_FALSE(screen->PageControl1->isTabVisible(0)) << "the page that changes points is hidden";
    // With the first page hidden, the changes page must also be the current one.
    EXPECT_EQ(screen->PageControl1->currentIndex(), 1);
}

// Checks the listed customers and their total, takes points off one, and then looks for that
// change in the log.
TEST_F(PointsScreens, customersPointsAreChangedOnActiveCustomersAndLogged)
{
    TF_jfgl screen;
    screen.resize(1366, 700);
    screen.show();
    // Filled as soon as the screen is shown, unlike the members' screen, which waits for its
    // button.
    EXPECT_EQ(keys(screen.CDS_Khxx, u"C_ID"_s), u"K1|K2"_s); // the stopped K3 never
    EXPECT_EQ(screen.DBGridEh1->footer()->text(5), u"20"_s); // the listed customers' points only
    // 粤B occurs only in the car number of K1, so the search has to cover that field.
    screen.AdvEdit1->setText(u"粤B"_s);
    screen.BitBtn1->click();
    EXPECT_EQ(keys(screen.CDS_Khxx, u"C_ID"_s), u"K1"_s);
    test_support::screenshot(screen, u"TF_jfgl"_s);

    QStringList shownInDialog;
    onNext<TF_Integral_Change>([&](TF_Integral_Change &d) {
        shownInDialog << d.windowTitle() << d.Label5->text() << d.Label8->text();
        d.AdvEdit1->setText(u"3"_s);
        d.Button1->click();
    });
    // true takes points off. K1 has 15 and the dialog enters 3, which leaves 12.
    screen.ChangePoints(true);
    EXPECT_EQ(shownInDialog, (QStringList{u"客户积分减少"_s, u"K1"_s, u"15分"_s}));
    EXPECT_EQ(screen.CDS_Khxx.FieldByName(u"C_ID").asString(), u"K1"_s);
    EXPECT_EQ(screen.CDS_Khxx.FieldByName(u"c_jf").asInteger(), 12);

    // A log row for K9, who is not in CustomerBasic. It is dated today like the change just made,
    // so the date cannot be what keeps it out of the list.
    exec({u"INSERT INTO jfjl (rq, C_ID, jf_zj, jf_js, dqjf, bz, u_name) VALUES "
          "('"_s +
          QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 08:00', 'K9', 1, 0, 1, '', 'admin')"_s});
    screen.PageControl1->setCurrentIndex(1);
    screen.AdvEdit2->setText(u"东风"_s); // the query runs as the text changes
    // The points taken off are logged in jf_js. The K9 row holds 0 there, so it would show up as
    // an extra value.
    EXPECT_EQ(keys(screen.CDS_Jfjl, u"jf_js"_s), u"3"_s);
    // Emptying the text runs the query again without a filter, and that is when K9's row could
    // appear.
    screen.AdvEdit2->clear();
    EXPECT_EQ(keys(screen.CDS_Jfjl, u"C_ID"_s), u"K1"_s); // K9's row has no customer any more
    test_support::screenshot(screen, u"TF_jfgl_changes"_s);
    EXPECT_EQ(shownTexts(), "");
}

} // namespace
