// One member from the first card to the books, through the members screen and its dialogs as the
// operator uses them, against the real proxy and server on both backends: added with 100 on the
// card of which 80 were received, shown in the list, the top-up records and the cash account;
// points raised by 50 and lowered by 20; the card changed; a change that keeps the balance; and a
// books check that finds nothing wrong.
#include "base/query.h"
#include "logged_in_client.h"
#include "members/TF_Integral_Add.h"
#include "members/TF_M_Change.h"
#include "members/TF_Member.h"
#include "members/TF_MemberBasic.h"
#include "members/members_screens.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes one member through adding, points, a new card, a change and a refused deletion in a single
// test, where each step builds on the figures left by the one before. The operator's part is
// played by press, by calls on the screen and by handlers queued with onNext, which must be in
// place before the step that opens their dialog. After the steps the test reads the screen's data
// sets and the tables, and compares the recorded dialog texts, which add up over the whole walk.
// The server's books check frames it at both ends.
class MembersWalk : public LoggedInClient
{
protected:
    // Registers the member screens once for the suite, after the base class has done its own
    // setup.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        members::registerScreens();
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    QString shown() { return dialogs->texts().join(u'|'); }
    // Checks the class of the dialog before act runs. ASSERT_NE leaves only the lambda, so a wrong
    // dialog is named in the failure and the test goes on.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) {
            auto *dialog = qobject_cast<T *>(&d);
            ASSERT_NE(dialog, nullptr) << "opened instead: " << d.metaObject()->className();
            act(*dialog);
        });
    }
    // Clicks the button with this caption, as the operator finds it.
    static void press(QWidget &screen, const QString &caption)
    {
        // The first button with the caption is clicked. If none has it the failure is recorded and
        // the test continues.
        for (QPushButton *b : screen.findChildren<QPushButton *>()) {
            if (b->text() == caption) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
};

TEST_F(MembersWalk, aMemberFromTheFirstCardToTheBooks)
{
    // If the books already disagreed here, the same check at the end would say nothing about the
    // walk.
    ASSERT_EQ(server->booksCheck().toStdString(), std::string()) << "a new account set agrees with itself";
    // The later check measures the difference from this amount, so the account need not start at
    // zero.
    const QString cashBefore = column(u"SELECT CAST(dqje AS TEXT) FROM Settlement WHERE Settlement = '现金'"_s);
    TF_Member screen;
    screen.resize(1300, 700);
    screen.show();
    test_support::screenshot(screen, u"TF_Member"_s);

    onNext<TF_MemberBasic>([this](TF_MemberBasic &editor) {
        EXPECT_EQ(editor.AdvEdit1->text(), u"00001"_s);
        editor.CheckBox3->setChecked(false);
        editor.AdvEdit2->setText(u"李小龙"_s);
        editor.AdvEdit4->setText(u"100"_s);
        editor.AdvEdit6->setText(u"1234"_s);
        editor.AdvEdit7->setText(u"1234"_s);
        editor.AdvEdit8->setValue(2);
        editor.AdvEdit9->setValue(29);
        editor.CDS_Car.First();
        editor.CDS_Car.Edit();
        editor.CDS_Car.FieldByName(u"C_CarNO").setString(u"粤B12345"_s);
        editor.CDS_Car.Post();
        test_support::screenshot(editor, u"TF_MemberBasic"_s);
        // Queued inside the editor's handler because Button1 below opens the charge dialog while
        // the editor is still open.
        onNext<TF_M_BasicMoney>([](TF_M_BasicMoney &charge) {
            EXPECT_EQ(charge.AdvEdit1->text(), u"100.00"_s);
            EXPECT_EQ(charge.GroupBox1->title(), u"实际存入100.00元，请输入实收金额和收款账户"_s);
            test_support::screenshot(charge, u"TF_M_BasicMoney"_s);
            // 100 goes on the card and 80 is received, so the other 20 is a gift that must not
            // show up as cash.
            charge.AdvEdit1->setText(u"80"_s);
            charge.AdvComboBox1->setCurrentText(u"现金"_s);
            charge.Button1->click();
        });
        editor.Button1->click();
    });
    press(screen, u"添加会员"_s);
    EXPECT_EQ(shown(), u""_s);
    ASSERT_EQ(screen.CDS_Hyxx.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_ID").asString(), u"00001"_s);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_Money").asCurrency(), Currency::fromInteger(100));
    // The trailing bar is followed by an empty M_Pass, although a password was typed in the
    // editor.
    EXPECT_EQ(column(u"SELECT M_Birthday || '|' || M_CarNo || '|' || M_Pass FROM Member"_s), u"02-29|粤B12345|"_s);
    // The cash account rises by the 80 received and not by the 100 on the card.
    EXPECT_EQ(
        column(u"SELECT CAST(dqje - "_s + cashBefore + u" AS INTEGER) FROM Settlement WHERE Settlement = '现金'"_s),
        u"80"_s);

    screen.PageControl1->setCurrentIndex(1);
    screen.BitBtn2->click();
    ASSERT_EQ(screen.CDS_Czjl.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_Czjl.FieldByName(u"M_M_Money").asCurrency(), Currency::fromInteger(80));
    // The top-up record keeps both sides: the money received in M_M_Money and the sum credited in
    // zje.
    EXPECT_EQ(screen.CDS_Czjl.FieldByName(u"zje").asCurrency(), Currency::fromInteger(100));
    test_support::screenshot(screen, u"TF_Member_topups"_s);
    screen.PageControl1->setCurrentIndex(0);

    onNext<TF_Integral_Add>([](TF_Integral_Add &d) {
        EXPECT_EQ(d.windowTitle(), u"会员积分增加"_s);
        d.AdvEdit1->setText(u"50"_s);
        EXPECT_EQ(d.AdvEdit2->text(), u"50"_s);
        d.AdvComboBox1->setCurrentText(u"活动赠送"_s);
        test_support::screenshot(d, u"TF_Integral_Add"_s);
        d.Button1->click();
    });
    // The argument picks the direction: false opens the dialog that adds points, true the one that
    // takes them off.
    screen.ChangePoints(false);
    onNext<TF_Integral_Dec>([](TF_Integral_Dec &d) {
        // The member has 50 points, so 51 is one too many. The dialog stays open, and 20 then
        // leaves 30.
        d.AdvEdit1->setText(u"51"_s);
        d.Button1->click(); // more than the member has: refused here
        d.AdvEdit1->setText(u"20"_s);
        test_support::screenshot(d, u"TF_Integral_Dec"_s);
        d.Button1->click();
    });
    screen.ChangePoints(true);
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_Integral").asInteger(), 30);
    // Taking points off is stored as a negative amount, here -20 with an empty remark.
    EXPECT_EQ(column(u"SELECT CAST(Integral AS TEXT) || Integral_bz FROM M_Integral ORDER BY id"_s),
              u"50活动赠送|-20"_s);

    screen.PageControl1->setCurrentIndex(2);
    screen.BitBtn3->click();
    EXPECT_EQ(screen.CDS_Jfjl.RecordCount(), 2);
    test_support::screenshot(screen, u"TF_Member_points"_s);
    screen.PageControl1->setCurrentIndex(0);

    onNext<TF_M_Change>([](TF_M_Change &d) {
        EXPECT_EQ(d.Label5->text(), u"100.00元"_s);
        EXPECT_EQ(d.Label7->text(), u"30分"_s);
        // Blanks count as no number and are refused with the dialog still open; " H100 " is then
        // stored trimmed.
        d.Edit2->setText(u"   "_s);
        d.Button1->click();
        d.Edit2->setText(u" H100 "_s);
        d.Edit1->setText(u"卡丢失"_s);
        test_support::screenshot(d, u"TF_M_Change"_s);
        d.Button1->click();
    });
    screen.ChangeCard();
    EXPECT_EQ(screen.CDS_Hyxx.FieldByName(u"M_ID").asString(), u"H100"_s);
    // The top-up record moves to the new number as well, so the member's history stays in one
    // piece.
    EXPECT_EQ(column(u"SELECT M_ID FROM M_Money"_s), u"H100"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT M_ID FROM M_Integral"_s), u"H100"_s) << "the points follow the card";
    // These are the two refusals provoked above, in that order; no other message has been shown so
    // far.
    EXPECT_EQ(shown(), u"客户(会员)积分小于要减少的积分，请重新输入！|更换的新卡号不能为空！"_s);

    // A change keeps the balance the editor showed read-only.
    onNext<TF_MemberBasic>([](TF_MemberBasic &editor) {
        EXPECT_EQ(editor.windowTitle(), u"修改会员信息"_s);
        EXPECT_FALSE(editor.AdvEdit1->isEnabled());
        EXPECT_TRUE(editor.AdvEdit4->isReadOnly());
        // The password field starts empty on a change.
        EXPECT_TRUE(editor.AdvEdit6->text().isEmpty());
        editor.AdvEdit10->setText(u"13900000000"_s);
        editor.Button1->click(); // no charge confirmation on a change
    });
    press(screen, u"修改会员"_s);
    // The charge dialog ran once in the whole walk, when the member was added; the change did not
    // open it again.
    EXPECT_EQ(dialogs->executed.filter(u"F_M_BasicMoney"_s).size(), 1);
    // The new telephone number is saved and the balance is still 100.
    EXPECT_EQ(column(u"SELECT M_Tel || '|' || CAST(M_Money AS INTEGER) FROM Member"_s), u"13900000000|100"_s);

    // Agrees to the deletion in advance; the server still refuses it because the card holds 100.
    dialogs->answers.push_back(true);
    screen.DeleteMember();
    EXPECT_EQ(screen.CDS_Hyxx.RecordCount(), 1);
    // The recorder still holds the earlier texts, so only the end is compared.
    EXPECT_TRUE(shown().endsWith(u"服务器返回提示！以下会员不能删除：H100（卡内还有余额）"_s)) << shownTexts();

    // Charge, points, card change and the refused deletion have to leave the books in agreement,
    // which an empty text means.
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

} // namespace
