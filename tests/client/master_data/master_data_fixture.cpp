/*
 * Logs the client in before registering the master-data screens, and reads a pick list's table
 * back as plain texts for the tests.
 */
#include "master_data_fixture.h"

#include "base/query.h"

#include <master_data/master_data_screens.h>

void MasterDataTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    master_data::registerScreens();
}

QStringList MasterDataTest::stored(master_data::LookupPage page)
{
    // A failed query records a test failure with the messages shown so far, then yields an empty
    // list, so the test carries on.
    const std::optional<QStringList> texts = query::firstColumn(master_data::selectSql(page));
    EXPECT_TRUE(texts) << shownTexts();
    return texts.value_or(QStringList());
}
