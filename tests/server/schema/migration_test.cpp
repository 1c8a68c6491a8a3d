// A set made by a build that knew only migration 1 upgrades to exactly the schema and the
// required rows of a set made new today.
#include "account_set_fixture.h"
#include "database_structure.h"
#include "db/connection_pool.h"
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/schema/voucher_time.h"
#include "reports/member_consumption.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <algorithm>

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

// PostgreSQL took a year of bills filtered by their day for 0.5% of the rows, so a screen over the
// year sorted where it should hash; the statistics of the day make the estimate follow the rows.
TEST_F(MigrationTest, PostgresEstimatesTheBillsOfADateRangeFromTheirDays)
{
    if (target().backend != db::Backend::PostgreSQL) {
        GTEST_SKIP() << "SQLite plans without statistics";
    }
    db::migrate(target(), db::accountSetMigrations());
    ASSERT_TRUE(execute(u"INSERT INTO PJ_CK (id, Dj_zt, Date_Time) SELECT 'B' || i, 1, "
                        "to_char(date '2026-01-01' + i % 365, 'YYYY-MM-DD') || ' 09:00:00' "
                        "FROM generate_series(1, 3650) AS i"_s));
    ASSERT_TRUE(execute(u"ANALYZE PJ_CK"_s));
    const QJsonDocument plan = QJsonDocument::fromJson(
        scalar(u"EXPLAIN (FORMAT JSON) SELECT id FROM PJ_CK WHERE substr(Date_Time, 1, 10) BETWEEN '2026-01-01' "
               "AND '2026-06-30'"_s)
            .toString()
            .toUtf8());
    const double estimated = plan.array().at(0).toObject().value(u"Plan"_s).toObject().value(u"Plan Rows"_s).toDouble();
    EXPECT_GT(estimated, 1500); // 1 810 rows; without the statistics 18
    EXPECT_LT(estimated, 2200);
}

// The member sales totals group the member lines of the days on their lowered ids and names and
// list them in that order. With a line per member, once the lines are marked visible as autovacuum
// marks a shop's, PostgreSQL reads them grouped from the index of the lowered columns: it neither
// lowers nor sorts them.
TEST_F(MigrationTest, PostgresReadsTheMemberSalesTotalsInOrderFromTheirIndex)
{
    if (target().backend != db::Backend::PostgreSQL) {
        GTEST_SKIP() << "SQLite groups them without the index";
    }
    db::migrate(target(), db::accountSetMigrations());
    // Outside a transaction, as VACUUM needs, and committed to disk: with the commit not yet written,
    // as synchronous_commit = off leaves it for a moment, VACUUM cannot mark the lines visible.
    QSqlQuery q(db::threadConnection(target()));
    ASSERT_TRUE(q.exec(u"SET synchronous_commit = on"_s));
    // A third of the members spelled in lower case; one line in ten without a member.
    ASSERT_TRUE(q.exec(u"INSERT INTO StockChange (id, wx_zt, Date_Time, P_ID, sl, dj, dzl, cb, DW_ID, DW_Name, KhHyZt) "
                       "SELECT 'HX' || i, i % 2, to_char(date '2026-01-01' + i % 365, 'YYYY-MM-DD') || ' 16:00:00', "
                       "'MP1', 1, 30, 1, 20, CASE WHEN i % 3 = 0 THEN 'hy' ELSE 'HY' END || i, '会员' || i, "
                       "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END FROM generate_series(1, 20000) AS i"_s));
    ASSERT_TRUE(q.exec(u"VACUUM ANALYZE StockChange"_s));
    const QString sql = reports::memberTotalsSql({{QDate(2026, 1, 1), QDate(2026, 12, 31)}, QString(), QString()});
    const QString plan = scalar(u"EXPLAIN (FORMAT JSON) "_s + sql).toString();
    EXPECT_TRUE(plan.contains(u"\"Index Name\": \"ix_stockchange_member_lower_dw_id\""_s)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(u"\"Node Type\": \"Sort\""_s)) << plan.toStdString();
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

// Money rows stored before their accounts had an order get one by entry time, per account.
TEST_F(MigrationTest, UpgradedSetNumbersTheStoredMoneyRowsOfEachAccountByEntryTime)
{
    const auto migrations = db::accountSetMigrations();
    db::migrate(target(), migrations.first(4));
    for (const QString sql : {
             u"INSERT INTO Settlement (Settlement, S_Money, dqje) VALUES ('柜台', 0, 12), ('对公账户', 0, 7)"_s,
             u"INSERT INTO PJ_CK (id, Settlement, ss, dqje, ck_jrrq) VALUES ('CK1', '柜台', 10, 15, "
             "'2026-12-15 10:00:00')"_s,
             u"INSERT INTO Xj_Yh_jl (T_ID, mc, je, dqje, jrrq) VALUES ('CR1', '柜台', 5, 5, '2026-12-15 09:00:00')"_s,
             u"INSERT INTO Fy_Sr_jl (mc, Settlement, je, zt, dqje, jrrq) VALUES ('房租', '柜台', 3, 0, 12, "
             "'2026-12-15 11:00:00')"_s,
             u"INSERT INTO PJ_RK (id, Settlement, sf, dqje, rk_jrrq) VALUES ('RK1', '对公账户', -7, 7, "
             "'2026-12-14 08:00:00')"_s,
             u"INSERT INTO PJ_RK (id, Settlement, sf, rk_jrrq) VALUES ('RK2', '', 0, '2026-12-14 08:00:00')"_s,
         }) {
        ASSERT_TRUE(execute(sql)) << sql.toStdString();
    }
    db::migrate(target(), migrations);
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM Xj_Yh_jl WHERE T_ID = 'CR1'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM PJ_CK WHERE id = 'CK1'"_s).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM Fy_Sr_jl WHERE mc = '房租'"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT Last_Seq FROM Settlement WHERE Settlement = '柜台'"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM PJ_RK WHERE id = 'RK1'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT Last_Seq FROM Settlement WHERE Settlement = '对公账户'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT Account_Seq FROM PJ_RK WHERE id = 'RK2'"_s).toInt(), 0); // moved no account
}

// Balances stored before they kept their end get it from their start and validity; one without
// a validity keeps none.
TEST_F(MigrationTest, UpgradedSetKeepsTheEndDayOfEveryStoredPackageBalance)
{
    const auto migrations = db::accountSetMigrations();
    db::migrate(target(), migrations.first(10));
    ASSERT_TRUE(execute(u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_SYCS, "
                        "Member_Package_Yxts, Member_Package_Jrrq) VALUES ('M1', 'X1', 5, 5, 365, "
                        "'2028-02-29 09:30:00'), ('M1', 'X2', 5, 5, 0, '2026-12-01 10:00:00')"_s));
    db::migrate(target(), migrations);
    EXPECT_EQ(scalar(u"SELECT Member_Package_Jzrq FROM Member_Package WHERE s_id = 'X1'"_s).toString(),
              u"2029-02-28 09:30:00"_s);
    EXPECT_EQ(scalar(u"SELECT COALESCE(Member_Package_Jzrq, '') FROM Member_Package WHERE s_id = 'X2'"_s).toString(),
              QString());
}

// Vouchers stored at midnight of their day take the time of day they were entered at; other bills
// and vouchers that already have a time keep theirs.
TEST_F(MigrationTest, UpgradedSetGivesStoredVouchersTheTimeTheyWereSavedAt)
{
    const auto migrations = db::accountSetMigrations();
    const auto voucherTime = std::find_if(migrations.begin(), migrations.end(), [](const db::Migration &m) {
        return m.apply == db::schema::giveVouchersTheirTime;
    });
    ASSERT_NE(voucherTime, migrations.end());
    db::migrate(target(), migrations.first(std::size_t(voucherTime - migrations.begin())));
    for (const QString sql : {
             u"INSERT INTO PJ_CK (id, Dj_zt, sm, Date_Time, ck_jrrq) VALUES "
             "('SK1', 3, '收款单', '2026-12-15 00:00:00', '2026-12-15 16:20:05'), "
             "('SK2', 3, '收款单', '2026-12-14 00:00:00', '2026-12-15 08:01:02'), "
             "('SK3', 3, '收款单', '2026-12-15 10:00:00', '2026-12-15 16:00:00'), "
             "('CK1', 1, '销售单', '2026-12-15 00:00:00', '2026-12-15 16:00:00'), "
             "('QC1', 3, '期初建账', '2026-12-01 00:00:00', '2026-12-01 09:00:00')"_s,
             u"INSERT INTO PJ_RK (id, Dj_zt, sm, Date_Time, rk_jrrq) VALUES "
             "('FK1', 3, '付款单', '2026-12-15 00:00:00', '2026-12-15 11:12:13')"_s,
         }) {
        ASSERT_TRUE(execute(sql)) << sql.toStdString();
    }
    db::migrate(target(), migrations);
    const struct
    {
        const char *table, *id, *time;
    } expected[] = {
        {"PJ_CK", "SK1", "2026-12-15 16:20:05"}, {"PJ_CK", "SK2", "2026-12-14 08:01:02"},
        {"PJ_CK", "SK3", "2026-12-15 10:00:00"}, {"PJ_CK", "CK1", "2026-12-15 00:00:00"},
        {"PJ_CK", "QC1", "2026-12-01 00:00:00"}, {"PJ_RK", "FK1", "2026-12-15 11:12:13"},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(scalar(u"SELECT Date_Time FROM %1 WHERE id = '%2'"_s.arg(QString::fromLatin1(e.table),
                                                                           QString::fromLatin1(e.id)))
                      .toString(),
                  QString::fromLatin1(e.time))
            << e.id;
    }
}

} // namespace
} // namespace schema_test
