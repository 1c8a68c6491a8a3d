// The layer's PostgreSQL connections: every keyword of the connection string reaches libpq as given.
#include "db/transaction.h"
#include "server_fixture.h"

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

class Connections : public ServerFixture
{
};

TEST_F(Connections, keywordsBesideTheLoginKeepBackslashesAndQuotes)
{
    if (!postgres()) {
        GTEST_SKIP() << "libpq keywords exist only on PostgreSQL";
    }
    db::DatabaseTarget target = config().registryTarget();
    const QString name = uR"(C:\shop\counter 'one')"_s;
    target.pgKeys.insert(u"application_name"_s, name);
    QString seen;
    QString failure;
    // A thread of its own: this thread's pool already holds a connection to the same database.
    std::thread([&] {
        try {
            db::Transaction tx(target, db::Access::Read);
            seen = tx.scalar(u"SELECT current_setting('application_name')"_s).toString();
            tx.commit();
        } catch (const db::DbError &e) {
            failure = e.text();
        }
    }).join();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(seen, name);
}

} // namespace
