// GetSearchData cannot write, signal, lock or run SQL text of its own through a function, however
// the call is wrapped: on PostgreSQL the SQL-text roles may not execute such functions at all, on
// SQLite the authorizer allows only its list of functions.
#include "db/pg_function_grants.h"
#include "db/sql_text_rules.h"
#include "sql_text_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class SqlTextFunctions : public SqlTextFixture
{
protected:
};

TEST_F(SqlTextFunctions, sideEffectsAreRefusedPlainInASubqueryAndInACte)
{
    struct Call
    {
        const char16_t *function;
        const char16_t *expression;
    };
    const Call calls[] = {
        {u"ts_stat", u"(SELECT count(*) FROM ts_stat('SELECT to_tsvector(Content) FROM UseLog'))"},
        {u"query_to_xml", u"query_to_xml('SELECT 1', true, false, '')"},
        {u"lo_from_bytea", u"lo_from_bytea(0, 'xxxx')"},
        {u"pg_advisory_lock", u"pg_advisory_lock(4711)"},
        {u"set_config", u"set_config('search_path', 'nowhere', false)"},
        {u"pg_terminate_backend", u"pg_terminate_backend(0)"},
    };
    const char16_t *wrappings[] = {
        u"SELECT %1 AS v",
        u"SELECT * FROM (SELECT %1 AS v) s",
        u"WITH c AS (SELECT %1 AS v) SELECT * FROM c",
    };
    const qint64 largeObjects = postgres() ? scalar(u"SELECT count(*) FROM pg_largeobject_metadata"_s).toLongLong() : 0;
    for (const Call &c : calls) {
        for (const char16_t *wrapping : wrappings) {
            const QString sql = QString::fromUtf16(wrapping).arg(QString::fromUtf16(c.expression));
            SCOPED_TRACE(sql.toStdString());
            const Reply r = query(sql);
            ASSERT_EQ(r.status, 200);
            EXPECT_EQ(r.code(), 1);
            EXPECT_FALSE(r.result().at(1).isObject());
            if (postgres()) {
                EXPECT_EQ(r.text(0), u"不允许使用函数 "_s + QString::fromUtf16(c.function));
            } else {
                EXPECT_FALSE(r.text(0).isEmpty());
            }
        }
    }
    if (postgres()) {
        EXPECT_EQ(scalar(u"SELECT count(*) FROM pg_largeobject_metadata"_s).toLongLong(), largeObjects);
        EXPECT_EQ(scalar(u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"_s).toInt(), 0);
    }
    // Values and waits stay allowed.
    EXPECT_EQ(query(u"SELECT abs(-2) AS a, round(2.5) AS b, lower('A') AS c"_s).code(), 0);
}

// The guard is EXECUTE itself, not the server's look at the text: none of the roles that SQL text
// runs as may call any function of the list, which is read from the installed catalogue.
TEST_F(SqlTextFunctions, theSqlTextRolesHoldNoSideEffectFunction)
{
    if (!postgres()) {
        GTEST_SKIP() << "function grants exist only on PostgreSQL";
    }
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
    const QString login = config().pgSqlRole();
    QStringList roles{login, db::sqlReadRole(login)};
    for (const db::TextRight &r : db::textRuleRights()) {
        roles << db::sqlRightRole(login, r);
    }
    for (const QString &role : roles) {
        EXPECT_EQ(db::sideEffectFunctionsOf(tx, role), QStringList()) << role.toStdString();
    }
    // The list holds them at all: what the server's own login may still run.
    const QStringList own = db::sideEffectFunctionsOf(tx, tx.scalar(u"SELECT current_user"_s).toString());
    for (const char *f : {"ts_stat(text)", "lo_from_bytea(oid,bytea)", "pg_advisory_lock(bigint)",
                          "set_config(text,text,boolean)", "pg_cancel_backend(integer)"}) {
        EXPECT_TRUE(own.contains(QString::fromLatin1(f))) << f;
    }
    tx.commit();
}

} // namespace
