#include "members/members_screens.h"

#include "base/dialogs.h"
#include "members/TF_Member.h"
#include "members/TF_MemberBasic.h"
#include "members/TF_Member_Temp.h"
#include "members/TF_ic.h"
#include "members/TF_jfgl.h"
#include "members/TF_jfsz.h"
#include "members/TF_member_hyjf.h"
#include "members/TF_member_hylx.h"
#include "members/TF_member_jffa.h"
#include "members/members_entries.h"
#include "shell/hubs/hub_entries.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace members {

void registerScreens()
{
    screens::registerTabScreen(u"TF_Member"_s, [] { return new TF_Member; });
    screens::registerTabScreen(u"TF_member_hylx"_s, [] { return new TF_member_hylx; });
    screens::registerTabScreen(u"TF_member_hyjf"_s, [] { return new TF_member_hyjf; });
    screens::registerTabScreen(u"TF_jfgl"_s, [] { return new TF_jfgl; });
    screens::registerTabScreen(u"TF_member_jffa"_s, [] { return new TF_member_jffa; });
    screens::registerModalScreen(u"TF_jfsz"_s, [] { return std::make_unique<TF_jfsz>(); });
    screens::registerModalScreen(u"TF_ic"_s, [] { return std::make_unique<TF_ic>(); });
    screens::registerModalScreen(u"TF_Member_Temp"_s, [] { return std::make_unique<TF_Member_Temp>(); });
    hubs::showPointsQueryOnly.install([](QWidget &screen) {
        if (auto *points = qobject_cast<TF_member_hyjf *>(&screen)) {
            points->showQueryOnly();
        }
    });
    addMember.install([] {
        TF_MemberBasic editor;
        editor.CheckBox3->hide();
        return core::dialogs().exec(editor) == QDialog::Accepted ? editor.AdvEdit1->text().trimmed() : QString();
    });
}

} // namespace members
