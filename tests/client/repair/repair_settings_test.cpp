// The repair category and fault description lists as the operator uses them, opened the way a
// bill opens them, through the real proxy: what reaches the database, what the lists show and
// what the bill gets back.
#include "base/query.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <repair/TF_wx_gzms.h>
#include <repair/TF_wx_gzms_add.h>
#include <repair/TF_wx_wxlb.h>
#include <repair/TF_wx_wxlb_add.h>
#include <repair/repair_settings.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works the two settings lists through nested dialog handlers: the outer one answers the list a
// bill opens, and the inner ones, queued while the list is open, answer the editor behind its add
// and edit buttons. Each inner handler must be queued before the click that opens its editor.
// SetUp() leaves two categories, with 保养 as the default, and no fault texts. The tests then
// compare three things: the rows stored, the messages shown and the list returned to the caller.
class RepairSettingsLists : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        repair::registerSettingsScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec({u"DELETE FROM wxlb"_s, u"DELETE FROM gzms"_s, u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', 1)"_s,
              u"INSERT INTO wxlb (wxlb, mr) VALUES ('钣金', 0)"_s});
    }
    // A failed query gives a single "?", so it cannot pass for an empty table.
    QStringList stored(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}); }
    // Filtering by title separates the editor's refusals (系统信息) from the delete questions (系统提示),
    // keeping the order in which they appeared.
    QStringList shownWith(const QString &title)
    {
        QStringList out;
        for (const ShownText &s : dialogs->shown) {
            if (s.title == title) {
                out << s.text;
            }
        }
        return out;
    }
};

TEST_F(RepairSettingsLists, aCategoryAddedFromABillBecomesTheOnlyDefaultAndEditsKeepTheRules)
{
    dialogs->onDialog([&](QDialog &d) {
        auto &list = static_cast<TF_wx_wxlb &>(d);
        EXPECT_EQ(list.windowTitle(), u"维修类别"_s);
        dialogs->onDialog([](QDialog &e) {
            auto &editor = static_cast<TF_wx_wxlb_add &>(e);
            EXPECT_EQ(editor.windowTitle(), u"添加维修类别"_s);
            // Blanks alone count as empty. The editor stays open after each refusal, which lets
            // one handler try three names in a row.
            editor.AdvEdit1->setText(u"   "_s);
            editor.BitBtn1->click(); // empty
            editor.AdvEdit1->setText(u"钣金"_s);
            editor.CheckBox1->setChecked(true);
            editor.BitBtn1->click(); // taken
            // The surrounding blanks must be gone once saved: the list is checked for 喷漆 right
            // after the editor closes.
            editor.AdvEdit1->setText(u" 喷漆 "_s);
            test_support::screenshot(editor, u"TF_wx_wxlb_add"_s);
            editor.BitBtn1->click();
        });
        list.SpeedButton1->click();
        EXPECT_EQ(list.CDS.FieldByName(u"wxlb").asString(), u"喷漆"_s);
        test_support::screenshot(list, u"TF_wx_wxlb"_s);

        // Edited under its own name, the default box cleared: the duplicate check lets it pass.
        dialogs->onDialog([](QDialog &e) {
            auto &editor = static_cast<TF_wx_wxlb_add &>(e);
            EXPECT_EQ(editor.windowTitle(), u"修改维修类别"_s);
            EXPECT_EQ(editor.AdvEdit1->text(), u"喷漆"_s);
            EXPECT_TRUE(editor.CheckBox1->isChecked());
            editor.AdvEdit1->setText(u"保养"_s);
            editor.BitBtn1->click(); // another's name
            editor.AdvEdit1->setText(u"喷漆"_s);
            // Adding 喷漆 as the default took the mark from 保养, and clearing it here does not give
            // it back, so the table ends with no default at all.
            editor.CheckBox1->setChecked(false);
            editor.BitBtn1->click();
        });
        list.SpeedButton2->click();

        // "钣金" goes after its question; "No" to it first keeps it.
        list.CDS.Locate({u"wxlb"_s}, {u"钣金"_s});
        // One answer is used per question, in order: the first click on delete is refused, the
        // second accepted. Two seeded rows plus one added minus one deleted leaves the two counted
        // below.
        dialogs->answers = {false, true};
        list.SpeedButton3->click();
        list.SpeedButton3->click();
        EXPECT_EQ(list.CDS.RecordCount(), 2);
        list.SpeedButton4->click();
    });
    EXPECT_EQ(repair::openRepairKinds(nullptr), QStringList{u"喷漆"_s});
    // Any non-zero mr is read as 1, so the check does not depend on how the flag is stored. ORDER
    // BY fixes the row order for the list comparison.
    EXPECT_EQ(stored(u"SELECT wxlb || ':' || CASE WHEN mr <> 0 THEN 1 ELSE 0 END FROM wxlb ORDER BY wxlb"_s),
              (QStringList{u"保养:0"_s, u"喷漆:0"_s}));
    // One refusal for the blank name and two for duplicates: 钣金 while adding and 保养 while editing.
    // Saving 喷漆 under its own name adds none.
    EXPECT_EQ(shownWith(u"系统信息"_s), (QStringList{u"维修类别不能为空"_s, u"该维修类别已经存在，请重新输入！"_s,
                                                     u"该维修类别已经存在，请重新输入！"_s}));
    EXPECT_EQ(shownWith(u"系统提示"_s), (QStringList{u"是否要删除该信息吗?"_s, u"是否要删除该信息吗?"_s}));
}

TEST_F(RepairSettingsLists, anEditedFaultShowsInItsRowAndACancelledListGivesNothingBack)
{
    dialogs->onDialog([&](QDialog &d) {
        auto &list = static_cast<TF_wx_gzms &>(d);
        EXPECT_EQ(list.windowTitle(), u"故障描述"_s);
        dialogs->onDialog([](QDialog &e) {
            auto &editor = static_cast<TF_wx_gzms_add &>(e);
            editor.AdvEdit1->setText(u"发动机异响"_s);
            editor.BitBtn1->click();
        });
        list.SpeedButton1->click();
        // Queued only after the first editor has closed, so that the add and the edit are each
        // answered by their own handler. The edit acts on the row just added, without a Locate in
        // between.
        dialogs->onDialog([](QDialog &e) {
            auto &editor = static_cast<TF_wx_gzms_add &>(e);
            EXPECT_EQ(editor.windowTitle(), u"修改故障描述"_s);
            editor.AdvEdit1->setText(u" 发动机怠速异响 "_s);
            test_support::screenshot(editor, u"TF_wx_gzms_add"_s);
            editor.BitBtn1->click();
        });
        list.SpeedButton2->click();
        EXPECT_EQ(list.CDS.FieldByName(u"gzms").asString(), u"发动机怠速异响"_s);
        test_support::screenshot(list, u"TF_wx_gzms"_s);
        list.SpeedButton4->click();
    });
    // The two checks expect different texts: the caller gets 发动机异响, as first added, while the
    // table holds the edited 发动机怠速异响.
    EXPECT_EQ(repair::openFaultTexts(nullptr), QStringList{u"发动机异响"_s});
    EXPECT_EQ(stored(u"SELECT gzms FROM gzms"_s), QStringList{u"发动机怠速异响"_s});

    // The table still holds a fault at this point, so the empty result comes from the rejected
    // dialog and not from an empty list.
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    EXPECT_TRUE(repair::openFaultTexts(nullptr).isEmpty());
    // Nothing clears the messages between the two openings, so this covers the add, the edit and
    // the cancel together.
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
}

} // namespace
