// Exe_SQL writes only what the rule list of SQL-text writes allows, under the right of the screen
// that makes the write: the books, member money, points and packages, rights, the log and the
// secrets change only through named methods, for admin as for an operator without rights, and the
// writes of the client's own screens (the SQL its builders make) pass with their right.
#include "db/sql_login_pool.h"
#include "inventory/stock_alarm.h"
#include "inventory/stock_overview.h"
#include "master_data/lookup_lists.h"
#include "master_data/staff.h"
#include "members/bonus_tiers.h"
#include "messaging/sms_queries.h"
#include "pickers/bill_dialogs.h"
#include "posting/books_check.h"
#include "repair/repair_queries.h"
#include "sales/sale_lines.h"
#include "sql_text_fixture.h"

#include <currency.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names one character in the rights strings of an operator. Both numbers count from 1: {3, 1} is
// the first character of U_Sale, the third entry of rightsColumns.
struct Right
{
    int group = 0; // 0: a screen that every operator may use
    int position = 0;
};

// The rights columns by group, at their lengths.
const std::pair<const char16_t *, int> rightsColumns[] = {
    {u"U_Setup", 30}, {u"U_Purchase", 24}, {u"U_Sale", 35},   {u"U_Wx", 26}, {u"U_Kc", 15},
    {u"U_Money", 10}, {u"U_Other", 9},     {u"U_Member", 11}, {u"U_mr", 17},
};

// Every test starts with two logged-in clients, the fixture's default one and a clerk without
// rights, and with one member, M001. Statements go through command(), while execDirect() and
// scalar() prepare and inspect the data past the rules under test.
class SqlTextWrites : public SqlTextFixture
{
protected:
    void SetUp() override
    {
        SqlTextFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it touches a database.
        if (IsSkipped()) {
            return;
        }
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Pass) VALUES ('M001', '王五', '')"_s);
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht) VALUES ('02', 'clerk', 1)"_s);
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        // Writes the rights columns as all zeros, so the clerk's starting state does not depend on
        // the defaults of the table.
        grantOnly({});
        // The clerk logs in under a client id of his own, which leaves the default client's
        // session in place for tests that compare the two.
        logIn(clerk, u"clerk"_s, u"pw"_s);
    }
    // The clerk holds `right` and nothing else (no right at all for group 0).
    void grantOnly(Right right)
    {
        // Rewrites all nine rights columns each time, so a right from an earlier call never
        // lingers. {7, 6} sets U_Other to 000001000 and the other eight to zeros. Group 0 matches
        // no g + 1, so nothing is set. For any other group the position must lie between 1 and the
        // length of that column.
        QStringList sets;
        for (int g = 0; g < 9; ++g) {
            QString rights(rightsColumns[g].second, u'0');
            if (right.group == g + 1) {
                rights[right.position - 1] = u'1';
            }
            sets << u"%1 = '%2'"_s.arg(QString::fromUtf16(rightsColumns[g].first), rights);
        }
        execDirect(u"UPDATE Users SET "_s + sets.join(u", "_s) + u" WHERE U_Name = 'clerk'"_s);
    }
    // An empty list means that checkBooks found nothing wrong in the demo set. Tests call this
    // after their writes, so a write that passes the rules but upsets the books is still noticed.
    QStringList booksViolations()
    {
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        QStringList texts;
        for (const posting::Violation &v : posting::checkBooks(tx)) {
            texts << v.text;
        }
        return texts;
    }
    // Joins the columns of the admin row that must not change into one string, so a single
    // comparison covers them. In SQL a NULL operand makes the whole || result NULL, so a column
    // added here must not be NULL, or the comparison would see only an empty text.
    QString usersRow()
    {
        return scalar(u"SELECT U_Name || '|' || u_ht || '|' || U_Qt || '|' || U_Mobile || '|' || U_Setup || '|' || "
                      "Mobile_Jbxx FROM Users WHERE U_Name = 'admin'"_s)
            .toString();
    }

    // This is a client id, not an operator name: it is passed as the last argument of command() to
    // choose who sends the statement.
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
};

// A write of the books or of what guards them, the table named in the refusal, and a query whose
// value the write would change.
struct Forbidden
{
    QString sql;
    QString table;
    QString probe;
};

TEST_F(SqlTextWrites, writesOutsideTheRulesAreRefusedForAdminAndForAnOperatorWithoutRights)
{
    // Some cases mix an allowed column with a forbidden one: M_Bz alone may be written by every
    // operator, but together with M_Name the whole statement is refused. The SMS_Record insert is
    // refused for its DO UPDATE part, since plain inserts into that table pass.
    const Forbidden cases[] = {
        {u"UPDATE Member SET M_Money = 99999 WHERE M_ID = 'M001'"_s, u"Member"_s, u"SELECT M_Money FROM Member"_s},
        {u"UPDATE Member SET M_Integral = 500"_s, u"Member"_s, u"SELECT M_Integral FROM Member"_s},
        {u"UPDATE Member SET M_Pass = '123456'"_s, u"Member"_s, u"SELECT M_Pass FROM Member"_s},
        {u"UPDATE Member SET M_Name = '赵六', M_Bz = 'x'"_s, u"Member"_s, u"SELECT M_Name FROM Member"_s},
        {u"INSERT INTO Member (M_ID, M_Name, M_Money) VALUES ('M009', '钱多', 99999)"_s, u"Member"_s,
         u"SELECT count(*) FROM Member"_s},
        {u"DELETE FROM Member"_s, u"Member"_s, u"SELECT count(*) FROM Member"_s},
        {u"INSERT INTO M_Money (M_ID, M_M_Money) VALUES ('M001', 99999)"_s, u"M_Money"_s,
         u"SELECT count(*) FROM M_Money"_s},
        {u"INSERT INTO M_Integral (M_ID, Integral) VALUES ('M001', 500)"_s, u"M_Integral"_s,
         u"SELECT count(*) FROM M_Integral"_s},
        {u"UPDATE Member_Package SET Package_SYCS = 99"_s, u"Member_Package"_s,
         u"SELECT count(*) FROM Member_Package"_s},
        {u"UPDATE Stock SET Part_SL = 100, Part_CB = 1"_s, u"Stock"_s, u"SELECT count(*) FROM Stock"_s},
        {u"DELETE FROM StockChange"_s, u"StockChange"_s, u"SELECT count(*) FROM StockChange"_s},
        {u"UPDATE CustomerBasic SET C_Money = 0"_s, u"CustomerBasic"_s, u"SELECT count(*) FROM CustomerBasic"_s},
        {u"UPDATE ProvideBasic SET Provide_Money = 0"_s, u"ProvideBasic"_s, u"SELECT count(*) FROM ProvideBasic"_s},
        {u"DELETE FROM PJ_CK"_s, u"PJ_CK"_s, u"SELECT count(*) FROM PJ_CK"_s},
        {u"DELETE FROM Xj_Yh_jl"_s, u"Xj_Yh_jl"_s, u"SELECT count(*) FROM Xj_Yh_jl"_s},
        {u"UPDATE PartBasic SET P_RetailPrice = 0.01"_s, u"PartBasic"_s, u"SELECT count(*) FROM PartBasic"_s},
        {u"UPDATE Sys_Parameter SET xsw = 0"_s, u"Sys_Parameter"_s, u"SELECT xsw FROM Sys_Parameter"_s},
        {u"UPDATE Sys_Setup SET IC_MM = 'x', Tel = 'x'"_s, u"Sys_Setup"_s, u"SELECT IC_MM FROM Sys_Setup"_s},
        {u"UPDATE WeChat SET WeChat_AppSecret = 'x'"_s, u"WeChat"_s, u"SELECT WeChat_AppSecret FROM WeChat"_s},
        {u"INSERT INTO WareBasic (W_Name) VALUES ('私库')"_s, u"WareBasic"_s, u"SELECT count(*) FROM WareBasic"_s},
        {u"UPDATE Users SET U_Setup = '111111111111111111111111111111'"_s, u"Users"_s,
         u"SELECT U_Setup FROM Users WHERE U_Name = 'clerk'"_s},
        {u"DELETE FROM Users WHERE U_Name = 'admin'"_s, u"Users"_s, u"SELECT count(*) FROM Users"_s},
        {u"DELETE FROM UseLog"_s, u"UseLog"_s, u"SELECT count(*) FROM UseLog"_s},
        {u"INSERT INTO UseLog (Content) VALUES ('x')"_s, u"UseLog"_s, u"SELECT count(*) FROM UseLog"_s},
        {u"INSERT INTO SMS_Record (id, Tel) VALUES (1, '1') ON CONFLICT (id) DO UPDATE SET Tel = excluded.Tel"_s,
         u"SMS_Record"_s, u"SELECT count(*) FROM SMS_Record"_s},
    };
    // The books must agree before the first statement; otherwise the same check at the end would
    // say nothing about these writes.
    ASSERT_EQ(booksViolations(), QStringList());
    const QString admin = usersRow();
    for (const QString &who : {defaultClient, clerk}) {
        for (const Forbidden &c : cases) {
            SCOPED_TRACE((who + u": "_s + c.sql).toStdString());
            // The probe is read anew for each client and case, so the comparison shows the effect
            // of this one statement and does not depend on the rows that SetUp or the schema put
            // there.
            const QString before = scalar(c.probe).toString();
            const Reply r = command(c.sql, who);
            ASSERT_EQ(r.status, 200);
            EXPECT_EQ(r.code(), 1);
            // The text says that changing this table through SQL is not allowed. It is compared in
            // full, so the table must appear in the spelling of the list, whatever the database
            // calls it.
            EXPECT_EQ(r.text(0), u"不允许通过SQL语句修改"_s + c.table);
            EXPECT_EQ(scalar(c.probe).toString(), before);
        }
    }
    // An insert that the rules allow may not overwrite a row through SQLite's conflict clause.
    execDirect(u"INSERT INTO SMS_Record (id, Tel) VALUES (7, '13800000000')"_s);
    // REPLACE would delete the stored row 7 and put a new one in its place, which amounts to an
    // update under the right to insert. The second text uses lower case and a comment between the
    // words, so a plain search for "INSERT OR REPLACE" would miss it. PostgreSQL lacks this
    // syntax, yet the same refusal is expected there.
    for (const QString &sql : {u"INSERT OR REPLACE INTO SMS_Record (id, Tel) VALUES (7, '1')"_s,
                               u"insert /* x */ or replace into SMS_Record (id, Tel) values (7, '1')"_s,
                               u"UPDATE OR REPLACE SMS_Record SET Tel = '1'"_s}) {
        SCOPED_TRACE(sql.toStdString());
        const Reply r = command(sql, clerk);
        EXPECT_EQ(r.code(), 1);
        EXPECT_TRUE(r.text(0).startsWith(u"不允许在SQL语句中使用冲突处理"_s)) << r.text(0).toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT Tel FROM SMS_Record WHERE id = 7"_s).toString(), u"13800000000"_s);
    // A secret table is refused as one, whatever the statement does with it.
    const Reply secret = command(u"DELETE FROM UserSecret"_s);
    // The text differs from the one above: it says that the table is protected, not that this
    // write is outside the rules.
    EXPECT_EQ(secret.text(0), u"不允许访问受保护的表 UserSecret"_s);
    // Two rows are expected, admin's and the one that SetUp added for the clerk.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UserSecret"_s).toInt(), 2);
    EXPECT_EQ(usersRow(), admin);
    EXPECT_EQ(booksViolations(), QStringList());
}

// A write of one of our screens: the SQL its builder makes, the right its screen tests, and a query
// with the value the write leaves.
struct Allowed
{
    QString sql;
    Right right;
    QString probe;
    // Compared as text, so numbers and counts are written as strings, such as "1" for a set flag.
    QString after;
};

TEST_F(SqlTextWrites, theScreensWritesPassWithTheirRightAndOnlyWithIt)
{
    // The updates and deletes below need rows to act on. Without them a statement would succeed
    // and change nothing, and only the probe would fail.
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name) VALUES ('P001', '刹车片')"_s);
    execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name) VALUES ('01', '张三')"_s);
    execDirect(u"INSERT INTO hyczyh (mc, czje, yhje, bz) VALUES ('充500送50', 500, 50, '')"_s);
    execDirect(u"INSERT INTO TempSave_Consumption (Member_ID) VALUES ('M001')"_s);
    for (const char *table : {"Part_Class", "Customer_Type", "Provide_Type"}) {
        execDirect(u"INSERT INTO %1 (Father_Num, Child_Num, NoteName, Folder, FileType) "
                   "VALUES ('0', '0001', '旧名', 1, 0)"_s.arg(QString::fromLatin1(table)));
    }
    // The database assigns the id of the tier, so it is read back before the statements that
    // change or delete this row are built.
    const qint64 tier = scalar(u"SELECT id FROM hyczyh"_s).toLongLong();
    const QString tierId = QString::number(tier);
    using master_data::LookupPage;
    sales::NewCourier courier;
    courier.name = u"顺丰"_s;
    courier.defaultFee = Currency::fromInteger(12);
    U_Record::TUpdate_SMS sms;
    sms.Tel = u"13800000000"_s;
    sms.nr = u"您好"_s;
    // Each entry is {group, position} as in Right, so staff is the 15th character of U_Setup. The
    // empty braces of everyone give group 0, a write that needs no right.
    const Right sale{3, 1}, staff{1, 15}, everyone{}, report{7, 6}, repair{4, 2}, settings{1, 23}, memberPoints{8, 8},
        changePart{1, 3}, alarm{5, 8}, topUp{8, 7}, voidParked{9, 6}, parts{1, 1}, customers{1, 13}, suppliers{1, 12};
    // The order of the entries matters, since each works on what the earlier ones left. The unit 箱
    // is inserted, renamed to 盒 and then deleted. The hyczyh rows go from 1 to 2 with the new
    // tier, and back to 1 when the seeded one is deleted. A new entry must fit into these chains
    // or use rows of its own.
    const Allowed cases[] = {
        {sales::insertCourierSql(courier), sale, u"SELECT Kdxx_Mc FROM Kdxx"_s, u"顺丰"_s},
        {master_data::toggleStopSql(u"01"_s), staff, u"SELECT Personnel_Stop FROM PersonnelBasic"_s, u"1"_s},
        {master_data::insertSql(LookupPage::Units, u"箱"_s), everyone,
         u"SELECT count(*) FROM P_Unit WHERE P_Unit = '箱'"_s, u"1"_s},
        {master_data::updateSql(LookupPage::Units, u"箱"_s, u"盒"_s), everyone,
         u"SELECT count(*) FROM P_Unit WHERE P_Unit = '盒'"_s, u"1"_s},
        {master_data::deleteSql(LookupPage::Units, u"盒"_s), everyone,
         u"SELECT count(*) FROM P_Unit WHERE P_Unit = '盒'"_s, u"0"_s},
        {master_data::insertSql(LookupPage::VehicleBrands, u"红旗"_s), everyone,
         u"SELECT count(*) FROM P_Clpp WHERE P_Clpp = '红旗'"_s, u"1"_s},
        {u"UPDATE Sys_Setup SET Tel = '13900000000'"_s, report, u"SELECT Tel FROM Sys_Setup"_s, u"13900000000"_s},
        {repair::saveInsurersSql(u"平安\r\n人保"_s), repair, u"SELECT Set_Bxgs FROM Sys_Setup"_s, u"平安\r\n人保"_s},
        {pickers::saveTemporaryNamesSql(u"玻璃水"_s), everyone, u"SELECT Setup_TempSpxx FROM Sys_Setup"_s, u"玻璃水"_s},
        {u"UPDATE Sys_Setup SET jfje = 2, jfjf = 1"_s, settings, u"SELECT CAST(jfje AS INTEGER) FROM Sys_Setup"_s,
         u"2"_s},
        {u"UPDATE Sys_Setup SET jfbz_add = '活动赠送'"_s, memberPoints, u"SELECT jfbz_add FROM Sys_Setup"_s,
         u"活动赠送"_s},
        {u"UPDATE Sys_Setup SET Tm_lx = 2"_s, everyone, u"SELECT Tm_lx FROM Sys_Setup"_s, u"2"_s},
        {u"UPDATE PartBasic SET TM_SL = 3 WHERE P_ID = 'P001'"_s, everyone, u"SELECT TM_SL FROM PartBasic"_s, u"3"_s},
        {inventory::disablePartSql(u"P001"_s), changePart, u"SELECT P_StopUse FROM PartBasic"_s, u"1"_s},
        {inventory::limitUpdateSql(u"P001"_s, true, u"20"_s), alarm, u"SELECT P_StockUp FROM PartBasic"_s, u"20"_s},
        {inventory::limitUpdateSql(u"P001"_s, false, u"2"_s), alarm, u"SELECT P_StockDown FROM PartBasic"_s, u"2"_s},
        {members::bonusTierSaveSql({0, u"充1000送150"_s, Currency::fromInteger(1000), Currency::fromInteger(150)}),
         topUp, u"SELECT count(*) FROM hyczyh"_s, u"2"_s},
        {members::bonusTierSaveSql({tier, u"充500送60"_s, Currency::fromInteger(500), Currency::fromInteger(60)}),
         topUp, u"SELECT mc FROM hyczyh WHERE id = "_s + tierId, u"充500送60"_s},
        {members::bonusTierDeleteSql(tier), topUp, u"SELECT count(*) FROM hyczyh"_s, u"1"_s},
        {u"UPDATE Member SET M_Bz = '常客' WHERE M_ID = 'M001'"_s, everyone, u"SELECT M_Bz FROM Member"_s, u"常客"_s},
        {messaging::markGreetedSql(u"M001"_s, 2026), everyone, u"SELECT SrSMS_ZT FROM Member"_s, u"2026"_s},
        {u"DELETE FROM TempSave_Consumption WHERE Member_ID = 'M001'"_s, voidParked,
         u"SELECT count(*) FROM TempSave_Consumption"_s, u"0"_s},
        {messaging::insertLogSql(sms, u"clerk"_s, u"2026-12-16 10:00:00"_s), everyone,
         u"SELECT count(*) FROM SMS_Record"_s, u"1"_s},
        {u"UPDATE SMS_SYS SET hysr = -1, hysr_nr = '生日快乐', Auto_dl = 0"_s, everyone,
         u"SELECT hysr_nr FROM SMS_SYS"_s, u"生日快乐"_s},
        {u"UPDATE WeChat SET WeChat_Zt = 1, WeChat_AppID = 'app', WeChat_CompanyName = '汽配', WeChat_Tel = '1', "
         "WeChat_Bz = ''"_s,
         settings, u"SELECT WeChat_AppID FROM WeChat"_s, u"app"_s},
        {u"UPDATE WeChat SET CustomText = '欢迎'"_s, settings, u"SELECT CustomText FROM WeChat"_s, u"欢迎"_s},
        {u"UPDATE Part_Class SET NoteName = '新名' WHERE Child_Num = '0001'"_s, parts,
         u"SELECT NoteName FROM Part_Class WHERE Child_Num = '0001'"_s, u"新名"_s},
        {u"UPDATE Customer_Type SET NoteName = '新名' WHERE Child_Num = '0001'"_s, customers,
         u"SELECT NoteName FROM Customer_Type WHERE Child_Num = '0001'"_s, u"新名"_s},
        {u"DELETE FROM Provide_Type WHERE Child_Num = '0001'"_s, suppliers,
         u"SELECT count(*) FROM Provide_Type WHERE Child_Num = '0001'"_s, u"0"_s},
    };
    for (const Allowed &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // Stops at a builder that returned nothing; the server refuses an empty statement anyway,
        // which would hide the real cause.
        ASSERT_FALSE(c.sql.isEmpty());
        // The statement is first sent without any right and must leave the probe unchanged. This
        // matters most for the toggle of Personnel_Stop: a refused call that ran after all would
        // make the second one switch it back. Writes open to everyone skip this half, as there is
        // no right to withhold.
        if (c.right.group != 0) {
            grantOnly({});
            const QString before = scalar(c.probe).toString();
            const Reply refused = command(c.sql, clerk);
            EXPECT_EQ(refused.code(), 1);
            EXPECT_TRUE(refused.text(0).startsWith(u"不允许通过SQL语句修改"_s)) << refused.text(0).toStdString();
            EXPECT_EQ(scalar(c.probe).toString(), before);
        }
        // The clerk stays logged in while his rights change in the table. The same statement must
        // now pass, so the server may not rely on rights remembered from the login.
        grantOnly(c.right);
        const Reply r = command(c.sql, clerk);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(scalar(c.probe).toString(), c.after);
    }
    // The right of one screen opens no other: the staff right does not disable a part.
    grantOnly(staff);
    // Both rights sit in U_Setup, staff at position 15 and changePart at 3, so this fails if the
    // server looks only at whether the column holds some right.
    EXPECT_EQ(command(inventory::disablePartSql(u"P001"_s), clerk).text(0), u"不允许通过SQL语句修改PartBasic"_s);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(SqlTextWrites, protectedColumnsAndOperatorRowsAreRefused)
{
    // These go out as the default client, so being admin opens none of them. The list covers a
    // column in lower case, an insert that turns into an update on conflict, a renamed key, and a
    // write to Ht_Myyg and Chain_Name in the admin's own row.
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
        u"UPDATE Users SET Ht_Myyg = '张三', Chain_Name = '总店' WHERE U_Name = 'admin'"_s,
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
    // usersRow() looks the row up by the name admin, so a renamed or deleted operator changes the
    // result just as an edited column does.
    EXPECT_EQ(usersRow(), before);
    // Admin and the clerk remain: a delete that ran would lower the count, and the insert of
    // 'intruder' would raise it.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Users"_s).toInt(), 2);
    // The text "M001|" checks two things at once: the key was not renamed to M002, and nothing
    // follows the bar because M_Pass is still empty.
    EXPECT_EQ(scalar(u"SELECT M_ID || '|' || M_Pass FROM Member"_s).toString(), u"M001|"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Member"_s).toInt(), 1);
}

// The database's own errors read the same on both engines.
TEST_F(SqlTextWrites, errorsOfTheStatementReadTheSameOnBothBackends)
{
    // PostgreSQL folds unquoted names to lower case, so NoSuchTable comes back as nosuchtable, and
    // the reply on SQLite has to match. The last two cases name no object: one breaks off after
    // the equals sign, the other holds two statements.
    const std::pair<QString, QString> cases[] = {
        {u"UPDATE NoSuchTable SET a = 1"_s, u"表 nosuchtable 不存在"_s},
        {u"UPDATE Sys_Setup SET NoSuchColumn = 1"_s, u"列 nosuchcolumn 不存在"_s},
        {u"UPDATE Sys_Setup SET Tel = "_s, u"SQL语句有语法错误"_s},
        {u"UPDATE Sys_Setup SET Tel = '1'; UPDATE Sys_Setup SET Tel = '2'"_s, u"一次只能执行一条SQL语句"_s},
    };
    for (const auto &[sql, text] : cases) {
        const Reply r = command(sql);
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_EQ(r.text(0), text) << sql.toStdString();
    }
}

} // namespace

// On a cluster whose messages were German, a refused write read "没有权限执行该SQL语句" without its
// table, and an unknown table or column lost its name: the names are read out of PostgreSQL's
// English messages. The server's sessions and the SQL-text login now ask for English messages.
TEST_F(SqlTextWrites, refusalsNameTheirTablesWhateverLanguageTheClusterSpeaks)
{
    if (!postgres()) {
        GTEST_SKIP() << "SQLite's messages are English";
    }
    const db::DatabaseTarget demo = config().accountSetTarget(u"demo"_s);
    try {
        // The name is quoted into the text because an identifier cannot be a bound parameter. The
        // setting becomes the default for new sessions of this database only, so sessions already
        // open keep their language. That is why the pooled connections are closed before the first
        // statement is sent.
        execDirect(u"ALTER DATABASE %1 SET lc_messages = 'de_DE.UTF-8'"_s.arg(db::quotedIdentifier(demo.pgDatabase())));
    } catch (const db::DbError &e) {
        // FAIL() leaves the test here. Going on without the German locale would let the checks
        // pass on English messages and prove nothing.
        FAIL() << "the locale de_DE.UTF-8 is missing (scripts/setup makes it): " << e.text().toStdString();
    }
    // Connections opened from now on take the database's setting.
    db::closeSqlLoginConnections(demo);
    // Each expected text contains a name that the server has to find in the database's own
    // message, so a message in German would lose it.
    const std::pair<QString, QString> cases[] = {
        {u"UPDATE Member SET M_Money = 99999"_s, u"不允许通过SQL语句修改Member"_s},
        {u"UPDATE NoSuchTable SET a = 1"_s, u"表 nosuchtable 不存在"_s},
        {u"UPDATE Sys_Setup SET NoSuchColumn = 1"_s, u"列 nosuchcolumn 不存在"_s},
    };
    for (const auto &[sql, text] : cases) {
        EXPECT_EQ(command(sql).text(0), text) << sql.toStdString();
    }
    // The read-only path is checked as well, since it too has to name the unknown column.
    EXPECT_EQ(query(u"SELECT NoSuchColumn FROM Sys_Setup"_s).text(0), u"列 nosuchcolumn 不存在"_s);
    // The server's own sessions too, as a thread that has no connection yet opens one.
    QString ownSession;
    // The lambda writes to a local variable by reference, so join() must come before the value is
    // read.
    std::thread([&] { ownSession = scalar(u"SHOW lc_messages"_s).toString(); }).join();
    // "C" stands for untranslated messages, which are English. A setting made for the session
    // takes precedence over the database default, so de_DE must not show here.
    EXPECT_EQ(ownSession, u"C"_s);
}
