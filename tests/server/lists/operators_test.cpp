// Operators through the server: passwords are hashed and never readable, an empty password keeps
// the stored one, rights strings must have their group's length, admin and the caller are protected, and every
// write needs the operator right.
#include "lists_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// zt 0 adds an operator and 1 changes the one with this id; a new one has an empty id. oldName is
// the name the row holds before the change. The order of the cells matters: adminHeader below
// patches U_Ht by its index, 3.
QJsonObject header(const QString &id, const QString &name, const QString &password, int zt, const QString &oldName = {},
                   const QString &branch = u"01"_s)
{
    return packetOf({{u"id"_s, u"string"_s, 20, id},
                     {u"U_Name"_s, u"string"_s, 20, name},
                     {u"U_Pass"_s, u"string"_s, 20, password},
                     {u"U_Ht"_s, u"boolean"_s, 0, true},
                     {u"U_Qt"_s, u"boolean"_s, 0, false},
                     {u"U_Mobile"_s, u"boolean"_s, 0, false},
                     {u"Old_U_Name"_s, u"string"_s, 50, oldName},
                     {u"zt"_s, u"integer"_s, 0, zt},
                     {u"Chain_ID"_s, u"string"_s, 20, branch},
                     {u"Chain_name"_s, u"string"_s, 100, u"总店"_s}});
}

QJsonObject warehouses(const QStringList &names)
{
    // An empty list gives a packet without rows, which is how the test of refused saves sends "no
    // warehouse".
    return columnPacket(u"W_Name"_s, names);
}

class Operators : public ListsFixture
{
protected:
    QString idOf(const QString &name) { return scalar(u"SELECT id FROM Users WHERE U_Name = ?"_s, {name}).toString(); }
    QString warehousesOf(const QString &name)
    {
        // MIN and COUNT return one row even when nothing matches, and COALESCE turns the null name
        // into an empty one. One warehouse reads "总仓库/1", none reads "/0". With several, only the
        // first name in sort order shows.
        return scalar(
                   u"SELECT COALESCE(MIN(w_name), '') || '/' || CAST(COUNT(*) AS TEXT) FROM U_Ware WHERE U_Name = ?"_s,
                   {name})
            .toString();
    }
    bool logsIn(const QString &name, const QString &password)
    {
        // The check logs in under its own client id, padded with zeros to 39 characters, not under
        // the one the test's other calls use. It goes through call because Yz_use doesn't take the
        // empty message that demoCall puts after the set's name.
        return call(u"Yz_use"_s, {u"demo"_s, name, password, u""_s, QJsonValue()},
                    u"tamrix-check"_s.leftJustified(39, u'0'))
                   .code() == 0;
    }
};

TEST_F(Operators, aNewOperatorLogsInWithItsHashedPasswordAndNoRights)
{
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    EXPECT_TRUE(logsIn(u"lily"_s, u"pw1"_s));
    // The column in Users stays empty; the hash is kept in UserSecret, under the operator's name.
    EXPECT_EQ(scalar(u"SELECT U_Pass FROM Users WHERE U_Name = 'lily'"_s).toString(), u""_s);
    // Made at the server's count, not at a built-in one.
    EXPECT_TRUE(scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'lily'"_s)
                    .toString()
                    .startsWith(u"pbkdf2-sha256$%1$"_s.arg(config().passwordHashIterations)));
    // A new operator starts with full-length strings of zeros, not with empty ones: 30 positions
    // here and 14 for the mobile group.
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE U_Name = 'lily'"_s).toString(), QString(30, u'0'));
    EXPECT_EQ(scalar(u"SELECT Mobile_Jbxx FROM Users WHERE U_Name = 'lily'"_s).toString(), QString(14, u'0'));
    EXPECT_EQ(warehousesOf(u"lily"_s), u"总仓库/1"_s);

    // No read of Users through the SQL methods carries a password, and SQL text cannot plant one.
    const Reply read = demoCall(u"GetSearchData"_s, {u"SELECT * FROM Users"_s, QJsonValue()});
    // The read has to succeed first, or the two checks on the JSON below would pass on an error
    // reply that holds no rows at all.
    ASSERT_EQ(read.code(), 0) << read.text(0).toStdString();
    const QByteArray json = QJsonDocument(read.result().at(1).toObject()).toJson();
    EXPECT_FALSE(json.contains("pw1"));
    EXPECT_FALSE(json.contains("pbkdf2"));
    // Both directions are closed to SQL text, even for admin: writing the password column of Users
    // and reading the table of hashes.
    EXPECT_NE(demoCall(u"Exe_SQL"_s, {u"UPDATE Users SET U_Pass = 'x' WHERE U_Name = 'lily'"_s}).code(), 0);
    EXPECT_NE(demoCall(u"GetSearchData"_s, {u"SELECT * FROM UserSecret"_s, QJsonValue()}).code(), 0);
}

TEST_F(Operators, anEmptyPasswordKeepsTheStoredOneAndARenameCarriesIt)
{
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    // The id is fetched before the rename, because afterwards no row is named lily.
    const QString id = idOf(u"lily"_s);
    ok(u"Update_User"_s, {header(id, u"lucy"_s, u""_s, 1, u"lily"_s), warehouses({u"总仓库"_s})});
    // The hash is stored by name, so a rename that left UserSecret behind would lock the operator
    // out. The old name must stop working as well, and the warehouse rows, also keyed by name,
    // must move along.
    EXPECT_TRUE(logsIn(u"lucy"_s, u"pw1"_s));
    EXPECT_FALSE(logsIn(u"lily"_s, u"pw1"_s));
    EXPECT_EQ(warehousesOf(u"lucy"_s), u"总仓库/1"_s);
    EXPECT_EQ(warehousesOf(u"lily"_s), u"/0"_s);

    // The old name is now lucy: it has to be the name in the table at the time of this save, not
    // the first one the operator had.
    ok(u"Update_User"_s, {header(id, u"lucy"_s, u"new2"_s, 1, u"lucy"_s), warehouses({u"总仓库"_s})});
    EXPECT_TRUE(logsIn(u"lucy"_s, u"new2"_s));
    EXPECT_FALSE(logsIn(u"lucy"_s, u"pw1"_s));
}

TEST_F(Operators, refusedSavesChangeNothing)
{
    // Lily gives the taken name something to collide with and the password case an existing row to
    // change.
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    struct Case
    {
        const char *what;
        QJsonObject header;
        QStringList warehouses;
        QString message;
    };
    // The cases expect a particular message, so the rest of each packet is kept valid. "LILY"
    // against the stored lily shows that names are compared without regard to case. The two
    // invisible passwords aren't empty strings: they must be refused, neither stored nor taken as
    // "keep the old one", for a new operator and for an existing one alike.
    const Case cases[] = {
        {"a new operator without a password",
         header(u""_s, u"tom"_s, u""_s, 0),
         {u"总仓库"_s},
         u"请输入新操作员的密码！"_s},
        {"a taken name", header(u""_s, u"LILY"_s, u"x"_s, 0), {u"总仓库"_s}, u"操作员“LILY”已经存在"_s},
        {"no warehouse", header(u""_s, u"tom"_s, u"x"_s, 0), {}, u"请选择可操作的仓库！"_s},
        {"an unknown warehouse", header(u""_s, u"tom"_s, u"x"_s, 0), {u"没有的仓库"_s}, u"仓库[没有的仓库]不存在！"_s},
        {"an unknown branch", header(u""_s, u"tom"_s, u"x"_s, 0, {}, u"77"_s), {u"总仓库"_s}, u"请选择所属分店！"_s},
        {"a new operator whose password is a zero-width space",
         header(u""_s, u"tom"_s, u"\u200b"_s, 0),
         {u"总仓库"_s},
         u"密码不能全是空格或不可见字符，也不能含有控制字符！"_s},
        {"a new password of format characters and blanks",
         header(idOf(u"lily"_s), u"lily"_s, u"\ufeff \u200d"_s, 1, u"lily"_s),
         {u"总仓库"_s},
         u"密码不能全是空格或不可见字符，也不能含有控制字符！"_s},
        {"renaming admin",
         header(u"01"_s, u"boss"_s, u""_s, 1, u"admin"_s),
         {u"总仓库"_s},
         u"admin为系统管理员，不能修改名称！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refused(u"Update_User"_s, {c.header, warehouses(c.warehouses)}), c.message);
    }
    // Two in each table are admin and lily, with one warehouse each. A refused save that left a
    // row in only one of the tables would be caught here.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UserSecret"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM U_Ware"_s), 2);
    // The counts can't show a changed password, so both operators log in once more.
    EXPECT_TRUE(logsIn(u"admin"_s, adminPassword));
    EXPECT_TRUE(logsIn(u"lily"_s, u"pw1"_s));
}

// The rights dialog's packet: every group at its full length, all denied but for `changed`.
QJsonObject rightsPacket(const QString &id, const QMap<QString, QString> &changed = {})
{
    // The number is the exact length the group must have; a value of another length is refused.
    // When a group grows, its entry here has to grow too, or packets meant to be valid would fail
    // as too short.
    static const QList<std::pair<QString, int>> groups = {
        {u"U_Setup"_s, 30},    {u"U_Purchase"_s, 24}, {u"U_Sale"_s, 35},      {u"U_Wx"_s, 26}, {u"U_Kc"_s, 15},
        {u"U_Money"_s, 10},    {u"U_Other"_s, 9},     {u"U_Member"_s, 11},    {u"U_mr"_s, 17}, {u"Mobile_Xsgl"_s, 15},
        {u"Mobile_Jhgl"_s, 8}, {u"Mobile_Kcgl"_s, 8}, {u"Mobile_Jbxx"_s, 14},
    };
    QList<Cell> fields = {{u"id"_s, u"string"_s, 20, id}};
    for (const auto &[column, positions] : groups) {
        // The cell size of 65 is above the longest group, 35, so an overlong string such as 31
        // ones still fits its cell and is refused for its group's length.
        fields.append({column, u"string"_s, 65, changed.value(column, QString(positions, u'0'))});
    }
    // These two columns hold plain text, so the rule of zeros and ones doesn't apply to them.
    fields.append({u"Ht_Myyg"_s, u"string"_s, 50, u"张三"_s});
    fields.append({u"Mobile_Myyg"_s, u"string"_s, 50, u"无"_s});
    return packetOf(fields);
}

TEST_F(Operators, rightsOfTheirGroupsLengthAreStoredAndNeverForAdmin)
{
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    const QString id = idOf(u"lily"_s);
    // Three positions and 27 zeros make the 30 of U_Setup. The mixed start would show a string
    // stored reversed or shifted, which a row of equal characters can't.
    const QString setup = u"101"_s + QString(27, u'0');
    ok(u"Update_User_qx"_s, {rightsPacket(id, {{u"U_Setup"_s, setup}, {u"U_Sale"_s, QString(35, u'1')}})});
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE id = ?"_s, {id}).toString(), setup);
    EXPECT_EQ(scalar(u"SELECT U_Sale FROM Users WHERE id = ?"_s, {id}).toString(), QString(35, u'1'));
    // A group left out of `changed` is still sent, as all zeros; here it is stored as 26 of them.
    EXPECT_EQ(scalar(u"SELECT U_Wx FROM Users WHERE id = ?"_s, {id}).toString(), QString(26, u'0'));
    EXPECT_EQ(scalar(u"SELECT Ht_Myyg || '|' || Mobile_Myyg FROM Users WHERE id = ?"_s, {id}).toString(), u"张三|无"_s);

    struct Case
    {
        const char *what;
        QJsonObject packet;
        QString message;
    };
    // 31 and 29 ones lie on either side of the required 30. "1x1" with 27 zeros has the right
    // length, so only the check of the characters can refuse it. The packet for admin is well
    // formed throughout, so the id is its only fault.
    const Case cases[] = {
        {"admin", rightsPacket(u"01"_s), u"admin为系统管理员，不能授权！"_s},
        {"a string too long", rightsPacket(id, {{u"U_Setup"_s, QString(31, u'1')}}), u"权限串U_Setup超过30位"_s},
        {"one position short", rightsPacket(id, {{u"U_Setup"_s, QString(29, u'1')}}), u"权限串U_Setup不足30位"_s},
        {"a mobile group short", rightsPacket(id, {{u"Mobile_Jbxx"_s, u"1"_s}}), u"权限串Mobile_Jbxx不足14位"_s},
        {"other characters", rightsPacket(id, {{u"U_Setup"_s, u"1x1"_s + QString(27, u'0')}}),
         u"权限串U_Setup只能由0和1组成"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refused(u"Update_User_qx"_s, {c.packet}), c.message);
    }
    // Admin's packet carried 30 zeros, so 30 ones here prove that nothing of it was written. Lily
    // keeps the string of her one successful save.
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE id = '01'"_s).toString(), QString(30, u'1'));
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE id = ?"_s, {id}).toString(), setup);
}

TEST_F(Operators, deletesSpareAdminAndTheCaller)
{
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    QString rights(30, u'0');
    // Position 15 is the operator right. With the other 29 denied, the delete of lily further down
    // shows that this right is enough by itself.
    rights[15] = u'1';
    const QString clerk = logInClerk(u"clerk"_s, rights);
    // The clerk holds the right, so these two refusals come from whom the delete names, not from a
    // missing right.
    EXPECT_EQ(refused(u"Delete_User"_s, {u"admin"_s}, clerk), u"admin为系统管理员不能删除！"_s);
    EXPECT_EQ(refused(u"Delete_User"_s, {u"clerk"_s}, clerk), u"不能删除当前登录的操作员！"_s);
    // Admin, lily and the clerk are all still there.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users"_s), 3);
    ok(u"Delete_User"_s, {u"lily"_s}, clerk);
    // The delete has to clear three tables. A hash or warehouse row left behind under the name
    // would pass to the next operator called lily.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users WHERE U_Name = 'lily'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UserSecret WHERE U_Name = 'lily'"_s), 0);
    EXPECT_EQ(warehousesOf(u"lily"_s), u"/0"_s);
}

// An operator holding only the operator right could set admin's password through Update_User and
// log in as admin; nobody but admin changes admin's row, and admin is never disabled.
TEST_F(Operators, adminsRowIsChangedByAdminAlone)
{
    QString rights(30, u'0');
    rights[15] = u'1';
    const QString clerk = logInClerk(u"clerk"_s, rights);
    const auto adminHeader = [](const QString &password, bool mayLogIn) {
        QJsonObject h = header(u"01"_s, u"admin"_s, password, 1, u"admin"_s);
        // Qt's JSON arrays and objects are values, so `rows` and `row` are copies. The changed
        // cell reaches the packet only because the row is put back into the rows and the rows into
        // the header.
        QJsonArray rows = h.value(u"rows"_s).toArray();
        QJsonArray row = rows.at(0).toArray();
        row[3] = mayLogIn; // U_Ht
        rows[0] = row;
        h.insert(u"rows"_s, rows);
        return h;
    };
    struct Case
    {
        const char *what;
        QJsonObject header;
        QStringList warehouses;
        QString clientId;
        QString message;
    };
    const QString otherWarehouse = u"配件仓"_s;
    // The second warehouse has to exist, or the case that uses it could be refused as an unknown
    // warehouse and prove nothing about admin's row.
    execDirect(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {otherWarehouse});
    // The three cases of the clerk try the password, the login flag and the warehouses one at a
    // time, and each gets the same refusal. The last runs as admin and gets another message: being
    // admin opens the row but doesn't allow switching it off.
    const Case cases[] = {
        {"the clerk sets admin's password",
         adminHeader(u"stolen"_s, true),
         {u"总仓库"_s},
         clerk,
         u"admin为系统管理员，只能由admin本人修改！"_s},
        {"the clerk disables admin",
         adminHeader(u""_s, false),
         {u"总仓库"_s},
         clerk,
         u"admin为系统管理员，只能由admin本人修改！"_s},
        {"the clerk changes admin's warehouses",
         adminHeader(u""_s, true),
         {otherWarehouse},
         clerk,
         u"admin为系统管理员，只能由admin本人修改！"_s},
        {"admin disables itself",
         adminHeader(u""_s, false),
         {u"总仓库"_s},
         defaultClient,
         u"admin为系统管理员，不能停用！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refused(u"Update_User"_s, {c.header, warehouses(c.warehouses)}, c.clientId), c.message);
    }
    // The packet is broken on purpose: one character where 30 are needed, and the other groups are
    // absent. The answer must still be the one about admin, so that check has to come before those
    // on the strings.
    EXPECT_EQ(refused(u"Update_User_qx"_s,
                      {packetOf({{u"id"_s, u"string"_s, 20, u"01"_s}, {u"U_Setup"_s, u"string"_s, 65, u"0"_s}})},
                      clerk),
              u"admin为系统管理员，不能授权！"_s);
    EXPECT_EQ(refused(u"Delete_User"_s, {u"admin"_s}, clerk), u"admin为系统管理员不能删除！"_s);
    // What the attempts aimed at is read back: the old password works and "stolen" doesn't, the
    // login flag is 1, and the warehouse and the rights are as before.
    EXPECT_TRUE(logsIn(u"admin"_s, adminPassword));
    EXPECT_FALSE(logsIn(u"admin"_s, u"stolen"_s));
    EXPECT_EQ(count(u"SELECT u_ht FROM Users WHERE U_Name = 'admin'"_s), 1);
    EXPECT_EQ(warehousesOf(u"admin"_s), u"总仓库/1"_s);
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE U_Name = 'admin'"_s).toString(), QString(30, u'1'));

    // Admin itself still changes its own password there.
    ok(u"Update_User"_s, {adminHeader(u"new-admin"_s, true), warehouses({u"总仓库"_s})});
    // Without this success the refusals above would also pass on a server that never lets anyone
    // change admin's row.
    EXPECT_TRUE(logsIn(u"admin"_s, u"new-admin"_s));
}

TEST_F(Operators, everyWriteNeedsTheOperatorRight)
{
    ok(u"Update_User"_s, {header(u""_s, u"lily"_s, u"pw1"_s, 0), warehouses({u"总仓库"_s})});
    const QString id = idOf(u"lily"_s);
    QString rights(30, u'1');
    // The reverse of the clerk in the tests above: every position is granted except 15, so no
    // other right can stand in for it.
    rights[15] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, rights);
    EXPECT_EQ(refused(u"Update_User"_s, {header(u""_s, u"tom"_s, u"x"_s, 0), warehouses({u"总仓库"_s})}, clerk),
              u"您没有权限操作该功能！"_s);
    // Setting a password on an existing operator is tried apart from adding a new one, as both go
    // through Update_User and differ only in zt and the id.
    EXPECT_EQ(
        refused(u"Update_User"_s, {header(id, u"lily"_s, u"stolen"_s, 1, u"lily"_s), warehouses({u"总仓库"_s})}, clerk),
        u"您没有权限操作该功能！"_s);
    EXPECT_EQ(refused(u"Update_User_qx"_s,
                      {packetOf({{u"id"_s, u"string"_s, 20, id}, {u"U_Setup"_s, u"string"_s, 65, QString(30, u'1')}})},
                      clerk),
              u"您没有权限操作该功能！"_s);
    EXPECT_EQ(refused(u"Delete_User"_s, {u"lily"_s}, clerk), u"您没有权限操作该功能！"_s);
    // Lily's old password and zero rights show that neither "stolen" nor the 30 ones got through.
    // The three operators are admin, lily and the clerk; tom was not added.
    EXPECT_TRUE(logsIn(u"lily"_s, u"pw1"_s));
    EXPECT_EQ(scalar(u"SELECT U_Setup FROM Users WHERE id = ?"_s, {id}).toString(), QString(30, u'0'));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Users"_s), 3);
}

} // namespace
