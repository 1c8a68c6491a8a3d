/*
 * Registers a factory for each settings screen under its name and fills the two supplier entry
 * points that other subsystems call. Registration builds no screen; one is constructed when its
 * factory runs. Both entry points open the editor through its registered name, so they depend on
 * that registration as well as on their own install.
 */
#include "settings/settings_screens.h"

#include "settings/TF_BaiDuApi.h"
#include "settings/TF_Chain.h"
#include "settings/TF_Company.h"
#include "settings/TF_Log.h"
#include "settings/TF_SET_UpdateDB.h"
#include "settings/TF_Set_Dzda.h"
#include "settings/TF_Set_Other.h"
#include "settings/TF_Set_Parameter.h"
#include "settings/TF_Set_Provide.h"
#include "settings/TF_Set_Use.h"
#include "settings/TF_Set_WareHouse.h"
#include "settings/settings_entries.h"
#include "shell/screen_openers.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace settings {

void registerScreens()
{
    // The tab factory returns a bare pointer, while the modal factories return a unique_ptr that
    // carries ownership.
    screens::registerTabScreen(u"TF_Set_Provide"_s, [] { return new TF_Set_Provide; });
    screens::registerModalScreen(u"TF_Set_Use"_s, [] { return std::make_unique<TF_Set_Use>(); });
    screens::registerModalScreen(u"TF_Set_WareHouse"_s, [] { return std::make_unique<TF_Set_WareHouse>(); });
    screens::registerModalScreen(u"TF_Chain"_s, [] { return std::make_unique<TF_Chain>(); });
    screens::registerModalScreen(u"TF_Log"_s, [] { return std::make_unique<TF_Log>(); });
    screens::registerModalScreen(u"TF_Set_Other"_s, [] { return std::make_unique<TF_Set_Other>(); });
    screens::registerModalScreen(u"TF_Company"_s, [] { return std::make_unique<TF_Company>(); });
    screens::registerModalScreen(u"TF_SET_UpdateDB"_s, [] { return std::make_unique<TF_SET_UpdateDB>(); });
    screens::registerModalScreen(u"TF_Set_ProvideAdd"_s, [] { return std::make_unique<TF_Set_ProvideAdd>(); });

    addSupplier.install([] {
        // Captured by reference, so openModal has to run the callback before it returns. It stays
        // empty unless the dialog was accepted.
        std::optional<QString> saved;
        screens::openModal(u"TF_Set_ProvideAdd"_s, 0, 0, {}, [&saved](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                // The cast holds only while the name above is registered with this very type. The
                // number is read inside the callback, while the dialog still exists.
                saved = static_cast<TF_Set_ProvideAdd &>(dialog).AdvEdit1->text().trimmed();
            }
        });
        return saved;
    });

    modifySupplier.install([](ClientDataSet &row, bool openingEditable) {
        std::optional<QString> saved;
        screens::openModal(
            u"TF_Set_ProvideAdd"_s, 0, 0,
            [&row, openingEditable](QDialog &dialog) {
                auto &editor = static_cast<TF_Set_ProvideAdd &>(dialog);
                // The row fills the editor first; enabling AdvEdit6 afterwards makes the caller's
                // openingEditable the last word on that field.
                editor.modify(row);
                editor.AdvEdit6->setEnabled(openingEditable);
            },
            [&saved](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    saved = static_cast<TF_Set_ProvideAdd &>(dialog).AdvEdit1->text().trimmed();
                }
            });
        return saved;
    });
    screens::registerModalScreen(u"TF_Set_Parameter"_s, [] { return std::make_unique<TF_Set_Parameter>(); });
    screens::registerModalScreen(u"TF_Set_Dzda"_s, [] { return std::make_unique<TF_Set_Dzda>(); });
    screens::registerModalScreen(u"TF_BaiDuApi"_s, [] { return std::make_unique<TF_BaiDuApi>(); });
}

} // namespace settings
