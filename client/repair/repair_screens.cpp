/*
 * Connects the repair screens to the rest of the client. registerScreens stores a factory under
 * each screen's name, so a screen is built only when its factory is called. It also installs the
 * functions behind pickDispatch, pickQuotation, reverseRepairSettlement and openEditedCopy, and
 * has to run before any of these is used.
 */
#include "repair/repair_screens.h"

#include "base/dialogs.h"
#include "repair/TF_Clxx.h"
#include "repair/TF_LldCx.h"
#include "repair/TF_PgdCX.h"
#include "repair/TF_Wx_Jcd.h"
#include "repair/TF_Wxd_Temp.h"
#include "repair/TF_fcwx.h"
#include "repair/TF_wx_Quotations.h"
#include "repair/TF_wx_QuotationsCX.h"
#include "repair/TF_wx_cx.h"
#include "repair/TF_wx_fjz.h"
#include "repair/TF_wx_fyjs.h"
#include "repair/TF_wx_pgd.h"
#include "repair/TF_wx_wxd.h"
#include "repair/TF_wx_wxll.h"
#include "repair/repair_entries.h"
#include "shell/screen_openers.h"

#include <QDialog>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The dispatch query in a dialog of its own, as the dispatch and the settlement pick from it.
std::optional<PickedDispatch> pickFromDispatchQuery(bool openOnly)
{
    QDialog dialog;
    dialog.setObjectName(u"F_PgdCX_Picker"_s);
    dialog.setWindowTitle(u"派工单查询"_s);
    dialog.resize(1100, 600);
    // The dialog owns the query as its parent and deletes it on return, so nothing here deletes
    // it.
    auto *query = new TF_PgdCX(&dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(query);
    query->setPickerMode(openOnly);
    query->chosen = [&dialog] { dialog.accept(); };
    query->cancelled = [&dialog] { dialog.reject(); };
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // The selection must be read here, while the dialog and its query still exist.
    return query->current();
}

} // namespace

// The names are the keys the screens are registered under, so a changed name must change wherever
// the screen is opened.
void registerScreens()
{
    screens::registerTabScreen(u"TF_wx_wxd"_s, [] { return new TF_wx_wxd; });
    screens::registerTabScreen(u"TF_LldCx"_s, [] { return new TF_LldCx; });
    screens::registerTabScreen(u"TF_wx_QuotationsCX"_s, [] { return new TF_wx_QuotationsCX; });
    screens::registerTabScreen(u"TF_wx_pgd"_s, [] { return new TF_wx_pgd; });
    screens::registerTabScreen(u"TF_PgdCX"_s, [] { return new TF_PgdCX; });
    pickDispatch.install(pickFromDispatchQuery);
    // Turns the chosen quotation into the result type the dispatch picker also uses. The four
    // values are set by position, so their order must match the members of PickedDispatch.
    pickQuotation.install([]() -> std::optional<PickedDispatch> {
        const std::optional<ChosenQuotation> chosen = openQuotationPicker(nullptr, false);
        if (!chosen) {
            return std::nullopt;
        }
        return PickedDispatch{chosen->KhHyZt, chosen->C_ID, chosen->CarNO, chosen->id};
    });
    screens::registerTabScreen(u"TF_wx_fyjs"_s, [] { return new TF_wx_fyjs; });
    reverseRepairSettlement.install(reverseSettledRepairBill);
    screens::registerTabScreen(u"TF_wx_wxll"_s, [] { return new TF_wx_wxll; });
    screens::registerTabScreen(u"TF_wx_Quotations"_s, [] { return new TF_wx_Quotations; });
    // A modal factory hands over a unique_ptr, so the caller owns the window; the tab factories
    // return a plain pointer.
    screens::registerModalScreen(u"TF_fcwx"_s, [] { return std::make_unique<TF_fcwx>(); });
    screens::registerTabScreen(u"TF_Clxx"_s, [] { return new TF_Clxx; });
    screens::registerTabScreen(u"TF_Wx_Jcd"_s, [] { return new TF_Wx_Jcd; });
    screens::registerTabScreen(u"TF_wx_cx"_s, [] { return new TF_wx_cx; });
    openEditedCopy.install(openEditedCopyWindow);
}

} // namespace repair
