/*
 * Logs the suite in before the three screen groups are registered, and flattens query rows and
 * dialog texts into one "|"-joined string, so a test can compare a whole result with a single
 * literal.
 */
#include "pickers_fixture.h"

#include "base/query.h"

#include <master_data/master_data_screens.h>
#include <pickers/pickers_screens.h>
#include <settings/settings_screens.h>

using namespace Qt::Literals::StringLiterals;

void PickersTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    master_data::registerScreens();
    pickers::registerScreens();
    settings::registerScreens();
}

QString PickersTest::column(const QString &sql)
{
    const std::optional<QStringList> texts = query::firstColumn(sql);
    // A failed query is recorded with the texts it showed, and the test runs on with an empty
    // string.
    EXPECT_TRUE(texts) << shownTexts();
    return texts.value_or(QStringList()).join(u'|');
}

QString PickersTest::shown()
{
    return dialogs->texts().join(u'|');
}
