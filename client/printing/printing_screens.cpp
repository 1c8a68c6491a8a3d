/*
 * Registers a factory under each screen's name; each call builds a new object, a unique_ptr for
 * the modal screen and a raw pointer for the tab.
 */
#include "printing/printing_screens.h"

#include "printing/TF_Report.h"
#include "printing/TF_Set_BarCode.h"
#include "shell/U_Public_tabs.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace printing {

void registerScreens()
{
    screens::registerModalScreen(u"TF_Report"_s, [] { return std::make_unique<TF_Report>(); });
    screens::registerTabScreen(u"TF_Set_BarCode"_s, [] { return new TF_Set_BarCode; });
}

} // namespace printing
