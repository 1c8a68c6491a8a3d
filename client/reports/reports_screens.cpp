/*
 * Fills the screen table with one entry per report screen, pairing a class name with a factory
 * that makes the screen. Nothing is built here: a screen's constructor runs when its factory is
 * called, so registering costs no widgets or queries. The names are the only link between the hub
 * pages and these classes.
 */
#include "reports/reports_screens.h"

#include "reports/TF_MemberXF.h"
#include "reports/TF_P_cghz.h"
#include "reports/TF_R_Hyxffx.h"
#include "reports/TF_R_Hyxftj.h"
#include "reports/TF_R_Ygtc.h"
#include "reports/TF_hygztj.h"
#include "reports/TF_p_ghssjgz.h"
#include "reports/TF_p_ghsspxs.h"
#include "reports/TF_p_jjfx.h"
#include "reports/TF_s_khsjgz.h"
#include "reports/TF_s_khxfnl.h"
#include "reports/TF_s_khxsfx.h"
#include "reports/TF_s_xshz.h"
#include "reports/TF_s_ygxsfx.h"
#include "reports/TF_s_zxsptj.h"
#include "reports/TF_spxsfx.h"
#include "reports/TF_ygyj.h"
#include "reports/monthly_analysis.h"
#include "reports/period_report.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

// The text of an entry and the class in its lambda are not checked against each other by the
// compiler. A misspelt name still builds but leaves its screen unreachable by class name, so
// rename both together.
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
    screens::registerTabScreen(u"TF_s_xshz"_s, [] { return new TF_s_xshz; });
    screens::registerTabScreen(u"TF_P_cghz"_s, [] { return new TF_P_cghz; });
    // This class and the next three have no include named after them above; their declarations
    // come in through the shared report headers.
    screens::registerTabScreen(u"TF_s_xsrb"_s, [] { return new TF_s_xsrb; });
    screens::registerTabScreen(u"TF_s_xsyb"_s, [] { return new TF_s_xsyb; });
    screens::registerTabScreen(u"TF_p_jhyfx"_s, [] { return new TF_p_jhyfx; });
    screens::registerTabScreen(u"TF_s_xsyfx"_s, [] { return new TF_s_xsyfx; });
    screens::registerTabScreen(u"TF_p_ghsspxs"_s, [] { return new TF_p_ghsspxs; });
    screens::registerTabScreen(u"TF_p_jjfx"_s, [] { return new TF_p_jjfx; });
    screens::registerTabScreen(u"TF_s_khxfnl"_s, [] { return new TF_s_khxfnl; });
}

} // namespace reports
