/*
 * Calls the registration function of each screen group in turn and keeps no state of its own. A
 * new group needs both its header and a call here, or the program's start and the tests that walk
 * the list will not get its screens from it.
 */
#include "all_screens.h"

#include "finance/finance_screens.h"
#include "inventory/inventory_screens.h"
#include "master_data/master_data_screens.h"
#include "member_consumption/member_consumption_screens.h"
#include "member_counter/member_counter_screens.h"
#include "member_money/member_money_screens.h"
#include "members/members_screens.h"
#include "messaging/messaging_screens.h"
#include "pickers/pickers_screens.h"
#include "printing/printing_screens.h"
#include "purchasing/purchasing_screens.h"
#include "repair/repair_screens.h"
#include "repair/repair_settings.h"
#include "reports/reports_screens.h"
#include "sales/sales_screens.h"
#include "settings/settings_screens.h"

namespace screens {

void registerAllScreens()
{
    printing::registerScreens();
    master_data::registerScreens();
    settings::registerScreens();
    messaging::registerScreens();
    pickers::registerScreens();
    members::registerScreens();
    purchasing::registerScreens();
    sales::registerScreens();
    inventory::registerScreens();
    member_money::registerScreens();
    member_consumption::registerScreens();
    member_counter::registerScreens();
    reports::registerScreens();
    finance::registerScreens();
    repair::registerScreens();
    // The repair group registers through two functions, so both calls are needed for the list to
    // be complete.
    repair::registerSettingsScreens();
}

} // namespace screens
