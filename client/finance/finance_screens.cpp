/*
 * Ties the class name of each finance window to a lambda that builds a fresh one at every call, so
 * that windows can be opened by name without the opener including their headers. Modal windows and
 * tab pages go through separate registrations, which differ in who owns the result.
 */
#include "finance/finance_screens.h"

#include "finance/TF_Money_Jyqk.h"
#include "finance/TF_Money_Yh.h"
#include "finance/TF_R_Zhtj.h"
#include "finance/TF_Remind.h"
#include "finance/TF_jb.h"
#include "finance/TF_yybb.h"
#include "finance/TFzhcx.h"
#include "finance/finance_entries.h"
#include "finance/money_entry_list.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace finance {

void registerScreens()
{
    // A modal factory returns a unique_ptr, so the caller owns the window.
    screens::registerModalScreen(u"TF_Money_Yh"_s, [] { return std::make_unique<TF_Money_Yh>(); });
    screens::registerModalScreen(u"TF_Money_Out"_s, [] { return std::make_unique<TF_Money_Out>(); });
    screens::registerModalScreen(u"TF_Money_In"_s, [] { return std::make_unique<TF_Money_In>(); });
    screens::registerModalScreen(u"TF_jb"_s, [] { return std::make_unique<TF_jb>(); });
    // A tab factory returns a bare pointer to a page without a parent, so whoever calls it has to
    // take the page over.
    screens::registerTabScreen(u"TF_yybb"_s, [] { return new TF_yybb; });
    screens::registerModalScreen(u"TF_Money_Jyqk"_s, [] { return std::make_unique<TF_Money_Jyqk>(); });
    screens::registerModalScreen(u"TF_Remind"_s, [] { return std::make_unique<TF_Remind>(); });
    screens::registerTabScreen(u"TFzhcx"_s, [] { return new TFzhcx; });
    screens::registerTabScreen(u"TF_R_Zhtj"_s, [] { return new TF_R_Zhtj; });
}

} // namespace finance
