// The points-scheme panel offscreen through the real proxy, on both backends, on its own screen
// and on the members screen: what each "保存" stores (the per-amount values and the dates and mask
// whatever the choice), the scheme read back, a category's rate reaching its direct sub-categories
// only, and the admin-only clearing.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_settings.h"
#include "members/TF_Member.h"
#include "members/TF_member_jffa.h"
#include "members/TF_splxjf.h"
#include "members/TF_tssp.h"
#include "members/points_scheme_panel.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the points-scheme tests. SetUp logs in through the base class and keeps the operator
// name and the two customer rate globals, because tests overwrite them: the clearing test changes
// the name, and saving the rate changes Kh_jfje. TearDown puts them back so a later test in the
// same process starts from the login's values. Tests drive real widgets, then compare the database
// through column() or scheme() and the messages through the shared dialogs recorder.
class PointsScheme : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be checked here
        // before the globals are read.
        if (IsSkipped()) {
            return;
        }
        m_name = U_Public::U_Name;
        m_rate = {U_Public::Kh_jfje, U_Public::Kh_jfjf};
    }
    void TearDown() override
    {
        U_Public::U_Name = m_name;
        U_Public::Kh_jfje = m_rate.first;
        U_Public::Kh_jfjf = m_rate.second;
        LoggedInClient::TearDown();
    }
    // Joins the first column of the result with '|', so one row gives its plain text and two rows
    // give "a|b". A failed query marks the test as failed and returns an empty string, and a
    // result without rows also returns an empty string.
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // Packs the stored scheme into one string so that a single comparison also shows fields a save
    // should have left alone. The order is jf_zt, jf_je, jf_jf, jf_Double_zt, rq1, rq2, rq3,
    // jf_Double_sr, jf_Double_sl, for example "0;1;1;2;2026-03-01;2026-03-07;1000001;1;3". The
    // amounts pass through INTEGER first, so the text does not depend on how a backend prints
    // decimals.
    QString scheme()
    {
        return column(u"SELECT CAST(jf_zt AS TEXT) || ';' || CAST(CAST(jf_je AS INTEGER) AS TEXT) || ';' || "
                      "CAST(CAST(jf_jf AS INTEGER) AS TEXT) || ';' || CAST(jf_Double_zt AS TEXT) || ';' || rq1 || "
                      "';' || rq2 || ';' || rq3 || ';' || CAST(jf_Double_sr AS TEXT) || ';' || "
                      "CAST(jf_Double_sl AS TEXT) FROM Member_JF"_s);
    }
    // Searches every level of the tree for the exact name in the first column. A name that is
    // missing gives nullptr, and of several equal names the first found is used.
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Hands over the action to run on a dialog. It has to be registered before the call that opens
    // the dialog, because a modal call does not return until the dialog is closed. The cast is
    // unchecked, so T must be the class that really opens.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }

    QString m_name;
    std::pair<Currency, Currency> m_rate;
};

// Saves the doubling group four times from new screens, then reads the last state back in another
// screen and saves the choice with its amounts and the customers' rate through their own buttons.
TEST_F(PointsScheme, eachSaveStoresItsGroupAndTheSchemeIsReadBack)
{
    // A known starting row: jf_zt 0 and both amounts 1 are what the loop expects to find
    // untouched, and the other fields differ from what the cases write.
    exec({u"UPDATE Member_JF SET jf_zt = 0, jf_je = 1, jf_jf = 1, jf_Double_zt = 0, rq1 = '2026-01-01', "
          "rq2 = '2026-01-01', rq3 = '0000000', jf_Double_sr = 0, jf_Double_sl = 2"_s});
    const struct
    {
        const char *what;
        bool doubling;
        bool onWeekdays;
        QList<int> ticked; // Sunday 0 … Saturday 6
        // The last part is a mask with one character per weekday, Sunday first: ticking {0, 6}
        // gives 1000001 and ticking {1} gives 0100000.
        QString stored;    // jf_Double_zt;rq1;rq2;rq3
    } cases[] = {
        {"weekend", true, true, {0, 6}, u"2;2026-03-01;2026-03-07;1000001"_s},
        {"Monday only", true, true, {1}, u"2;2026-03-01;2026-03-07;0100000"_s},
        {"dates", true, false, {3}, u"1;2026-03-01;2026-03-07;0001000"_s},
        {"off still writes dates and mask", false, true, {5}, u"0;2026-03-01;2026-03-07;0000010"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TF_member_jffa screen;
        members::PointsSchemePanel &p = *screen.Panel;
        // Two controls decide jf_Double_zt: with the box ticked, RadioButton5 stores 2 and
        // RadioButton4 stores 1. With the box off the result is 0 even when RadioButton5 is
        // chosen, as in the fourth case.
        p.CheckBox2->setChecked(c.doubling);
        (c.onWeekdays ? p.RadioButton5 : p.RadioButton4)->setChecked(true);
        p.DateTimePicker1->setDate(QDate(2026, 3, 1));
        p.DateTimePicker2->setDate(QDate(2026, 3, 7));
        // Sets each box both ways, because a new screen may start with boxes ticked that the case
        // does not want.
        for (int d = 0; d < 7; ++d) {
            p.Weekday[d]->setChecked(c.ticked.contains(d));
        }
        p.SpinEdit1->setValue(3);
        p.CheckBox3->setChecked(true);
        p.Button2->click();
        // The leading 0;1;1 shows that Button2 leaves the choice and the per-amount values alone.
        // The trailing 1;3 comes from CheckBox3 and SpinEdit1.
        EXPECT_EQ(scheme(), u"0;1;1;"_s + c.stored + u";1;3"_s);
    }

    // A new screen, so the values checked below come from the database and not from widgets the
    // loop has set.
    TF_member_jffa screen;
    screen.resize(1366, 700);
    members::PointsSchemePanel &p = *screen.Panel;
    // What was stored last comes back: doubling off, so the weekday boxes keep their defaults.
    EXPECT_FALSE(p.CheckBox2->isChecked());
    EXPECT_EQ(p.SpinEdit1->value(), 3);
    EXPECT_TRUE(p.CheckBox3->isChecked());
    // RadioButton1 stands for jf_zt 0, which no save has changed so far. RadioButton2 stores 1
    // further down.
    EXPECT_TRUE(p.RadioButton1->isChecked());
    // Choosing the member types keeps the per-amount values, which are saved with it.
    p.RadioButton2->click();
    EXPECT_TRUE(p.AdvEdit1->isEnabled()); // the scheme screen leaves them enabled
    p.AdvEdit1->setText(u"10"_s);
    p.AdvEdit2->setText(u"2"_s);
    p.Button1->click();
    // Only the first three fields are compared, since Button1 saves the choice and the two
    // amounts: 1 for RadioButton2, then 10 and 2.
    EXPECT_EQ(scheme().section(u';', 0, 2), u"1;10;2"_s);
    p.AdvEdit4->setText(u"50"_s);
    p.AdvEdit5->setText(u"3"_s);
    // The rate lives in Sys_Setup, not in Member_JF, and the save also refreshes the client's own
    // copy in U_Public, which is checked after the stored values.
    p.Button4->click();
    EXPECT_EQ(column(u"SELECT CAST(CAST(jfje AS INTEGER) AS TEXT) || '/' || CAST(CAST(jfjf AS INTEGER) AS TEXT) "
                     "FROM Sys_Setup"_s),
              u"50/3"_s);
    EXPECT_EQ(U_Public::Kh_jfje, Currency::fromInteger(50));
    test_support::screenshot(screen, u"TF_member_jffa"_s);

    TF_member_jffa again;
    EXPECT_TRUE(again.Panel->RadioButton2->isChecked());
    // The two groups come back in different formats: the per-amount value with two decimals, the
    // customers' rate as the whole number.
    EXPECT_EQ(again.Panel->AdvEdit1->text(), u"10.00"_s);
    EXPECT_EQ(again.Panel->AdvEdit4->text(), u"50"_s);
    // Six saves, six messages: four in the loop, one from Button1 and one from Button4. A save
    // that failed with another text would break the list.
    EXPECT_EQ(dialogs->texts(), QStringList(6, u"保存完成！"_s));
}

// Sets a rate on a category with the sub-category box ticked and checks how deep it goes, then
// stores an empty rate on a sub-category.
TEST_F(PointsScheme, aCategorysRateReachesItsDirectSubCategoriesOnly)
{
    // Builds a chain three levels deep below 00000001, 发动机 then 活塞 then 活塞环, with 轮胎 beside 发动机.
    // The grandchild and the sibling are there to show where the rate must stop.
    exec({u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s,
          u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType, jf) VALUES "
          "('00000001', '00000002', '发动机', 0, 0, 0), ('00000002', '00000003', '活塞', 0, 0, 0), "
          "('00000003', '00000004', '活塞环', 0, 0, 0), ('00000001', '00000005', '轮胎', 0, 0, 0)"_s});
    TF_Member screen; // the members screen's page works the same way
    screen.resize(1366, 700);
    // isVisible() is true only when the parents are shown as well, so the window is shown and its
    // page chosen before Label_Note is checked.
    screen.show();
    screen.PageControl1->setCurrentIndex(4);
    members::PointsSchemePanel &p = *screen.Panel_jf;
    EXPECT_TRUE(p.Label_Note->isVisible());
    p.RadioButton2->click();
    EXPECT_FALSE(p.AdvEdit1->isEnabled()); // the members screen disables them

    QTreeWidgetItem *engine = node(p.RzTreeView1, u"发动机"_s);
    // Stops the test here if the category is missing, because the pointer is dereferenced below.
    ASSERT_NE(engine, nullptr);
    QString shownRate;
    // The dialog's texts are copied into shownRate before anything is typed, so they show the rate
    // it opened with. Ticking CheckBox1 passes the new rate on to the direct children.
    onNext<TF_splxjf>([&](TF_splxjf &d) {
        shownRate = d.Label2->text() + u' ' + d.AdvEdit1->text();
        d.AdvEdit1->setText(u"2.5"_s);
        d.CheckBox1->setChecked(true);
        d.Button1->click();
    });
    p.CategoryDoubleClick(engine);
    EXPECT_EQ(shownRate, u"发动机 0.00"_s);
    // Uses the item pointer taken before the dialog, so the panel has to update its tree items in
    // place. Rebuilding the tree would leave this pointer dangling.
    EXPECT_EQ(engine->text(1), u"2.50"_s);
    EXPECT_EQ(node(p.RzTreeView1, u"活塞"_s)->text(1), u"2.50"_s);
    // Multiplying by 10 before the cast keeps one decimal in an integer: 2.5 reads as 25 on either
    // backend. 活塞环 and 轮胎 stay at 0.
    EXPECT_EQ(column(u"SELECT NoteName || ':' || CAST(CAST(jf * 10 AS INTEGER) AS TEXT) FROM Part_Class "
                     "WHERE Child_Num <> '00000001' ORDER BY Child_Num"_s),
              u"发动机:25|活塞:25|活塞环:0|轮胎:0"_s);

    onNext<TF_splxjf>([](TF_splxjf &d) {
        d.AdvEdit1->clear(); // empty is 0
        d.Button1->click();
    });
    // 活塞 holds 2.5 from the first save, so reading 0 afterwards proves that the empty field was
    // really written.
    p.CategoryDoubleClick(node(p.RzTreeView1, u"活塞"_s));
    EXPECT_EQ(column(u"SELECT CAST(CAST(jf * 10 AS INTEGER) AS TEXT) FROM Part_Class WHERE Child_Num = '00000003'"_s),
              u"0"_s);
    test_support::screenshot(screen, u"TF_Member_points_scheme"_s);
    // No message at all was shown, so saving a category's rate is silent, unlike the scheme's own
    // saves.
    EXPECT_EQ(shownTexts(), "");
}

// Checks which parts the window lists, then switches one part's special points on and off again
// through the dialog.
TEST_F(PointsScheme, aPartEarnsPointsPerPieceOnlyWhileItsSpecialPointsAreOn)
{
    // P1 sits two levels down in 机滤, P2 directly in 00000001, and P3 shares P1's category but has
    // P_StopUse 1. That lets the search, the category filter and the stop flag each be told apart.
    exec({u"DELETE FROM PartBasic"_s, u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s,
          u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType, jf) VALUES "
          "('00000001', '00000002', '滤清器', 0, 0, 0), ('00000002', '00000003', '机滤', 0, 0, 0)"_s,
          u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Specifications, P_StopUse, P_Tm, P_RetailPrice, "
          "P_Member_Price, P_jf, P_jf_zt) VALUES "
          "('P1', '机油滤芯', 'JYLX', '00000003', 0, '6901', 35, 30, 0, 0), "
          "('P2', '空气滤芯', 'KQLX', '00000001', 0, '6902', 50, 45, 0, 0), "
          "('P3', '停用滤芯', 'TYLX', '00000003', 1, '6903', 10, 10, 0, 0)"_s});
    TF_tssp window;
    window.resize(1366, 700);
    // Walks the list from its first row and so moves the cursor. Anything that acts on the current
    // row has to allow for that.
    const auto codes = [&window] {
        QStringList list;
        for (window.CDS_Spxx.First(); !window.CDS_Spxx.Eof(); window.CDS_Spxx.Next()) {
            list << window.CDS_Spxx.FieldByName(u"P_ID").asString();
        }
        return list.join(u'|');
    };
    EXPECT_EQ(codes(), u"P1|P2"_s); // the disabled P3 never
    window.AdvEdit1->setText(u"6902"_s);
    // The Return key starts the search. 6902 is the P_Tm of P2 and appears in neither its code nor
    // its name.
    QTest::keyClick(window.AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(codes(), u"P2"_s); // the barcode counts in the search
    // Empties the search text so that the category alone decides what is listed next.
    window.AdvEdit1->clear();
    window.RzTreeView1->setCurrentItem(node(window.RzTreeView1, u"滤清器"_s));
    EXPECT_EQ(codes(), u"P1"_s); // the category and those below it
    test_support::screenshot(window, u"TF_tssp"_s);

    QString shown;
    onNext<TF_tssp_set>([&](TF_tssp_set &d) {
        shown = d.Label5->text() + u' ' + d.Label7->text() + u' ' + d.Label8->text();
        // The part starts with P_jf_zt 0, and while the special points are off the number cannot
        // be edited.
        EXPECT_FALSE(d.SpinEdit1->isEnabled());
        d.CheckBox1->setChecked(true);
        d.SpinEdit1->setValue(3);
        test_support::screenshot(d, u"TF_tssp_set"_s);
        d.Button1->click();
    });
    // Acts on the current row. The category filter has left P1 as the single row, so the dialog
    // must show P1 with its retail price 35.00 and member price 30.00.
    window.BitBtn2Click();
    EXPECT_EQ(shown, u"P1 35.00 30.00"_s);
    EXPECT_EQ(window.CDS_Spxx.FieldByName(u"P_jf").asInteger(), 3);
    onNext<TF_tssp_set>([](TF_tssp_set &d) {
        // Opening the dialog a second time must show the 3 saved by the first, which is what gives
        // the reset to 0 something to change.
        EXPECT_EQ(d.SpinEdit1->value(), 3);
        d.CheckBox1->setChecked(false); // off: the points go back to 0
        d.Button1->click();
    });
    window.BitBtn2Click();
    EXPECT_EQ(column(u"SELECT CAST(P_jf_zt AS TEXT) || ':' || CAST(P_jf AS TEXT) FROM PartBasic WHERE P_ID = 'P1'"_s),
              u"0:0"_s);
    EXPECT_EQ(shownTexts(), "");
}

// Presses the clearing button four times: as a clerk, as admin with nothing ticked, as admin
// answering No, and as admin answering Yes.
TEST_F(PointsScheme, onlyTheAdminClearsAndAnAdminMayClearNothing)
{
    // Points and consumption both start above zero, so the result shows which of the two was
    // cleared.
    exec({u"DELETE FROM Member"_s, u"DELETE FROM M_Integral"_s,
          u"INSERT INTO Member (M_ID, M_Name, M_Type, M_Integral, M_Consume, M_State) VALUES "
          "('00001', '张三', '普通会员', 40, 300, 0)"_s});
    TF_member_jffa screen;
    members::PointsSchemePanel &p = *screen.Panel;
    U_Public::U_Name = u"clerk"_s;
    p.CheckBox5->setChecked(true);
    p.Button5->click();
    // The refusal is the whole list, so a clerk is turned away before the confirmation is asked.
    EXPECT_EQ(dialogs->texts(), QStringList{u"该功能只能admin用户操作！"_s});

    U_Public::U_Name = u"admin"_s;
    p.CheckBox5->setChecked(false);
    // The answer has to be queued before the click, since the question is asked and answered
    // inside it.
    dialogs->answers.push_back(true);
    p.Button5->click(); // both boxes unticked: the server is still asked, and clears nothing
    EXPECT_EQ(
        column(u"SELECT CAST(M_Integral AS TEXT) || '/' || CAST(CAST(M_Consume AS INTEGER) AS TEXT) FROM Member"_s),
        u"40/300"_s);
    p.CheckBox5->setChecked(true);
    dialogs->answers.push_back(false);
    p.Button5->click(); // No
    dialogs->answers.push_back(true);
    p.Button5->click();
    // Only CheckBox5 was ticked, so the points drop from 40 to 0 while the consumption stays at
    // 300.
    EXPECT_EQ(
        column(u"SELECT CAST(M_Integral AS TEXT) || '/' || CAST(CAST(M_Consume AS INTEGER) AS TEXT) FROM Member"_s),
        u"0/300"_s);
    // One refusal, then question and success for the run that cleared nothing, a question alone
    // for No, and question and success for Yes.
    EXPECT_EQ(dialogs->texts(), (QStringList{u"该功能只能admin用户操作！"_s, u"确定要执行该功能吗?"_s, u"清除完成！"_s,
                                             u"确定要执行该功能吗?"_s, u"确定要执行该功能吗?"_s, u"清除完成！"_s}));
}

} // namespace
