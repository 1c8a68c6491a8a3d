// "会员IC卡设置" offscreen through the real proxy, on both backends: which passwords each card kind
// takes, what reaches the server and Sys_Setup.ini [IC] (the password scrambled in both), and the
// window reading its settings back, docked in the members screen as well.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "members/TF_Member.h"
#include "members/TF_ic.h"
#include "routines/DES.h"
#include "routines/ic_settings.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the card window's widgets, clicks Button1 and then looks at the places a save reaches: the
// Sys_Setup row, the [IC] section of the ini file and the texts gathered by the dialogs recorder.
// The first test runs a table of reader state, card kind and password, with a new window for each
// case. The second saves once and opens the window again, first alone and then inside TF_Member.
// The column helper reads the database side and the ini helper the file side.
class IcSettings : public LoggedInClient
{
protected:
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // Builds a new IniFile on each call, so no reader object from before the save is kept.
    static QString ini(const QString &key) { return core::IniFile(u"Sys_Setup.ini"_s).readString(u"IC"_s, key); }
};

TEST_F(IcSettings, thePasswordLengthFollowsTheCardKindOnlyWhileTheReaderIsOn)
{
    const struct
    {
        bool reader;
        int kind;
        QString password;
        QString refusal; // empty: saved
    } cases[] = {
        {true, 0, u"123456"_s, u""_s},
        {true, 0, u" 123456 "_s, u""_s}, // trimmed
        {true, 0, u"12345"_s, u"IC卡密码必须是6位，请重新输入！"_s},
        {true, 0, u"123456789012"_s, u"IC卡密码必须是6位，请重新输入！"_s},
        {true, 1, u"123456789012"_s, u""_s},
        {true, 1, u"123456"_s, u"IC卡密码必须是12位，请重新输入！"_s},
        {true, 1, u"   "_s, u"IC卡密码不能为空，请重新输入！"_s},
        {false, 0, u"1"_s, u""_s},
        {false, 1, u""_s, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // The row goes back to zeros before each case, so a value left by an earlier save cannot
        // pass for this one's.
        exec({u"UPDATE Sys_Setup SET IC = 0, IC_LX = 0, IC_DK = 0, IC_MM = ''"_s});
        dialogs->clear();
        TF_ic window;
        window.CheckBox23->setChecked(c.reader);
        window.ComboBox1->setCurrentIndex(c.kind);
        // Index 2 differs from the 0 just written to IC_DK, so that column tells whether the click
        // saved.
        window.ComboBox2->setCurrentIndex(2);
        window.Edit1->setText(c.password);
        window.Button1->click();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(dialogs->texts(), QStringList{c.refusal});
            EXPECT_EQ(column(u"SELECT CAST(IC_DK AS TEXT) FROM Sys_Setup"_s), u"0"_s); // nothing saved
            continue;
        }
        EXPECT_EQ(dialogs->texts(), QStringList{u"保存完成！"_s});
        // For kind 0, " 123456 " is 8 characters as typed and 6 after trimming, so it is accepted
        // and the expected value is the trimmed one.
        const QString trimmed = c.password.trimmed();
        EXPECT_EQ(column(u"SELECT CAST(IC AS TEXT) || '|' || CAST(IC_LX AS TEXT) || '|' || CAST(IC_DK AS TEXT) "
                         "FROM Sys_Setup"_s),
                  u"%1|%2|2"_s.arg(c.reader ? 1 : 0).arg(c.kind));
        // Both copies are scrambled (each differently) and give the trimmed password back.
        for (const QString &stored : {storedCardPassword(), ini(u"ICPWD"_s)}) {
            // With the reader off an empty password is accepted; an empty stored text is compared
            // as it is, without unscrambling.
            EXPECT_EQ(stored.isEmpty() ? QString() : DES::UncrypStr(stored, core::scrambleKeys().cardKey), trimmed);
            EXPECT_TRUE(trimmed.isEmpty() || stored != trimmed);
        }
        EXPECT_EQ(ini(u"IClx"_s), QString::number(c.kind));
        EXPECT_EQ(core::readIcSettings(core::IniFile(u"Sys_Setup.ini"_s).path()).ICzt, c.reader);
    }
}

TEST_F(IcSettings, theWindowReadsItsSettingsBackAndTheHintFollowsTheCardKind)
{
    {
        // This window is destroyed at the end of the block, so the values seen later in the second
        // window come from storage.
        TF_ic window;
        EXPECT_EQ(window.Label16->text(), u"原始密码为：FFFFFF，长度必须是6位。"_s);
        // Choosing the kind is enough to change the hint; nothing has been saved yet.
        window.ComboBox1->setCurrentIndex(1);
        EXPECT_EQ(window.Label16->text(), u"原始密码为：FFFFFFFFFFFF，长度必须是12位。"_s);
        EXPECT_EQ(window.Edit1->echoMode(), QLineEdit::Password);
        window.CheckBox23->setChecked(true);
        window.ComboBox2->setCurrentIndex(3);
        window.Edit1->setText(u"A1B2C3D4E5F6"_s);
        test_support::screenshot(window, u"TF_ic"_s);
        window.Button1->click();
    }
    TF_ic again;
    EXPECT_TRUE(again.CheckBox23->isChecked());
    EXPECT_EQ(again.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(again.ComboBox2->currentIndex(), 3);
    EXPECT_EQ(again.Edit1->text(), u"A1B2C3D4E5F6"_s);
    EXPECT_NE(ini(u"ICPWD"_s), u"A1B2C3D4E5F6"_s); // never in the clear

    TF_Member screen;
    screen.resize(1366, 700);
    screen.show();
    screen.PageControl1->setCurrentIndex(5);
    EXPECT_EQ(screen.PageControl1->tabText(5), u"会员IC卡设置"_s);
    EXPECT_TRUE(screen.F_ic->isVisible());
    // Docked in the members screen, the window hides its Button2.
    EXPECT_FALSE(screen.F_ic->Button2->isVisible());
    EXPECT_EQ(screen.F_ic->Edit1->text(), u"A1B2C3D4E5F6"_s);
    test_support::screenshot(screen, u"TF_Member_ic"_s);
}

} // namespace
