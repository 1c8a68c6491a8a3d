// Members through the server's endpoint: the editor's save with the opening balance, what a change
// keeps, member types, deletes, the card change across every table, points by hand and their
// clearing, each refusal leaving the books as they were.
#include "master_data/editor_methods_fixture.h"

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

// Exercises the server's member methods by sending them packets and then reading the tables with
// plain SQL to compare what was stored. Small builders lay a test's changes over complete default
// packets, so a test names just the cells it cares about. The fixture below adds a member save,
// the cash balance and a one-line summary of the books. Refusal tests take that summary before the
// call and expect it unchanged after. Tests usually save card H1 first, because later calls refer
// to it, and those that move money or points also expect the books check to come back empty.
const QList<Cell> memberDefaults = {
    {u"M_ID"_s, u"H1"_s},
    {u"M_Name"_s, u"张三"_s},
    {u"M_NameShort"_s, u""_s},
    {u"M_Type"_s, u"普通会员"_s},
    {u"Add_RQ"_s, u"2026-12-01"_s},
    {u"M_Integral"_s, 0},
    {u"M_Money"_s, 0},
    {u"M_Consume"_s, 0},
    {u"M_Pass"_s, u""_s},
    {u"M_State"_s, false},
    {u"End_Data"_s, u""_s},
    {u"M_Sex"_s, u"男"_s},
    {u"BirState"_s, 0},
    {u"M_Birthday"_s, u""_s},
    {u"M_Tel"_s, u"13800138000"_s},
    {u"M_Credentials"_s, u""_s},
    {u"M_Address"_s, u""_s},
    {u"u_name"_s, u"admin"_s},
    {u"M_Bz"_s, u""_s},
    {u"zdsj"_s, false},
    {u"End_Rq"_s, u""_s},
    {u"Chain_ID"_s, u"01"_s},
    {u"ssje"_s, 0},
    {u"fkfs"_s, u""_s},
    {u"Chain_Name"_s, u"总店"_s},
    {u"C_id"_s, u""_s},
    {u"M_U_ID"_s, u""_s},
    {u"OpenID"_s, u""_s},
    {u"NickName"_s, u""_s},
};

// The plate has to stay the first column: vehicles() puts it in the first cell of a row and fills
// the rest by position.
const QList<Cell> vehicleFields = {
    {u"C_CarNO"_s, u""_s},     {u"CarType"_s, u""_s},      {u"EngineNO"_s, u""_s},      {u"ShelfNO"_s, u""_s},
    {u"ProduceDate"_s, u""_s}, {u"Mileage"_s, u""_s},      {u"InsuranceDate"_s, u""_s}, {u"CensorDate"_s, u""_s},
    {u"bz"_s, u""_s},          {u"Drivers_Name"_s, u""_s}, {u"Drivers_Tel"_s, u""_s},   {u"Car_Ys"_s, u""_s},
};

// Builds one row per plate. An empty list gives a packet with its columns and no rows, and an
// empty plate gives a row of blanks, as the editor's unused line would.
QJsonObject vehicles(const QStringList &plates)
{
    QList<QJsonArray> rows;
    for (const QString &plate : plates) {
        QJsonArray r{plate};
        // Pads the row to the packet's width: with 12 columns, the plate is followed by 11 empty
        // cells. Following the size of the column list keeps rows and columns matched when a
        // column is added.
        while (r.size() < vehicleFields.size()) {
            r.append(u""_s);
        }
        rows << r;
    }
    return packet(vehicleFields, rows);
}

// Without changes this is card H1 with no money, points, password or bindings. A cell that is not
// named goes out with its default, not with what the server has stored, so a second save that
// leaves out OpenID sends it empty and thereby clears it.
QJsonObject member(const QList<Cell> &changes = {})
{
    return row(with(memberDefaults, changes));
}

// A type that passes as it stands, so a refusal in a test comes from the cell the test changed.
// The rates are fractions, 0.9 meaning 90 percent of the price, and the id of "0" is replaced by
// one that the server assigns.
const QList<Cell> typeDefaults = {
    {u"id"_s, u"0"_s},    {u"M_T_Name"_s, u"金卡"_s}, {u"Dzl"_s, 0.9},     {u"M_T_Jf"_s, 10},   {u"sx"_s, 0},
    {u"xx"_s, 0},         {u"sjbz"_s, u""_s},         {u"Dzl_Wx"_s, 0.95}, {u"Mr_Dzl"_s, 0.85}, {u"Mr_cpDzl"_s, 0.8},
    {u"UseHydj"_s, true},
};

QJsonObject memberType(const QList<Cell> &changes = {})
{
    return row(with(typeDefaults, changes));
}

// The change is signed and relative: 50 adds to the card's points, -20 takes from them.
QJsonObject pointsChange(const QString &card, int change, const QString &remark = u"手工调整"_s)
{
    return row({{u"M_ID"_s, card}, {u"Integral"_s, change}, {u"Integral_bz"_s, remark}});
}

// The packet has no branch and no joining date; the test on prospects checks that the server fills
// in both.
QJsonObject prospect(const QString &name, const QString &tel = u"13700000000"_s)
{
    return row({{u"Member_Name"_s, name},
                {u"Member_Tel"_s, tel},
                {u"Member_Add"_s, u"滨江路"_s},
                {u"Staff_Name"_s, u"无"_s},
                {u"bz"_s, u"想办卡"_s}});
}

class Members : public Fixture
{
protected:
    // A zt of 0 adds the member and 1 changes an existing one. The default vehicle packet has no
    // rows, so a change that should keep the member's plates must pass them again.
    void saved(const QJsonObject &m, int zt = 0, const QJsonObject &cars = vehicles({}))
    {
        accepted(u"Update_hyxx"_s, {m, cars, zt});
    }
    double money(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toDouble(); }
    // Tests compare this with a value read earlier instead of a fixed sum, so they don't depend on
    // the account's opening balance.
    double cash() { return money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s); }
    // What a refusal must leave as it was.
    QString state()
    {
        // Seven row counts, the sum of all points and the cash balance joined into one string, so
        // one comparison covers them and a failure shows both sides. COALESCE is needed because
        // SUM over no rows is NULL, which would turn the whole concatenation into NULL. A value
        // edited in place elsewhere, such as a name, does not show here.
        return text(u"SELECT (SELECT COUNT(*) FROM Member) || '|' || (SELECT COUNT(*) FROM M_Money) || '|' || "
                    "(SELECT COUNT(*) FROM Member_Account) || '|' || (SELECT COUNT(*) FROM M_Integral) || '|' || "
                    "(SELECT COUNT(*) FROM C_CarBasic) || '|' || (SELECT COUNT(*) FROM MemberSecret) || '|' || "
                    "(SELECT COUNT(*) FROM Member_Type) || '|' || "
                    "(SELECT COALESCE(SUM(M_Integral), 0) FROM Member)"_s) +
               u"|"_s + QString::number(cash());
    }
    // An operator whose members' rights string lacks position `position`, and who has no car-care rights.
    QString clerkWithoutMemberRight(int position)
    {
        // Positions count from 1 while the string counts from 0: position 3 clears index 2 and
        // leaves the other 19 rights granted, so a refusal can be put down to that one right.
        QString rights(20, u'1');
        rights[position - 1] = u'0';
        // The name and id are fixed, so a test that calls this more than once has to delete the
        // clerk's rows in between.
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Member, U_mr) VALUES ('02', 'clerk', 1, ?, '0')"_s,
                   {rights});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
        // The login needs both rows above, the user and the password hash, to be there already.
        logIn(clerk, u"clerk"_s, u"pw"_s);
        return clerk;
    }
};

// Worked through with a balance of 100 for which 80 was received: the card holds 100, the cash
// account gains 80 and the remaining 20 is booked as a bonus.
TEST_F(Members, aNewCardBooksItsOpeningBalanceAsATopUpIntoTheAccount)
{
    const double cashBefore = cash();
    // The awkward inputs are deliberate: spaces round the password, a birthday of 29 February
    // without a year, and a blank plate between two real ones.
    saved(member({{u"M_Name"_s, u"李小龙"_s},
                  {u"M_Money"_s, 100},
                  {u"ssje"_s, 80},
                  {u"fkfs"_s, u"现金"_s},
                  {u"M_Integral"_s, 30},
                  {u"M_Pass"_s, u" 123456 "_s},
                  {u"M_Birthday"_s, u"02-29"_s}}),
          0, vehicles({u"粤B12345"_s, u""_s, u"粤B67890"_s}));
    // The short name is built from the initials of the name's pinyin, the packet's own being
    // empty, and the first plate becomes the member's main one. M_Pass stays empty because the
    // password is kept as a hash in MemberSecret.
    EXPECT_EQ(text(u"SELECT M_NameShort || '|' || M_CarNo || '|' || M_Pass || '|' || M_Birthday || '|' || Chain_ID "
                   "FROM Member WHERE M_ID = 'H1'"_s),
              u"lxl|粤B12345||02-29|01"_s);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), 100);
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member WHERE M_ID = 'H1'"_s), 30);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MemberSecret WHERE M_ID = 'H1' AND Pass_Hash <> ''"_s), 1);
    EXPECT_EQ(text(u"SELECT Settlement || '|' || U_Name || '|' || substr(djid, 1, 2) FROM M_Money WHERE M_ID = 'H1'"_s),
              u"现金|admin|CZ"_s);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_M_Money FROM M_Money WHERE M_ID = 'H1'"_s), 80);
    // 100 on the card less 80 received leaves 20.
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Yh_Money FROM M_Money WHERE M_ID = 'H1'"_s), 20);
    // With 80 received and 20 given as a bonus, nothing of the top-up bill may stay open; a
    // remainder would count as a debt of the member.
    EXPECT_DOUBLE_EQ(money(u"SELECT YS - SS - YH FROM Member_Account WHERE Member_ID = 'H1'"_s), 0);
    EXPECT_EQ(count(u"SELECT Consumption_ZT FROM Member_Account WHERE Member_ID = 'H1'"_s), 1);
    EXPECT_EQ(count(u"SELECT Fk_zt FROM Member_Account_FKJL WHERE Member_ID = 'H1'"_s), 0);
    EXPECT_TRUE(text(u"SELECT BZ FROM Member_Account_FKJL WHERE Member_ID = 'H1'"_s).startsWith(u"添加会员时交费;"_s));
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 80);
    // Three rows were sent and the blank one is dropped.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE M_ID = 'H1'"_s), 2);
    EXPECT_EQ(booksViolations(), QStringList());

    // An imported balance: the whole of it a bonus, no money received, no account moved.
    saved(member({{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, 50}, {u"ssje"_s, 0}, {u"fkfs"_s, u"现金"_s}}));
    // 50 on the card less 0 received makes all 50 a bonus, and the cash balance below stays at the
    // first card's 80.
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Yh_Money FROM M_Money WHERE M_ID = 'H2'"_s), 50);
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 80);
    // No balance, no money records.
    saved(member({{u"M_ID"_s, u"H3"_s}}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM M_Money WHERE M_ID = 'H3'"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Members, refusedSavesChangeNothing)
{
    // H1 has to exist first: the "taken number" case keeps the default card number and must
    // collide with it.
    saved(member());
    const QString before = state();
    // The changes are laid over the member defaults, the vehicles go along as they are, and the
    // label names the failing case in the test output.
    struct Case
    {
        const char *what;
        QList<Cell> changes;
        QJsonObject cars;
        QString message;
    };
    // After the first two cases the card number is H2, which is free, so it is the value under
    // test that gets refused and not the number. The amounts sit just past their limits or on the
    // wrong side of 0: 120 received for a balance of 100, or -1 received. The plates 粤A1 and 粤a1
    // count as the same, so the comparison ignores case, and the message quotes the second
    // spelling.
    const Case cases[] = {
        {"taken number",
         {{u"M_Money"_s, 10}, {u"ssje"_s, 10}, {u"fkfs"_s, u"现金"_s}},
         vehicles({}),
         u"会员编号“H1”已经存在"_s},
        {"empty number", {{u"M_ID"_s, u"  "_s}}, vehicles({}), u"会员编号不能为空，请重新输入！"_s},
        {"unknown type", {{u"M_ID"_s, u"H2"_s}, {u"M_Type"_s, u"钻石卡"_s}}, vehicles({}), u"会员类型“钻石卡”不存在"_s},
        {"no type", {{u"M_ID"_s, u"H2"_s}, {u"M_Type"_s, u""_s}}, vehicles({}), u"会员类型不能为空，请重新输入！"_s},
        {"negative balance",
         {{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, -50}, {u"ssje"_s, -50}, {u"fkfs"_s, u"现金"_s}},
         vehicles({}),
         u"卡内金额不能小于0"_s},
        {"received above the balance",
         {{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, 100}, {u"ssje"_s, 120}, {u"fkfs"_s, u"现金"_s}},
         vehicles({}),
         u"实收金额必须在0到卡内金额之间"_s},
        {"received below 0",
         {{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, 100}, {u"ssje"_s, -1}, {u"fkfs"_s, u"现金"_s}},
         vehicles({}),
         u"实收金额必须在0到卡内金额之间"_s},
        {"received without account",
         {{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, 100}, {u"ssje"_s, 100}},
         vehicles({}),
         u"请先选择收款帐户！"_s},
        {"unknown account",
         {{u"M_ID"_s, u"H2"_s}, {u"M_Money"_s, 100}, {u"ssje"_s, 100}, {u"fkfs"_s, u"银行"_s}},
         vehicles({}),
         u"付款方式[银行]不存在！"_s},
        {"negative points", {{u"M_ID"_s, u"H2"_s}, {u"M_Integral"_s, -5}}, vehicles({}), u"会员积分不能小于0"_s},
        {"31 April", {{u"M_ID"_s, u"H2"_s}, {u"M_Birthday"_s, u"04-31"_s}}, vehicles({}), u"请输入正确的会员生日！"_s},
        {"month 13", {{u"M_ID"_s, u"H2"_s}, {u"M_Birthday"_s, u"13-01"_s}}, vehicles({}), u"请输入正确的会员生日！"_s},
        {"joining date",
         {{u"M_ID"_s, u"H2"_s}, {u"Add_RQ"_s, u"2026-02-30"_s}},
         vehicles({}),
         u"加入日期不正确：2026-02-30"_s},
        {"unknown customer", {{u"M_ID"_s, u"H2"_s}, {u"C_id"_s, u"K9"_s}}, vehicles({}), u"客户“K9”不存在"_s},
        {"plate twice", {{u"M_ID"_s, u"H2"_s}}, vehicles({u"粤A1"_s, u"粤a1"_s}), u"车牌号码“粤a1”重复"_s},
        {"another operator", {{u"M_ID"_s, u"H2"_s}, {u"u_name"_s, u"someone"_s}}, vehicles({}), u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(u"Update_hyxx"_s, {member(c.changes), c.cars, 0}, c.message);
        // Compared inside the loop, so a row left behind is reported under the case that wrote it.
        EXPECT_EQ(state(), before);
    }
    // The other direction: a change, zt 1, needs a card that exists and must not create H9 on the
    // way.
    refused(u"Update_hyxx"_s, {member({{u"M_ID"_s, u"H9"_s}}), vehicles({}), 1}, u"会员“H9”不存在"_s);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Members, aChangeKeepsTheCardsMoneyPointsAndTotalsAndAnUntouchedPassword)
{
    saved(member({{u"M_Money"_s, 100},
                  {u"ssje"_s, 100},
                  {u"fkfs"_s, u"现金"_s},
                  {u"M_Integral"_s, 10},
                  {u"M_Consume"_s, 300},
                  {u"M_Pass"_s, u"1111"_s}}),
          0, vehicles({u"粤B1"_s}));
    // The vehicle packet has no c_lcs column, so this value survives the next save just if the row
    // of a known plate is updated in place. Deleting and inserting the plates again would lose the
    // 42000.
    execDirect(u"UPDATE C_CarBasic SET c_lcs = 42000 WHERE C_CarNO = '粤B1'"_s);
    // Kept to tell an untouched password from a replaced one; the hash is compared before and
    // after, never the password itself.
    const QString hash = text(u"SELECT Pass_Hash FROM MemberSecret WHERE M_ID = 'H1'"_s);
    // A stale packet: the disabled fields carry what the editor loaded; the password fields stayed empty.
    saved(member({{u"M_Name"_s, u"张三丰"_s},
                  {u"M_Money"_s, 1},
                  {u"M_Integral"_s, 999},
                  {u"M_Consume"_s, 1},
                  {u"M_State"_s, true}}),
          1, vehicles({u"粤B1"_s, u"粤C2"_s}));
    // The name and the state come from the packet, and the short name is worked out again from the
    // new name. The queries without a WHERE rely on H1 being the one member in the table.
    EXPECT_EQ(text(u"SELECT M_Name || '|' || M_NameShort || '|' || CAST(M_State AS TEXT) FROM Member"_s),
              u"张三丰|zsf|1"_s);
    // The packet said 1, 999 and 1 for money, points and total; the stored 100, 10 and 300 must
    // win, since a change through the editor would otherwise move money without a record.
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Money FROM Member"_s), 100);
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member"_s), 10);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Consume FROM Member"_s), 300);
    // An empty password in a change means "leave it", not "remove it".
    EXPECT_EQ(text(u"SELECT Pass_Hash FROM MemberSecret WHERE M_ID = 'H1'"_s), hash);
    EXPECT_EQ(count(u"SELECT c_lcs FROM C_CarBasic WHERE C_CarNO = '粤B1'"_s), 42000);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE M_ID = 'H1'"_s), 2);
    // The single record is the opening top-up; a change books no further one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM M_Money"_s), 1);

    // A password that is filled in replaces the old one. The packet now lists 粤C2 alone, so the
    // main plate moves on from 粤B1.
    saved(member({{u"M_Pass"_s, u"2222"_s}}), 1, vehicles({u"粤C2"_s}));
    EXPECT_NE(text(u"SELECT Pass_Hash FROM MemberSecret WHERE M_ID = 'H1'"_s), hash);
    EXPECT_EQ(text(u"SELECT M_CarNo FROM Member"_s), u"粤C2"_s);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Members, theCustomerAndTheFollowerBindingsFollowTheMember)
{
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('K1', '张三汽修')"_s);
    execDirect(u"INSERT INTO WeChatUser (OpenID, nickname) VALUES ('o-1', '小张'), ('o-2', '小李')"_s);
    saved(member({{u"C_id"_s, u"K1"_s}, {u"OpenID"_s, u"o-1"_s}, {u"NickName"_s, u"小张"_s}}));
    // The link is kept on both sides: the member names the customer, and the customer's row gets
    // the card number.
    EXPECT_EQ(text(u"SELECT M_ID FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"H1"_s);
    EXPECT_EQ(text(u"SELECT C_id || '|' || OpenID || '|' || NickName FROM Member"_s), u"K1|o-1|小张"_s);
    // The follower is marked as taken and carries the member's name.
    EXPECT_EQ(text(u"SELECT CAST(usehyxx AS TEXT) || Hyxx_mc FROM WeChatUser WHERE OpenID = 'o-1'"_s), u"1张三"_s);
    // Another follower replaces the first, which is released.
    saved(member({{u"C_id"_s, u"K1"_s}, {u"OpenID"_s, u"o-2"_s}, {u"NickName"_s, u"小李"_s}}), 1);
    EXPECT_EQ(count(u"SELECT usehyxx FROM WeChatUser WHERE OpenID = 'o-1'"_s), 0);
    EXPECT_EQ(count(u"SELECT usehyxx FROM WeChatUser WHERE OpenID = 'o-2'"_s), 1);
    // One follower, one member.
    refused(u"Update_hyxx"_s, {member({{u"M_ID"_s, u"H2"_s}, {u"OpenID"_s, u"o-2"_s}}), vehicles({}), 0},
            u"该微信号已经绑定了会员“H1”"_s);
    // This packet names no follower, so the empty default unbinds o-2 and the follower becomes
    // free again.
    saved(member({{u"C_id"_s, u"K1"_s}}), 1);
    EXPECT_EQ(text(u"SELECT OpenID FROM Member"_s), u""_s);
    EXPECT_EQ(count(u"SELECT usehyxx FROM WeChatUser WHERE OpenID = 'o-2'"_s), 0);
}

TEST_F(Members, newCardNumbersFollowTheHighestNumericOne)
{
    // With no member in the table the numbering starts at 00001.
    const Reply first = run(u"Get_Autohyid"_s, {u""_s});
    ASSERT_EQ(first.code(), 0);
    EXPECT_EQ(first.text(1), u"00001"_s);
    saved(member({{u"M_ID"_s, u"00041"_s}}));
    saved(member({{u"M_ID"_s, u"VIP9"_s}}));
    // 00041 is the highest numeric card, so the next is 42, padded to five digits. VIP9 is not a
    // number and is passed over, although it sorts after the digits as text.
    EXPECT_EQ(run(u"Get_Autohyid"_s, {u""_s}).text(1), u"00042"_s);
}

TEST_F(Members, writesNeedTheirRights)
{
    saved(member());
    // The position is the one right taken from the clerk for this call.
    struct Case
    {
        int position;
        QString method;
        QJsonArray params;
    };
    // Adding and changing go through the same method but need different rights: zt 0 asks for
    // position 3 and zt 1 for position 4.
    const Case cases[] = {
        {3, u"Update_hyxx"_s, {member({{u"M_ID"_s, u"H2"_s}}), vehicles({}), 0}},
        {4, u"Update_hyxx"_s, {member(), vehicles({}), 1}},
        {5, u"Delete_hyxx"_s, {u"H1"_s}},
        {9, u"Update_Hyhk"_s, {u"H7"_s, u"H1"_s, u"clerk"_s, u""_s}},
        {1, u"Update_hylx"_s, {memberType(), 0}},
        {8, u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, 5)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        // The helper inserts the clerk under the same name and id on each pass, so the user and
        // the password of the last pass have to go first.
        execDirect(u"DELETE FROM Users WHERE U_Name = 'clerk'"_s);
        execDirect(u"DELETE FROM UserSecret WHERE U_Name = 'clerk'"_s);
        const QString clerk = clerkWithoutMemberRight(c.position);
        const QString before = state();
        refused(c.method, c.params, u"您没有权限操作该功能！"_s, clerk);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(Members, typesGetTheirIdHereAndRefuseBadRatesBandsAndNames)
{
    // A band whose ends are equal is accepted, and the server writes its description with two
    // decimals.
    accepted(u"Update_hylx"_s, {memberType({{u"sx"_s, 3000}, {u"xx"_s, 3000}}), 0});
    EXPECT_EQ(text(u"SELECT sjbz FROM Member_Type WHERE M_T_Name = '金卡'"_s), u"升级区间为：3000.00元至3000.00元"_s);
    // The packet sent an id of "0", so a value above 1 shows that the server chose its own.
    EXPECT_GT(count(u"SELECT id FROM Member_Type WHERE M_T_Name = '金卡'"_s), 1);
    const QString before = state();
    struct Case
    {
        QList<Cell> changes;
        QString message;
    };
    const QString rate = u"折扣率应该大于0小于1，请重新输入！"_s;
    // Each case breaks one rule. The rates tried lie outside 0 to 1, such as 1.001 and -0.1, while
    // the ends themselves pass, as the loop over the bands shows with rates of 0 and 1. A band
    // from 5000 to 3000 runs backwards and is refused.
    const Case refusedCases[] = {
        {{{u"M_T_Name"_s, u"银卡"_s}, {u"Dzl"_s, 1.001}}, rate},
        {{{u"M_T_Name"_s, u"银卡"_s}, {u"Dzl_Wx"_s, 1.5}}, rate},
        {{{u"M_T_Name"_s, u"银卡"_s}, {u"Mr_Dzl"_s, -0.1}}, rate},
        {{{u"M_T_Name"_s, u"银卡"_s}, {u"Mr_cpDzl"_s, 2}}, rate},
        {{{u"M_T_Name"_s, u"银卡"_s}, {u"sx"_s, 5000}, {u"xx"_s, 3000}}, u"升级区间上限不能大于下限，请重新输入！"_s},
        {{{u"M_T_Name"_s, u"普通会员"_s}}, u"会员类型“普通会员”已经存在"_s},
        {{{u"M_T_Name"_s, u" "_s}}, u"会员类型不能为空！"_s},
    };
    for (const Case &c : refusedCases) {
        SCOPED_TRACE(c.message.toStdString());
        refused(u"Update_hylx"_s, {memberType(c.changes), 0}, c.message);
        EXPECT_EQ(state(), before);
    }
    // The text is what the server is expected to write for a band with these ends.
    struct Band
    {
        double start;
        double end;
        QString text;
    };
    // Two zeros mean that the type has no band at all; a start of 0 with an end above it is a real
    // band.
    const Band bands[] = {
        {0, 0, u"无"_s},
        {0, 3000, u"升级区间为：0.00元至3000.00元"_s},
    };
    for (const Band &b : bands) {
        accepted(
            u"Update_hylx"_s,
            {memberType(
                 {{u"M_T_Name"_s, u"银卡"_s}, {u"Dzl"_s, 0}, {u"Mr_Dzl"_s, 1}, {u"sx"_s, b.start}, {u"xx"_s, b.end}}),
             0});
        EXPECT_EQ(text(u"SELECT sjbz FROM Member_Type WHERE M_T_Name = '银卡'"_s), b.text);
        // Frees the name 银卡 for the next pass, which would otherwise be refused as a duplicate.
        execDirect(u"DELETE FROM Member_Type WHERE M_T_Name = '银卡'"_s);
    }
}

TEST_F(Members, aRenamedTypeTakesItsMembersAndRatesAlongAndATypeInUseStays)
{
    accepted(u"Update_hylx"_s, {memberType(), 0});
    // The server assigned the id, so it is read back for the change and the deletes that follow.
    const QString id = text(u"SELECT id FROM Member_Type WHERE M_T_Name = '金卡'"_s);
    saved(member({{u"M_Type"_s, u"金卡"_s}}));
    // This table refers to the type by its name and not by its id, so a rename that skipped it
    // would leave the discount without a type.
    execDirect(u"INSERT INTO Part_Class_Hyzk (P_ID, M_T_Name, dzl) VALUES ('00000001', '金卡', 0.8)"_s);
    accepted(u"Update_hylx"_s, {memberType({{u"id"_s, id}, {u"M_T_Name"_s, u"白金卡"_s}, {u"M_T_Jf"_s, 5}}), 1});
    EXPECT_EQ(text(u"SELECT M_Type FROM Member WHERE M_ID = 'H1'"_s), u"白金卡"_s);
    EXPECT_EQ(text(u"SELECT M_T_Name FROM Part_Class_Hyzk"_s), u"白金卡"_s);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_T_Jf FROM Member_Type WHERE id = ?"_s, {id}), 5);
    // The message counts the members under the new name, which shows that H1 really moved with the
    // type.
    refused(u"Delete_hylx"_s, {id}, u"还有1个会员属于会员类型“白金卡”，不能删除"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Type WHERE id = ?"_s, {id}), 1);
    // Once H1 has another type nobody holds this one, and the same delete goes through.
    saved(member({{u"M_Type"_s, u"普通会员"_s}}), 1);
    accepted(u"Delete_hylx"_s, {id});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Type WHERE id = ?"_s, {id}), 0);
    // The discount rows of the type are removed with it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Part_Class_Hyzk"_s), 0);
    refused(u"Delete_hylx"_s, {id}, u"会员类型不存在：%1"_s.arg(id));
}

TEST_F(Members, deletesAreAllOrNothingAndNameWhatHoldsAMemberBack)
{
    // The statement gives the card its one obstacle, and the reason is what the refusal must say
    // about it.
    struct Hold
    {
        QString card;
        QString sql;
        QString reason;
    };
    // One obstacle per card: 5 left in money, 2 uses left in a package, a debt of 100 - 60 - 0 =
    // 40, and an item still parked.
    const Hold holds[] = {
        {u"B1"_s, u"UPDATE Member SET M_Money = 5 WHERE M_ID = 'B1'"_s, u"卡内还有余额"_s},
        {u"B2"_s, u"INSERT INTO Member_Package (Member_ID, s_id, Package_SYCS) VALUES ('B2', 'X1', 2)"_s,
         u"还有未用完的套餐"_s},
        {u"B3"_s, u"INSERT INTO Member_Account (Member_ID, Consumption_ZT, YS, SS, YH) VALUES ('B3', 2, 100, 60, 0)"_s,
         u"还有欠款"_s},
        {u"B4"_s, u"INSERT INTO TempSave_Consumption (Member_ID, zt, T_ID) VALUES ('B4', 1, 'X1')"_s,
         u"还有挂单的消费项目"_s},
    };
    saved(member({{u"M_ID"_s, u"OK1"_s}}), 0, vehicles({u"粤A1"_s}));
    for (const Hold &h : holds) {
        // The card is saved before its statement runs, since the first statement updates a Member
        // row that must already be there.
        saved(member({{u"M_ID"_s, h.card}}));
        execDirect(h.sql);
    }
    const QString before = state();
    for (const Hold &h : holds) {
        SCOPED_TRACE(h.reason.toStdString());
        // OK1 could be deleted and stands first in the batch. The unchanged state afterwards shows
        // that it was not deleted ahead of the refusal.
        refused(u"Delete_Hyxx_Pl"_s, {packet({{u"M_ID"_s, u""_s}}, {{u"OK1"_s}, {h.card}})},
                u"以下会员不能删除：%1（%2）"_s.arg(h.card, h.reason));
        EXPECT_EQ(state(), before);
    }
    // A bill paid in full and a used-up package hold nothing back.
    execDirect(u"INSERT INTO Member_Account (Member_ID, Consumption_ZT, YS, SS, YH) VALUES ('OK1', 2, 100, 90, 10)"_s);
    // The bill above leaves 100 - 90 - 10 = 0 open and this package has 0 uses left, so the delete
    // looks at what remains and not at whether rows exist.
    execDirect(u"INSERT INTO Member_Package (Member_ID, s_id, Package_SYCS) VALUES ('OK1', 'X1', 0)"_s);
    accepted(u"Delete_hyxx"_s, {u"OK1"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member WHERE M_ID = 'OK1'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE M_ID = 'OK1'"_s), 0);
    refused(u"Delete_hyxx"_s, {u"OK1"_s}, u"会员“OK1”不存在"_s);
}

TEST_F(Members, aCardChangeMovesEveryRowThatNamesTheCard)
{
    // Money received, a password and a plate make this one save write to the money, account,
    // password and vehicle tables, so those need no rows of their own below.
    saved(member({{u"M_Money"_s, 100}, {u"ssje"_s, 80}, {u"fkfs"_s, u"现金"_s}, {u"M_Pass"_s, u"1"_s}}), 0,
          vehicles({u"粤A1"_s}));
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name, M_ID) VALUES ('K1', '客户', 'H1')"_s);
    // A customer with the same code as the card keeps its bills.
    execDirect(u"INSERT INTO PJ_CK (id, C_id, KhHyZt) VALUES ('CK1', 'H1', 1), ('CK2', 'H1', 0)"_s);
    // Rows for the tables that saving a member leaves empty. In the last two, KhHyZt 1 marks the
    // code as a member's card and not a customer's code, as with the two bills above.
    const QString places[] = {
        u"INSERT INTO Member_Consumption (Member_ID) VALUES ('H1')"_s,
        u"INSERT INTO Member_Package (Member_ID, s_id) VALUES ('H1', 'X')"_s,
        u"INSERT INTO TempSave_Consumption (Member_ID) VALUES ('H1')"_s,
        u"INSERT INTO ygtcjl (m_id) VALUES ('H1')"_s,
        u"INSERT INTO StockChange (id, DW_ID, KhHyZt) VALUES ('CK1', 'H1', 1)"_s,
        u"INSERT INTO Quotations (id, C_ID, KhHyZt) VALUES ('GJ1', 'H1', 1)"_s,
    };
    for (const QString &sql : places) {
        execDirect(sql);
    }
    // The spaces round the new number are cut off; every check below looks for N1.
    accepted(u"Update_Hyhk"_s, {u" N1 "_s, u"H1"_s, u"admin"_s, u"卡丢失"_s});
    // Each pair is a table and its column that holds the card number. A table added here also
    // needs a row for H1 set up above, because the loop expects to find at least one under the new
    // number.
    const QString tables[][2] = {
        {u"Member"_s, u"M_ID"_s},
        {u"Member_Account"_s, u"Member_ID"_s},
        {u"Member_Account_FKJL"_s, u"Member_ID"_s},
        {u"Member_Consumption"_s, u"Member_ID"_s},
        {u"Member_Package"_s, u"Member_ID"_s},
        {u"TempSave_Consumption"_s, u"Member_ID"_s},
        {u"M_Money"_s, u"M_ID"_s},
        {u"C_CarBasic"_s, u"M_ID"_s},
        {u"CustomerBasic"_s, u"M_ID"_s},
        {u"ygtcjl"_s, u"m_id"_s},
        {u"MemberSecret"_s, u"M_ID"_s},
        {u"StockChange"_s, u"DW_ID"_s},
        {u"Quotations"_s, u"C_ID"_s},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t[0].toStdString());
        // No row under the old number is not enough, as deleting the rows would give that too; the
        // next check wants them under the new one.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = 'H1'"_s.arg(t[0], t[1])), 0);
        EXPECT_GE(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = 'N1'"_s.arg(t[0], t[1])), 1);
    }
    // Both bills had the code H1. The member's bill follows the card and the customer's stays.
    EXPECT_EQ(text(u"SELECT C_id FROM PJ_CK WHERE id = 'CK1'"_s), u"N1"_s);
    EXPECT_EQ(text(u"SELECT C_id FROM PJ_CK WHERE id = 'CK2'"_s), u"H1"_s);
    // The reason given with the change closes the log entry.
    EXPECT_TRUE(text(u"SELECT Content FROM UseLog WHERE Content LIKE '会员换卡%'"_s).endsWith(u"卡丢失"_s));
    EXPECT_EQ(booksViolations(), QStringList());

    // A second card, so that changing N1 to N2 meets a number already in use.
    saved(member({{u"M_ID"_s, u"N2"_s}}));
    const QString before = state();
    refused(u"Update_Hyhk"_s, {u"N2"_s, u"N1"_s, u"admin"_s, u""_s}, u"会员卡号“N2”已经存在"_s);
    refused(u"Update_Hyhk"_s, {u"  "_s, u"N1"_s, u"admin"_s, u""_s}, u"更换的新卡号不能为空！"_s);
    // H1 was given up by the change above, so the old number no longer leads to a member.
    refused(u"Update_Hyhk"_s, {u"N3"_s, u"H1"_s, u"admin"_s, u""_s}, u"会员“H1”不存在"_s);
    EXPECT_EQ(state(), before);
}

TEST_F(Members, pointsByHandMoveWithTheirRecordAndNeverBelowZero)
{
    saved(member());
    accepted(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, 50)});
    // An empty remark is accepted. 50 - 20 leaves the 30 that the limits below are tried against.
    accepted(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, -20, u""_s)});
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member"_s), 30);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM M_Integral WHERE M_ID = 'H1' AND U_Name = 'admin'"_s), 2);
    const QString before = state();
    // One point more than the card has. Taking exactly 30, further down, is allowed and ends at 0.
    refused(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, -31)}, u"客户(会员)积分小于要减少的积分，请重新输入！"_s);
    refused(u"Update_Hyjf_BD"_s, {pointsChange(u"H9"_s, 1)}, u"会员“H9”不存在"_s);
    EXPECT_EQ(state(), before);
    accepted(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, -30)});
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());

    // Customers have points of their own, kept on the customer's row and logged in jfjl, apart
    // from the members' records.
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Jf) VALUES ('K1', '客户', 0)"_s);
    auto customerChange = [](int jf) { return row({{u"C_ID"_s, u"K1"_s}, {u"jf"_s, jf}, {u"bz"_s, u"活动"_s}}); };
    accepted(u"Update_Khjf_BD"_s, {customerChange(15)});
    // A change of 0 is accepted and still leaves a log row.
    accepted(u"Update_Khjf_BD"_s, {customerChange(0)});
    accepted(u"Update_Khjf_BD"_s, {customerChange(-15)});
    refused(u"Update_Khjf_BD"_s, {customerChange(-1)}, u"客户(会员)积分小于要减少的积分，请重新输入！"_s);
    // Reads one log row as added/taken/balance after. Ordering by id gives the rows in the order
    // in which they were written, and the offset picks one.
    const QString log = u"SELECT CAST(jf_zj AS INTEGER) || '/' || CAST(jf_js AS INTEGER) || '/' || "
                        "CAST(dqjf AS INTEGER) FROM jfjl ORDER BY id LIMIT 1 OFFSET ?"_s;
    // Adding 15 gives 15/0/15, the change of 0 gives 0/0/15, and taking 15 gives 0/15/0. The
    // refused -1 leaves no row, so the count below is 3.
    EXPECT_EQ(text(log, {0}) + u" "_s + text(log, {1}) + u" "_s + text(log, {2}), u"15/0/15 0/0/15 0/15/0"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM jfjl"_s), 3);
}

TEST_F(Members, concurrentPointChangesLoseNothing)
{
    saved(member());
    constexpr int clients = 4;
    constexpr int perClient = 5;
    QStringList ids;
    // Each thread gets its own login, and all of them are made before the first thread starts, so
    // the point changes alone run side by side.
    for (int c = 0; c < clients; ++c) {
        ids << u"tamrix-points%1000000000000000000000000000"_s.arg(c);
        logIn(ids.last());
    }
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int c = 0; c < clients; ++c) {
        // The counter c is captured by value because the loop moves it on while the thread runs.
        // The rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            for (int i = 0; i < perClient; ++i) {
                const Reply r =
                    call(u"Update_Hyjf_BD"_s, {u"demo"_s, u""_s, pointsChange(u"H1"_s, c % 2 ? 3 : 1)}, ids[c]);
                // Adds 1 for a call that failed in transport or was refused; the total is judged
                // after the threads have ended.
                failures += r.status != 200 || r.code() != 0;
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    // Clients 0 and 2 add 1 and clients 1 and 3 add 3, five times each: 2 * 5 * (1 + 3) = 40. An
    // update that read the points and wrote them back without a lock could lose some of these.
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member"_s), (clients / 2) * perClient * (1 + 3));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM M_Integral"_s), clients * perClient);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Members, onlyTheAdministratorClearsPointsAndTotalsAndTheClearingIsRecorded)
{
    saved(member({{u"M_Integral"_s, 40}, {u"M_Consume"_s, 500}}));
    saved(member({{u"M_ID"_s, u"H2"_s}, {u"M_Consume"_s, 70}}));
    // The clerk has 19 of the 20 rights and is still refused, with a message that names the admin
    // user and not a missing right.
    const QString clerk = clerkWithoutMemberRight(11);
    const QString before = state();
    refused(u"Delete_Hy_jf_je"_s, {true, true}, u"该功能只能admin用户操作！"_s, clerk);
    EXPECT_EQ(state(), before);

    // With neither flag set the call succeeds and clears nothing, but it is logged like the
    // others.
    accepted(u"Delete_Hy_jf_je"_s, {false, false});
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member WHERE M_ID = 'H1'"_s), 40);
    accepted(u"Delete_Hy_jf_je"_s, {true, false});
    EXPECT_EQ(count(u"SELECT COALESCE(SUM(M_Integral), 0) FROM Member"_s), 0);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Consume FROM Member WHERE M_ID = 'H1'"_s), 500);
    // The clearing is recorded as a change of -40, the points H1 had, so the records still add up
    // to the card's 0.
    EXPECT_EQ(count(u"SELECT Integral FROM M_Integral WHERE Integral_bz = '清除会员积分'"_s), -40);
    accepted(u"Delete_Hy_jf_je"_s, {false, true});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member WHERE M_Consume <> 0"_s), 0);
    // Three accepted calls make three entries, the one without flags included; the clerk's refused
    // call left none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE '清除会员信息%'"_s), 3);
    EXPECT_EQ(booksViolations(), QStringList());
}

// The road through the member desk: a card opened with 100 of which 80 was received, points up
// and down, the card changed; the cash account and the books agree at every step.
TEST_F(Members, aMembersRoadKeepsTheBooks)
{
    // Read before the first save, since the cash check at the end expects a rise of exactly 80.
    const double cashBefore = cash();
    saved(member({{u"M_Money"_s, 100}, {u"ssje"_s, 80}, {u"fkfs"_s, u"现金"_s}}));
    accepted(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, 50)});
    accepted(u"Update_Hyjf_BD"_s, {pointsChange(u"H1"_s, -20)});
    accepted(u"Update_Hyhk"_s, {u"H100"_s, u"H1"_s, u"admin"_s, u""_s});
    // 0 + 50 - 20 = 30, found under the new number.
    EXPECT_EQ(text(u"SELECT CAST(M_Integral AS TEXT) FROM Member WHERE M_ID = 'H100'"_s), u"30"_s);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = 'H100'"_s), 100);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM M_Money WHERE M_ID = 'H100'"_s), 1);
    // Neither the points nor the card change touches the account, so the 80 received at the
    // opening is the whole difference.
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 80);
    EXPECT_EQ(booksViolations(), QStringList());
    // The books check sees a card that moved without its records.
    execDirect(u"UPDATE Member SET M_Money = 90, M_Integral = 31"_s);
    // The money is 10 below its records and the points are 1 above theirs, which makes two
    // findings. This gives the empty lists expected elsewhere their weight: the check does notice
    // such a gap.
    EXPECT_EQ(booksViolations().size(), 2);
}

TEST_F(Members, prospectsAreSavedAndDeletedOnlyThroughTheirMethods)
{
    // The prospect packet names no branch, so 02 in the saved row must come from the operator's
    // own.
    execDirect(u"UPDATE Users SET Chain_ID = '02' WHERE U_Name = 'admin'"_s);
    // An id of 0 adds a prospect. The spaces round the name are there to be cut off.
    const Reply added = run(u"Save_Member_Temp"_s, {prospect(u" 李小龙 "_s), 0});
    ASSERT_EQ(added.code(), 0) << added.text(0).toStdString();
    // The reply's second value is the id of the new row, which the changes and the delete below
    // need.
    const int id = added.result().at(1).toInt();
    EXPECT_GT(id, 0);
    // The name arrives trimmed with its initials as the code, and the joining date, filled in by
    // the server, is checked by its length of 10 characters and not by the day.
    EXPECT_EQ(text(u"SELECT Member_Name || '|' || Member_Name_Code || '|' || Member_Tel || '|' || Chain_ID || '|' || "
                   "CAST(length(Member_JoinDate) AS TEXT) FROM Member_Temp WHERE id = ?"_s,
                   {id}),
              u"李小龙|lxl|13700000000|02|10"_s);

    // The same method with an existing id changes that row, and the branch stays 02.
    accepted(u"Save_Member_Temp"_s, {prospect(u"李小龙"_s, u"13700000001"_s), id});
    EXPECT_EQ(text(u"SELECT Member_Tel || '|' || Chain_ID FROM Member_Temp WHERE id = ?"_s, {id}), u"13700000001|02"_s);
    refused(u"Save_Member_Temp"_s, {prospect(u"  "_s), id}, u"会员姓名不能为空！"_s);
    // No row has this id, so the change must be refused and not reported as saved with nothing
    // written.
    refused(u"Save_Member_Temp"_s, {prospect(u"赵六"_s), id + 100});

    // The SQL-text methods cannot go round the rights.
    for (const QString &sql : {u"UPDATE Member_Temp SET Member_Tel = '1'"_s, u"DELETE FROM Member_Temp"_s,
                               u"INSERT INTO Member_Temp (Member_Name) VALUES ('x')"_s}) {
        refused(u"Exe_SQL"_s, {sql});
    }

    // A clerk without the members' add, change, delete and points-scheme rights (one login, since
    // logins are rate-limited): each of these writes is refused.
    QString rights(20, u'1');
    // The four cleared positions turn the string into 1, four zeros, then 15 ones. The fixture's
    // helper clears just one position, so the clerk is set up by hand here.
    for (const int position : {2, 3, 4, 5}) {
        rights[position - 1] = u'0';
    }
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Member, U_mr) VALUES ('02', 'clerk', 1, ?, '0')"_s, {rights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    // The two saves differ in their id, 0 to add and an existing one to change, so both the add
    // and the change right are tried.
    const std::pair<QString, QJsonArray> writes[] = {
        {u"Save_Member_Temp"_s, {prospect(u"王五"_s), 0}},
        {u"Save_Member_Temp"_s, {prospect(u"王五"_s), id}},
        {u"Delete_Member_Temp"_s, {id}},
        {u"Update_PartClass_Jf"_s, {1, u"2.5"_s, true}},
        {u"Update_Part_Jf"_s, {u"P1"_s, true, 3}},
    };
    for (const auto &[method, params] : writes) {
        refused(method, params, u"您没有权限操作该功能！"_s, clerk);
    }
    // The number from the last accepted change is still there, so neither the SQL text nor the
    // clerk's calls reached the row.
    EXPECT_EQ(text(u"SELECT Member_Tel FROM Member_Temp WHERE id = ?"_s, {id}), u"13700000001"_s);

    accepted(u"Delete_Member_Temp"_s, {id});
    // Deleting a prospect that is already gone is no success.
    refused(u"Delete_Member_Temp"_s, {id});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Temp"_s), 0);
    execDirect(u"UPDATE Users SET Chain_ID = '01' WHERE U_Name = 'admin'"_s);
}

} // namespace
