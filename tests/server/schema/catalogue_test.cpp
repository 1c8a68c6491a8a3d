// A new account set has every table and column of the design catalogue, and nothing the
// catalogue does not know of except our own tables and the layer's bookkeeping.
#include "account_set_fixture.h"
#include "catalogue_columns.h"
#include "database_structure.h"
#include "db/schema_metadata.h"
#include "db/transaction.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class CatalogueTest : public AccountSetTest
{
};

// Both tests compare against this one list, so a table added to ownTables() is at once required by
// the first test and allowed by the second.
QList<ExpectedTable> everyExpectedTable()
{
    return catalogueTables() + ownTables();
}

TEST_F(CatalogueTest, NewSetHasEveryTableAndColumnOfTheCatalogue)
{
    createAccountSet();
    const DatabaseShape shape = readShape(target());
    QStringList missing;
    for (const ExpectedTable &expected : everyExpectedTable()) {
        // The shape's keys are lower case, so the expected name is lowered for the lookup alone;
        // the message keeps the catalogue's spelling.
        const auto table = shape.tables.constFind(expected.name.toLower());
        if (table == shape.tables.cend()) {
            missing << expected.name;
            // An absent table is reported once by its name. Going on would dereference the end
            // iterator.
            continue;
        }
        for (const QString &column : expected.columns) {
            if (!table->columns.contains(column.toLower())) {
                missing << expected.name + u'.' + column;
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(u", "_s).toStdString();
}

TEST_F(CatalogueTest, NewSetHasNothingTheCatalogueDoesNotName)
{
    createAccountSet();
    const DatabaseShape shape = readShape(target());
    QHash<QString, QSet<QString>> expected;
    for (const ExpectedTable &table : everyExpectedTable()) {
        // operator[] creates the set on first use, so a name that came up twice would have its
        // columns merged, not replaced.
        QSet<QString> &columns = expected[table.name.toLower()];
        for (const QString &column : table.columns) {
            columns.insert(column.toLower());
        }
    }
    QStringList unexpected;
    for (auto table = shape.tables.cbegin(); table != shape.tables.cend(); ++table) {
        if (db::isInternalTable(table.key())) {
            continue;
        }
        const auto known = expected.constFind(table.key());
        if (known == expected.cend()) {
            unexpected << table.key();
            continue;
        }
        // Walks columnOrder and not the map, so unexpected columns are reported in the order the
        // table has them. Its names are already lower case, as are those in the expected set.
        for (const QString &column : table->columnOrder) {
            if (!known->contains(column)) {
                unexpected << table.key() + u'.' + column;
            }
        }
    }
    EXPECT_TRUE(unexpected.isEmpty()) << "not in the catalogue: " << unexpected.join(u", "_s).toStdString();
}

TEST_F(CatalogueTest, OnlyThePasswordsAreSecret)
{
    createAccountSet();
    db::Transaction tx(target(), db::Access::Read);
    QStringList secret = db::secretTables(tx).values();
    // The comparison is position by position, hence the sort here and the alphabetical order of
    // the expected names. It is also exact: a further secret table fails the test until it is
    // listed.
    secret.sort();
    EXPECT_EQ(secret,
              (QStringList{u"membersecret"_s, u"settingssecret"_s, u"smssecret"_s, u"usersecret"_s, u"wechatsecret"_s}))
        << secret.join(u", "_s).toStdString();
}

} // namespace
} // namespace schema_test
