/*
 * Fills the screen table with factories for the member screens and puts the bodies behind the
 * typed entry points. A factory makes a new screen on each call: tab screens come back as raw
 * pointers, modal ones as unique_ptr. The entry points run their dialog to its end and turn the
 * outcome into a plain value, so registerScreens has to run before an opener uses them.
 */
#include "members/members_screens.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "members/TF_Integral_Add.h"
#include "members/TF_Member.h"
#include "members/TF_MemberBasic.h"
#include "members/TF_Member_Temp.h"
#include "members/TF_ic.h"
#include "members/TF_jfgl.h"
#include "members/TF_jfsz.h"
#include "members/TF_member_hyjf.h"
#include "members/TF_member_hylx.h"
#include "members/TF_member_jffa.h"
#include "members/member_lists.h"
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
    // The screen arrives as a plain QWidget; one of another class gives a null cast and is left
    // alone.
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
    // Captures nothing, so the copies kept by the two entry points stay valid after
    // registerScreens returns.
    auto changePoints = [](const PointsOwner &owner, bool lowering) -> std::optional<qint64> {
        std::unique_ptr<TF_Integral_Change> dialog;
        if (lowering) {
            dialog = std::make_unique<TF_Integral_Dec>();
        } else {
            dialog = std::make_unique<TF_Integral_Add>();
        }
        dialog->asMember(lowering ? u"会员积分减少"_s : u"会员积分增加"_s);
        dialog->showOwner(owner.card, owner.name, owner.type, owner.points);
        if (core::dialogs().exec(*dialog) != QDialog::Accepted) {
            return std::nullopt;
        }
        // toLongLong gives 0 for text that is no number, so nullopt only ever means the dialog was
        // not accepted.
        return dialog->AdvEdit1->text().trimmed().toLongLong();
    };
    raisePoints.install([changePoints](const PointsOwner &owner) { return changePoints(owner, false); });
    lowerPoints.install([changePoints](const PointsOwner &owner) { return changePoints(owner, true); });
    editMember.install([](const QString &card) {
        ClientDataSet rows;
        MemberFilter filter;
        filter.text = card;
        filter.withDisabled = true;
        // The query narrows the list by text; Locate then insists on the row whose M_ID is this
        // card and makes it the current one, which modify reads. A failed query ends like an
        // unknown card, with an empty string.
        if (!U_Public::Select_SQL(membersSql(filter), rows) ||
            !rows.Locate({u"M_ID"_s}, {card}, ClientDataSet::LocateOptions{true, false})) {
            return QString();
        }
        TF_MemberBasic editor;
        editor.modify(rows);
        return core::dialogs().exec(editor) == QDialog::Accepted ? editor.AdvEdit1->text().trimmed() : QString();
    });
}

} // namespace members
