// "意向会员管理" offscreen through the real proxy, on both backends: the prospects of the operator's
// branch in a period, adding, changing and deleting them under the members' rights, and the
// numbers handed to the group SMS.
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "logged_in_client.h"
#include "members/TF_Member_Temp.h"
#include "members/TF_Member_Temp_Add.h"
#include "members/member_lists.h"
#include "members/members_screens.h"
#include "routines/U_Public_dates.h"
#include "screenshot.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <messaging/messaging_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the prospects tests. SetUp empties the prospects through the server, keeps the
// operator's branch, name and member rights, and replaces the hand-over to the group SMS with a
// recorder, so the numbers land in m_texted. Tests create rows through the real add dialog and
// then either query them directly or open the list as a modal screen and work inside a registered
// handler.
class Prospects : public LoggedInClient
{
protected:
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
        // Removes what earlier tests left, one id at a time through the same server method for
        // every row.
        for (const QString &id : ids(u"SELECT id FROM Member_Temp"_s)) {
            deleteProspect(id.toInt());
        }
        m_branch = U_Public::Chain_ID;
        m_name = U_Public::U_Name;
        m_rights = U_Public::Qx[8];
        // The hook captures this fixture, so it must not outlive it. TearDown therefore installs
        // an empty one in its place.
        messaging::sendToNumbers.install([this](const QStringList &numbers) { m_texted = numbers; });
    }
    void TearDown() override
    {
        U_Public::Chain_ID = m_branch;
        U_Public::U_Name = m_name;
        U_Public::Qx[8] = m_rights;
        messaging::sendToNumbers.install({});
        LoggedInClient::TearDown();
    }
    // A failed query marks the test as failed and yields an empty list, so callers can loop over
    // the result without checking it.
    QStringList ids(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList());
    }
    QString column(const QString &sql) { return ids(sql).join(u'|'); }
    void deleteProspect(int id)
    {
        // The lambda receives the connected proxy and makes the one call. A false result fails the
        // test and prints the messages shown so far.
        EXPECT_TRUE(core::callServer(core::prefix::standard, [id](TServerMethods1Client &server) {
            return server.Delete_Member_Temp(U_Public::Client_Database, U_Public::Result_Str, id);
        })) << shownTexts();
    }
    // Saves a prospect as the operator of branch `branch` (the server takes the operator's branch).
    void addProspect(const QString &branch, const members::Prospect &p)
    {
        // Moves the admin account to the wanted branch for this one save, because the branch comes
        // from the Users row and not from the dialog.
        exec({u"UPDATE Users SET Chain_ID = "_s + u"'"_s + branch + u"' WHERE U_Name = 'admin'"_s});
        TF_Member_Temp_Add dialog;
        dialog.AdvEdit1->setText(p.name);
        dialog.AdvEdit2->setText(p.tel);
        dialog.AdvEdit3->setText(p.address);
        dialog.AdvEdit4->setText(p.remark);
        // Calls the save handler directly on a dialog that is never executed, so the outcome is
        // read from result().
        dialog.Button1Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << shownTexts();
        // Returns the account to its own branch. The check above is an EXPECT, which lets this
        // line run even when the save failed.
        exec({u"UPDATE Users SET Chain_ID = '"_s + m_branch + u"' WHERE U_Name = 'admin'"_s});
    }
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    // Lists the names in the order the screen holds them. It moves the cursor, so the tests pick
    // their row with First() or Locate() before acting on it.
    static QString names(ClientDataSet &rows)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(u"Member_Name").asString();
        }
        return list.join(u'|');
    }

    QString m_branch;
    QString m_name;
    QString m_rights;
    QStringList m_texted;
};

// Tests the list's SQL without a screen, for different periods, search texts and branches.
TEST_F(Prospects, onlyTheBranchsProspectsOfThePeriodAreListedBySearch)
{
    // Two prospects in the operator's branch and one in branch 09. 张四 shares the first character
    // with 张三, and O'Neil carries a quote that would end an unescaped SQL string.
    addProspect(m_branch, {u"张三"_s, u"13700000001"_s, u""_s, u"无"_s, u""_s});
    addProspect(m_branch, {u"O'Neil"_s, u""_s, u""_s, u"无"_s, u""_s});
    addProspect(u"09"_s, {u"张四"_s, u"13700000002"_s, u""_s, u"无"_s, u""_s});
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
    // " zs " must find 张三 by the initials with the blanks ignored. "0002" gives nothing, because
    // that phone belongs to 张四 in the other branch. A lone quote must be matched as text and find
    // O'Neil. Yesterday gives nothing, because the rows were added today.
    const struct
    {
        QString from;
        QString to;
        QString text;
        QString branch;
        QString names;
    } cases[] = {
        {today, today, u""_s, m_branch, u"张三|O'Neil"_s},
        {today, today, u"张"_s, m_branch, u"张三"_s}, // the other branch's 张四 never
        {today, today, u" zs "_s, m_branch, u"张三"_s},
        {today, today, u"0002"_s, m_branch, u""_s},
        {today, today, u"'"_s, m_branch, u"O'Neil"_s},
        {yesterday, yesterday, u""_s, m_branch, u""_s},
        {today, today, u""_s, u"09"_s, u"张四"_s},
    };
    for (const auto &c : cases) {
        // The statement is wrapped as a subquery, which cuts it down to the name column and fixes
        // the order by id. No rows come back as an empty string, matching the cases that expect
        // nothing.
        EXPECT_EQ(column(u"SELECT Member_Name FROM ("_s + members::prospectsSql(c.from, c.to, c.text, c.branch) +
                         u") p ORDER BY id"_s),
                  c.names)
            << c.from.toStdString() << " " << c.text.toStdString() << " " << c.branch.toStdString();
    }
}

// Goes through one session on the modal screen: query, add, change, send the numbers and delete.
TEST_F(Prospects, theScreenAddsChangesAndDeletesAndTextsTheListedPhones)
{
    // The adviser must exist for the dialog to offer him. Deleting him first keeps a repeated run
    // from adding him twice.
    exec({u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '顾问甲'"_s,
          u"INSERT INTO PersonnelBasic (Personnel_ID, Personnel_Name, Personnel_Stop, Chain_Name) VALUES "
          "('G9', '顾问甲', 0, '总店')"_s});
    addProspect(m_branch, {u"张三"_s, u"13700000001"_s, u""_s, u"无"_s, u""_s});
    // A prospect without a phone, to show that the SMS list leaves such rows out.
    addProspect(m_branch, {u"无电话"_s, u""_s, u""_s, u"无"_s, u""_s});
    QString atFirst;
    QString today;
    QString afterAdd;
    QString afterEdit;
    QString afterDelete;
    QStringList adviserAtEdit;
    // Everything in this handler runs while the screen is open. The results are copied into the
    // strings above, because they are compared after the screen has closed.
    onNext<TF_Member_Temp>([&](TF_Member_Temp &screen) {
        screen.resize(1366, 700);
        atFirst = names(screen.CDS_Temp);
        // Sets both dates and also fills the list: the button is passed in, and there is no
        // separate click before the names are read.
        U_Public::Set_Select_Date(screen.DateTimePicker1, screen.DateTimePicker2, screen.BitBtn1, 0);
        today = names(screen.CDS_Temp);
        test_support::screenshot(screen, u"TF_Member_Temp"_s);

        // The handler for the add dialog is registered from inside the screen's own handler, just
        // before the menu action that opens it.
        onNext<TF_Member_Temp_Add>([](TF_Member_Temp_Add &d) {
            EXPECT_EQ(d.AdvComboBox4->currentText(), u"无"_s);
            // Saving without a name shows a message and leaves the dialog open, so the same
            // handler can go on and fill it in.
            d.Button1->click(); // no name
            // The surrounding blanks must not be stored: the list is expected to show 李四 without
            // them.
            d.AdvEdit1->setText(u" 李四 "_s);
            d.AdvEdit2->setText(u"13700000003"_s);
            d.AdvComboBox4->setCurrentText(u"顾问甲"_s);
            test_support::screenshot(d, u"TF_Member_Temp_Add"_s);
            d.Button1->click();
        });
        screen.AddMenuClick();
        afterAdd = names(screen.CDS_Temp) + u" @"_s + screen.CDS_Temp.FieldByName(u"Member_Name").asString();

        screen.CDS_Temp.First(); // 张三
        onNext<TF_Member_Temp_Add>([&](TF_Member_Temp_Add &d) {
            // Reads the fields before changing them, so they show what the dialog loaded,
            // including the adviser 无 from the first save.
            adviserAtEdit << d.windowTitle() << d.AdvEdit1->text() << d.AdvComboBox4->currentText();
            d.AdvEdit1->setText(u"张三丰"_s);
            d.AdvComboBox4->setCurrentText(u"顾问甲"_s);
            d.Button1->click();
        });
        screen.EditMenuClick();
        afterEdit = names(screen.CDS_Temp) + u" @"_s + screen.CDS_Temp.FieldByName(u"Member_Name").asString();

        // Takes the phones from the listed rows: 张三丰 and 李四 have one, 无电话 does not, so two numbers
        // reach the recorder.
        screen.SmsClick();

        screen.CDS_Temp.Locate({u"Member_Name"_s}, {u"无电话"_s});
        // The first question is answered No and must leave the row, so the second call finds the
        // same prospect and deletes it.
        dialogs->answers.push_back(false);
        screen.DeleteMenuClick();
        dialogs->answers.push_back(true);
        screen.DeleteMenuClick();
        afterDelete = names(screen.CDS_Temp);
    });
    // Opens the screen by its registered name and returns once it is closed. By then the handler
    // above has filled the strings.
    screens::openModal(u"TF_Member_Temp"_s);
    EXPECT_EQ(atFirst, u""_s); // nothing until queried
    EXPECT_EQ(today, u"张三|无电话"_s);
    EXPECT_EQ(afterAdd, u"张三|无电话|李四 @李四"_s);
    EXPECT_EQ(adviserAtEdit, (QStringList{u"修改意向会员"_s, u"张三"_s, u"无"_s}));
    EXPECT_EQ(afterEdit, u"张三丰|无电话|李四 @张三丰"_s);
    EXPECT_EQ(m_texted, (QStringList{u"13700000001"_s, u"13700000003"_s}));
    EXPECT_EQ(afterDelete, u"张三丰|李四"_s);
    // The initials follow the name: after the change to 张三丰 they are zsf, not the zs of 张三.
    EXPECT_EQ(column(u"SELECT Member_Name || ':' || Member_Name_Code || ':' || Staff_Name FROM Member_Temp "
                     "ORDER BY id"_s),
              u"张三丰:zsf:顾问甲|李四:ls:顾问甲"_s);
    // The missing name and the two delete questions are the only messages. Adding, changing and
    // sending the numbers show none.
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"会员姓名不能为空！"_s, u"是否要删除该会员信息吗?"_s, u"是否要删除该会员信息吗?"_s}));
}

// Opens the screen once per action with that action's right taken away.
TEST_F(Prospects, addChangeAndDeleteNeedTheMembersRights)
{
    addProspect(m_branch, {u"张三"_s, u""_s, u""_s, u"无"_s, u""_s});
    const struct
    {
        int missing;
        // Pointers to the menu handlers let one loop body run all three: right 3 adds, 4 changes
        // and 5 deletes.
        void (TF_Member_Temp::*action)();
    } cases[] = {
        {3, &TF_Member_Temp::AddMenuClick}, {4, &TF_Member_Temp::EditMenuClick}, {5, &TF_Member_Temp::DeleteMenuClick}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        U_Public::U_Name = u"clerk"_s;
        U_Public::Qx[8] = QString(11, u'1');
        // The table counts rights from 1 and the string from 0. The line above sets them all
        // again, so exactly one is missing in each round.
        U_Public::Qx[8][c.missing - 1] = u'0';
        dialogs->executed.clear();
        onNext<TF_Member_Temp>([&c](TF_Member_Temp &screen) {
            // Fills the list first, so that changing and deleting have a row and the missing right
            // is what stops them.
            screen.BitBtn1->click();
            (screen.*c.action)();
        });
        screens::openModal(u"TF_Member_Temp"_s);
        // The screen itself still opens, and after it comes the refusal form alone, not the add or
        // change dialog.
        EXPECT_EQ(dialogs->executed, (QStringList{u"F_Member_Temp"_s, u"F_Popedom"_s}));
    }
    EXPECT_EQ(column(u"SELECT Member_Name FROM Member_Temp"_s), u"张三"_s);
    // No text was shown either, so the delete question is not asked of someone without the right.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

} // namespace
