// The logged-in client with the inventory screens registered, for the inventory screen tests.
#pragma once

#include "inventory/inventory_screens.h"
#include "logged_in_client.h"

class InventoryTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        inventory::registerScreens();
    }
    // The logged-in client's set-up; false when the test is skipped or the login failed, and the
    // test's own set-up stops there.
    bool setUpLoggedIn()
    {
        LoggedInClient::SetUp();
        return !IsSkipped() && !HasFatalFailure();
    }
};
