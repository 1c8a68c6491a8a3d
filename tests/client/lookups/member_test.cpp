// Member prices, rates, points and the member-card password flow (U_Public_member.h, TF_M_Pass).
#include "base/U_Public.h"
#include "lookups/TF_M_Pass.h"
#include "lookups/U_Public_member.h"
#include "lookups_fixture.h"
#include "transport/TServerMethods1Client.h"

#include <QLineEdit>
#include <QPushButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds rows that the tests of this class share. They are written once and never restored, so a
// test that changed them would affect the ones that run after it.
class MemberLookups : public LookupsTest
{
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be tested
        // again here before the server is used.
        if (IsSkipped()) {
            return;
        }
        // The server outlives each test, so the rows are still there when the next SetUp runs, and
        // inserting them again would duplicate the cards.
        if (once) {
            return;
        }
        once = true;
        // G1 is of a type with member prices on, N1 of one with them off, and X1 names a type that
        // has no row in Member_Type. None of the three is given a password.
        exec({
            u"INSERT INTO Member_Type (M_T_Name, Usehydj, Mr_cpDzl, Mr_Dzl) VALUES ('金卡', 1, 0.9, 0.8), "
            "('普通', 0, 1, 1)"_s,
            u"INSERT INTO Member (M_ID, M_Type, M_Integral, M_Money) VALUES "
            "('G1', '金卡', 120, 55.5), ('N1', '普通', 0, 0), ('X1', '无此类型', 0, 0)"_s,
            u"INSERT INTO Part_Class_Hyzk (P_ID, M_T_Name, dzl) VALUES ('00000011', '金卡', 0.85), "
            "('00000012', '金卡', 0.95)"_s,
            u"INSERT INTO Items_Hyzk (R_ID, M_T_Name, dzl) VALUES ('R1', '金卡', 0.7)"_s,
            u"INSERT INTO Member_Account (Member_ID, DJ_ID, Consumption_Integral) VALUES ('G1', 'HY1', 17)"_s,
        });
        // SQL text may not write card passwords; this one stands as an older client stored it.
        const QString error = server->execInAccountSet(
            u"INSERT INTO Member (M_ID, M_Type, M_Integral, M_Money, M_Pass) VALUES ('PW1', '金卡', 0, 0, ' Ab12 ')"_s);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // Answers the password dialog with each typed text in turn; the last one also decides the result.
    void typeInDialog(const QStringList &typed, bool cancel = false)
    {
        // Both values are captured by copy, because the dialog opens only after this function has
        // returned.
        dialogs->onDialog([typed, cancel](QDialog &d) {
            auto &pass = static_cast<TF_M_Pass &>(d);
            for (const QString &text : typed) {
                pass.Edit1->setText(text);
                pass.Button1->click();
            }
            if (cancel) {
                pass.Button2->click();
            }
        });
    }

    // Static because GoogleTest makes a new fixture object for each test; an ordinary member would
    // be false again every time.
    static inline bool once = false;
};

TEST_F(MemberLookups, unitPriceFollowsTheMemberType)
{
    const Currency retail = Currency::fromInteger(100);
    const Currency member = Currency::fromInteger(90);
    struct Case
    {
        const char16_t *card;
        // Retail is 100 and member price 90. Only N1, whose type is found with Usehydj 0, pays
        // retail; an unknown card and a card of an unknown type both get 90.
        int expected;
    } cases[] = {{u"N1", 100}, {u"G1", 90}, {u"NOBODY", 90}, {u"X1", 90}};
    for (const Case &c : cases) {
        EXPECT_EQ(U_Public::GetHylxdj(QString::fromUtf16(c.card), retail, member), Currency::fromInteger(c.expected))
            << QString::fromUtf16(c.card).toStdString();
    }
}

TEST_F(MemberLookups, lineRateIsTheLowerOfDefaultAndKeptRate)
{
    struct Case
    {
        const char16_t *card;
        const char16_t *category;
        double mrzk;
        // With a default of 0.9, a kept rate of 0.85 wins, while a kept 0.95 loses to the default.
        // A category without a row, an empty card and a type without kept rates all leave the
        // default as it is.
        double expected;
    } cases[] = {
        {u"G1", u"00000011", 0.9, 0.85}, {u"G1", u"00000012", 0.9, 0.9}, {u"G1", u"00000099", 0.9, 0.9},
        {u"", u"00000011", 0.9, 0.9},    {u"N1", u"00000011", 1.0, 1.0},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(U_Public::GetHyPjDzl(QString::fromUtf16(c.card), QString::fromUtf16(c.category), c.mrzk),
                         c.expected)
            << QString::fromUtf16(c.category).toStdString();
    }
    // The same rule for service items: R1 keeps 0.7, which is below 0.8, and R2 has no row, so 0.8
    // stands.
    EXPECT_DOUBLE_EQ(U_Public::GetHyItemsDzl(u"G1"_s, u"R1"_s, 0.8), 0.7);
    EXPECT_DOUBLE_EQ(U_Public::GetHyItemsDzl(u"G1"_s, u"R2"_s, 0.8), 0.8);

    Currency products, services;
    U_Public::Get_HyDzl(u"G1"_s, products, services);
    EXPECT_EQ(products, Currency::parse(u"0.9"));
    EXPECT_EQ(services, Currency::parse(u"0.8"));
    // The variables still hold 0.9 and 0.8 from G1, so reading 1 shows that an unknown card
    // overwrites them with the full rate.
    U_Public::Get_HyDzl(u"NOBODY"_s, products, services);
    EXPECT_EQ(products, Currency::fromInteger(1));
    EXPECT_EQ(services, Currency::fromInteger(1));
}

TEST_F(MemberLookups, pointsAndStoredValueWithZeroForTheMissing)
{
    EXPECT_EQ(U_Public::Get_Hyjf(u"G1"_s), 120);
    EXPECT_EQ(U_Public::Get_knje(u"G1"_s), Currency::parse(u"55.5"));
    // This lookup goes by the bill number in DJ_ID, not by the card.
    EXPECT_EQ(U_Public::Get_Bcjf(u"HY1"_s), 17);
    EXPECT_EQ(U_Public::Get_Hyjf(u"NOBODY"_s), 0);
    EXPECT_TRUE(U_Public::Get_knje(u"NOBODY"_s).isZero());
    EXPECT_EQ(U_Public::Get_Bcjf(u"NONE"_s), 0);
    server->stop(); // an unreadable result gives 0 too instead of an error
    EXPECT_EQ(U_Public::Get_Hyjf(u"G1"_s), 0);
    EXPECT_TRUE(U_Public::Get_knje(u"G1"_s).isZero());
    // The server is shared by the suite and SetUp of the next test asserts that it is up, so it
    // must run again before this test ends.
    ASSERT_TRUE(server->start());
}

TEST_F(MemberLookups, consumptionSummaryCountsChosenUsedPackagesAndServices)
{
    ClientDataSet packages;
    packages.createDataSet({{u"S_Name"_s, FieldType::String, 20},
                            {u"xzzt"_s, FieldType::Boolean, 0},
                            {u"Package_XFCS"_s, FieldType::Integer, 0},
                            {u"Package_SYCS"_s, FieldType::Integer, 0}});
    struct Line
    {
        const char16_t *name;
        bool chosen;
        int used;
        // Only the first and third packages count: the second is not chosen, and the fourth is
        // chosen but has no use. Used is 1 + 2 plus the service quantity 3, giving 6; left is (4 -
        // 1) + (5 - 2), also 6. The service adds nothing to what is left.
        int available;
    } lines[] = {{u"洗车套餐", true, 1, 4}, {u"未选", false, 3, 9}, {u"保养套餐", true, 2, 5}, {u"未用", true, 0, 8}};
    for (const Line &l : lines) {
        packages.Append();
        packages.FieldByName(u"S_Name").setString(QString::fromUtf16(l.name));
        packages.FieldByName(u"xzzt").setBoolean(l.chosen);
        packages.FieldByName(u"Package_XFCS").setInteger(l.used);
        packages.FieldByName(u"Package_SYCS").setInteger(l.available);
        packages.Post();
    }
    ClientDataSet services;
    services.createDataSet({{u"S_Name"_s, FieldType::String, 20}, {u"sl"_s, FieldType::Float, 0}});
    services.Append();
    services.FieldByName(u"S_Name").setString(u"打蜡"_s);
    services.FieldByName(u"sl").setFloat(3);
    services.Post();

    QString names;
    // Starting at -1 makes an output that was never written show up as a failure.
    int used = -1, left = -1;
    EXPECT_EQ(U_Public::Getxfcm(packages, services, names, used, left), 0);
    EXPECT_EQ(names, u"洗车套餐;保养套餐;打蜡"_s);
    EXPECT_EQ(used, 6);
    EXPECT_EQ(left, 6);
    // Appending left the cursor on the fourth row; after the summary it has to stand on the first.
    EXPECT_EQ(packages.RecNo(), 1);
}

TEST_F(MemberLookups, cardsWithoutPasswordSettleWithoutADialog)
{
    // An empty card number, a card without a password and an unknown card all pass at once.
    EXPECT_TRUE(U_Public::CheckMemberPass(QString()));
    EXPECT_TRUE(U_Public::CheckMemberPass(u"G1"_s));
    EXPECT_TRUE(U_Public::CheckMemberPass(u"NOBODY"_s));
    EXPECT_TRUE(dialogs->executed.isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(MemberLookups, theDialogAsksAgainUntilTheServerAcceptsTheTrimmedPassword)
{
    // The first text fails on its case and the second is empty. The third has other blanks around
    // it than the stored ' Ab12 ', so it matches only when blanks are ignored on both sides.
    typeInDialog({u"ab12"_s, u""_s, u"  Ab12 "_s});
    EXPECT_TRUE(U_Public::CheckMemberPass(u"PW1"_s));
    // One entry for three attempts: the same dialog stays open after a wrong password.
    EXPECT_EQ(dialogs->executed, QStringList{u"F_M_Pass"_s});
    EXPECT_EQ(dialogs->texts(), (QStringList{u"密码不正确，请重新输入！"_s, u"密码不正确，请重新输入！"_s}));
    EXPECT_EQ(dialogs->shown[0].title, u"系统信息"_s);

    // the stored password never comes to the client: it is not in Member any more
    ClientDataSet row;
    ASSERT_TRUE(U_Public::Select_SQL(u"SELECT M_Pass FROM Member WHERE M_ID = 'PW1'"_s, row));
    row.First();
    // Qt compares a null and an empty string as equal, so either one passes here.
    EXPECT_EQ(row.FieldByName(u"M_Pass").asString(), QString());
}

TEST_F(MemberLookups, cancellingTheDialogStopsTheBill)
{
    // Nothing is typed, so the cancel button alone ends the dialog, and no wrong-password message
    // may appear.
    typeInDialog({}, true);
    EXPECT_FALSE(U_Public::CheckMemberPass(u"PW1"_s));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
