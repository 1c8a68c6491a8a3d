// A set made by a build that knew only migration 1 upgrades to exactly the schema and the
// required rows of a set made new today.
#include "account_set_fixture.h"
#include "database_structure.h"
#include "db/migration_runner.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class MigrationTest : public AccountSetTest
{
};

TEST_F(MigrationTest, MigrationsAreNumberedWithoutGaps)
{
    const auto migrations = db::accountSetMigrations();
    ASSERT_FALSE(migrations.empty());
    for (std::size_t i = 0; i < migrations.size(); ++i) {
        EXPECT_EQ(migrations[i].version, int(i) + 1);
    }
}

TEST_F(MigrationTest, SetAtVersionOneUpgradesToTheSchemaOfANewSet)
{
    const auto migrations = db::accountSetMigrations();
    db::migrate(target(), migrations.first(1));
    EXPECT_EQ(db::schemaVersion(target()), 1);
    const DatabaseShape atOne = readShape(target());
    EXPECT_TRUE(atOne.tables.contains(u"users"_s));
    EXPECT_FALSE(atOne.tables.contains(u"partbasic"_s));

    const db::MigrationOutcome outcome = db::migrate(target(), migrations);
    EXPECT_EQ(outcome.fromVersion, 1);
    EXPECT_EQ(outcome.toVersion, int(migrations.size()));
    const DatabaseShape upgraded = readShape(target());

    std::unique_ptr<TestDatabase> fresh;
    QString skipReason;
    fresh = TestDatabase::create(&skipReason);
    ASSERT_TRUE(fresh) << skipReason.toStdString();
    db::migrate(fresh->target(), migrations);
    const DatabaseShape created = readShape(fresh->target());

    EXPECT_EQ(upgraded.tables.keys(), created.tables.keys());
    for (auto table = created.tables.cbegin(); table != created.tables.cend(); ++table) {
        if (table.key() == u"wx_schema_version"_s) {
            continue; // holds the times the migrations ran
        }
        EXPECT_EQ(upgraded.tables.value(table.key()), table.value()) << table.key().toStdString();
    }
    EXPECT_EQ(upgraded.indexes, created.indexes);
}

TEST_F(MigrationTest, UpgradedSetHasEachSettingsRowAndCategoryRootOnce)
{
    const auto migrations = db::accountSetMigrations();
    db::migrate(target(), migrations.first(1));
    db::migrate(target(), migrations);
    const QString tables[] = {u"Sys_Setup"_s, u"Sys_Parameter"_s, u"Company"_s, u"Qcdzda"_s,
                              u"SMS_SYS"_s,   u"WeChat"_s,        u"Hyyy"_s,    u"Member_JF"_s};
    for (const QString &table : tables) {
        EXPECT_EQ(scalar(u"SELECT count(*) FROM "_s + table).toInt(), 1) << table.toStdString();
    }
    for (const QString &tree : {u"Part_Class"_s, u"Customer_Type"_s, u"Provide_Type"_s}) {
        EXPECT_EQ(
            scalar(u"SELECT count(*) FROM %1 WHERE Child_Num = '00000001' AND Father_Num = '0'"_s.arg(tree)).toInt(), 1)
            << tree.toStdString();
    }
}

} // namespace
} // namespace schema_test
