// Exe_SQL and the rows that guard money and logins: a member card's password and key, an operator's
// login flags, rights and name, and the operator rows themselves change only through named methods.
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class SqlTextWrites : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (!IsSkipped()) {
            logIn();
            execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('M001', '王五', '')"_s);
        }
    }
    Reply command(const QString &sql) { return call(u"Exe_SQL"_s, {u"demo"_s, u""_s, sql}); }
    QString usersRow()
    {
        return scalar(u"SELECT U_Name || '|' || u_ht || '|' || U_Qt || '|' || U_Mobile || '|' || U_Setup || '|' || "
                      "Mobile_Jbxx FROM Users"_s)
            .toString();
    }
};

TEST_F(SqlTextWrites, protectedColumnsAndOperatorRowsAreRefused)
{
    const QString refused[] = {
        u"UPDATE Member SET M_Pass = '123456' WHERE M_ID = 'M001'"_s,
        u"UPDATE Member SET m_pass = '123456'"_s,
        u"UPDATE Member SET M_ID = 'M002' WHERE M_ID = 'M001'"_s,
        u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('M003', '赵六', '888888')"_s,
        u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('M001', 'x', '888888') "
        "ON CONFLICT (M_ID) DO UPDATE SET M_Pass = excluded.M_Pass"_s,
        u"UPDATE Users SET u_ht = 0"_s,
        u"UPDATE Users SET U_Qt = 1, U_Mobile = 1"_s,
        u"UPDATE Users SET U_Setup = '0000000000'"_s,
        u"UPDATE Users SET Mobile_Jbxx = ''"_s,
        u"UPDATE Users SET U_Name = 'boss' WHERE U_Name = 'admin'"_s,
        u"DELETE FROM Users"_s,
        u"DELETE FROM Users WHERE U_Name = 'admin'"_s,
        u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('9', 'intruder', 1, '111111111')"_s,
    };
    const QString before = usersRow();
    for (const QString &sql : refused) {
        const Reply r = command(sql);
        ASSERT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_FALSE(r.text(0).isEmpty()) << sql.toStdString();
    }
    EXPECT_EQ(usersRow(), before);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Users"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT M_ID || '|' || M_Pass FROM Member"_s).toString(), u"M001|"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Member"_s).toInt(), 1);
}

TEST_F(SqlTextWrites, theOtherColumnsOfTheseTablesStayWritable)
{
    const QString allowed[] = {
        u"UPDATE Member SET M_Name = '王五一' WHERE M_ID = 'M001'"_s,
        u"INSERT INTO Member (M_ID, M_Name) VALUES ('M004', '孙七')"_s,
        u"DELETE FROM Member WHERE M_ID = 'M004'"_s,
        u"UPDATE Users SET Ht_Myyg = '张三', Chain_Name = '总店' WHERE U_Name = 'admin'"_s,
    };
    for (const QString &sql : allowed) {
        const Reply r = command(sql);
        EXPECT_EQ(r.code(), 0) << sql.toStdString() << ": " << r.text(0).toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT M_Name FROM Member"_s).toString(), u"王五一"_s);
    EXPECT_EQ(scalar(u"SELECT Ht_Myyg || Chain_Name FROM Users"_s).toString(), u"张三总店"_s);
}

} // namespace
