/*
 * Puts the master-data dialogs and tabs into the shell's registry by name, then gives the typed
 * entry points handlers that open some of them. A handler passes openModal the registered name,
 * usually a callback that prepares the dialog, and a callback that reads the outcome into a local
 * of the handler, which is returned once openModal is back. Those locals are captured by
 * reference, so the callbacks must have run before openModal returns. The registered name and the
 * static_cast in the callbacks must mean the same class, because a static_cast is not checked at
 * run time.
 */
#include "master_data/master_data_screens.h"

#include "base/U_Public.h"
#include "master_data/TF_Customer_ChangeID.h"
#include "master_data/TF_InputCustomer.h"
#include "master_data/TF_InputItems.h"
#include "master_data/TF_Items_ChangeID.h"
#include "master_data/TF_Items_Hyzk.h"
#include "master_data/TF_Part.h"
#include "master_data/TF_PartBasic.h"
#include "master_data/TF_PartBegin.h"
#include "master_data/TF_PartBeginAdd.h"
#include "master_data/TF_Qcjz_in.h"
#include "master_data/TF_S_Parameter.h"
#include "master_data/TF_SelectPrice.h"
#include "master_data/TF_SetItems.h"
#include "master_data/TF_SetItemsAdd.h"
#include "master_data/TF_Set_Customer.h"
#include "master_data/TF_Set_CustomerAdd.h"
#include "master_data/TF_Set_Initialization.h"
#include "master_data/TF_Set_Personnel.h"
#include "master_data/TF_Set_PersonnelAdd.h"
#include "master_data/TF_Set_Settlement.h"
#include "master_data/TF_Set_SettlementAdd.h"
#include "master_data/TF_Unit.h"
#include "master_data/TF_sl.h"
#include "master_data/TF_ygtc.h"
#include "master_data/master_data_entries.h"
#include "shell/screen_openers.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

// A modal factory hands over a unique_ptr, while a tab factory returns a bare pointer made with
// new, so whoever calls a tab factory has to take over the ownership. A name that a handler below
// opens must keep exactly the spelling registered here.
void registerScreens()
{
    screens::registerModalScreen(u"TF_Unit"_s, [] { return std::make_unique<TF_Unit>(); });
    screens::registerTabScreen(u"TF_Set_Customer"_s, [] { return new TF_Set_Customer; });
    screens::registerModalScreen(u"TF_Set_CustomerAdd"_s, [] { return std::make_unique<TF_Set_CustomerAdd>(); });
    screens::registerModalScreen(u"TF_Customer_ChangeID"_s, [] { return std::make_unique<TF_Customer_ChangeID>(); });
    screens::registerModalScreen(u"TF_InputCustomer"_s, [] { return std::make_unique<TF_InputCustomer>(); });
    screens::registerTabScreen(u"TF_Set_Personnel"_s, [] { return new TF_Set_Personnel; });
    screens::registerModalScreen(u"TF_Set_PersonnelAdd"_s, [] { return std::make_unique<TF_Set_PersonnelAdd>(); });
    screens::registerModalScreen(u"TF_ygtc"_s, [] { return std::make_unique<TF_ygtc>(); });
    screens::registerModalScreen(u"TF_Set_Settlement"_s, [] { return std::make_unique<TF_Set_Settlement>(); });
    screens::registerModalScreen(u"TF_Set_SettlementAdd"_s, [] { return std::make_unique<TF_Set_SettlementAdd>(); });
    screens::registerTabScreen(u"TF_Part"_s, [] { return new TF_Part; });
    screens::registerTabScreen(u"TF_SetItems"_s, [] { return new TF_SetItems; });
    screens::registerModalScreen(u"TF_SetItemsAdd"_s, [] { return std::make_unique<TF_SetItemsAdd>(); });
    screens::registerModalScreen(u"TF_Items_ChangeID"_s, [] { return std::make_unique<TF_Items_ChangeID>(); });
    screens::registerModalScreen(u"TF_Items_Hyzk"_s, [] { return std::make_unique<TF_Items_Hyzk>(); });
    screens::registerTabScreen(u"TF_PartBegin"_s, [] { return new TF_PartBegin; });
    screens::registerModalScreen(u"TF_PartBeginAdd"_s, [] { return std::make_unique<TF_PartBeginAdd>(); });
    screens::registerModalScreen(u"TF_Set_Initialization"_s, [] { return std::make_unique<TF_Set_Initialization>(); });
    screens::registerModalScreen(u"TF_S_Parameter"_s, [] { return std::make_unique<TF_S_Parameter>(); });
    screens::registerModalScreen(u"TF_sl"_s, [] { return std::make_unique<TF_sl>(); });
    screens::registerModalScreen(u"TF_SelectPrice"_s, [] { return std::make_unique<TF_SelectPrice>(); });
    screens::registerModalScreen(u"TF_InputItems"_s, [] { return std::make_unique<TF_InputItems>(); });
    screens::registerModalScreen(u"TF_Qcjz_in"_s, [] { return std::make_unique<TF_Qcjz_in>(); });
    screens::registerModalScreen(u"TF_PartBasic"_s, [] { return std::make_unique<TF_PartBasic>(); });

    // The dialog's result code is ignored on purpose of the contract: edits are changes already
    // written, so the opener has to mirror them however the dialog was closed. With no change made
    // the list comes back empty.
    editLookupLists.install([](LookupPage page) {
        QList<LookupEdit> edits;
        screens::openModal(
            u"TF_Unit"_s, 0, 0, [page](QDialog &dialog) { static_cast<TF_Unit &>(dialog).setPage(page); },
            [&edits](QDialog &dialog, int) { edits = static_cast<TF_Unit &>(dialog).edits(); });
        return edits;
    });

    addCustomer.install([](const CustomerPreset &preset) {
        std::optional<CustomerContact> added;
        screens::openModal(
            u"TF_Set_CustomerAdd"_s, 0, 0,
            [&preset](QDialog &dialog) { static_cast<TF_Set_CustomerAdd &>(dialog).setPreset(preset); },
            [&added](QDialog &dialog, int result) {
                // Only an accepted dialog fills the optional. After a cancel it stays empty, and
                // the opener can tell that from a customer saved with empty fields.
                if (result == QDialog::Accepted) {
                    const Customer c = static_cast<TF_Set_CustomerAdd &>(dialog).customer();
                    // The contact is filled by position: code, name, contact person, phone. A
                    // change to the order of CustomerContact's members must be followed here,
                    // since four texts swapped among themselves would still compile.
                    added = CustomerContact{c.code, c.name, c.linkman, c.tel};
                }
            });
        return added;
    });

    // There is no optional here: the name starts empty and stays so unless the dialog is accepted,
    // so an empty text is the opener's only sign of a cancel. withBranch goes unchanged to
    // setQuickAdd.
    addStaff.install([](bool withBranch) {
        QString name;
        screens::openModal(
            u"TF_Set_PersonnelAdd"_s, 0, 0,
            [withBranch](QDialog &dialog) { static_cast<TF_Set_PersonnelAdd &>(dialog).setQuickAdd(withBranch); },
            [&name](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    name = static_cast<TF_Set_PersonnelAdd &>(dialog).member().name;
                }
            });
        return name;
    });

    // The dialog needs nothing from the opener, so the preparing callback is given as {} and only
    // the outcome is read.
    addPaymentMethod.install([] {
        std::optional<PaymentMethod> added;
        screens::openModal(u"TF_Set_SettlementAdd"_s, 0, 0, {}, [&added](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                added = static_cast<TF_Set_SettlementAdd &>(dialog).method();
            }
        });
        return added;
    });

    // The request is captured by reference and belongs to the opener, so it has to outlive the
    // openModal call; it does, because the handler returns only afterwards. The entry is read back
    // only on acceptance.
    enterLine.install([](const LineRequest &request) {
        std::optional<LineEntry> line;
        screens::openModal(
            u"TF_sl"_s, 0, 0, [&request](QDialog &dialog) { static_cast<TF_sl &>(dialog).setRequest(request); },
            [&line](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    line = static_cast<TF_sl &>(dialog).entry();
                }
            });
        return line;
    });

    // An accepted price of 0 is still a choice: it arrives as an optional holding 0, while a
    // cancel leaves the optional empty. Openers should test the optional itself and not the
    // amount.
    choosePrice.install([](const QList<PriceOption> &prices) {
        std::optional<Currency> price;
        screens::openModal(
            u"TF_SelectPrice"_s, 0, 0,
            [&prices](QDialog &dialog) { static_cast<TF_SelectPrice &>(dialog).setPrices(prices); },
            [&price](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    price = static_cast<TF_SelectPrice &>(dialog).chosen();
                }
            });
        return price;
    });

    addPart.install([]() -> std::optional<QString> {
        std::optional<QString> code;
        screens::openModal(
            u"TF_PartBasic"_s, 0, 0,
            [](QDialog &dialog) {
                auto &editor = static_cast<TF_PartBasic &>(dialog);
                // Both settings are made in the preparing callback, on this one dialog instance,
                // so a part editor opened by another route is not affected by them.
                editor.Tag = 1;
                editor.hideContinue();
            },
            [&code](QDialog &dialog, int result) {
                const QString &saved = static_cast<TF_PartBasic &>(dialog).savedCode();
                // Two conditions have to hold: the dialog was accepted and it reports a saved
                // code. An accepted dialog with an empty code therefore counts as no part added,
                // and the opener never receives an empty code.
                if (result == QDialog::Accepted && !saved.isEmpty()) {
                    code = saved;
                }
            });
        return code;
    });

    addServiceItem.install([]() -> std::optional<ServiceItem> {
        constexpr int addRight = 8;
        // The right is checked before any dialog is created. A refusal returns the same nullopt as
        // a cancel, so the opener cannot tell the two apart and needs no branch of its own for it.
        if (!core::checkRight(1, addRight)) {
            return std::nullopt;
        }
        std::optional<ServiceItem> item;
        // The check box is hidden for this use only, through the dialog's public member, so
        // CheckBox3 must already exist when the preparing callback runs.
        screens::openModal(
            u"TF_SetItemsAdd"_s, 0, 0, [](QDialog &dialog) { static_cast<TF_SetItemsAdd &>(dialog).CheckBox3->hide(); },
            [&item](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    item = static_cast<TF_SetItemsAdd &>(dialog).enteredItem();
                }
            });
        return item;
    });
}

} // namespace master_data
