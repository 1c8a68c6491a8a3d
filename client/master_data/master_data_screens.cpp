#include "master_data_screens.h"

#include "TF_Customer_ChangeID.h"
#include "TF_InputCustomer.h"
#include "TF_Part.h"
#include "TF_Set_Customer.h"
#include "TF_Set_CustomerAdd.h"
#include "TF_Set_Personnel.h"
#include "TF_Set_PersonnelAdd.h"
#include "TF_Set_Settlement.h"
#include "TF_Set_SettlementAdd.h"
#include "TF_Unit.h"
#include "TF_ygtc.h"
#include "master_data_entries.h"

#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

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
                if (result == QDialog::Accepted) {
                    const Customer c = static_cast<TF_Set_CustomerAdd &>(dialog).customer();
                    added = CustomerContact{c.code, c.name, c.linkman, c.tel};
                }
            });
        return added;
    });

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

    addPaymentMethod.install([] {
        std::optional<PaymentMethod> added;
        screens::openModal(u"TF_Set_SettlementAdd"_s, 0, 0, {}, [&added](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                added = static_cast<TF_Set_SettlementAdd &>(dialog).method();
            }
        });
        return added;
    });
}

} // namespace master_data
