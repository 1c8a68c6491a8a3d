#include "purchasing_screens.h"

#include "TF_P_Purchase.h"
#include "TF_P_TH.h"
#include "TF_p_DD.h"
#include "purchasing_entries.h"

#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

void registerScreens()
{
    screens::registerTabScreen(u"TF_P_Purchase"_s, [] { return new TF_P_Purchase; });
    screens::registerTabScreen(u"TF_P_TH"_s, [] { return new TF_P_TH; });
    screens::registerTabScreen(u"TF_p_DD"_s, [] { return new TF_p_DD; });
}

} // namespace purchasing
