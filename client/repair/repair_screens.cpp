#include "repair/repair_screens.h"

#include "repair/TF_wx_fyjs.h"
#include "repair/TF_wx_wxd.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace repair {

void registerScreens()
{
    screens::registerTabScreen(u"TF_wx_wxd"_s, [] { return new TF_wx_wxd; });
    screens::registerTabScreen(u"TF_wx_fyjs"_s, [] { return new TF_wx_fyjs; });
}

} // namespace repair
