/*
 * Registers TF_Hyxf under its own name with a factory that returns a new screen per call.
 */
#include "member_counter/member_counter_screens.h"

#include "member_counter/TF_Hyxf.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace member_counter {

void registerScreens()
{
    screens::registerTabScreen(u"TF_Hyxf"_s, [] { return new TF_Hyxf; });
}

} // namespace member_counter
