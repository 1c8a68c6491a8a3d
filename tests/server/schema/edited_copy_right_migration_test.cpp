// Migration 13 grants admin's stored repair rights position 26 (the edited copy) by lengthening the
// string alone: no earlier position changes, a string that already reaches position 26 is kept,
// and no other operator gains the right.
#include "account_set_fixture.h"
#include "db/migration_runner.h"
#include "db/schema/migrations.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

// One stored value of admin's U_Wx and what the upgrade must make of it; why is printed when the
// case fails.
struct Case
{
    const char *why;
    QString before;
    QString after;
};

class EditedCopyRightMigration : public AccountSetTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(EditedCopyRightMigration, lengthensOnlyAdminsRepairRights)
{
    const Case &c = GetParam();
    const auto migrations = db::accountSetMigrations();
    // Stops the set at version 12, so the rows below are stored before migration 13 runs.
    constexpr std::size_t beforeEditedCopy = 12;
    db::migrate(target(), migrations.first(beforeEditedCopy));
    // The same 25 grants as admin has in the first case, so there the two rows differ in the
    // operator and not in the rights.
    const QString clerkRights(25, u'1');
    ASSERT_TRUE(execute(u"INSERT INTO Users (id, U_Name, U_Wx) VALUES ('01', 'admin', ?), ('02', 'clerk', ?)"_s,
                        {c.before, clerkRights}));
    // Runs migration 13 and whatever follows it, so later migrations must leave these strings
    // alone too.
    db::migrate(target(), migrations);
    EXPECT_EQ(scalar(u"SELECT U_Wx FROM Users WHERE id = '01'"_s).toString(), c.after) << c.why;
    EXPECT_EQ(scalar(u"SELECT U_Wx FROM Users WHERE id = '02'"_s).toString(), clerkRights) << c.why;
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Wxd_Temp_PrintLog"_s).toInt(), 0);
}

// "101" holds 3 positions: 22 zeros fill it up to 25 and the final 1 is position 26. In the last
// case position 26 is already a 0, and this stored denial must not turn into a grant.
INSTANTIATE_TEST_SUITE_P(Cases, EditedCopyRightMigration,
                         ::testing::Values(Case{"full rights of 25 positions", QString(25, u'1'),
                                                QString(25, u'1') + u"1"_s},
                                           Case{"a short string keeps its positions and is filled with denials",
                                                u"101"_s, u"101"_s + QString(22, u'0') + u"1"_s},
                                           Case{"an empty string", QString(), QString(25, u'0') + u"1"_s},
                                           Case{"a string that already holds position 26 is kept",
                                                QString(25, u'1') + u"0"_s, QString(25, u'1') + u"0"_s}));

} // namespace
} // namespace schema_test
