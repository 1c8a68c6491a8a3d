#include "reports/reports_screens.h"

#include "reports/TF_MemberXF.h"
#include "reports/TF_R_Hyxffx.h"
#include "reports/TF_R_Hyxftj.h"
#include "reports/TF_R_Ygtc.h"
#include "reports/TF_hygztj.h"
#include "reports/TF_p_ghssjgz.h"
#include "reports/TF_s_khsjgz.h"
#include "reports/TF_s_khxsfx.h"
#include "reports/TF_s_ygxsfx.h"
#include "reports/TF_s_zxsptj.h"
#include "reports/TF_spxsfx.h"
#include "reports/TF_ygyj.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

void registerScreens()
{
    screens::registerTabScreen(u"TF_s_ygxsfx"_s, [] { return new TF_s_ygxsfx; });
    screens::registerTabScreen(u"TF_ygyj"_s, [] { return new TF_ygyj; });
    screens::registerTabScreen(u"TF_R_Ygtc"_s, [] { return new TF_R_Ygtc; });
    screens::registerTabScreen(u"TF_MemberXF"_s, [] { return new TF_MemberXF; });
    screens::registerTabScreen(u"TF_R_Hyxftj"_s, [] { return new TF_R_Hyxftj; });
    screens::registerTabScreen(u"TF_R_Hyxffx"_s, [] { return new TF_R_Hyxffx; });
    screens::registerTabScreen(u"TF_hygztj"_s, [] { return new TF_hygztj; });
    screens::registerTabScreen(u"TF_s_khxsfx"_s, [] { return new TF_s_khxsfx; });
    screens::registerTabScreen(u"TF_spxsfx"_s, [] { return new TF_spxsfx; });
    screens::registerTabScreen(u"TF_s_zxsptj"_s, [] { return new TF_s_zxsptj; });
    screens::registerTabScreen(u"TF_p_ghssjgz"_s, [] { return new TF_p_ghssjgz; });
    screens::registerTabScreen(u"TF_s_khsjgz"_s, [] { return new TF_s_khsjgz; });
}

} // namespace reports
