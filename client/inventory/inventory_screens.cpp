/*
 * Fills the screen table with a factory for each inventory screen, so that a screen is built when
 * it is opened and not at registration.
 */
#include "inventory/inventory_screens.h"

#include "inventory/TF_BsByCX.h"
#include "inventory/TF_Bsd.h"
#include "inventory/TF_Byd.h"
#include "inventory/TF_KC_BJ.h"
#include "inventory/TF_KC_Change.h"
#include "inventory/TF_KC_ChangeCX.h"
#include "inventory/TF_KC_Stock.h"
#include "inventory/TF_KcPd.h"
#include "inventory/TF_Kc_Spyk.h"
#include "inventory/TF_kc_jxcbdqk.h"
#include "inventory/TF_kc_kcfbqk.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace inventory {

void registerScreens()
{
    // The text is the key a screen is looked up by, so it has to stay the same as the name used by
    // whoever opens it. Each factory returns a new screen without a parent, which leaves placing
    // and owning it to the caller.
    screens::registerTabScreen(u"TF_Bsd"_s, [] { return new TF_Bsd; });
    screens::registerTabScreen(u"TF_Byd"_s, [] { return new TF_Byd; });
    screens::registerTabScreen(u"TF_KC_Change"_s, [] { return new TF_KC_Change; });
    screens::registerTabScreen(u"TF_KC_BJ"_s, [] { return new TF_KC_BJ; });
    screens::registerTabScreen(u"TF_Kc_Spyk"_s, [] { return new TF_Kc_Spyk; });
    screens::registerTabScreen(u"TF_BsByCX"_s, [] { return new TF_BsByCX; });
    screens::registerTabScreen(u"TF_KC_ChangeCX"_s, [] { return new TF_KC_ChangeCX; });
    screens::registerTabScreen(u"TF_KcPd"_s, [] { return new TF_KcPd; });
    screens::registerTabScreen(u"TF_KC_Stock"_s, [] { return new TF_KC_Stock; });
    screens::registerTabScreen(u"TF_kc_kcfbqk"_s, [] { return new TF_kc_kcfbqk; });
    screens::registerTabScreen(u"TF_kc_jxcbdqk"_s, [] { return new TF_kc_jxcbdqk; });
}

} // namespace inventory
