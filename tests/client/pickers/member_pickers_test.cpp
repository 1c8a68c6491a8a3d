// "选择会员" through its entry points, as the bill screens and the member counter open it: the
// general picker lists usable members only, by search text and type, and hands back the member
// with its type's rates; the counter's drop-down picker queries its opener's list again as the
// operator types and leaves the chosen row current.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_settings.h"
#include "pickers_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <pickers/TF_SelectMember.h>
#include <pickers/TF_Select_Member.h>
#include <pickers/member_picker.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks two ways of choosing a member against four fixed cards, one of which is disabled. The
// general picker is tested through its SQL and then through its form, and selectMember hands back
// a separate value, or nothing if the operator leaves. The drop-down picker works on the caller's
// own data set: typing refills that set, and the row left current is the answer. Form steps are
// queued with onNext before the entry call that opens the form.
class MemberPickers : public PickersTest
{
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The two rates of 金卡, 0.85 and 0.9, differ from each other and from the 1 of 普通会员, so a
        // swapped or missing rate shows up. The doubled quote is SQL escaping, and the stored name
        // is O'Neil.
        exec({u"DELETE FROM Member"_s, u"DELETE FROM Member_Type WHERE M_T_Name <> '普通会员'"_s,
              u"UPDATE Member_Type SET dzl = 1, Dzl_Wx = 1 WHERE M_T_Name = '普通会员'"_s,
              u"INSERT INTO Member_Type (M_T_Name, dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl, M_T_Jf, sx, xx, Usehydj) VALUES "
              "('金卡', 0.85, 0.9, 1, 1, 1, 0, 0, 0)"_s,
              u"INSERT INTO Member (M_ID, M_U_ID, M_Name, M_NameShort, M_Type, M_Integral, M_Money, M_Consume, "
              "M_State, M_Tel, M_CarNo, Chain_ID) VALUES "
              "('00001', 'IC77', '张三', 'ZS', '普通会员', 10, 50, 300, 0, '13900000001', '粤A11111', '01'), "
              "('00002', '', '李四', 'LS', '金卡', 120, 880.5, 2000, 0, '13900000002', '粤B22222', '01'), "
              "('00003', '', '停用卡', 'TYK', '金卡', 0, 0, 0, 1, '13900000003', '粤A33333', '01'), "
              "('00004', '', 'O''Neil', 'ON', '金卡', 0, 0, 0, 0, '', '', '01')"_s});
        U_Public::Str_Member = u"select * from member "_s; // as the start-up settings load sets it
    }
    // Leaves the data set past its last row, so a caller that goes on to use the current row has
    // to move back first. No rows give an empty string.
    static QString cards(ClientDataSet &rows)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(u"M_ID").asString();
        }
        return list.join(u'|');
    }
};

TEST_F(MemberPickers, theGeneralListOffersUsableMembersBySearchAndType)
{
    // Search text and type must both match: 张 finds 00001, but that card is 普通会员, so together with
    // 金卡 the list is empty.
    const struct
    {
        QString search;
        QString type;
        QString cards;
    } cases[] = {
        {u""_s, u""_s, u"00001|00002|00004"_s}, // the disabled 00003 never
        {u"00003"_s, u""_s, u""_s},             // not even by its card
        {u"停用"_s, u""_s, u""_s},
        {u"ls"_s, u""_s, u"00002"_s},          // short code
        {u"13900000001"_s, u""_s, u"00001"_s}, // phone
        {u"粤B"_s, u""_s, u"00002"_s},         // plate
        {u"IC77"_s, u""_s, u"00001"_s},        // inner ID-card number
        {u"O'Neil"_s, u""_s, u"00004"_s},      // a quote stays text
        {u"%"_s, u""_s, u""_s},                // so does a wildcard
        {u""_s, u"金卡"_s, u"00002|00004"_s},
        {u"张"_s, u"金卡"_s, u""_s},
    };
    for (const auto &c : cases) {
        // The picker's statement is wrapped as a derived table, so the outer ORDER BY fixes the
        // order and the joined text can be compared.
        EXPECT_EQ(column(u"SELECT M_ID FROM ("_s + pickers::memberPickerSql(c.search, c.type) + u") m ORDER BY M_ID"_s),
                  c.cards)
            << c.search.toStdString() << " " << c.type.toStdString();
    }
}

TEST_F(MemberPickers, theGeneralPickerFiltersByTypeAndHandsBackTheMemberWithItsRates)
{
    QString atFirst;
    QStringList types;
    QString goldOnly;
    bool stayedOpenWhenEmpty = false;
    onNext<TF_SelectMember>([&](TF_SelectMember &picker) {
        test_support::screenshot(picker, u"TF_SelectMember"_s);
        atFirst = cards(picker.CDS_Hyxx);
        for (int i = 0; i < picker.AdvComboBox1->count(); ++i) {
            types << picker.AdvComboBox1->itemText(i);
        }
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user, so the signal is emitted by hand. Index 2 is 金卡, after 所有类型 and 普通会员.
        picker.AdvComboBox1->setCurrentIndex(2);
        emit picker.AdvComboBox1->activated(2);
        goldOnly = cards(picker.CDS_Hyxx);
        picker.AdvEdit1->setText(u"nobody"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return);
        picker.BitBtn2->click(); // an empty list has nothing to choose
        // An accepted QDialog has the result 1, so 0 here means that the click on the empty list
        // did not accept it.
        stayedOpenWhenEmpty = picker.result() == 0 && picker.CDS_Hyxx.IsEmpty();
        // The type is still 金卡 from above. 李四 has that type, so the new search finds one card, and
        // Return in the grid takes it.
        picker.AdvEdit1->setText(u"李"_s);
        picker.BitBtn1->click();
        QTest::keyClick(picker.DBGridEh1, Qt::Key_Return);
    });
    const std::optional<pickers::ChosenMember> chosen = pickers::selectMember();
    EXPECT_EQ(atFirst, u"00001|00002|00004"_s);
    EXPECT_EQ(types, (QStringList{u"所有类型"_s, u"普通会员"_s, u"金卡"_s}));
    EXPECT_EQ(goldOnly, u"00002|00004"_s);
    EXPECT_TRUE(stayedOpenWhenEmpty);
    // ASSERT stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(chosen) << shownTexts();
    EXPECT_EQ(chosen->card, u"00002"_s);
    EXPECT_EQ(chosen->name, u"李四"_s);
    EXPECT_EQ(chosen->tel, u"13900000002"_s);
    // partsRate comes from dzl of the member's type and itemsRate from Dzl_Wx.
    EXPECT_DOUBLE_EQ(chosen->partsRate, 0.85);
    EXPECT_DOUBLE_EQ(chosen->itemsRate, 0.9);
    EXPECT_EQ(chosen->points, 120);
    EXPECT_EQ(chosen->balance, Currency::parse(u"880.5"));

    onNext<TF_SelectMember>([](TF_SelectMember &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
    EXPECT_FALSE(pickers::selectMember());
}

TEST_F(MemberPickers, typingInTheDropDownPickerReplacesTheCountersCandidates)
{
    // The caller's set starts with two of the four cards, so 00003 or 00004 can only appear in it
    // through a new query by the picker.
    ClientDataSet candidates;
    ASSERT_TRUE(
        U_Public::Select_SQL(u"SELECT * FROM Member WHERE M_ID IN ('00001', '00002') ORDER BY M_ID"_s, candidates));
    QString afterTyping;
    QString afterEmptying;
    QString afterArrows;
    bool focusStayedOnNoMatch = false;
    QPoint placed;
    onNext<TF_Select_Member>([&](TF_Select_Member &picker) {
        test_support::screenshot(picker, u"TF_Select_Member"_s);
        // The point given to the entry call is compared with the middle of the picker's top edge:
        // a picker 400 wide has to start at x = 400 to be placed at 600.
        placed = picker.pos() + QPoint(picker.width() / 2, 0);
        picker.AdvEdit3->setFocus();
        picker.AdvEdit3->setText(u"nobody"_s);
        QTest::keyClick(picker.AdvEdit3, Qt::Key_Return);
        // The second half accepts a run in which the window never became active, where focus
        // proves nothing.
        focusStayedOnNoMatch = picker.focusWidget() == picker.AdvEdit3 || !picker.isActiveWindow();
        picker.Button3->click(); // nothing to choose
        // No Return follows, so the change of text alone must run the query. Without text there is
        // no filter, and all four cards come back.
        picker.AdvEdit3->clear();
        afterEmptying = cards(candidates); // every member, the disabled one too
        picker.AdvEdit3->setText(u"粤A"_s);
        afterTyping = cards(candidates);
        // cards() has left the set at its end. From row 1 of 2, the first Down goes to row 2, the
        // second has nowhere to go, and Up returns to row 1. The search text has to survive the
        // arrow keys.
        candidates.First();
        QTest::keyClick(picker.AdvEdit3, Qt::Key_Down);
        QTest::keyClick(picker.AdvEdit3, Qt::Key_Down);
        QTest::keyClick(picker.AdvEdit3, Qt::Key_Up);
        afterArrows = candidates.FieldByName(u"M_ID").asString() + u' ' + picker.AdvEdit3->text();
        picker.Button3->click();
    });
    EXPECT_TRUE(pickers::chooseAmongMembers(candidates, QPoint(600, 300)));
    EXPECT_EQ(placed, QPoint(600, 300));
    EXPECT_TRUE(focusStayedOnNoMatch);
    EXPECT_EQ(afterEmptying, u"00001|00002|00003|00004"_s);
    EXPECT_EQ(afterTyping, u"00001|00003"_s);
    EXPECT_EQ(afterArrows, u"00001 粤A"_s);
    // The answer is read from the caller's own set, since the entry call returns just whether a
    // member was chosen.
    EXPECT_EQ(candidates.FieldByName(u"M_ID").asString(), u"00001"_s);

    // The set still has rows, so the false result comes from the button and not from an empty
    // list.
    onNext<TF_Select_Member>([](TF_Select_Member &picker) { picker.Button4->click(); });
    EXPECT_FALSE(pickers::chooseAmongMembers(candidates, QPoint(600, 300)));
}

} // namespace
