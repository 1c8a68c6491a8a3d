// "系统参数" offscreen through the real proxy: checks before any write, one write of both tables,
// then the globals and the workstation's card and print settings.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "lookups/U_Public_settings.h"
#include "master_data_fixture.h"
#include "routines/DES.h"
#include "routines/ic_settings.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <master_data/TF_S_Parameter.h>
#include <master_data/member_parameters.h>

using namespace Qt::Literals::StringLiterals;
using master_data::MemberParameters;

namespace {

// Tests act on the dialog through run() and read both parameter tables back through stored(). That
// stored() takes no page and hides the fixture's function of the same name.
class MemberParametersScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A skip in the parent's SetUp ends that function alone, so this override has to stop by
        // itself before it uses the server.
        if (IsSkipped()) {
            return;
        }
        // Known starting values: SelectTJ '1000000' has the first search field on and the other
        // six off. The refusal test expects exactly these values back, so a change here must be
        // carried into its expected text.
        ASSERT_EQ(server->execInAccountSet(u"UPDATE Sys_Parameter SET xsw = 2, SelectTJ = '1000000', by_Remind = 0"_s),
                  QString());
        ASSERT_EQ(server->execInAccountSet(u"UPDATE Sys_Setup SET IC = 0, IC_LX = 0, IC_MM = ''"_s), QString());
        // The client holds its own copy of SelectTJ, which the SQL above does not touch. Both have
        // to start alike, since the dialog's boxes are checked against '1000000'.
        U_Public::SelectTJ = u"1000000"_s;
    }
    // Hands the open dialog to act and then rejects it, so a dialog that a refused save left open
    // still closes. The handler must be registered before openModal, which brings the dialog up.
    void run(const std::function<void(TF_S_Parameter &)> &act)
    {
        dialogs->onDialog([&](QDialog &d) {
            act(static_cast<TF_S_Parameter &>(d));
            d.reject();
        });
        screens::openModal(u"TF_S_Parameter"_s, 9, 13);
    }
    QString stored()
    {
        // The two tables are not joined by a condition: with one row in each, the result is one
        // text in the order xsw|SelectTJ|by_Remind|IC|IC_LX, such as 2|1000011|7|1|1. Further rows
        // in either table would show up as comma-separated repeats.
        const std::optional<QStringList> v =
            query::firstColumn(u"SELECT CAST(p.xsw AS TEXT) || '|' || p.SelectTJ || '|' || CAST(p.by_Remind AS TEXT) "
                               "|| '|' || CAST(s.IC AS TEXT) || '|' || CAST(s.IC_LX AS TEXT) FROM Sys_Parameter p, "
                               "Sys_Setup s"_s);
        // A failed query gives a text that no expectation matches, so it cannot pass for stored
        // values.
        return v ? v->join(u","_s) : u"<failed>"_s;
    }
};

TEST_F(MemberParametersScreen, aBadCardPasswordStopsTheSaveBeforeAnyWrite)
{
    run([&](TF_S_Parameter &dialog) {
        // The 9 is a pending change that must not reach the server: a write before the password
        // check would turn the third value of stored() from 0 into 9. The three clicks then try
        // five characters, none, and six where the other card type wants twelve.
        dialog.SpinEdit[5]->setValue(9);
        dialog.CheckBox12->setChecked(true);
        dialog.ComboBox1->setCurrentIndex(0); // 4442
        dialog.Edit1->setText(u"12345"_s);
        dialog.Button1->click();
        dialog.Edit1->clear();
        dialog.Button1->click();
        dialog.ComboBox1->setCurrentIndex(1); // M1
        dialog.Edit1->setText(u"123456"_s);
        dialog.Button1->click();
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{u"IC卡密码必须是6位，请重新输入！"_s, u"IC卡密码不能为空，请重新输入！"_s,
                                             u"IC卡密码必须是12位，请重新输入！"_s}));
    EXPECT_EQ(stored(), u"2|1000000|0|0|0"_s);
}

TEST_F(MemberParametersScreen, aSaveWritesBothTablesThenTheGlobalsAndTheWorkstation)
{
    bool idFollows = false;
    run([&](TF_S_Parameter &dialog) {
        EXPECT_TRUE(dialog.SearchBox[0]->isChecked());
        EXPECT_FALSE(dialog.SearchBox[1]->isChecked());
        dialog.SpinEdit7->setValue(5); // saved as 2
        dialog.SpinEdit[5]->setValue(7);
        dialog.CheckBox1->setChecked(true);
        // Search field 5 starts off and is not clicked here; ticking CheckBox1 is what must switch
        // it on. It is read inside the handler, where the dialog can be reached.
        idFollows = dialog.SearchBox[5]->isChecked();
        dialog.SearchBox[6]->setChecked(true);
        dialog.CheckBox12->setChecked(true);
        dialog.ComboBox1->setCurrentIndex(1);
        // The blanks must be trimmed before the length is checked: fourteen characters are typed,
        // twelve remain, and those twelve are what the workstation and the server must hold.
        dialog.Edit1->setText(u" ABCDEF123456 "_s);
        dialog.PrintSwitch[4]->setChecked(true);
        dialog.PrintForm[4]->setCurrentIndex(3);
        test_support::screenshot(dialog, u"TF_S_Parameter"_s);
        dialog.Button1->click();
        // The box itself is put right by the save, so the operator sees the 2 that was stored and
        // not the 5 that was typed.
        EXPECT_EQ(dialog.SpinEdit7->value(), 2);
    });
    EXPECT_TRUE(idFollows);
    EXPECT_EQ(dialogs->texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);
    // Search fields 0, 5 and 6 are on, which gives 1000011. Then come the 7 from SpinEdit[5], the
    // reader switched on and card type index 1.
    EXPECT_EQ(stored(), u"2|1000011|7|1|1"_s);
    EXPECT_EQ(U_Public::SelectTJ, u"1000011"_s);
    EXPECT_EQ(U_Public::by_Remind, 7);
    EXPECT_TRUE(U_Public::UseID);
    const core::IniFile ini(u"Sys_Setup.ini"_s);
    EXPECT_TRUE(ini.readBool(u"IC"_s, u"ICzt"_s));
    EXPECT_EQ(ini.readInteger(u"IC"_s, u"IClx"_s), 1);
    // The file holds scrambled text, so the comparison is made after unscrambling with the card
    // key, as for the server's copy below.
    EXPECT_EQ(DES::UncrypStr(ini.readString(u"IC"_s, u"ICPWD"_s), core::scrambleKeys().cardKey), u"ABCDEF123456"_s);
    // Entry 4 of PrintSwitch and of PrintForm belongs to the two Hyxf keys, and the form is stored
    // as its combo index. Reordering either array would break this pairing.
    EXPECT_TRUE(ini.readBool(u"Print"_s, u"CheckBox_Print_Hyxf"_s));
    EXPECT_EQ(ini.readInteger(u"Print"_s, u"AdvComboBox_Hyxf"_s), 3);
    // The server keeps the password sealed: its column reads empty, its method gives the scrambled text.
    EXPECT_EQ(query::firstColumn(u"SELECT IC_MM FROM Sys_Setup"_s), std::optional<QStringList>(QStringList{u""_s}));
    EXPECT_EQ(DES::UncrypStr(storedCardPassword(), core::scrambleKeys().cardKey), u"ABCDEF123456"_s);

    // Reopened, the dialog shows what was saved, the password unscrambled.
    run([&](TF_S_Parameter &dialog) {
        EXPECT_EQ(dialog.Edit1->text(), u"ABCDEF123456"_s);
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1);
        EXPECT_TRUE(dialog.SearchBox[6]->isChecked());
        EXPECT_EQ(dialog.PrintForm[4]->currentIndex(), 3);
    });
}

TEST(MemberParameterChecks, passwordsAndSearchFields)
{
    struct Case
    {
        bool reader;
        master_data::IcCard card;
        QString password;
        QString refusal;
    };
    // Without a reader an empty password passes. " 123456 " is eight characters long but six after
    // trimming, so it passes for the 4442 card. Three blanks count as empty and get that message,
    // not the one about length.
    const Case cases[] = {
        {false, master_data::IcCard::Contact4442, u""_s, u""_s},
        {true, master_data::IcCard::Contact4442, u" 123456 "_s, u""_s},
        {true, master_data::IcCard::Contact4442, u"1234567"_s, u"IC卡密码必须是6位，请重新输入！"_s},
        {true, master_data::IcCard::ContactlessM1, u"123456789012"_s, u""_s},
        {true, master_data::IcCard::ContactlessM1, u"   "_s, u"IC卡密码不能为空，请重新输入！"_s},
    };
    for (const Case &c : cases) {
        MemberParameters p;
        p.icReader = c.reader;
        p.icCard = c.card;
        p.icPassword = c.password;
        EXPECT_EQ(master_data::icPasswordRefusal(p), c.refusal) << c.password.toStdString();
    }
    // An empty text reads as all seven fields off and is written back as seven zeros, while a full
    // text survives the round trip.
    EXPECT_EQ(master_data::searchFieldsText(master_data::searchFieldsOf(u""_s)), u"0000000"_s);
    EXPECT_EQ(master_data::searchFieldsText(master_data::searchFieldsOf(u"0100001"_s)), u"0100001"_s);
    // This is no clamp to the nearest allowed value: 5 becomes 2, although 3 is kept as it is.
    EXPECT_EQ(master_data::savedDecimals(5), 2);
    EXPECT_EQ(master_data::savedDecimals(3), 3);
}

} // namespace
