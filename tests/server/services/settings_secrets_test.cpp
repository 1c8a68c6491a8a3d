// The archive settings and the plate-recognition keys through the server's endpoint: the two
// secrets are stored sealed, kept when a save leaves them blank, out of reach of SQL text, and
// written only with the right of "参数设置".
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/transaction.h"
#include "secret_box.h"
#include "services_fixture.h"

#include <QFile>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves the archive settings and plate keys through the endpoint, then compares what the getters
// tell with what the tables hold. A secret lives sealed in SettingsSecret under the name of its
// former column, while that column in Qcdzda or Sys_Setup stays empty. The archive() and plate()
// helpers condense the readable state into one string, so a test can take it before a refused call
// and compare it after. The last test leaves the endpoint aside and runs the migrations on an
// account set of its own.
class SettingsSecrets : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked for here
        // before the database is touched.
        if (IsSkipped()) {
            return;
        }
        // 广州 is the region the tests save under; 深圳 gets no row here and is refused below.
        execDirect(u"INSERT INTO Qcdzda_Query (Address, lcipproaccountcompany, lcipprogetaccesstoken, "
                   "lcipprocarfixrecordadd) VALUES ('广州', 'a1', 'a2', 'a3')"_s);
    }

    Reply saveArchive(bool on, const QString &region, const QString &name, const QString &code, const QString &password,
                      const QString &client = defaultClient)
    {
        return call(u"Update_ArchiveSettings"_s, {u"demo"_s, u""_s, on, region, name, code, password}, client);
    }
    // Qy|Dq|companyname|companycode|whether a password is set, as Get_ArchiveSettings gives them.
    QString archive(const QString &client = defaultClient)
    {
        // Results 1 to 5 line up with the five arguments after the first two, whose values here
        // only fill their places.
        const Reply r = call(u"Get_ArchiveSettings"_s, {u"demo"_s, u""_s, false, u""_s, u""_s, u""_s, false}, client);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return QStringList{r.result()[1].toBool() ? u"1"_s : u"0"_s, r.text(2), r.text(3), r.text(4),
                           r.result()[5].toBool() ? u"set"_s : u"none"_s}
            .join(u'|');
    }
    // Gives the whole reply, not just the password, because refusals are tested too.
    Reply archivePassword(const QString &client = defaultClient)
    {
        return call(u"Get_ArchivePassword"_s, {u"demo"_s, u""_s, u""_s}, client);
    }
    Reply savePlate(const QString &apiKey, const QString &secret, const QString &client = defaultClient)
    {
        return call(u"Update_PlateKeys"_s, {u"demo"_s, u""_s, apiKey, secret}, client);
    }
    // Baidu_APIKey|whether a secret key is set
    QString plate(const QString &client = defaultClient)
    {
        const Reply r = call(u"Get_PlateKeys"_s, {u"demo"_s, u""_s, u""_s, false}, client);
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.text(1) + u'|' + (r.result()[2].toBool() ? u"set"_s : u"none"_s);
    }
    // Reads the table directly, past the endpoint, to see the sealed text itself.
    QString sealedOf(const QString &name)
    {
        return scalar(u"SELECT Value_Sealed FROM SettingsSecret WHERE Name = ?"_s, {name}).toString();
    }
};

TEST_F(SettingsSecrets, theArchivePasswordIsSealedAndKeptWhenLeftBlank)
{
    ASSERT_EQ(saveArchive(true, u"广州"_s, u" 示范汽修 "_s, u"C01"_s, u"arch-pass-1"_s).code(), 0);
    // The spaces around the name are stored as sent, unlike those of the plate keys, which are
    // trimmed.
    EXPECT_EQ(archive(), u"1|广州| 示范汽修 |C01|set"_s);
    EXPECT_EQ(archivePassword().text(1), u"arch-pass-1"_s);
    const QString sealed = sealedOf(u"companypassword"_s);
    EXPECT_TRUE(secret_box::isSealed(sealed));
    // Tests for the common start of both passwords, so even a part of one left readable would
    // fail.
    EXPECT_FALSE(sealed.contains(u"arch-pass"_s));
    // A NULL would pass as well, since a null QString equals an empty one.
    EXPECT_EQ(scalar(u"SELECT companypassword FROM Qcdzda"_s).toString(), u""_s);

    // a blank password keeps the stored one; the rest follows the save
    ASSERT_EQ(saveArchive(false, u"广州"_s, u"示范汽修"_s, u"C02"_s, u"  "_s).code(), 0);
    // Two spaces counted as blank: the switch, name and code changed, while the password is still
    // set.
    EXPECT_EQ(archive(), u"0|广州|示范汽修|C02|set"_s);
    EXPECT_EQ(archivePassword().text(1), u"arch-pass-1"_s);
    ASSERT_EQ(saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C02"_s, u"arch-pass-2"_s).code(), 0);
    EXPECT_EQ(archive(), u"1|广州|示范汽修|C02|set"_s);
    EXPECT_EQ(archivePassword().text(1), u"arch-pass-2"_s);
}

TEST_F(SettingsSecrets, aRefusedArchiveSaveChangesNothing)
{
    // Taken before the first save, so the test does not depend on what a new set holds by default.
    const QString empty = archive();
    // no password stored yet: a blank one is refused
    const Reply first = saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C01"_s, u""_s);
    EXPECT_EQ(first.code(), 1);
    EXPECT_EQ(first.text(0), u"维修企业登录密码不能为空，请重新输入！"_s);
    EXPECT_EQ(archive(), empty);

    ASSERT_EQ(saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C01"_s, u"p1"_s).code(), 0);
    const QString before = archive();
    struct Case
    {
        QString region, name, code, password, refusal;
    };
    // Each case spoils one value and leaves the others acceptable, so the refusal names exactly
    // that one. The lengths of 101 are one past the limit of 100.
    const Case cases[] = {
        {u"深圳"_s, u"示范汽修"_s, u"C09"_s, u"p9"_s, u"请选择区域！"_s},
        {u"广州"_s, u"  "_s, u"C09"_s, u"p9"_s, u"维修企业名称不能为空，请重新输入！"_s},
        {u"广州"_s, u"示范汽修"_s, u" "_s, u"p9"_s, u"维修企业编号不能为空，请重新输入！"_s},
        {u"广州"_s, QString(101, u'名'), u"C09"_s, u"p9"_s, u"维修企业名称不能超过100个字符"_s},
        {u"广州"_s, u"示范汽修"_s, u"C09"_s, QString(101, u'p'), u"维修企业登录密码不能超过100个字符"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The switch, stored as on, is sent as off, and most codes as C09, so a partly written
        // save would change archive(). The checks also hold with the switch off.
        const Reply r = saveArchive(false, c.region, c.name, c.code, c.password);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), c.refusal);
        EXPECT_EQ(archive(), before);
    }
}

TEST_F(SettingsSecrets, thePlateSecretKeyIsSealedNeverGivenOutAndKeptWhenLeftBlank)
{
    EXPECT_EQ(plate(), u"|none"_s);
    // Both values lose their outer spaces before they are stored, as the next two checks show.
    ASSERT_EQ(savePlate(u" key-1 "_s, u" plate-secret-1 "_s).code(), 0);
    EXPECT_EQ(plate(), u"key-1|set"_s);
    // Compared with a filled optional, so a value that cannot be opened fails rather than passing
    // as empty text.
    EXPECT_EQ(secret_box::open(sealedOf(u"Baidu_SecretKey"_s)), std::optional<QString>(u"plate-secret-1"_s));
    // A blank API key is stored as blank, but a blank secret key means keep the old one, since the
    // screen is told only that one is set.
    ASSERT_EQ(savePlate(u""_s, u""_s).code(), 0);
    EXPECT_EQ(plate(), u"|set"_s);
    EXPECT_EQ(secret_box::open(sealedOf(u"Baidu_SecretKey"_s)), std::optional<QString>(u"plate-secret-1"_s));
    EXPECT_EQ(scalar(u"SELECT Baidu_SecretKey FROM Sys_Setup"_s).toString(), u""_s);
    EXPECT_EQ(savePlate(u"k"_s, QString(101, u's')).code(), 1);
    // The acceptable API key k was not stored either: the refusal of the long secret covers both
    // values.
    EXPECT_EQ(plate(), u"|set"_s);
}

TEST_F(SettingsSecrets, writesNeedTheParametersRightAndReadsALogin)
{
    ASSERT_EQ(saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C01"_s, u"p1"_s).code(), 0);
    ASSERT_EQ(savePlate(u"key-1"_s, u"s1"_s).code(), 0);
    const QString before = archive();
    // Position 23 of U_Setup is the right that both saves and the reading of the plate keys ask
    // for.
    const QString clerk = clerkWithout(u"U_Setup"_s, 23);
    // The three calls are made in order while the list is built, so all of them have run before
    // the first check.
    for (const Reply &r :
         {saveArchive(false, u"广州"_s, u"别家"_s, u"C09"_s, u"p9"_s, clerk), savePlate(u"key-9"_s, u"s9"_s, clerk),
          call(u"Get_PlateKeys"_s, {u"demo"_s, u""_s, u""_s, false}, clerk)}) {
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
    }
    // every client's start-up reads the settings, which tell only whether a password is set
    EXPECT_EQ(archive(clerk), before);
    EXPECT_EQ(plate(), u"key-1|set"_s);
    // A client id that never logged in is turned away with HTTP status 403, not with a result code
    // of 1.
    const QString stranger = u"tamrix-STRANGER00000000000000000000000000"_s;
    EXPECT_EQ(call(u"Get_ArchiveSettings"_s, {u"demo"_s, u""_s, false, u""_s, u""_s, u""_s, false}, stranger).status,
              403);
}

// The archive password went in the clear to every logged-in client; now only to an operator who
// may start an upload: a settled quick repair order, a cost settlement or the repair query.
TEST_F(SettingsSecrets, theArchivePasswordGoesOnlyToTheRepairScreensThatUpload)
{
    ASSERT_EQ(saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C01"_s, u"arch-pass-1"_s).code(), 0);
    // Thirty rights of U_Setup and none of U_Wx: even full rights over the settings do not give
    // out the password.
    const Reply settingsOnly = archivePassword(clerkHolding(u"U_Setup"_s, QString(30, u'1')));
    EXPECT_EQ(settingsOnly.code(), 1);
    EXPECT_EQ(settingsOnly.text(0), u"您没有权限操作该功能！"_s);
    // The refusal must not carry the password along in the result.
    EXPECT_EQ(settingsOnly.text(1), u""_s);
    // Each position is tried alone, so any one of the three is enough.
    for (const int position : {2, 12, 5}) {
        SCOPED_TRACE(position);
        QString repair(26, u'0');
        // Positions count from 1 and string indexes from 0: position 2 gives 0100 and so on.
        repair[position - 1] = u'1';
        const Reply r = archivePassword(clerkHolding(u"U_Wx"_s, repair));
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        EXPECT_EQ(r.text(1), u"arch-pass-1"_s);
    }
}

TEST_F(SettingsSecrets, sqlTextNeitherReadsNorWritesTheSecrets)
{
    ASSERT_EQ(saveArchive(true, u"广州"_s, u"示范汽修"_s, u"C01"_s, u"arch-pass-1"_s).code(), 0);
    ASSERT_EQ(savePlate(u"key-1"_s, u"plate-secret-1"_s).code(), 0);
    const QString reads[] = {u"SELECT * FROM SettingsSecret"_s, u"SELECT * FROM Qcdzda"_s,
                             u"SELECT * FROM Sys_Setup"_s};
    for (const QString &sql : reads) {
        // The result code is left open in the loop, because a query may be answered as long as no
        // secret is in the answer; only SettingsSecret must be refused, which is checked after it.
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        // The whole reply is searched as text, so a secret in an error message would be found too.
        const QByteArray json = QJsonDocument(r.json).toJson();
        EXPECT_FALSE(json.contains("arch-pass")) << sql.toStdString();
        EXPECT_FALSE(json.contains("plate-secret")) << sql.toStdString();
    }
    EXPECT_NE(call(u"GetSearchData"_s, {u"demo"_s, u""_s, reads[0], QJsonValue()}).code(), 0);
    const QString writes[] = {
        u"UPDATE Qcdzda SET companypassword = 'plain'"_s,
        u"UPDATE Sys_Setup SET Baidu_SecretKey = 'plain'"_s,
        u"DELETE FROM SettingsSecret"_s,
    };
    for (const QString &sql : writes) {
        EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, sql}).code(), 0) << sql.toStdString();
    }
    // Read again after the refused writes: a deleted secret would show as none, an overwritten
    // password in the next check.
    EXPECT_EQ(archive(), u"1|广州|示范汽修|C01|set"_s);
    EXPECT_EQ(archivePassword().text(1), u"arch-pass-1"_s);
    // a column that a screen writes by SQL text stays writable; the archive settings go by method only
    EXPECT_EQ(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE Sys_Setup SET Tm_lx = 1"_s}).code(), 0);
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE Qcdzda SET companycode = 'C02'"_s}).code(), 0);
}

// Sets made before the secrets moved kept both in the clear in Qcdzda and Sys_Setup.
TEST_F(SettingsSecrets, theMigrationSealsAnOlderSetsSecrets)
{
    const db::DatabaseTarget target = config().accountSetTarget(u"oldset"_s);
    // On PostgreSQL the database of the set has to exist before it can be migrated.
    if (postgres()) {
        ensurePgDatabase(config(), target.pgDatabase());
    }
    const auto all = db::accountSetMigrations();
    // The first six migrations give a set from before the move, with both secrets still in their
    // plain columns.
    db::migrate(target, all.first(6));
    {
        // The block ends the write transaction before the migration opens the same set.
        db::Transaction tx(target, db::Access::Write);
        // Needs a row already made by the migrations; without one nothing would be sealed and the
        // list below would stay empty.
        tx.exec(u"UPDATE Qcdzda SET companypassword = 'old-arch'"_s);
        tx.exec(u"UPDATE Sys_Setup SET Baidu_SecretKey = 'old-plate'"_s);
        tx.commit();
    }
    db::migrate(target, all);
    db::Transaction tx(target, db::Access::Read);
    // The order makes the list comparable: Baidu_SecretKey comes before companypassword.
    QSqlQuery q = tx.exec(u"SELECT Name, Value_Sealed FROM SettingsSecret ORDER BY Name"_s);
    QStringList opened;
    while (q.next()) {
        EXPECT_TRUE(secret_box::isSealed(q.value(1).toString()));
        // A value that cannot be opened appears as a question mark, so the comparison shows which
        // one failed.
        opened << q.value(0).toString() + u'=' + secret_box::open(q.value(1).toString()).value_or(u"?"_s);
    }
    // Releases the query before the transaction is used again and committed.
    q.finish();
    EXPECT_EQ(opened, (QStringList{u"Baidu_SecretKey=old-plate"_s, u"companypassword=old-arch"_s}));
    EXPECT_EQ(tx.scalar(u"SELECT companypassword FROM Qcdzda"_s).toString(), u""_s);
    EXPECT_EQ(tx.scalar(u"SELECT Baidu_SecretKey FROM Sys_Setup"_s).toString(), u""_s);
    tx.commit();
}

} // namespace
