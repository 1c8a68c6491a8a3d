/*
 * Connects the checkout entry point to a new modal window for each request, handing the request
 * over before the window runs and reading the result after it was accepted, and then installs the
 * member counter's links.
 */
#include "member_consumption/member_consumption_screens.h"

#include "base/dialogs.h"
#include "member_consumption/TF_Consumption_Hyxf.h"
#include "member_consumption/consumption_entries.h"
#include "member_consumption/counter_links.h"

namespace member_consumption {

void registerScreens()
{
    openCheckout.install([](const CheckoutRequest &request) -> std::optional<CheckoutResult> {
        TF_Consumption_Hyxf window;
        window.setRequest(request);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        return window.checkoutResult();
    });
    installCounterLinks();
}

} // namespace member_consumption
