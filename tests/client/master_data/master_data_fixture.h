// The master-data screens against the real application server, logged in as admin, with the
// subsystem's screens registered as the program registers them.
#pragma once

#include "logged_in_client.h"

#include <QStringList>
#include <master_data/lookup_lists.h>

class MasterDataTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite();

    // The texts a pick list's table holds, in the server's order.
    QStringList stored(master_data::LookupPage page);
};
