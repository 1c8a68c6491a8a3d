#include "master_data_fixture.h"

#include "U_Public.h"

#include <client_dataset.h>
#include <master_data/master_data_screens.h>

void MasterDataTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    master_data::registerScreens();
}

QStringList MasterDataTest::stored(master_data::LookupPage page)
{
    ClientDataSet rows;
    QStringList texts;
    EXPECT_TRUE(U_Public::Select_SQL(master_data::selectSql(page), rows)) << shownTexts();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        texts << rows.fieldAt(0).asString();
    }
    return texts;
}
