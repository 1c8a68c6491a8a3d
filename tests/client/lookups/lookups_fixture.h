// The client's lookup routines against the real application server: one server for the whole run,
// logged in as admin, with the rows of each test written straight into the account set.
#pragma once

#include "logged_in_client.h"

using LookupsTest = LoggedInClient;
